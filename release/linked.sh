#!/bin/sh
# The Debian packages whose files the link put into the build's program,
# one "PACKAGE VERSION SOURCE SOURCE_VERSION ARCHITECTURE" a line, from the linker's map
# (BUILD_DIR/kwadrat.map, which CMakeLists.txt has the linker write):
#
#   linked.sh BUILD_DIR
#
# A file counts when the map shows it in the program: an archive by a
# member taken from it, any other file by its name.  A file of no package
# (a library built by hand) stops the release, as it has no copyright file
# to pass on.
set -eu
build=$1
map=$build/kwadrat.map
export LC_ALL=C

fail() {
	echo "linked.sh: $*" >&2
	exit 1
}
[ -s "$map" ] || fail "no linker map $map: the program was linked without it"

# GNU ld names a member as /path/lib.a(member.o), lld as
# /path/lib.a(member.o):(.section); both name whole files by their path.
grep -o '/[^ ():]*\(([^)]*)\)\?' "$map" | awk -v build="$build/" '
	index($0, build) == 1 { next }
	/\.a\(/ { sub(/\(.*/, ""); print; next }
	/\.a$/ { next }
	/\(/ { sub(/\(.*/, "") }
	{ print }' | sort -u | while IFS= read -r file; do
	[ -f "$file" ] || continue
	# dpkg knows a file by its package's path, with or without /usr on a
	# merged /usr, and not by the path of a link on the way to it.
	real=$(readlink -f "$file")
	for path in "$file" "$real" "/usr$real" "${real#/usr}"; do
		owner=$(dpkg -S "$path" 2>/dev/null | grep -v '^diversion ' | sed -n '1s/: .*//p')
		[ -z "$owner" ] || break
	done
	[ -n "$owner" ] || fail "$file, linked into the program, is of no Debian package"
	echo "$owner" | tr ',' '\n' | sed 's/^ *//'
done | sort -u | while IFS= read -r package; do
	dpkg-query -W -f='${Package} ${Version} ${source:Package} ${source:Version} ${Architecture}\n' "$package"
done
