#!/usr/bin/env bash
# A row that fails ends every row: beside a failing row, a slow one whose
# processes are its shell, a child, a child of a subshell and one that
# leaves the process group for a session of its own, run by
# .ci/schedule.sh as CI's rows are.  The run must fail at once, with none
# of those processes left.
set -eu -o pipefail
cd "$(dirname "$0")/.."
top=$PWD
. release/common.sh
dir=$top/build-rows-test
rm -rf "$dir"
mkdir -p "$dir/rows"

# Every process of the rows carries the mark in its environment.
mark=KWADRAT_ROWS_TEST=$$-$(date +%s%N)
cat >"$dir/rows/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(rows-test NONE)
enable_testing()
add_test(NAME slow COMMAND bash .ci/row.sh rows-test-slow sh -c [[
	echo \$\$ >>"$dir/slow.pids"
	sleep 120 &
	echo \$! >>"$dir/slow.pids"
	(sleep 120 & echo \$! >>"$dir/slow.pids")
	setsid sleep 120 &
	echo \$! >>"$dir/slow.pids"
	wait]])
add_test(NAME failing COMMAND bash .ci/row.sh rows-test-failing sh -c [[
	# The slow row's four processes first: inotifywait is no tool of CI.
	until [ "\$(cat "$dir/slow.pids" 2>/dev/null | wc -l)" -ge 4 ]; do sleep 0.1; done
	exit 3]])
set_tests_properties(slow failing PROPERTIES WORKING_DIRECTORY "$top" PROCESSORS 10)
file(WRITE "\${CMAKE_CURRENT_BINARY_DIR}/parallel" "20\n")
EOF
cmake -S "$dir/rows" -B "$dir/build" >"$dir/configure.log"

started=$SECONDS
status=0
env "$mark" bash .ci/schedule.sh "$dir/build" >"$dir/rows.log" 2>&1 || status=$?
took=$((SECONDS - started))
if [ "$status" -eq 0 ]; then
	cat "$dir/rows.log"
	fail "a row failed, and the rows passed"
fi
if ! grep -qx 'ci: rows-test-failing: failed (build-rows-test-failing/row.log)' "$dir/rows.log"; then
	cat "$dir/rows.log"
	fail "the failing row was not named"
fi
[ "$(wc -l <"$dir/slow.pids")" -eq 4 ] || fail "the slow row did not start its four processes"
[ "$took" -lt 60 ] || fail "the rows ended $took s after the failure, not at once"
# grep fails on the files of processes that end as it reads.
left=$(grep -lsxz "$mark" /proc/[0-9]*/environ || :)
if [ -n "$left" ]; then
	ps -o pid,stat,args -p "$(echo "$left" | cut -d / -f 3 | paste -sd ,)" >&2 || :
	fail "processes of the rows outlive the failure"
fi
echo "a failing row ended the rows in $took s, leaving no process of the slow one"
