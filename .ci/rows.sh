#!/usr/bin/env bash
# Makes rows of CI, the targets of a Makefile whose recipes run .ci/row.sh,
# JOBS at a time: make schedules them, each after the rows it needs.  make
# and the rows run in a process group of their own, which the first row to
# fail ends (see row.sh).  Whatever of the rows is left when make is done,
# even a daemon that left the group (wineserver does), is ended here: no
# process of a row outlives this.
#
#   rows.sh MAKEFILE JOBS TARGET...
set -uo pipefail
makefile=$1 jobs=$2
shift 2

# Every process of the rows inherits the mark.
mark=$$-$(date +%s%N)
set -m
KWADRAT_CI_ROWS=$mark make -f "$makefile" -j "$jobs" "$@" </dev/null &
group=$!
set +m

# The rows' live processes: the group's, and those that carry the mark.
rows_left() {
	ps -eo pid=,pgid=,stat= | awk -v group="$group" '$2 == group && $3 !~ /^Z/ { print $1 }'
	# grep fails on the files of processes that end as it reads.
	{ grep -lsxz "KWADRAT_CI_ROWS=$mark" /proc/[0-9]*/environ || :; } | cut -d / -f 3
}
end_rows() {
	local left tries=0 signal=TERM
	while left=$(rows_left | sort -u); [ -n "$left" ]; do
		[ "$tries" -lt 10 ] || signal=KILL
		if [ "$tries" -eq 20 ]; then
			echo "rows.sh: processes of the rows outlive SIGKILL:" >&2
			# shellcheck disable=SC2086
			ps -o pid,pgid,stat,args -p "$(echo $left | tr ' ' ,)" >&2
			return 1
		fi
		# shellcheck disable=SC2086
		kill -s "$signal" $left 2>/dev/null
		sleep 1
		tries=$((tries + 1))
	done
}
# Interrupted, as by ^C, which reaches only this group: the rows end too.
trap 'end_rows; exit 130' INT TERM

status=0
wait "$group" || status=$?
end_rows || status=1
exit "$status"
