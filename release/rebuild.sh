#!/bin/sh
# Checks a release: makes it again from its buildinfo (see buildinfo.sh) and
# compares the bytes.  The artifacts are made in a new Debian root (see
# debian-root.sh) holding the recorded version of every recorded package,
# from the recorded commit of this checkout or REPOSITORY, with the recorded
# CMake options and SOURCE_DATE_EPOCH, as release.sh made them (see
# build.sh).  As root.
#
#   rebuild.sh [-k ROOT] [-r REPOSITORY] [-s SUMS] -K KEY BUILDINFO [MIRROR...]
#   rebuild.sh [-k ROOT] [-r REPOSITORY] -U BUILDINFO [MIRROR...]
#
# A buildinfo is outside input: the packages it names are installed as
# root, and the code of its commit is built, contained as build.sh has it,
# never as root.  It is taken only where it is listed in the release's
# SHA256SUMS (SUMS, by default beside it), whose signature SUMS.asc
# verifies against KEY, the publisher's public key as a file (armoured or
# not), by sqv or else gpgv.
# -U takes it without, and says so.  Either way every field is checked for
# the form a release writes, and only the CMake settings of
# cmake-options.table, with values of their kind, are passed to CMake
# (cmake-options.sh): a record that holds another is refused.
#
# Each MIRROR is a Debian archive, as debian-root.sh takes it; by default
# this machine's own, from its apt sources.  With -k the root is made in
# ROOT, a new or empty folder, and taken again while it holds the same
# packages; a folder holding anything else is refused.
#
# Ends with "reproduced" (status 0), or names the artifacts that differ or
# the recorded package versions no mirror has (status 1); 2 for any other
# failure, a record refused among them.
set -eu
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: rebuild.sh [-k ROOT] [-r REPOSITORY] [-s SUMS] -K KEY BUILDINFO [MIRROR...]
       rebuild.sh [-k ROOT] [-r REPOSITORY] -U BUILDINFO [MIRROR...]"
# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"
fail_status=2

keep='' repository=$(cd "$here/.." && pwd) key='' unsigned='' sums=''
while getopts k:r:s:K:U option; do
	case $option in
	k) keep=$OPTARG ;;
	r) repository=$OPTARG ;;
	s) sums=$OPTARG ;;
	K) key=$OPTARG ;;
	U) unsigned=1 ;;
	*) fail "$usage" ;;
	esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || fail "$usage"
given=$1
shift
[ -f "$given" ] || fail "no buildinfo $given"
[ -n "$key" ] || [ -n "$unsigned" ] ||
    fail "$given is taken only as the release's signed SHA256SUMS lists it: name the publisher's key with -K KEY (or -U to take it unchecked)
$usage"
[ -z "$key" ] || [ -z "$unsigned" ] || fail "-K and -U: one or the other"
[ "$(id -u)" -eq 0 ] || fail "mmdebstrap and chroot need root"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/rebuild.XXXXXX")
trap 'rm -rf "$work"' EXIT
# What is checked is what is read: the record is copied once.
info=$work/record
cp "$given" "$info"

