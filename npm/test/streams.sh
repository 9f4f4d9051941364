#!/bin/sh
# Runs a kwadrat command through each case of streams.cases and shows where
# its exit status or standard error differs; prints N passed, N failed (and
# N skipped: a terminal's cases where there is no python3).
#
#   streams.sh [--as=npm|--as=wasi-run] KWADRAT [ARG...]
#
# KWADRAT is the console program, or with --as the npm package's command or
# CTest's runner of WASI programs, whose own cases stand in for the
# console's where the table has them.  It is run in the background for
# reader-gone and the signals sent, and must be the process its shell starts
# (a script that execs node, not one that forks it).
set -u
here=$(dirname "$0")
as=
case ${1-} in
--as=*)
	as=${1#--as=}
	shift
	;;
esac
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
printf '1 -3 2\n' >"$tmp/in"

# The table's cases for KWADRAT: those marked AS,...: in place of the
# console's of the same HOW, and no case marked for others.
awk -v as="$as" -f "$here/streams-cases.awk" "$here/streams.cases" >"$tmp/cases"

# What the command prints when nothing is asked of it, which a run given an
# argument must print too.
"$@" <"$tmp/in" >"$tmp/plain" 2>/dev/null

# Waits up to ten seconds for FILE to be written to.
written() {
	n=0
	while [ ! -s "$1" ] && [ "$n" -lt 200 ]; do
		sleep 0.05
		n=$((n + 1))
	done
}

# Waits for the background run PID; its status in $got.  A run that lives
# ten seconds more is killed.
reaped() {
	# Its own output elsewhere, so that no one waits for the sleep to end.
	(sleep 10 && kill -KILL "$1") >/dev/null 2>&1 &
	watchdog=$!
	wait "$1"
	got=$?
	kill "$watchdog" 2>/dev/null
}

# Becomes the command "$@", with the signal ignored that HOW's ,SIGNAME-ignored
# names, and under nohup for nohup,: in a subshell, as its shell starts it.
become() {
	case $how in
	*,SIG*-ignored)
		signal=${how##*,SIG}
		trap '' "${signal%-ignored}"
		;;
	esac
	case $how in
	nohup,*) exec nohup "$@" ;;
	*) exec "$@" ;;
	esac
}

# Runs the command "$@" as HOW ($how) says: its status in $got, its standard
# error in $tmp/err.
run() {
	rm -f "$tmp/to" "$tmp/from" "$tmp/out"
	case $how in
	reader-gone*)
		mkfifo "$tmp/to" "$tmp/from"
		become "$@" <"$tmp/to" >"$tmp/from" 2>"$tmp/err" &
		pid=$!
		exec 3>"$tmp/to"
		head -c 5 <"$tmp/from" >/dev/null
		cat "$tmp/in" >&3
		exec 3>&-
		reaped "$pid"
		;;
	SIGUSR1)
		mkfifo "$tmp/to"
		become "$@" <"$tmp/to" >"$tmp/out" 2>"$tmp/err" &
		pid=$!
		exec 3>"$tmp/to"
		written "$tmp/out"
		kill -USR1 "$pid"
		reaped "$pid"
		exec 3>&-
		;;
	terminal-input,* | terminal-output,*)
		which=${how#terminal-}
		python3 "$here/terminal.py" "${which%%,*}" "$tmp/status" "$@" \
		    <"$tmp/in" >"$tmp/out" 2>"$tmp/err"
		got=$(cat "$tmp/status")
		;;
	file-size-limit*)
		# Standard error through a pipe, which the limit does not hold.
		mkfifo "$tmp/from"
		cat "$tmp/from" >"$tmp/err" &
		(ulimit -f 0 && become "$@") <"$tmp/in" >"$tmp/out" 2>"$tmp/from"
		got=$?
		wait "$!"
		;;
	*,SIG*)
		# The signal is pending before the line is typed: it comes to the
		# read first.
		mkfifo "$tmp/to"
		become "$@" <"$tmp/to" >"$tmp/out" 2>"$tmp/err" &
		pid=$!
		exec 3>"$tmp/to"
		written "$tmp/out"
		kill -s "${how##*,SIG}" "$pid"
		cat "$tmp/in" >&3
		exec 3>&-
		reaped "$pid"
		;;
	*)
		eval "\"\$@\" <\"\$tmp/in\" >\"\$tmp/out\" 2>\"\$tmp/err\" $how"
		got=$?
		;;
	esac
}

passed=0 failed=0 skipped=0
while read -r status how error; do
	case $how in
	terminal-*)
		if ! command -v python3 >/dev/null; then
			skipped=$((skipped + 1))
			continue
		fi
		;;
	esac
	run "$@"
	if [ -n "$error" ]; then
		printf '%s\n' "$error" >"$tmp/expected-err"
	else
		: >"$tmp/expected-err"
	fi
	if [ "$got" = "$status" ] && cmp -s "$tmp/expected-err" "$tmp/err"; then
		passed=$((passed + 1))
	else
		failed=$((failed + 1))
		echo "streams: $how: status $got, expected $status; standard error:"
		cat "$tmp/err"
	fi
	case $how in
	-*)
		if ! cmp -s "$tmp/plain" "$tmp/out"; then
			failed=$((failed + 1))
			echo "streams: $how: standard output differs from a run with no argument"
		fi
		;;
	esac
done <"$tmp/cases"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
