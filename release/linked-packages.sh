#!/bin/sh
# The Debian packages of the files one program's link read (LINKED, as
# linked.sh writes it), one "PACKAGE VERSION SOURCE SOURCE_VERSION
# ARCHITECTURE" a line; the files of SOURCE_DIR, kwadrat's own, are none of
# them.  COMMAND, if given, runs each dpkg-query (a chroot into the root the
# program was linked in).  A file of no package stops it: there would be no
# copyright file to pass on.  For licences.sh and buildinfo.sh.
#
#   linked-packages.sh [-f] LINKED SOURCE_DIR [COMMAND...]
#
# -f gives instead each file the link read and its package, "FILE<tab>PACKAGE"
# a line.  Or, for a dynamic program, whose link read libraries it then dropped
# (--as-needed) and whose code of theirs is what it loads, the packages of
# the libraries it loads: each NEEDED entry READELF finds in PROGRAM, as the
# file of that name of the Debian architecture ARCH.  COMMAND runs READELF
# too, and must see PROGRAM.
#
#   linked-packages.sh -l PROGRAM ARCH READELF [COMMAND...]
set -eu
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"
# shellcheck disable=SC2016
fields='${Package} ${Version} ${source:Package} ${source:Version} ${Architecture}\n'
if [ "$1" = -l ]; then
	program=$2 arch=$3 readelf=$4
	shift 4
	needed=$("$@" "$readelf" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p') ||
	    fail "$readelf cannot read $program"
	[ -n "$needed" ] || fail "$program loads no library: it is no dynamic program"
	for library in $needed; do
		owner=$("$@" dpkg-query -S "*/$library" 2>/dev/null | sed -n "s/^\([^:]*\):$arch: .*\/$library\$/\1:$arch/p" | sort -u)
		[ "$(echo "$owner" | grep -c .)" -eq 1 ] ||
		    fail "$library, which $program loads, is of no one package of $arch: ${owner:-none}"
		echo "$owner"
	done | sort -u | while IFS= read -r package; do
		"$@" dpkg-query -W -f="$fields" "$package"
	done
	exit
fi
files=
if [ "$1" = -f ]; then
	files=1
	shift
fi
linked=$1 src=$2
shift 2
[ -s "$linked" ] || fail "$linked names no file the link read"
owners_of=$(mktemp)
trap 'rm -f "$owners_of"' EXIT
tab=$(printf '\t')
grep -v "^$src/" "$linked" | while IFS=$tab read -r file given; do
	# dpkg knows a file by the path its package gives, which on a merged
	# /usr may be with or without /usr.
	owners=
	for path in "$file" "$given"; do
		for candidate in "$path" "${path#/usr}" "/usr$path"; do
			[ -z "$owners" ] || break
			owners=$("$@" dpkg-query -S "$candidate" 2>/dev/null) || owners=
		done
	done
	[ -n "$owners" ] || fail "$file, which the link read, is of no Debian package"
	echo "$owners" | grep -v '^diversion ' | sed 's/: .*//; s/, /\n/g' | sed "s|^|$file$tab|"
done >"$owners_of" || exit 1
if [ -n "$files" ]; then
	sort -u "$owners_of"
	exit
fi
cut -f 2 "$owners_of" | sort -u | while IFS= read -r package; do
	"$@" dpkg-query -W -f="$fields" "$package"
done
