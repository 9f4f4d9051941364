#!/bin/sh
# Runs a command inside a Debian root made by debian-root.sh, in this
# folder, which the root sees at the same path, with /proc of its own and a
# /dev of its own (see root-dev.sh).  The mounts last as long as the command.
#
#   in-root.sh [-u [-n]] DIR COMMAND [ARG...]
#
# Without -u the command runs as root: for apt, and for CI's own builds.
# Without -n it is on the machine's network, with this machine's
# certificate authorities in place of the root's (npm's registry may sit
# behind a proxy it trusts).
#
# With -u it runs as the root's unprivileged user kwadrat-build (made there
# if the root has none), to whom this folder is given: for code that is not
# ours, a release's commit.  It has no capability and cannot gain one
# (setpriv, of the root's util-linux), a session of its own (no terminal to
# type into), and PID, IPC, UTS and cgroup namespaces of its own, so that its
# /proc shows its own processes alone and none of them outlives it.  It may
# write this folder alone: the root is bound read-only, its /dev/shm too,
# and nothing of the machine is in sight but this folder.  With -n it has a
# network namespace of its own too, whose one interface is lo: no network.
set -eu
tools=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
. "$tools/common.sh"
fail_status=2
user='' offline=''
while getopts nu option; do
	case $option in
	n) offline=1 ;;
	u) user=kwadrat-build ;;
	*) echo "usage: in-root.sh [-u [-n]] DIR COMMAND [ARG...]" >&2; exit 2 ;;
	esac
done
shift $((OPTIND - 1))
if [ -n "$offline" ] && [ -z "$user" ]; then
	fail "-n goes with -u"
fi
root=$(cd "$1" && pwd)
shift
here=$PWD
mkdir -p "$root$here"

namespaces=
if [ -n "$user" ]; then
	# A uid that no user of this machine holds, the same for the root's
	# life: files it writes here are nobody's on the machine.
	is_id_taken() {
		getent passwd "$1" >/dev/null || getent group "$1" >/dev/null ||
		    awk -F : -v id="$1" '$3 == id { found = 1 } END { exit !found }' \
			"$root/etc/passwd" "$root/etc/group"
	}
	if ! grep -q "^$user:" "$root/etc/passwd"; then
		uid=64000
		while is_id_taken "$uid"; do
			uid=$((uid + 1))
		done
		echo "$user:x:$uid:$uid:builds of a release's commit:/nonexistent:/usr/sbin/nologin" >>"$root/etc/passwd"
		echo "$user:x:$uid:" >>"$root/etc/group"
	fi
	uid=$(awk -F : -v user="$user" '$1 == user { print $3 }' "$root/etc/passwd")
	gid=$(awk -F : -v user="$user" '$1 == user { print $4 }' "$root/etc/passwd")
	if [ "$uid" -eq 0 ] || [ "$gid" -eq 0 ] || getent passwd "$uid" >/dev/null; then
		fail "$user of $root is uid $uid, a user of this machine's too: make the root anew"
	fi
	chown -R "$uid:$gid" "$here"
	namespaces="--pid --fork --kill-child --ipc --uts --cgroup${offline:+ --net}"
fi
# shellcheck disable=SC2016,SC2086
exec unshare --mount --propagation private $namespaces -- sh -euc '
	tools=$1 root=$2 here=$3 uid=$4 gid=$5 offline=$6
	shift 6
	if [ -n "$uid" ]; then
		# Bound onto itself to be bound read-only; the mounts below are on it.
		mount --bind "$root" "$root"
		mount -o remount,bind,ro "$root"
	fi
	mount --bind "$here" "$root$here"
	mount -t proc proc "$root/proc"
	sh "$tools/root-dev.sh" "$root/dev"
	authorities=/etc/ssl/certs/ca-certificates.crt
	[ -n "$offline" ] || [ ! -f "$authorities" ] || [ ! -f "$root$authorities" ] ||
	    mount --bind -o ro "$authorities" "$root$authorities"
	[ -n "$uid" ] || exec chroot "$root" sh -c "cd \"\$0\" && exec \"\$@\"" "$here" "$@"
	mount -o remount,bind,ro "$root/dev/shm"
	echo kwadrat-build >"$root/proc/sys/kernel/hostname"
	exec chroot "$root" setpriv --reuid="$uid" --regid="$gid" --clear-groups \
	    --inh-caps=-all --ambient-caps=-all --bounding-set=-all --no-new-privs \
	    setsid --wait sh -c "cd \"\$0\" && exec \"\$@\"" "$here" "$@"
' in-root "$tools" "$root" "$here" "${uid:-}" "${gid:-}" "$offline" "$@"
