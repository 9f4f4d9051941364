#!/bin/sh
# Other targets' releases made here, then made again by rebuild.sh from
# their buildinfos, each in a new Debian root of its own: each must be
# reproduced.  The other Linux targets' releases are made as 64-bit ARM's.
#
#   release-rebuilt.sh TOOLCHAIN...   (names in cmake/toolchains)
set -eu
cd "$(dirname "$0")/.."

fail() {
	echo "release-rebuilt.sh: $*" >&2
	exit 1
}

# One target's release and its rebuild, in build-release-TOOLCHAIN.
rebuilt() {
	dir=build-release-$1
	rm -rf "$dir"
	cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$1.cmake" \
	    -DKWADRAT_STATIC=ON -DKWADRAT_TESTS=OFF && cmake --build "$dir" --target release || return 1
	sh release/rebuild.sh "$dir"/kwadrat-*.buildinfo
}

logs=build-release-rebuilt
rm -rf "$logs"
mkdir "$logs"
pids=
for toolchain; do
	rebuilt "$toolchain" >"$logs/$toolchain.log" 2>&1 &
	pids="$pids $!:$toolchain"
done
failed=
for job in $pids; do
	status=0
	wait "${job%%:*}" || status=$?
	echo "==== ${job#*:}"
	cat "$logs/${job#*:}.log"
	[ "$status" -eq 0 ] && tail -n 1 "$logs/${job#*:}.log" | grep -qx reproduced ||
	    failed="$failed ${job#*:}"
done
[ -z "$failed" ] || fail "not reproduced:$failed"
