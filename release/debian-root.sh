#!/bin/sh
# Makes a Debian root in DIR with mmdebstrap, holding the packages named, for
# building there with in-root.sh: a release's root, its rebuild's, CI's roots
# of other Debian releases.  A PACKAGE given as NAME=VERSION is held at that
# version from the start, so where every package comes so, apt chooses none.
#
#   debian-root.sh [-p] [-a ARCH,...] [-m MIRROR]... SUITE DIR PACKAGE...
#   debian-root.sh -n [-s SYSTEM] [-p] [-m MIRROR]... SUITE
#
#   -m  a Debian archive: SUITE and SUITE-updates are taken from it, or
#       SUITE-security if its address says security.  By default the Debian
#       archives of this machine's own apt sources.
#   -p  the point release alone: SUITE, without -updates and -security.
#   -a  the architectures, the root's own first; those a PACKAGE is named
#       of (NAME:ARCH) come after them by themselves.
#   -n  writes the sources.list the root would have, and stops.
#   -s  the machine whose apt sources are taken, by its top folder: / unless
#       given.
#
# KWADRAT_ROOT_CACHE, if set, names a folder where the bootstrap of each
# suite is kept for the next root of the same sources (CI sets it), taken
# while the mirrors serve no newer version of what it holds, and each root
# that apt chose versions for, for a later request of exactly the packages
# and versions it holds (a rebuild's, from the buildinfo).
#
# DIR keeps a marker of what was asked: a root made for the same request,
# not changed since, and holding the newest versions the mirrors serve of
# all it holds is kept; any other is made anew.  A directory
# that is not empty and has no marker is not touched.  Status 3 names the
# versions no mirror has; any other failure is another status.
set -eu
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"
fail_status=2

usage="usage: debian-root.sh [-p] [-a ARCH,...] [-m MIRROR]... SUITE DIR PACKAGE...
       debian-root.sh -n [-s SYSTEM] [-p] [-m MIRROR]... SUITE"
point='' arches=$(dpkg --print-architecture) mirrors='' sources_only='' system=''
while getopts a:m:nps: option; do
	case $option in
	a) arches=$OPTARG ;;
	m) mirrors="$mirrors $OPTARG" ;;
	n) sources_only=1 ;;
	p) point=1 ;;
	s) system=${OPTARG%/} ;;
	*) fail "$usage" ;;
	esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ]; then
	fail "$usage"
