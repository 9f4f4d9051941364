#!/bin/sh
# A program that drives kwadrat through pipes reads the prompt before it types
# the numbers: the prompt must reach the pipe while kwadrat waits for them.
# With --non-blocking, kwadrat's end of the pipe is non-blocking, as another
# program may leave a descriptor that kwadrat inherits: nothing there yet is
# not the end of the input.
#
# What is typed, and kwadrat's lines, are those of the case "one repeated
# root" of CASES (dialogue.cases).
#
#   prompt-first.sh [--crlf] [--non-blocking] CASES KWADRAT [ARG...]
set -u
crlf=
if [ "${1-}" = --crlf ]; then
	crlf=--crlf
	shift
fi
non_blocking=false
if [ "${1-}" = --non-blocking ]; then
	non_blocking=true
	shift
fi
[ "$#" -ge 2 ] || { echo "usage: prompt-first.sh [--crlf] [--non-blocking] CASES KWADRAT [ARG...]" >&2; exit 2; }
cases=$1
shift
if "$non_blocking"; then
	# Perl, which every Debian system has, since the shell cannot set it.
	if ! command -v perl >/dev/null; then
		echo "no perl to make the pipe non-blocking"
		exit 77
	fi
	# shellcheck disable=SC2016 # perl's variables
	set -- perl -MFcntl -e '
		fcntl(STDIN, F_SETFL, fcntl(STDIN, F_GETFL, 0) | O_NONBLOCK) or die "fcntl: $!\n";
		exec { $ARGV[0] } @ARGV or die "$ARGV[0]: $!\n"' "$@"
fi

tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
sh "$(dirname "$0")/run-case.sh" ${crlf:+"$crlf"} --case "$cases" 'one repeated root' "$tmp/case" || exit 2
mkfifo "$tmp/in" "$tmp/out" || exit 2
"$@" <"$tmp/in" >"$tmp/out" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
exec 3>"$tmp/in" 4<"$tmp/out"

# Nothing has been typed yet, and the write end stays open: kwadrat is
# blocked in its read.  The timeout only turns that wait into a failure.
# shellcheck disable=SC2016 # the inner shell's variable
if ! timeout 30 sh -c 'IFS= read -r line; printf "%s" "$line"' <&4 >"$tmp/line"; then
	echo "no prompt on the pipe within 30 s while kwadrat waits for the numbers"
	exit 1
fi
line=$(cat "$tmp/line")
if [ "$line" != "$(sed -n 1p "$tmp/case/out")" ]; then
	echo "first line: $line"
	exit 1
fi

# A read that did not block (a non-blocking descriptor) would have ended the
# run by now, with NaNs for the numbers.
sleep 1
trap '' PIPE
if ! cat "$tmp/case/typed" >&3 2>/dev/null; then
	echo "kwadrat had stopped reading before the numbers were typed"
	exit 1
fi
exec 3>&-
rest=$(cat <&4)
wait "$pid"
status=$?
expected=$(sed 1d "$tmp/case/out")
if [ "$rest" != "$expected" ] || [ "$status" -ne 0 ]; then
	echo "after the numbers, exit status $status and:"
	printf '%s\n' "$rest"
	exit 1
fi
