#!/bin/sh
# Runs a Windows program of a kwadrat build under wine, fit to be a test
# runner: CMAKE_CROSSCOMPILING_EMULATOR for a Windows build.
#
#   wine-run.sh PROGRAM.exe [ARG...]
#
# The wine prefix is wine-prefix in the build folder that holds the program,
# unless WINEPREFIX says otherwise.
set -u

if [ -z "${WINEPREFIX-}" ]; then
	dir=$(cd "$(dirname "$1")" && pwd) || exit 2
	build=$dir
	while [ ! -e "$build/CMakeCache.txt" ] && [ "$build" != / ]; do
		build=$(dirname "$build")
	done
	[ -e "$build/CMakeCache.txt" ] || build=$dir
	WINEPREFIX=$build/wine-prefix
fi
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG--all}"

# A wine server that has to start first starts services which inherit the
# starting program's standard streams, and a reader of those pipes would wait
# for them to exit.  So the server, and the prefix on first use, are brought
# up here with nothing but /dev/null to inherit, one runner at a time.
# Under address-space randomisation, about one wine start in a few thousand,
# wineboot's as much as the program's, fails to map its shared data; so no
# start here is randomised.
mkdir -p "$WINEPREFIX" || exit 2
if ! flock -o "$WINEPREFIX/.runner-lock" setarch -R sh -c 'wineserver -p60; wineboot' \
    </dev/null >/dev/null 2>&1; then
	echo "wine-run.sh: wine would not start in $WINEPREFIX" >&2
	exit 2
fi

exec setarch -R wine "$@"
