#!/bin/sh
# On a processor without SSE2 kwadrat says so and exits 1, before any SSE2
# instruction runs: RUNNER is one that emulates such a processor.
#
#   no-sse2.sh RUNNER... KWADRAT
set -u
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
status=0
echo '1 -3 2' | "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
expected='kwadrat: this program needs a processor with SSE2'
if [ "$status" -ne 1 ] || [ "$(cat "$tmp/err")" != "$expected" ] || [ -s "$tmp/out" ]; then
	echo "status $status, standard output:"
	cat "$tmp/out"
	echo "standard error:"
	cat "$tmp/err"
	echo "not status 1 and \"$expected\" alone on standard error"
	exit 1
fi
echo "status 1: $expected"
