#!/bin/sh
# Instructions and wall time per run of kwadrat, one input for each outcome,
# and its peak memory for a very long number, beside a plain C program that
# makes the same stdio and libm calls.
#
#   [CXX=clang++] bench/run.sh [BUILD_DIR]   (default: build-bench; needs valgrind,
#                                            and hyperfine for wall times)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-bench}

command -v valgrind >/dev/null ||
    { echo "bench/run.sh: valgrind counts the instructions (apt-get install valgrind)" >&2; exit 1; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKWADRAT_TESTS=OFF >/dev/null
cmake --build "$build" >/dev/null
cc -O2 -ffp-contract=off -o "$build/reference" bench/reference.c -lm

instructions() {
	count=$(printf '%s\n' "$2" | valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" 2>&1 >/dev/null |
	    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
	if [ -z "$count" ]; then
		echo "bench/run.sh: callgrind counted no instructions of $1" >&2
		exit 1
	fi
	echo "$count"
}

printf '%-16s %-14s %12s %12s %7s\n' outcome input kwadrat reference ratio
for row in "none:0 0 5" "complex:1 2 5" "line:0 2 -4" "repeated:1 2 1" "two:1 -3 2"; do
	outcome=${row%%:*} input=${row#*:}
	k=$(instructions "$build/kwadrat" "$input")
	r=$(instructions "$build/reference" "$input")
	printf '%-16s %-14s %12s %12s %7s\n' "$outcome" "$input" "$k" "$r" \
	    "$(awk -v k="$k" -v r="$r" 'BEGIN { printf "%.3f", k / r }')"
done

# Linux's /proc tells the peak size of a running program.
if [ -r /proc/self/status ]; then
	echo "peak resident size, a first number of 200 MB of digits (tests/long-number.sh):"
	for program in kwadrat reference; do
		printf '%-10s ' "$program"
		sh tests/long-number.sh "$build/$program" | head -n 1
	done
fi

if command -v hyperfine >/dev/null 2>&1; then
	printf '1 -3 2\n' >"$build/two-roots.in"
	hyperfine -N --warmup 50 --runs 1000 --input "$build/two-roots.in" \
	    "$build/kwadrat" "$build/reference" 2>/dev/null ||
	hyperfine --warmup 50 --runs 1000 \
	    "$build/kwadrat < $build/two-roots.in" "$build/reference < $build/two-roots.in"
else
	echo "hyperfine not installed: no wall times"
fi
