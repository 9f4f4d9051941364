#!/bin/sh
# Runs a command inside a Debian root made by debian-root.sh, in this
# folder, which the root sees at the same path, with /proc and /dev of its
# own.  The mounts last as long as the command.
#
#   in-root.sh DIR COMMAND [ARG...]
set -eu
root=$(cd "$1" && pwd)
shift
here=$PWD
mkdir -p "$root$here"
exec unshare --mount --propagation private -- sh -euc '
	root=$1 here=$2
	shift 2
	mount --bind "$here" "$root$here"
	mount -t proc proc "$root/proc"
	mount --rbind /dev "$root/dev"
	exec chroot "$root" sh -c "cd \"\$0\" && exec \"\$@\"" "$here" "$@"
' in-root "$root" "$here" "$@"
