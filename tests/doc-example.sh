#!/bin/sh
# Runs the example session of a document against the program, so that what
# the document shows is what kwadrat prints: README.md's first code block
# that starts with "$ ", where the line after the prompt is what is typed, or the manual's EXAMPLES,
# "$ echo NUMBERS | kwadrat" and what it prints.  With --tail, what the
# document shows is to end what the command prints: a command that builds
# kwadrat, then runs it.
#
#   doc-example.sh [--crlf] [--tail] FILE KWADRAT [ARG...]
set -u
eol='\n'
if [ "${1-}" = --crlf ]; then
	eol='\r\n'
	shift
fi
tail=false
if [ "${1-}" = --tail ]; then
	tail=true
	shift
fi
if [ "$#" -lt 2 ]; then
	echo "usage: doc-example.sh [--crlf] [--tail] FILE KWADRAT [ARG...]" >&2
	exit 2
fi
doc=$1
shift

tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT

# The session, its command line first.
case $doc in
*.md) awk '/^```/ { if (inside && taken) exit; inside = !inside; first = 1; next }
	  inside && first { first = 0; taken = /^\$ / } inside && taken' "$doc" ;;
*)    awk '/^\.SH EXAMPLES/ { examples = 1 } examples && /^\.fi/ { exit }
	  examples && shown { print } examples && /^\.nf/ { shown = 1 }' "$doc" ;;
esac >"$tmp/session"

command=$(sed -n 1p "$tmp/session")
case $command in
'$ echo '*' | kwadrat')
	typed=${command#'$ echo '}
	typed=${typed%' | kwadrat'}
	sed 1d "$tmp/session" >"$tmp/shown"
	;;
'$ '*)
	typed=$(sed -n 3p "$tmp/session")
	sed '1d;3d' "$tmp/session" >"$tmp/shown"
	;;
*)
	echo "$doc: no example session found" >&2
	exit 2
	;;
esac
if [ ! -s "$tmp/shown" ]; then
	echo "$doc: the example shows no output" >&2
	exit 2
fi

while IFS= read -r line; do
	printf "%s$eol" "$line"
done <"$tmp/shown" >"$tmp/expected"
printf '%s\n' "$typed" | "$@" >"$tmp/out" 2>&1
if "$tail"; then
	cat "$tmp/out"
	tail -n "$(wc -l <"$tmp/expected")" "$tmp/out" >"$tmp/end"
	mv "$tmp/end" "$tmp/out"
fi
if ! cmp -s "$tmp/expected" "$tmp/out"; then
	echo "$doc shows, for $typed (- shown, + printed):"
	diff -u "$tmp/expected" "$tmp/out" | tail -n +3
	exit 1
fi