fi
if [ -z "$sources_only" ] && [ $# -lt 2 ]; then
	fail "$usage"
fi
suite=$1 dir=${2:-}
shift $(($# < 2 ? $# : 2))
packages=$(echo "$@" | tr -s ', ' '\n' | sed '/^$/d' | sort -u)
# Every architecture a package is named of (NAME:ARCH) is the root's too.
arches=$( (echo "$arches" | tr , '\n'; echo "$packages" | sed -n 's/^[^:=]*:\([^:=]*\).*/\1/p' | sort -u) |
    awk 'NF && !seen[$0]++' | paste -sd ,)

# The Debian archives of this machine's sources, one "archive URI" or
# "security URI" a line: the entries for its own release, not other vendors'.
machine_mirrors() {
	release=$system/etc/os-release
	[ -f "$release" ] || release=$system/usr/lib/os-release
	# shellcheck source=/dev/null # the machine's own
	codename=$(. "$release" && echo "${VERSION_CODENAME:-}")
	{
	for file in "$system"/etc/apt/sources.list "$system"/etc/apt/sources.list.d/*.list; do
		[ -f "$file" ] || continue
		sed 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" { print $2, $3 }'
	done
	for file in "$system"/etc/apt/sources.list.d/*.sources; do
		[ -f "$file" ] || continue
		awk -f "$here/deb822-sources.awk" "$file"
	done
	} | awk -v codename="$codename" '
		$2 == codename || $2 == codename "-updates" { print "archive", $1 }
		$2 == codename "-security" { print "security", $1 }' | sort -u
}

if [ -n "$mirrors" ]; then
	archives=$(for mirror in $mirrors; do
		case $mirror in *security*) echo "security $mirror" ;; *) echo "archive $mirror" ;; esac
	done)
else
	archives=$(machine_mirrors)
	[ -n "$archives" ] || fail "this machine's apt sources name no Debian archive of its release: give one with -m"
fi
sources=$(echo "$archives" | while read -r kind uri; do
	case $kind:$point:$suite in
	archive:*) echo "deb $uri $suite main"
	   case $point:$suite in 1:* | *:sid | *:unstable | *:experimental) ;; *) echo "deb $uri $suite-updates main" ;; esac ;;
	security::sid | security::unstable | security::experimental | security:1:*) ;;
	security:*) echo "deb $uri $suite-security main" ;;
	esac
done)
if [ -n "$sources_only" ]; then
	echo "$sources"
	exit
fi
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac

marker=$dir/.debian-root
request=$(printf 'suite %s\narchitectures %s\n%s\n%s\n' "$suite" "$arches" "$sources" "$packages")
dpkg_status_sum() {
	sha256sum "$dir/var/lib/dpkg/status" | cut -d ' ' -f 1
}
work=$(mktemp -d "${TMPDIR:-/var/tmp}/debian-root.XXXXXX")
trap 'rm -rf "$work"' EXIT
in_dir() {
	(cd "$work" && sh "$here/in-root.sh" "$dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
	    DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@")
}
# Whether the root in DIR is the one the mirrors would make now of the
# PACKAGEs: apt, told what they serve today, would neither install nor
# upgrade a package there.
#   is_current [PACKAGE...]
# A root kept from before is taken only so, as the mirrors move on.
is_current() {
	in_dir apt-get update -q >"$work/current.log" 2>&1 || return
	in_dir apt-get install -s -q --no-install-recommends "$@" >>"$work/current.log" 2>&1 || return
	in_dir apt-get dist-upgrade -s -q >>"$work/current.log" 2>&1 || return
	! grep -q '^Inst ' "$work/current.log"
}
# The markers of the roots this project's earlier scripts made.
if [ ! -f "$marker" ] && { [ -f "$dir/.complete" ] || [ -f "$dir/.rebuild" ]; }; then
	echo 'an earlier marker' >"$marker"
fi
if [ -f "$marker" ]; then
	# Its packages as made, and their files as they hold them.
	# shellcheck disable=SC2086 # a package a word
	if [ "$(sed '$d' "$marker")" = "$request" ] && [ "$(tail -n 1 "$marker")" = "status $(dpkg_status_sum)" ] &&
	    [ -z "$(chroot "$dir" dpkg --verify 2>&1)" ] && is_current $packages; then
		exit 0
	fi
	echo "debian-root.sh: $dir was made for another request, changed since, or the mirrors moved on: making it anew"
	rm -rf "$dir"
elif [ -e "$dir" ] && [ ! -d "$dir" ]; then
	fail "$dir is no folder"
elif [ -d "$dir" ] && [ -n "$(ls -A "$dir")" ]; then
	fail "$dir is not empty and no root made here: choose another folder"
fi
mkdir -p "$dir"

# A failed root leaves the folder as it was given: empty.
empty_dir() {
	find "$dir" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
}
# Held versions are pinned before the essential packages are chosen.
echo "$packages" | awk -F = 'NF == 2 {
	printf "Package: %s\nPin: version %s\nPin-Priority: 1001\n\n", $1, $2
}' >"$work/preferences"
# Release files of old snapshots have expired: their signatures are still
# checked.  The packages are installed after, where apt's verdict is seen.
# apt's own lines are in mmdebstrap's verbose log only.
command -v mmdebstrap >/dev/null || fail "mmdebstrap makes the roots: apt-get install mmdebstrap"
# mmdebstrap's root, in TARGET (a folder, or a tarball), with the held
# versions of PREFERENCES, for ARCHES.
#   bootstrap TARGET PREFERENCES ARCHES
bootstrap() {
	# A root lives for a run: dpkg need not sync each file it unpacks, for a
	# machine that may crash midway (half the time of an install).
	if echo "$sources" | mmdebstrap --verbose --variant=apt --architectures="$3" \
	    --aptopt='Acquire::Check-Valid-Until "false"' --aptopt='Acquire::Retries "3"' \
	    --dpkgopt=force-unsafe-io \
	    --setup-hook="mkdir -p \"\$1/etc/apt/preferences.d\" && cp '$2' \"\$1/etc/apt/preferences.d/held\"" \
	    "$suite" "$1" - >"$work/log" 2>&1; then
		return 0
	fi
	grep -E '^(E|W|Err):|^E: |^mmdebstrap: error' "$work/log" >&2 || tail -n 25 "$work/log" >&2
	return 1
}
held=$(echo "$packages" | grep '=' | sort)
# The root's packages as NAME=VERSION, or NAME:ARCH=VERSION for another
# architecture's.
list_installed() {
	# shellcheck disable=SC2016 # dpkg-query's format, not the shell's
	chroot "$dir" dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture}=${Version}\n' |
	    awk '$1 == "installed" { print $2 }' | sed "s/:\(all\|${arches%%,*}\)=/=/" | sort
}
# Whether the root holds a package named held at another version.
holds_other_versions() {
	echo "$held" >"$work/held"
	list_installed | awk -F = 'NR == FNR { held[$0]; name[$1]; next }
		$1 in name && !($0 in held) { other = 1 } END { exit !other }' "$work/held" -
}
# The bootstrap KWADRAT_ROOT_CACHE keeps unpacked in DIR, made first where
# there is none kept, or with anew.
#   unpack_bootstrap [anew]
unpack_bootstrap() {
	(
		flock 9
		if [ -n "${1:-}" ] || [ ! -f "$base" ]; then
			bootstrap "$base.new.tar" "$work/none" "$native" || exit
			mv "$base.new.tar" "$base"
		fi
	) 9>"$base.lock" || return
	tar -C "$dir" -xf "$base"
}
# With KWADRAT_ROOT_CACHE, a folder, the bootstrap of a suite for its own
# architecture is made once and kept there for every root of the same
# sources, the others' added as mmdebstrap adds them, where it holds no
# package at another version than a root holds it.
bootstrap_from_cache() {
	mkdir -p "$KWADRAT_ROOT_CACHE" || return
	: >"$work/none" || return
	base=$KWADRAT_ROOT_CACHE/$suite-$native-$(echo "$sources" | sha256sum | cut -c 1-16).tar
	unpack_bootstrap || return
	if ! is_current; then
		echo "debian-root.sh: the mirrors moved on since the $suite bootstrap in $KWADRAT_ROOT_CACHE: making it anew"
		empty_dir
		unpack_bootstrap anew || return
	fi
	cp "$work/preferences" "$dir/etc/apt/preferences.d/held" || return
	for arch in $(echo "${arches#"$native"}" | tr , ' '); do
		chroot "$dir" dpkg --add-architecture "$arch" || return
	done
	if [ -n "$held" ] && holds_other_versions; then
		empty_dir
		bootstrap "$dir" "$work/preferences" "$arches"
	fi
}
# The root's bootstrap, from the cache or the mirrors.
bootstrap_root() {
	native=${arches%%,*}
	if [ -n "${KWADRAT_ROOT_CACHE:-}" ]; then
		bootstrap_from_cache
	else
		bootstrap "$dir" "$work/preferences" "$arches"
	fi
}
# The packages, installed in the bootstrap.
install_packages() {
	in_dir apt-get update -q || return
	# shellcheck disable=SC2086 # a package a word
	in_dir apt-get install -y -q --no-install-recommends --allow-downgrades $packages
}
# The root from the mirrors: its suite's bootstrap, then the packages.
make_anew() {
	if ! bootstrap_root; then
		rm -f "${base:-}.new.tar"
		empty_dir
		fail "mmdebstrap cannot make the $suite root from: $(echo "$sources" | paste -sd ';')"
	fi
	if ! install_packages >"$work/log" 2>&1; then
		missing=$(sed -n "s/^E: Version '\(.*\)' for '\(.*\)' was not found$/no mirror has \2 \1/p" "$work/log" | sort -u)
		if [ -n "$missing" ]; then
			echo "$missing"
			empty_dir
			echo "debian-root.sh: the mirrors do not have these versions" >&2
			exit 3
		fi
		# What apt says of the packages it cannot install together.
		grep -E '^ +[^ ]+ : |^ {10,}[^ ]|^E: ' "$work/log" >&2 || tail -n 25 "$work/log" >&2
		empty_dir
		fail "apt cannot make the $suite root of these packages from: $(echo "$sources" | paste -sd ';')"
	fi
}

# The name KWADRAT_ROOT_CACHE keeps a root by: its suite, architectures and
# sources, and LIST, what it holds (NAME=VERSION a line, sorted).
kept_root() {
	printf '%s\n%s\n%s\n%s\n' "$suite" "$arches" "$sources" "$1" | sha256sum | cut -c 1-16
}
# The root kept in the cache, unpacked in DIR: whether it holds just the
# packages asked for.
unpack_kept_root() {
	tar --numeric-owner -C "$dir" -xf "$kept" || return
	cp "$work/preferences" "$dir/etc/apt/preferences.d/held" || return
	[ "$(list_installed)" = "$packages" ]
}
# The root in DIR, kept in the cache.
keep_root() {
	tar --numeric-owner -C "$dir" -cf "$kept.new" . || return
	mv "$kept.new" "$kept"
}
# Where every package comes at a version, and the cache holds the root of
# just those (the one a release was made in, for its rebuild), that root is
# what apt would make: it is taken from there.  One that apt chose versions
# for is kept there by what it holds.
kept=
[ -z "${KWADRAT_ROOT_CACHE:-}" ] || kept=$KWADRAT_ROOT_CACHE/root-$(kept_root "$packages").tar
if [ -n "$kept" ] && [ "$held" = "$packages" ] && [ -f "$kept" ]; then
	echo "debian-root.sh: the root of these packages, as made earlier in $KWADRAT_ROOT_CACHE"
	if ! unpack_kept_root; then
		empty_dir
		fail "$kept is not the root of these packages"
	fi
else
	make_anew
	if [ -n "$kept" ] && [ "$held" != "$packages" ]; then
		kept=$KWADRAT_ROOT_CACHE/root-$(kept_root "$(list_installed)").tar
		keep_root || fail "cannot keep the root in $kept"
	fi
fi
# Every held version is the one installed.
if [ -n "$held" ]; then
	list_installed >"$work/installed"
	wrong=$(echo "$held" | comm -23 - "$work/installed")
	if [ -n "$wrong" ]; then
		empty_dir
		fail "the root does not hold $(echo "$wrong" | paste -sd ' ')"
	fi
fi
printf '%s\nstatus %s\n' "$request" "$(dpkg_status_sum)" >"$marker"
