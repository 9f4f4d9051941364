#!/bin/sh
# Makes the tables of doc/machines.md and doc/building.md from the files that
# hold their facts: release/targets with each machine's toolchain file, and
# .ci/compilers with .ci/flag-sets.  Each table stands between a line
# "<!-- made by tools/doc-tables.sh -->" and "<!-- end -->".  With --check
# nothing is changed, and a doc whose table differs from what its facts make
# fails (CI runs it so).
#
#   tools/doc-tables.sh [--check]
#   cmake --build BUILD --target docs
set -eu
cd "$(dirname "$0")/.."
check=false
if [ "${1-}" = --check ]; then
	check=true
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=$PWD
me=doc-tables
. release/common.sh

# Puts table file $2 into doc $1, between its markers.
put() {
	awk -v table="$2" -f tools/doc-table.awk "$1" >"$work/doc" ||
		fail "$1: no one pair of markers for its table"
	if cmp -s "$work/doc" "$1"; then
		return 0
	fi
	if $check; then
		diff -u "$1" "$work/doc" >&2 || true
		fail "$1: its table is not what its facts make: run tools/doc-tables.sh"
	fi
	cp "$work/doc" "$1"
	echo "doc-tables: $1 made anew"
}

awk -f release/targets.awk release/targets | awk -f tools/machines-table.awk >"$work/machines"
put doc/machines.md "$work/machines"
awk -f .ci/selects.awk -f tools/flag-table.awk .ci/compilers .ci/flag-sets >"$work/flags"
put doc/building.md "$work/flags"