# Whether the copy of SHA256SUMS.asc is the signature of SHA256SUMS by KEY,
# the checker's words in verified.
verify_sums() {
	if command -v sqv >/dev/null; then
		sqv --keyring "$key" "$work/SHA256SUMS.asc" "$work/SHA256SUMS" >"$work/verified" 2>&1
	elif command -v gpgv >/dev/null; then
		# gpgv reads a keyring unarmoured.
		if grep -q '^-----BEGIN PGP PUBLIC KEY BLOCK-----' "$key"; then
			command -v gpg >/dev/null || fail "$key is armoured: gpg --dearmor it, or install sqv"
			gpg --dearmor <"$key" >"$work/key.gpg"
		else
			cp "$key" "$work/key.gpg"
		fi
		mkdir -m 700 "$work/gnupg"
		gpgv --homedir "$work/gnupg" --keyring "$work/key.gpg" \
		    "$work/SHA256SUMS.asc" "$work/SHA256SUMS" >"$work/verified" 2>&1
	else
		fail "sqv or gpgv checks the signature: apt-get install sqv"
	fi
}
# The record's sum in SHA256SUMS, whose signature is the publisher's.
if [ -n "$key" ]; then
	[ -f "$key" ] || fail "no key file $key"
	sums=${sums:-$(dirname "$given")/SHA256SUMS}
	if [ ! -f "$sums" ] || [ ! -f "$sums.asc" ]; then
		fail "no $sums and $sums.asc beside $given: give the release's with -s SUMS"
	fi
	cp "$sums" "$work/SHA256SUMS"
	cp "$sums.asc" "$work/SHA256SUMS.asc"
	if ! verify_sums; then
		cat "$work/verified" >&2
		fail "$sums.asc is no signature of $sums by $key: the record is refused"
	fi
	name=${given##*/}
	listed=$(awk -v name="$name" '$2 == name || $2 == "*" name { print $1 }' "$work/SHA256SUMS")
	[ -n "$listed" ] || fail "$sums does not list $name: the record is refused"
	[ "$listed" = "$(sha256sum <"$info" | cut -d ' ' -f 1)" ] ||
	    fail "$given is not the $name that $sums lists: the record is refused"
	echo "rebuild.sh: $name as $sums lists it, signed by $(grep -v '^$' "$work/verified" | tail -n 1)"
else
	echo "rebuild.sh: -U: $given is taken with no signature to vouch for it; only the settings cmake-options.table takes are passed to CMake"
fi

# A field's value (none unless it is given once), and a multi-line field's
# lines, as buildinfo.sh reads them.
field() {
	sh "$here/buildinfo.sh" field "$info" "$1" 2>/dev/null || :
}
lines() {
	sh "$here/buildinfo.sh" lines "$info" "$1" || fail "$given is no buildinfo"
}
# Fails unless VALUE is given and each of its lines is a whole match of
# PATTERN (grep -E).
#   check_shape FIELD VALUE PATTERN
check_shape() {
	if [ -z "$2" ] || printf '%s\n' "$2" | grep -qvEx "$3"; then
		fail "$given: $1 is not as a release writes it: $2"
	fi
}

commit=$(field Git-Commit)
printf '%s\n' "$commit" | grep -qx '[0-9a-f]\{40\}' || fail "$given records no commit to make it from: $commit"
suite=$(field Build-Suite)
arch=$(field Build-Architecture)
epoch=$(lines Environment | sed -n 's/^SOURCE_DATE_EPOCH="\(.*\)"$/\1/p')
if [ -z "$suite" ] || [ -z "$arch" ] || [ -z "$epoch" ]; then
	fail "$given has no Build-Suite, Build-Architecture or SOURCE_DATE_EPOCH"
fi
check_shape Build-Suite "$suite" '[a-z]+'
check_shape Build-Architecture "$arch" '[a-z0-9]+'
check_shape SOURCE_DATE_EPOCH "$epoch" '[0-9]+'
wanted=$(lines Installed-Build-Depends | sed 's/ (= \(.*\)),*$/=\1/')
[ -n "$wanted" ] || fail "$given names no package"
check_shape Installed-Build-Depends "$wanted" '[a-z0-9][a-z0-9+.-]+(:[a-z0-9]+)?=[A-Za-z0-9.+~:-]+'
artifacts=$(lines Checksums-Sha256)
check_shape Checksums-Sha256 "$artifacts" '[0-9a-f]{64} [0-9]+ [A-Za-z0-9_][A-Za-z0-9_.+-]*'
lines CMake-Options >"$work/options"
sh "$here/cmake-options.sh" <"$work/options" >/dev/null || fail "$given: the record is refused"

root=${keep:-$work/root}
case $root in /*) ;; *) root=$PWD/$root ;; esac

mirrors=
for mirror; do
	mirrors="$mirrors -m $mirror"
done
echo "rebuild.sh: a Debian $suite root of the recorded packages in $root"
status=0
# shellcheck disable=SC2086
sh "$here/debian-root.sh" -a "$arch" $mirrors "$suite" "$root" $wanted || status=$?
case $status in
0) ;;
3) echo "rebuild.sh: the mirrors no longer have these versions: give one that has, such as Debian's snapshot archive at the Build-Date"
   exit 1 ;;
*) exit 2 ;;
esac

set --
while IFS= read -r option; do
	set -- "$@" "$option"
done <"$work/options"
sh "$here/build.sh" "$root" "$repository" "$commit" "$epoch" "$work/build" "$@" || exit 2

differ=
while read -r sum size name; do
	made=$work/build/src/build-release/$name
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
	$artifacts
END
if [ -n "$differ" ]; then
	echo "differs:$differ"
	exit 1
fi
echo reproduced
