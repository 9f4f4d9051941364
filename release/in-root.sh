#!/bin/sh
# Runs a command inside a Debian root made by debian-root.sh, in this
# folder, which the root sees at the same path, with /proc of its own and a
# /dev of its own holding only what a build uses (null, zero, full, random,
# urandom, tty, a devpts of its own for ptmx, shm in memory): none of the
# machine's disks nor its /dev/shm.  This machine's certificate authorities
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
	root=$1 here=$2
	shift 2
	mount --bind "$here" "$root$here"
	mount -t proc proc "$root/proc"
	dev=$root/dev
	mount -t tmpfs -o mode=755,nosuid,size=64k tmpfs "$dev"
	for node in null zero full random urandom tty; do
		: >"$dev/$node"
		mount --bind "/dev/$node" "$dev/$node"
	done
	mkdir "$dev/pts" "$dev/shm"
	mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$dev/pts"
	ln -s pts/ptmx "$dev/ptmx"
	mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$dev/shm"
	ln -s /proc/self/fd "$dev/fd"
	ln -s /proc/self/fd/0 "$dev/stdin"
	ln -s /proc/self/fd/1 "$dev/stdout"
	ln -s /proc/self/fd/2 "$dev/stderr"
	authorities=/etc/ssl/certs/ca-certificates.crt
	[ ! -f "$authorities" ] || [ ! -f "$root$authorities" ] || mount --bind -o ro "$authorities" "$root$authorities"
	exec chroot "$root" sh -c "cd \"\$0\" && exec \"\$@\"" "$here" "$@"
' in-root "$root" "$here" "$@"
