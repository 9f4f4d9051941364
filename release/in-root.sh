#!/bin/sh
# Runs a command inside a Debian root made by debian-root.sh, in this
# folder, which the root sees at the same path, with /proc of its own and a
# /dev of its own (see root-dev.sh).  This machine's certificate authorities
# are put in place of the root's (the network is this machine's: npm's
# registry may sit behind a proxy it trusts).  The mounts last as long as
# the command.
#
#   in-root.sh DIR COMMAND [ARG...]
set -eu
root=$(cd "$1" && pwd)
shift
here=$PWD
mkdir -p "$root$here"
exec unshare --mount --propagation private -- sh -euc '
	tools=$1 root=$2 here=$3
	shift 3
	mount --bind "$here" "$root$here"
	mount -t proc proc "$root/proc"
	sh "$tools/root-dev.sh" "$root/dev"
	authorities=/etc/ssl/certs/ca-certificates.crt
	[ ! -f "$authorities" ] || [ ! -f "$root$authorities" ] || mount --bind -o ro "$authorities" "$root$authorities"
	exec chroot "$root" sh -c "cd \"\$0\" && exec \"\$@\"" "$here" "$@"
' in-root "$(cd "$(dirname "$0")" && pwd)" "$root" "$here" "$@"
