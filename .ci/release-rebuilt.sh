#!/bin/sh
# Other targets' releases, each made by its release target in a new Debian
# 12 root of today's packages and checked by release-archive.sh,
# check-buildinfo.py and, for a Debian package, shlibdeps.sh, then made
# again by rebuild.sh from its buildinfo in another: each must be
# reproduced.
#
#   release-rebuilt.sh TOOLCHAIN...   (TOOLCHAIN in cmake/toolchains)
set -eu
cd "$(dirname "$0")/.."

fail() {
	echo "release-rebuilt.sh: $*" >&2
	exit 1
}

# One target's release and its rebuild, in build-release-TOOLCHAIN.
rebuilt() {
	dir=$PWD/build-release-$1
	rm -rf "$dir"
	cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$1.cmake" -DKWADRAT_STATIC=ON \
	    -DKWADRAT_TESTS=OFF && cmake --build "$dir" --target release || return 1
	sh .ci/release-archive.sh "$dir" || return 1
	/usr/bin/python3 .ci/check-buildinfo.py "$dir"/kwadrat-*.buildinfo "$dir" || return 1
	for deb in "$dir"/kwadrat_*.deb; do
		[ ! -f "$deb" ] || sh .ci/shlibdeps.sh "$deb" || return 1
	done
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
