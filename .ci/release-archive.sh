#!/bin/sh
# Makes the release archive of a build folder with cpack, checks that it holds
# the program, its manual and the README, and runs the program unpacked from
# it, through the build's emulator, on one case of the dialogue table.
#
#   release-archive.sh BUILD_DIR
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)

(cd "$build" && cpack >/dev/null)
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
archive=$build/$name.tar.gz
[ -f "$archive" ] || archive=$build/$name.zip
[ -f "$archive" ] || {
	echo "release-archive.sh: cpack made no $name.tar.gz or .zip in $build" >&2
	exit 1
}
rm -rf "$build/unpacked"
mkdir "$build/unpacked"
(cd "$build/unpacked" && cmake -E tar xf "$archive")
top=$build/unpacked/$name

found() {
	for f in "$@"; do
		[ -f "$top/$f" ] && { echo "$top/$f"; return; }
	done
	echo "release-archive.sh: ${archive##*/} has none of $*" >&2
	return 1
}
program=$(found bin/kwadrat bin/kwadrat.wasm kwadrat.exe)
found share/man/man1/kwadrat.1 kwadrat.txt >/dev/null
found share/doc/kwadrat/README.md README.md >/dev/null

line_end=
case $program in *.exe) line_end=--crlf ;; esac
emulator=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' "$build/CMakeCache.txt" | tr ';' ' ')
# shellcheck disable=SC2086
sh "$src/tests/run-case.sh" $line_end "$src/tests/dialogue.cases" "two real roots, smaller first" \
    $emulator "$program"
echo "${archive##*/}: $(wc -c <"$archive") bytes; its ${program#"$top"/} solves 1 -3 2 as it must"
