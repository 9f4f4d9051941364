#!/usr/bin/env bash
# CI in a Debian 12 root of its own, so that its verdict is not the
# machine's: made in build-ci-root by release/debian-root.sh holding exactly
# what the tables of .ci/run name (.ci/run --packages), and .ci/run run
# there on a clone of this checkout's commit at "/build/a b/kwadrat-VERSION",
# named as an unpacked source release is, under a folder with a space.  The
# host needs mmdebstrap and mount alone, which this installs where missing.
#
# The root's mounts (itself, onto itself, for the roots made inside it;
# /proc, /sys, a /dev with its /dev/shm, and a /tmp) are made in a mount
# namespace and its processes run in a PID namespace of their own: when the
# run ends, failed or interrupted too, the kernel ends every process left
# and unmounts everything.
#
#   root.sh                   makes the root and runs .ci/run there
#   root.sh shell [COMMAND]   a shell, or COMMAND, in the last run's root
#                             and clone, as its rows had them
#
# KWADRAT_ROOT_CACHE, a folder, keeps the roots made for the next run,
# which takes one only where it is the root the mirrors would make now (see
# release/debian-root.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

fail() {
	printf 'ci: %s\n' "$*" >&2
	exit 1
}

[ "$(id -u)" -eq 0 ] ||
    fail "CI runs in a Debian root that it makes with mmdebstrap and enters with mount and chroot: run it as root"
root=$top/build-ci-root
version=$(sed -n 's/^project(kwadrat VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
clone="/build/a b/kwadrat-$version"

# The environment of the rows: this one's, but for what names this machine.
passed=(PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 KWADRAT_CI_ROOT="$clone")
for name in CI CI_ROWS TERM KWADRAT_SEED KWADRAT_TRIPLES http_proxy https_proxy no_proxy; do
	[ -z "${!name+set}" ] || passed+=("$name=${!name}")
done
# npm in the root asks the registry this machine's npm is set to.
if registry=$(npm config get registry 2>/dev/null) && [ -n "$registry" ]; then
	passed+=("npm_config_registry=$registry")
fi
passed+=(npm_config_cafile=/etc/ssl/certs/ca-certificates.crt)

# Runs COMMAND in the root, in the clone, with its mounts, until it ends.
enter() {
	unshare --mount --pid --fork --kill-child --propagation private -- bash -euc '
		root=$1 clone=$2
		shift 2
		mount --bind "$root" "$root"
		mount -t proc proc "$root/proc"
		mount --rbind /sys "$root/sys"
		# FUSE for disorderfs, which reprotest varies the order of files by.
		sh release/root-dev.sh "$root/dev" fuse
		mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
		authorities=/etc/ssl/certs/ca-certificates.crt
		[ ! -f "$authorities" ] || mount --bind -o ro "$authorities" "$root$authorities"
		# Not exec: this shell is the namespace'"'"'s first process, which no
		# signal ends by default, and the command is to have ^C as usual.
		status=0
		chroot "$root" "$@" || status=$?
		exit "$status"
	' enter "$root" "$clone" env -i "${passed[@]}" sh -c 'cd "$0" && exec "$@"' "$clone" "$@"
}

if [ "${1:-}" = shell ]; then
	shift
	[ -f "$root/.debian-root" ] && [ -d "$root$clone" ] || fail "no root of an earlier run in $root"
	[ $# -gt 0 ] || set -- bash -i
	enter "$@"
	exit
fi

# mmdebstrap makes the root, and mount (which every Debian system but the
# barest root has) mounts what it is made with.
missing=
for tool in mmdebstrap mount; do
	command -v "$tool" >/dev/null || missing="$missing $tool"
done
if [ -n "$missing" ]; then
	echo "ci: installing$missing, which make CI's root"
	export DEBIAN_FRONTEND=noninteractive
	# shellcheck disable=SC2086
	apt-get update -q && apt-get install -y -q --no-install-recommends $missing ||
	    fail "cannot install$missing"
fi
started_at=$(date +%s)
mapfile -t packages < <(bash .ci/run --packages)
[ "${#packages[@]}" -gt 0 ] || fail "the tables of .ci/run name no package for its root"
echo "==== CI's root: Debian 12, ${#packages[@]} packages, in $root"
# The clone of the last run goes first: the root is checked as made.
rm -rf "$root/build"
sh release/debian-root.sh bookworm "$root" "${packages[@]}" ||
    fail "CI's root cannot be made"
echo "==== CI's root made in $(($(date +%s) - started_at)) s"
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "ci: the run is of $(git rev-parse --short HEAD): changes not committed are left out"
mkdir -p "$root/build/a b"
git clone -q --no-hardlinks "$top" "$root$clone"
git -C "$root$clone" checkout -q --detach "$(git rev-parse HEAD)"
passed+=(KWADRAT_CI_ROOT_STARTED="$started_at")
status=0
enter bash .ci/run || status=$?
# The namespaces are gone with their last process: so is every mount.
! grep -qF " $root/" /proc/self/mountinfo || fail "a mount of CI's root outlives the run"
exit "$status"
