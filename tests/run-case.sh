#!/bin/sh
# Runs one case of a dialogue case table (see dialogue.cases) and shows how
# the run differed from it.
#
#   run-case.sh [--crlf] CASES NAME KWADRAT [ARG...]
#                                    run the case NAME against the command
#                                    KWADRAT ARG..., expecting each line to end
#                                    in CR LF with --crlf; 77 where this
#                                    machine cannot make the case's streams
#   run-case.sh --inputs CASES DIR   write what each case types into DIR, a file each
#   run-case.sh [--crlf] --case CASES NAME DIR
#                                    write what the case NAME types and the
#                                    lines it expects into DIR/typed and DIR/out
set -u

usage() {
	echo "usage: run-case.sh [--crlf] CASES NAME KWADRAT [ARG...] | --inputs CASES DIR | [--crlf] --case CASES NAME DIR" >&2
	exit 2
}

# The table read, once: each case named NAME, or every case where NAME is
# empty, goes into the folder DIR/N (N counting from 1) as the files typed
# (the in: text as written), out, err and, where the case has its own for a
# Windows program, windows-err (the lines expected, each ending in EOL),
# stdin, stdout and status.
read_cases() {
	awk -v name="$2" -v dir="$3" -v eol="$4" -f "$(dirname "$0")/read-cases.awk" "$1"
}

tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT

if [ "$#" -eq 3 ] && [ "$1" = --inputs ]; then
	mkdir -p "$3" || exit 2
	if ! read_cases "$2" '' "$tmp" '\n'; then
		echo "no case in $2" >&2
		exit 2
	fi
	n=1
	while [ -d "$tmp/$n" ]; do
		printf '%b' "$(cat "$tmp/$n/typed")" >"$3/case-$n"
		n=$((n + 1))
	done
	exit
fi
eol='\n'
if [ "$#" -ge 1 ] && [ "$1" = --crlf ]; then
	eol='\r\n'
	shift
fi
only_case=false
if [ "$#" -eq 4 ] && [ "$1" = --case ]; then
	only_case=true
	shift
fi
[ "$#" -ge 3 ] || usage
cases=$1 name=$2
shift 2
[ -n "$name" ] || usage

if ! read_cases "$cases" "$name" "$tmp/case" "$eol"; then
	echo "no case named '$name' in $cases" >&2
	exit 2
fi
case=$tmp/case/1
if "$only_case"; then
	mkdir -p "$1" || exit 2
	printf '%b' "$(cat "$case/typed")" >"$1/typed"
	cp "$case/out" "$1/out" || exit 2
	exit
fi
if [ "$eol" = '\r\n' ] && [ -e "$case/windows-err" ]; then
	mv "$case/windows-err" "$case/err"
fi
status=$(cat "$case/status") stdin=$(cat "$case/stdin") stdout=$(cat "$case/stdout")
printf '%b' "$(cat "$case/typed")" >"$tmp/in"
# shellcheck disable=SC2016 # the eval below expands them
case $stdin in
"")         from='<"$tmp/in"' ;;
closed)     from='<&-' ;;
directory)  from='<"$tmp"' ;;
write-only) from='0>>"$tmp/in"' ;;
*)          echo "unknown stdin: $stdin" >&2; exit 2 ;;
esac
# shellcheck disable=SC2016 # the eval below expands them, perl its own
case $stdout in
"")        to='>"$tmp/out"' ;;
/dev/full) to='>/dev/full' ;;
closed)    to='>&-' ;;
"a full non-blocking pipe, read a second later")
	# Perl, which every Debian system has, since the shell cannot set it.
	if ! command -v perl >/dev/null; then
		echo "no perl to make the pipe non-blocking"
		exit 77
	fi
	# Filled with NULs, which kwadrat never prints, before kwadrat starts.
	set -- perl -MFcntl -e '
		fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | O_NONBLOCK) or die "fcntl: $!\n";
		1 while syswrite(STDOUT, "\0" x 4096);
		1 while syswrite(STDOUT, "\0");
		$!{EAGAIN} or die "fill: $!\n";
		exec { $ARGV[0] } @ARGV or die "$ARGV[0]: $!\n"' "$@"
	mkfifo "$tmp/pipe" || exit 2
	{ sleep 1 && tr -d '\000'; } <"$tmp/pipe" >"$tmp/out" &
	to='>"$tmp/pipe"'
	;;
*)         echo "unknown stdout: $stdout" >&2; exit 2 ;;
esac
eval "\"\$@\" $from $to 2>\"\$tmp/err\""
got=$?
wait
[ -e "$tmp/out" ] || : >"$tmp/out"

failed=0
if ! cmp -s "$case/out" "$tmp/out"; then
	echo "standard output differs (- expected, + printed):"
	diff -u "$case/out" "$tmp/out" | tail -n +3
	failed=1
fi
if ! cmp -s "$case/err" "$tmp/err"; then
	echo "standard error differs (- expected, + printed):"
	diff -u "$case/err" "$tmp/err" | tail -n +3
	failed=1
fi
if [ "$got" != "$status" ]; then
	echo "exit status $got, expected $status"
	failed=1
fi
exit "$failed"
