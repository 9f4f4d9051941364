#!/bin/sh
# Checks a release: makes it again from its buildinfo (see buildinfo.sh) and
# compares the bytes.  The artifacts are made in a new Debian root (see
# debian-root.sh) holding the recorded version of every recorded package,
# from the recorded commit of this checkout or REPOSITORY, with the recorded
# CMake options and SOURCE_DATE_EPOCH, as release.sh made them (see
# build.sh).  As root.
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

mirrors=
for mirror; do
	mirrors="$mirrors -m $mirror"
done
echo "rebuild.sh: a Debian $suite root of the recorded packages in $root"
status=0
# shellcheck disable=SC2086
sh "$here/debian-root.sh" -a "$arches" $mirrors "$suite" "$root" $wanted || status=$?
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
sh "$here/build.sh" "$root" "$repository" "$commit" "$epoch" "$work" "$@" || exit 2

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
