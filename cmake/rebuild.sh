#!/bin/sh
# Checks a release: makes it again from its buildinfo (see release.sh) and
# compares the bytes.  The release is made in a new Debian root, made with
# mmdebstrap, that holds the recorded version of every recorded package,
# from the recorded commit of this checkout or REPOSITORY, with the recorded
# CMake options and SOURCE_DATE_EPOCH.  As root.
#
#   rebuild.sh [-k ROOT] [-r REPOSITORY] BUILDINFO [MIRROR...]
#
# Each MIRROR is a Debian archive whose suite and its -updates are searched,
# or -security for a security archive; snapshot.debian.org's have old
# versions.  By default deb.debian.org's debian and debian-security.  With
# -k the root is kept in ROOT and taken again while it holds the same
# packages from the same mirrors.
#
# Ends with "reproduced" (status 0), or names the artifacts that differ or
# the recorded package versions no mirror has (status 1); 2 for any other
# failure.
set -eu
export LC_ALL=C

fail() {
	echo "rebuild.sh: $*" >&2
	exit 2
}

keep='' repository=$(cd "$(dirname "$0")/.." && pwd)
while getopts k:r: option; do
	case $option in
	k) keep=$OPTARG ;;
	r) repository=$OPTARG ;;
	*) fail "usage: rebuild.sh [-k ROOT] [-r REPOSITORY] BUILDINFO [MIRROR...]" ;;
	esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || fail "usage: rebuild.sh [-k ROOT] [-r REPOSITORY] BUILDINFO [MIRROR...]"
info=$1
shift
[ -f "$info" ] || fail "no buildinfo $info"
[ "$(id -u)" -eq 0 ] || fail "mmdebstrap and chroot need root"
[ $# -gt 0 ] || set -- http://deb.debian.org/debian http://deb.debian.org/debian-security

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

sources=
for mirror; do
	case $mirror in
	*/debian-security*) sources="$sources|deb $mirror $suite-security main" ;;
	*) sources="$sources|deb $mirror $suite main"
	   case $suite in sid | unstable | experimental) ;; *) sources="$sources|deb $mirror $suite-updates main" ;; esac ;;
	esac
done

work=$(mktemp -d "${TMPDIR:-/var/tmp}/rebuild.XXXXXX")
root=${keep:-$work/root}
case $root in /*) ;; *) root=$PWD/$root ;; esac
trap 'rm -rf "$work"' EXIT
in_root() {
	(cd "$work/src" && sh "$repository/cmake/in-root.sh" "$root" env -i \
	    PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C "$@")
}
git clone --quiet --no-checkout "$repository" "$work/src" &&
    git -C "$work/src" -c advice.detachedHead=false checkout --quiet "$commit" ||
    fail "$repository has no commit $commit"

marker="$wanted$sources"
if [ ! -f "$root/.rebuild" ] || [ "$(cat "$root/.rebuild")" != "$marker" ]; then
	rm -rf "$root"
	mkdir -p "$(dirname "$root")"
	echo "rebuild.sh: making a Debian $suite root in $root"
	# Snapshots' Release files have expired: their signatures are still checked.
	echo "${sources#|}" | tr '|' '\n' | mmdebstrap --quiet --variant=apt --architectures="$arch" \
	    --aptopt='Acquire::Check-Valid-Until "false"' --aptopt='Acquire::Retries "3"' \
	    "$suite" "$root" - || fail "mmdebstrap cannot make the $suite root"
	in_root apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot read the mirrors"; }
	echo "$wanted" | sort >"$work/wanted"
	# shellcheck disable=SC2046
	missing=$(in_root apt-cache madison $(sed 's/=.*//' "$work/wanted") |
	    awk '{ print $1 "=" $3 }' | sort -u | comm -13 - "$work/wanted")
	if [ -n "$missing" ]; then
		echo "$missing" | sed 's/^\([^=]*\)=\(.*\)/no mirror has \1 \2/'
		echo "rebuild.sh: the mirrors given no longer have these versions: give one that has, such as snapshot.debian.org's of the Build-Date"
		exit 1
	fi
	# shellcheck disable=SC2086
	in_root apt-get install -y -q --no-install-recommends --allow-downgrades $wanted git \
	    >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt cannot install the recorded packages"; }
	echo "$marker" >"$root/.rebuild"
fi
# shellcheck disable=SC2016,SC2046
installed=$(in_root dpkg-query -W -f='${Package}=${Version}\n' $(echo "$wanted" | sed 's/=.*//') | sort)
[ "$installed" = "$(echo "$wanted" | sort)" ] || fail "the root does not hold the recorded versions"

set --
while IFS= read -r option; do
	set -- "$@" "$option"
done <<-END
	$(lines CMake-Options)
END
in_root cmake -S . -B build-release -DKWADRAT_TESTS=OFF "$@" >"$work/build.log" 2>&1 &&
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
