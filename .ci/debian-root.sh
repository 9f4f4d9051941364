#!/bin/sh
# Makes a Debian root of another release in DIR with mmdebstrap, holding the
# packages named (comma- or space-separated), for building and testing there
# with cmake/in-root.sh.  Kept once complete; made anew otherwise.
#
#   debian-root.sh SUITE DIR PACKAGE...
set -eu
suite=$1 dir=$2
shift 2
[ -e "$dir/.complete" ] && exit 0
rm -rf "$dir"
mkdir -p "${dir%/*}"
# unstable's Release file may have expired on the mirror: its signatures
# are still checked.
mmdebstrap --quiet --variant=apt --include="$(echo "$@" | tr ' ' ',')" \
    --aptopt='Acquire::Check-Valid-Until "false"' \
    --aptopt='Acquire::Retries "3"' \
    "$suite" "$dir"
touch "$dir/.complete"
