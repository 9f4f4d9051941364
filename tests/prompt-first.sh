#!/bin/sh
# A program that drives kwadrat through pipes reads the prompt before it types
# the numbers: the prompt must reach the pipe while kwadrat waits for them.
#
#   prompt-first.sh [--crlf] KWADRAT [ARG...]
set -u
cr=
if [ "${1-}" = --crlf ]; then
	cr=$(printf '\r')
	shift
fi

tmp=$(mktemp -d) || exit 2
mkfifo "$tmp/in" "$tmp/out" || exit 2
"$@" <"$tmp/in" >"$tmp/out" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null; rm -rf "$tmp"' EXIT
exec 3>"$tmp/in" 4<"$tmp/out"

# Nothing has been typed yet, and the write end stays open: kwadrat is
# blocked in its read.  The timeout only turns that wait into a failure.
if ! timeout 30 sh -c 'IFS= read -r line; printf "%s" "$line"' <&4 >"$tmp/line"; then
	echo "no prompt on the pipe within 30 s while kwadrat waits for the numbers"
	exit 1
fi
line=$(cat "$tmp/line")
if [ "$line" != "podaj mi swoje 3 wspolczynniki$cr" ]; then
	echo "first line: $line"
	exit 1
fi

printf '1 2 1\n' >&3
exec 3>&-
last=$(tail -n 1 <&4)
wait "$pid"
status=$?
if [ "$last" != "i tyle dobranoc$cr" ] || [ "$status" -ne 0 ]; then
	echo "after the numbers: last line '$last', exit status $status"
	exit 1
fi
