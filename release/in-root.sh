#!/bin/sh
# Runs a command inside a Debian root made by debian-root.sh, in this
# folder, which the root sees at the same path, with /proc and /dev of its
# own, and this machine's certificate authorities in place of the root's
# (the network is this machine's: npm's registry may sit behind a proxy it
# trusts).  The mounts last as long as the command.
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
	authorities=/etc/ssl/certs/ca-certificates.crt
	[ ! -f "$authorities" ] || [ ! -f "$root$authorities" ] || mount --bind -o ro "$authorities" "$root$authorities"
	exec chroot "$root" sh -c "cd \"\$0\" && exec \"\$@\"" "$here" "$@"
' in-root "$root" "$here" "$@"
