#!/bin/sh
# Other targets' releases, each made in a new Debian 12 root of today's
# packages, then made again by rebuild.sh from its buildinfo in another: each
# must be reproduced.  The other Linux targets' releases are made as 64-bit
# ARM's.
#
#   release-rebuilt.sh TOOLCHAIN:PACKAGE,...   (TOOLCHAIN in cmake/toolchains)
set -eu
cd "$(dirname "$0")/.."
top=$PWD

fail() {
	echo "release-rebuilt.sh: $*" >&2
	exit 1
}

# One target's release and its rebuild, in build-release-TOOLCHAIN.
rebuilt() {
	dir=$PWD/build-release-$1
	rm -rf "$dir"
	mkdir -p "$dir"
	git clone -q . "$dir/src"
	# shellcheck disable=SC2086
	sh release/debian-root.sh bookworm "$dir/root" cmake make git dpkg-dev $2 || return 1
	(cd "$dir/src" && sh "$top/release/in-root.sh" "$dir/root" env npm_config_registry="$registry" npm_config_cafile=/etc/ssl/certs/ca-certificates.crt sh -c "cmake -S . -B build-release \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$1.cmake -DKWADRAT_STATIC=ON -DKWADRAT_TESTS=OFF &&
	    cmake --build build-release --target release") || return 1
	sh release/rebuild.sh "$dir"/src/build-release/kwadrat-*.buildinfo
}

# npm in the roots asks the registry this machine's npm is set to, trusting
# the authorities in-root.sh hands in.
registry=$(npm config get registry)
logs=build-release-rebuilt
rm -rf "$logs"
mkdir "$logs"
pids=
for row; do
	toolchain=${row%%:*}
	rebuilt "$toolchain" "$(echo "${row#*:}" | tr , ' ')" >"$logs/$toolchain.log" 2>&1 &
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
