#!/bin/sh
# Makes the release of a configured build folder's target, as its release
# target does: in a new Debian root of this machine's Debian release holding
# cmake, make, dpkg-dev (whose dpkg-buildflags gives the hardening flags)
# and the target's packages (see targets) at the versions its
# mirrors serve, the artifacts are made from the checkout's commit with the
# folder's settings, contained as a rebuild's are (see build.sh): the root
# alone is made as root.  They are put in BUILD_DIR, with the
# buildinfo that records them and that root (see buildinfo.sh).  As root.
#
#   release.sh [-p] [-m MIRROR]... BUILD_DIR
#
# -p and -m choose the mirrors as debian-root.sh has them: by default this
# machine's own.
set -eu
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/.." && pwd)
# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"

root_options=
while getopts m:p option; do
	case $option in
	m) root_options="$root_options -m $OPTARG" ;;
	p) root_options="$root_options -p" ;;
	*) fail "usage: release.sh [-p] [-m MIRROR]... BUILD_DIR" ;;
	esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || fail "usage: release.sh [-p] [-m MIRROR]... BUILD_DIR"
build=$(cd "$1" && pwd)
manifest=$build/release-manifest
[ -f "$manifest" ] || fail "$build holds no release-manifest: configure it with cmake first"
[ "$(id -u)" -eq 0 ] || fail "a release is made in a new Debian root, which mmdebstrap and chroot make as root only"
manifest_value() {
	sed -n "s/^$1 //p" "$manifest"
}

if [ -z "$(manifest_value maintainer)" ] || [ -z "$(manifest_value security-contact)" ]; then
	fail "a release names its publisher: configure $build with -DKWADRAT_MAINTAINER=\"Name <address>\" (the Debian package's Maintainer, which reads mail) and -DKWADRAT_SECURITY_CONTACT=\"Name <address>\" (where security faults are reported privately; see SECURITY.md)"
fi
unrecordable=$(manifest_value unrecordable)
[ -z "$unrecordable" ] ||
    fail "the build sets $unrecordable, which a release cannot record (release/cmake-options.table): configure it without"
manifest_value option | sh "$here/cmake-options.sh" >/dev/null ||
    fail "a rebuild would refuse the build's settings: configure it with those release/cmake-options.table takes"
toolchain=$(manifest_value toolchain)
packages=$(awk -f "$here/targets.awk" "$here/targets" | awk -v t="${toolchain:--}" '$2 == t { print $7; exit }' | tr , ' ')
[ -n "$packages" ] || fail "release/targets has no line for the toolchain ${toolchain:--}: add what its root needs"
commit=$(sh "$here/checkout.sh" "$src" commit) ||
    fail "$src is no git checkout of its own: a release is made from a commit of one"
[ -z "$(sh "$here/checkout.sh" "$src" changes)" ] ||
    echo "release.sh: the release is of $commit: changes not committed are left out" >&2
epoch=$(sh "$here/checkout.sh" "$src" release-time)
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}")

root=$build/release-root work=$build/release-work
trap 'rm -rf "$root" "$work"' EXIT
rm -rf "$root" "$work"
# shellcheck disable=SC2046,SC2086
sh "$here/debian-root.sh" $root_options "$suite" "$root" cmake make dpkg-dev $packages $(manifest_value packages) ||
    fail "no $suite root for the release"
set --
while IFS= read -r option; do
	set -- "$@" "$option"
done <<-END
	$(manifest_value request)
END
sh "$here/build.sh" "$root" "$src" "$commit" "$epoch" "$work" "$@"
made=$work/src/build-release
sh "$here/buildinfo.sh" write "$root" "$made" "$commit" "$epoch" "$build"
