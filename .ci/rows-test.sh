#!/usr/bin/env bash
# A row that fails ends every row: beside a failing row, a slow one whose
# processes are its shell, a child, a child of a subshell and one that
# leaves the process group for a session of its own, is made by .ci/rows.sh
# as CI's rows are.  The make must fail at once, with none of those
# processes left.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-rows-test
rm -rf "$dir"
mkdir -p "$dir"

fail() {
	printf 'rows-test.sh: %s\n' "$*" >&2
	exit 1
}

cat >"$dir/rows.mk" <<EOF
.PHONY: all slow failing
all: slow failing
slow:
	@bash .ci/row.sh rows-test-slow sh -c 'echo \$\$\$\$ >>$dir/slow.pids; \\
	    sleep 120 & echo \$\$! >>$dir/slow.pids; \\
	    (sleep 120 & echo \$\$! >>$dir/slow.pids); \\
	    setsid sleep 120 & echo \$\$! >>$dir/slow.pids; wait'
failing:
	@bash .ci/row.sh rows-test-failing sh -c 'until [ "\$\$(cat $dir/slow.pids 2>/dev/null | wc -l)" -ge 4 ]; do sleep 0.1; done; exit 3'
EOF

started=$SECONDS
status=0
bash .ci/rows.sh "$dir/rows.mk" 2 all >"$dir/rows.log" 2>&1 || status=$?
took=$((SECONDS - started))
[ "$status" -ne 0 ] || { cat "$dir/rows.log"; fail "a row failed, and the rows passed"; }
grep -qx 'ci: rows-test-failing: failed (build-rows-test-failing/row.log)' "$dir/rows.log" ||
    { cat "$dir/rows.log"; fail "the failing row was not named"; }
[ "$(wc -l <"$dir/slow.pids")" -eq 4 ] || fail "the slow row did not start its four processes"
[ "$took" -lt 60 ] || fail "the rows ended $took s after the failure, not at once"
# A zombie is gone but for its parent's wait, which may be init's.
while read -r pid; do
	state=$(ps -o stat= -p "$pid") || continue
	case $state in Z*) continue ;; esac
	fail "process $pid of the slow row outlives the failure: $(ps -o args= -p "$pid")"
done <"$dir/slow.pids"
echo "a failing row ended the rows in $took s, leaving no process of the slow one"
