#!/bin/sh
# Runs one case of a dialogue case table (see dialogue.cases) and shows how
# the run differed from it.
#
#   run-case.sh [--crlf] CASES NAME KWADRAT [ARG...]
#                                    run the case NAME against the command
#                                    KWADRAT ARG..., expecting each line to end
#                                    in CR LF with --crlf
#   run-case.sh --inputs CASES DIR   write what each case types into DIR, a file each
set -u

if [ "$#" -eq 3 ] && [ "$1" = --inputs ]; then
	mkdir -p "$3" || exit 2
	n=0
	grep '^in:' "$2" | sed 's/^in: \{0,1\}//' | while IFS= read -r typed; do
		n=$((n + 1))
		printf '%b' "$typed" >"$3/case-$n"
	done
	exit
fi
eol='\n'
if [ "$#" -ge 1 ] && [ "$1" = --crlf ]; then
	eol='\r\n'
	shift
fi
if [ "$#" -lt 3 ]; then
	echo "usage: run-case.sh [--crlf] CASES NAME KWADRAT [ARG...] | --inputs CASES DIR" >&2
	exit 2
fi
cases=$1 name=$2
shift 2

tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT

awk -v name="$name" '
	$0 == "== " name { found = 1; next }
	found && $0 == "" { exit }
	found { print }
	END { exit !found }' "$cases" >"$tmp/case" || {
	echo "no case named '$name' in $cases" >&2
	exit 2
}

typed= stdout= status=0
: >"$tmp/expected"
: >"$tmp/expected-err"
while IFS= read -r line; do
	case $line in
	in:*)     typed=${line#in:}; typed=${typed# } ;;
	stdout:*) stdout=${line#stdout: } ;;
	status:*) status=${line#status: } ;;
	stderr:*) printf "%s$eol" "${line#stderr: }" >"$tmp/expected-err" ;;
	*)        printf "%s$eol" "$line" >>"$tmp/expected" ;;
	esac
done <"$tmp/case"

printf '%b' "$typed" >"$tmp/in"
case $stdout in
"")        "$@" <"$tmp/in" >"$tmp/out" 2>"$tmp/err" ;;
/dev/full) "$@" <"$tmp/in" >/dev/full 2>"$tmp/err" ;;
closed)    "$@" <"$tmp/in" >&- 2>"$tmp/err" ;;
*)         echo "unknown stdout: $stdout" >&2; exit 2 ;;
esac
got=$?
[ -e "$tmp/out" ] || : >"$tmp/out"

failed=0
if ! cmp -s "$tmp/expected" "$tmp/out"; then
	echo "standard output differs (- expected, + printed):"
	diff -u "$tmp/expected" "$tmp/out" | tail -n +3
	failed=1
fi
if ! cmp -s "$tmp/expected-err" "$tmp/err"; then
	echo "standard error differs (- expected, + printed):"
	diff -u "$tmp/expected-err" "$tmp/err" | tail -n +3
	failed=1
fi
if [ "$got" != "$status" ]; then
	echo "exit status $got, expected $status"
	failed=1
fi
exit "$failed"
