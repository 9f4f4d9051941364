#!/bin/sh
# A number hundreds of megabytes long, typed through a pipe, takes kwadrat no
# more memory than a short one: its peak resident size (Linux's VmHWM) is
# read while it waits for the next number, after a one-digit first number
# and after a 200 MB one, and must not grow by a megabyte.
#
#   long-number.sh KWADRAT [ARG...]
set -u
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT

# Prints the first number: short, one digit, or long, 200 MB of them.
first_number() {
	case $1 in
	short)
		printf 1e0 ;;
	long)
		printf 1
		head -c 200000000 /dev/zero | tr '\0' 0
		printf e-200000000 ;;
	esac
}

# Types the FIRST number (see first_number) to KWADRAT [ARG...], waits until it
# reads on, prints its peak size in kB, then types the other two numbers;
# its output goes to FILE.
peak_after() {
	first=$1 file=$2
	shift 2
	rm -f "$tmp/in"
	mkfifo "$tmp/in" || exit 2
	"$@" <"$tmp/in" >"$file" &
	pid=$!
	exec 3>"$tmp/in"
	first_number "$first" >&3
	# Until the read has taken the first number and waits on the pipe.
	tries=0
	while [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" != S ] && [ "$tries" -lt 500 ]; do
		sleep 0.01
		tries=$((tries + 1))
	done
	sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$pid/status"
	printf ' 2 1\n' >&3
	exec 3>&-
	wait "$pid"
}

short=$(peak_after short "$tmp/short" "$@") || exit 1
long=$(peak_after long "$tmp/long" "$@") || exit 1
if [ -z "$short" ] || [ -z "$long" ]; then
	echo "no peak size read from /proc"
	exit 1
fi
echo "peak resident size: $short kB after 1e0, $long kB after 200 MB of digits"
status=0
if [ $((long - short)) -ge 1024 ]; then
	echo "the long number took $((long - short)) kB more"
	status=1
fi
if ! cmp -s "$tmp/short" "$tmp/long"; then
	echo "the long number was read otherwise than 1e0:"
	diff "$tmp/short" "$tmp/long"
	status=1
fi
exit "$status"
