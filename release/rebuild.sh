#!/bin/sh
# Checks a release: makes it again from its buildinfo (see buildinfo.sh) and
# compares the bytes.  The release is made in a new Debian root (see
# debian-root.sh) holding the recorded version of every recorded package,
# from the recorded commit of this checkout or REPOSITORY, with the recorded
# CMake options and SOURCE_DATE_EPOCH.  As root.
#
#   rebuild.sh [-k ROOT] [-r REPOSITORY] BUILDINFO [MIRROR...]
#
# Each MIRROR is a Debian archive, as debian-root.sh takes it; by default
# this machine's own, from its apt sources.  With -k the root is made in
# ROOT, a new or empty folder, and taken again while it holds the same
# packages; a folder holding anything else is refused.
#
# Ends with "reproduced" (status 0), or names the artifacts that differ or
# the recorded package versions no mirror has (status 1); 2 for any other
# failure.
set -eu
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: rebuild.sh [-k ROOT] [-r REPOSITORY] BUILDINFO [MIRROR...]"

fail() {
	echo "rebuild.sh: $*" >&2
	exit 2
}

keep='' repository=$(cd "$here/.." && pwd)
while getopts k:r: option; do
	case $option in
	k) keep=$OPTARG ;;
	r) repository=$OPTARG ;;
	*) fail "$usage" ;;
	esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || fail "$usage"
info=$1
shift
[ -f "$info" ] || fail "no buildinfo $info"
[ "$(id -u)" -eq 0 ] || fail "mmdebstrap and chroot need root"

# A field's value, and a multi-line field's lines.
field() {
	sed -n "s/^$1: *//p" "$info"
}
lines() {
	awk -v name="$1:" '/^[^ ]/ { inside = $1 == name; next } inside { sub(/^ /, ""); print }' "$info"
}

commit=$(field Git-Commit)
echo "$commit" | grep -qx '[0-9a-f]\{40\}' || fail "$info records no commit to make it from: $commit"
! grep -q '^Unpackaged-Files:' "$info" ||
    fail "the release was made with files of no Debian package: $(lines Unpackaged-Files | tr '\n' ' ')"
suite=$(field Build-Suite)
arch=$(field Build-Architecture)
epoch=$(lines Environment | sed -n 's/^SOURCE_DATE_EPOCH="\(.*\)"$/\1/p')
[ -n "$suite" ] && [ -n "$arch" ] && [ -n "$epoch" ] || fail "$info has no Build-Suite, Build-Architecture or SOURCE_DATE_EPOCH"
wanted=$(lines Installed-Build-Depends | sed 's/ (= \(.*\)),*$/=\1/')
[ -n "$wanted" ] || fail "$info names no package"
# The build's own architecture first, then any other a package names.
arches=$( (echo "$arch"; echo "$wanted" | sed -n 's/^[^:=]*:\([^=]*\)=.*/\1/p' | grep -vx "$arch" | sort -u) | paste -sd ,)

work=$(mktemp -d "${TMPDIR:-/var/tmp}/rebuild.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=${keep:-$work/root}
case $root in /*) ;; *) root=$PWD/$root ;; esac
# npm, where a release's page is made, asks the registry this machine's npm
# is set to, if it has one, and trusts the authorities in-root.sh hands in.
registry=$(npm config get registry 2>/dev/null) || registry=
in_root() {
	(cd "$work/src" && sh "$here/in-root.sh" "$root" env -i \
	    PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C ${registry:+"npm_config_registry=$registry"} \
	    npm_config_cafile=/etc/ssl/certs/ca-certificates.crt "$@")
}
# Whoever owns the checkout, its commits are what is asked for; clone's
# upload-pack heeds safe.directory from a global file only.
printf '[safe]\n\tdirectory = *\n' >"$work/gitconfig"
GIT_CONFIG_GLOBAL=$work/gitconfig git clone --quiet --no-checkout "$repository" "$work/src" &&
    git -C "$work/src" -c advice.detachedHead=false checkout --quiet "$commit" ||
    fail "$repository has no commit $commit"

mirrors=
for mirror; do
	mirrors="$mirrors -m $mirror"
done
echo "rebuild.sh: a Debian $suite root of the recorded packages in $root"
status=0
# shellcheck disable=SC2086
sh "$here/debian-root.sh" -a "$arches" $mirrors "$suite" "$root" $wanted git || status=$?
case $status in
0) ;;
3) echo "rebuild.sh: the mirrors no longer have these versions: give one that has, such as Debian's snapshot archive at the Build-Date"
   exit 1 ;;
*) exit 2 ;;
esac

set --
while IFS= read -r option; do
	set -- "$@" "$option"
done <<-END
	$(lines CMake-Options)
END
in_root cmake -S . -B build-release "$@" -DKWADRAT_TESTS=OFF >"$work/build.log" 2>&1 &&
    in_root SOURCE_DATE_EPOCH="$epoch" cmake --build build-release --target release >>"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; fail "the release cannot be made again"; }

differ=
while read -r sum size name; do
	made=$work/src/build-release/$name
	if [ ! -f "$made" ]; then
		echo "$name: not made again"
		differ="$differ $name"
	elif [ "$(sha256sum <"$made" | cut -d ' ' -f 1)" != "$sum" ]; then
		echo "$name: made again with sha256 $(sha256sum <"$made" | cut -d ' ' -f 1), $(wc -c <"$made") bytes; recorded $sum, $size bytes"
		differ="$differ $name"
	else
		echo "$name: the same, sha256 $sum"
	fi
done <<-END
	$(lines Checksums-Sha256)
END
[ -z "$differ" ] || { echo "differs:$differ"; exit 1; }
echo reproduced
