#!/bin/sh
# Mounts a /dev of its own on DEV, a root's, in the mount namespace of the
# caller: only what a build uses (null, zero, full, random, urandom, tty,
# and the NODEs named, each where this machine has it), a devpts of its own
# for ptmx, and shm in memory; none of the machine's disks nor its /dev/shm.
#
#   root-dev.sh DEV [NODE...]
set -eu
dev=$1
shift
mount -t tmpfs -o mode=755,nosuid,size=64k tmpfs "$dev"
for node in null zero full random urandom tty "$@"; do
	[ -c "/dev/$node" ] || continue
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
