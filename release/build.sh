#!/bin/sh
# Makes a release's artifacts in a Debian root made by debian-root.sh: the
# tree of COMMIT of the checkout REPOSITORY, written into WORK/src, is
# configured in WORK/src/build-release with the CMake options given and
# built by its artifacts target, at SOURCE_DATE_EPOCH, without the tests.
# For release.sh and rebuild.sh alike.  Its log is WORK/build.log.
#
#   build.sh ROOT REPOSITORY COMMIT EPOCH WORK [CMAKE_OPTION...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$1 repository=$2 commit=$3 epoch=$4 work=$5
shift 5

fail() {
	echo "build.sh: $*" >&2
	exit 1
}

rm -rf "$work/src"
mkdir -p "$work/src"
sh "$here/checkout.sh" "$repository" export "$commit" "$work/src" ||
    fail "$repository has no commit $commit"
# The tree written has no git: KWADRAT_COMMIT tells the notices its commit.
# npm, where a release's page is made, asks the registry this machine's npm
# is set to, if it has one, and trusts the authorities in-root.sh hands in.
registry=$(npm config get registry 2>/dev/null) || registry=
in_root() {
	(cd "$work/src" && sh "$here/in-root.sh" "$root" env -i \
	    PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C SOURCE_DATE_EPOCH="$epoch" KWADRAT_COMMIT="$commit" \
	    ${registry:+"npm_config_registry=$registry"} npm_config_cafile=/etc/ssl/certs/ca-certificates.crt "$@")
}
{ in_root cmake -S . -B build-release "$@" -DKWADRAT_RELEASE=ON -DKWADRAT_TESTS=OFF &&
    in_root cmake --build build-release --target artifacts; } >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; fail "the release's artifacts cannot be made in $root"; }
