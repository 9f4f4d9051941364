#!/usr/bin/env bash
# Runs the rows of the CTest folder DIR (see .ci/CMakeLists.txt) with the
# ctest options given, in a PID namespace of their own, each row's log
# shown on this one's standard output as the row ends (row.sh writes it to
# its descriptor 3).  The namespace's first process is a shell that waits
# for ctest: a row that fails signals it (row.sh), it ends, and with it,
# by the kernel's hand, every process of the rows, one that left their
# session too (wineserver does).  So too when ctest is done: no process of
# a row outlives this.  Its /proc is the namespace's own, where the rows'
# processes go by the numbers they know each other by.
#
#   schedule.sh DIR [CTEST-OPTION...]
set -eu
dir=$(cd "$1" && pwd)
shift
exec 3>&1
export KWADRAT_CI_ROWS=1
# CTest's -j (DIR/parallel) holds the rows at once, each weighing ten, and
# the roots made beside them.
# shellcheck disable=SC2016 # the namespace's shell expands it
exec unshare --pid --fork --kill-child --mount-proc -- bash -c '
	trap "exit 143" TERM
	trap "exit 130" INT
	dir=$1
	shift
	ctest --test-dir "$dir" -j "$(cat "$dir/parallel")" \
	    --stop-on-failure --no-tests=error "$@" &
	wait "$!"
' schedule "$dir" "$@"
