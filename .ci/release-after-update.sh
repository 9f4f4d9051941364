#!/bin/sh
# A release checked after Debian has moved on: the x86-64 release made in a
# new Debian 12 root of the point release alone, without its -updates and
# -security, then made again by rebuild.sh from this machine's own mirrors,
# which serve the updates too, must be reproduced.  And rebuild.sh -k must
# refuse a folder it did not make, leaving what it holds.
set -eu
cd "$(dirname "$0")/.."
dir=$PWD/build-release-point

top=$PWD
. release/common.sh

# The versions of a few packages in a buildinfo, or in a root.
recorded_versions() {
	sh release/buildinfo.sh lines "$1" Installed-Build-Depends |
	    sed -n 's/^\(libc6\|gcc-12\|binutils\) (= \(.*\)),*$/\1 \2/p' | paste -sd ' '
}
installed_versions() {
	# shellcheck disable=SC2016 # dpkg-query's format, not the shell's
	chroot "$1" dpkg-query -W -f='${Package} ${Version}\n' libc6 gcc-12 binutils | paste -sd ' '
}

rm -rf "$dir"
mkdir -p "$dir"
publisher='kwadrat CI test release never published <ci-test@kwadrat.invalid>'
# The release, made in the point release's root; its log shown if it fails.
make_release() {
	cmake -S . -B "$dir/build" -DKWADRAT_RELEASE=ON -DKWADRAT_STATIC=ON -DKWADRAT_TESTS=OFF \
	    -DKWADRAT_MAINTAINER="$publisher" -DKWADRAT_SECURITY_CONTACT="$publisher" || return
	sh release/release.sh -p "$dir/build"
}
if ! make_release >"$dir/release.log" 2>&1; then
	cat "$dir/release.log"
	fail "the release cannot be made in the point release's root"
fi
# Signed as a releaser signs it, with a throwaway key.
export GNUPGHOME="$dir/key/gnupg"
trap 'gpgconf --kill gpg-agent' EXIT
key=$(sh .ci/throwaway-key.sh "$dir/key")
mkdir -p "$dir/signed"
cp "$dir"/build/kwadrat-*.buildinfo "$dir/signed/"
sh release/sums.sh "$dir/signed" "$key"
info=$(echo "$dir"/signed/kwadrat-*.buildinfo)
sh release/rebuild.sh -k "$dir/rebuild-root" -K "$dir/key/key.asc" "$info" | tee "$dir/rebuild.log"
echo "made in the point release:  $(recorded_versions "$info")"
echo "made again by rebuild.sh:   $(installed_versions "$dir/rebuild-root")"
echo "the mirrors' newest:        $(apt-cache madison libc6 gcc-12 binutils |
    awk '!seen[$1]++ { printf "%s %s ", $1, $3 }')"
tail -n 1 "$dir/rebuild.log" | grep -qx reproduced ||
    fail "rebuild.sh does not reproduce the release made in the point release's root"

kept=$dir/not-a-root
mkdir -p "$kept"
echo 'not a root' >"$kept/file"
status=0
sh release/rebuild.sh -k "$kept" -K "$dir/key/key.asc" "$info" >"$dir/kept.log" 2>&1 || status=$?
cat "$dir/kept.log"
if [ "$status" -ne 2 ] || ! grep -q 'not empty and no root made here' "$dir/kept.log"; then
	fail "rebuild.sh -k takes a folder holding a file, or refuses it for another reason (status $status)"
fi
if [ "$(cat "$kept/file")" != 'not a root' ] || [ "$(ls -A "$kept")" != file ]; then
	fail "rebuild.sh -k changed a folder it did not make"
fi
echo "rebuild.sh -k refuses a folder it did not make and leaves it as it was"
