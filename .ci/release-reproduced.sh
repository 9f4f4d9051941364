#!/bin/sh
# The x86-64 release as the README makes it, made, checked and rebuilt by
# releases.sh, and more: the whole suite run with its dialogue on the
# release's own static program; its artifacts made again by reprotest on
# this machine under every variation it can make here, the same bytes both
# times; rebuild.sh, in the rebuild's root, must refuse a buildinfo with one
# sum changed; and its Debian package is installed in that root, passes
# every dialogue case and is removed.
set -eu
cd "$(dirname "$0")/.."
first=$PWD/build-release
again=$PWD/build-release-again
root=$first/rebuild-root
top=$PWD
. release/common.sh

keys=$PWD/build-release-keys
KWADRAT_RELEASE_KEYS=$keys sh .ci/releases.sh -k -
info=$(echo "$first"/kwadrat-*.buildinfo)
rm -rf "$again"
mkdir -p "$again"
# The suite, its dialogue on the program of the release's archive.
program=$(echo "$first"/unpacked/kwadrat-*/bin/kwadrat)
cmake -S . -B "$first" -DKWADRAT_TESTS=ON -DKWADRAT_DIALOGUE_COMMAND="$program"
cmake --build "$first" -j "$(nproc)"
ctest --test-dir "$first" --output-on-failure -j "$(nproc)"

# reprotest builds twice, varying all it can between the two, from a clone
# (the builds in the work tree would make it copy the whole of build-roots),
# and compares every artifact the build made.
# Left out: user_group, as reprotest asks sudo for it with -h localhost,
# which Debian 12's sudo refuses; and host and domain names where no user
# namespace may be made, in which reprotest would set them (in a chroot, say).
variations=+all,-user_group
if ! unshare -r --uts true 2>/dev/null; then
	echo "no user namespace here: reprotest leaves the host and domain names alone"
	variations=$variations,-domain_host
fi
git clone -q . "$again/src"
# shellcheck disable=SC2016
if ! (cd "$again/src" && reprotest --no-diffoscope --store-dir="$again/store" --variations="$variations" \
    'cmake -S . -B build -DKWADRAT_RELEASE=ON -DKWADRAT_STATIC=ON -DKWADRAT_TESTS=OFF && cmake --build build --target artifacts &&
    mkdir made && cd build && cp $(sh ../release/buildinfo.sh made .) ../made/' \
    'made/*') >"$again/reprotest.log" 2>&1; then
	cat "$again/reprotest.log"
	fail "reprotest finds the artifacts unreproducible"
fi
sed -n '/^Reproduction successful/,$p' "$again/reprotest.log"

# A record with a wrong sum, signed as a publisher would sign it by mistake:
# taken, as the key is the one named, and the archive found to differ.
tampered=$again/tampered/${info##*/}
mkdir -p "$again/tampered"
archive=$(cd "$first" && echo kwadrat-*.tar.gz)
sed "/^Checksums-Sha256:/,/^[^ ]/s/^ [0-9a-f]\{64\} \([0-9]* $archive\)$/ $(printf %064d 0) \1/" "$info" >"$tampered"
! cmp -s "$info" "$tampered" || fail "no sum of $archive in $info to change"
# releases.sh's throwaway key.
export GNUPGHOME="$keys/gnupg"
trap 'gpgconf --kill gpg-agent' EXIT
sh release/sums.sh "$again/tampered" "$(cat "$keys/fingerprint")"
status=0
sh release/rebuild.sh -k "$root" -K "$keys/key.asc" "$tampered" >"$again/tampered.log" 2>&1 || status=$?
cat "$again/tampered.log"
if [ "$status" -ne 1 ] || ! tail -n 1 "$again/tampered.log" | grep -qx "differs: $archive"; then
	fail "rebuild.sh takes a buildinfo with $archive's sum changed (status $status)"
fi
echo "rebuild.sh refuses a buildinfo with $archive's sum changed"

# In the rebuild's root: this machine's packages are not to change.
deb=$(echo "$first"/kwadrat_*_amd64.deb)
in_rebuild_root() {
	in_root "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C "$@"
}
if ! in_rebuild_root dpkg -i "$deb" >"$again/dpkg.log" 2>&1; then
	cat "$again/dpkg.log"
	fail "${deb##*/} does not install"
fi
# Every dialogue case, run by CTest against the installed program.
solved=0
in_rebuild_root sh -c "cmake -S tests/dialogue -B '$again/installed' -DKWADRAT_DIALOGUE_COMMAND=/usr/bin/kwadrat >/dev/null &&
    ctest --test-dir '$again/installed' --output-on-failure --no-tests=error" >"$again/installed.log" 2>&1 ||
    solved=$?
if ! in_rebuild_root dpkg --purge kwadrat >"$again/dpkg.log" 2>&1; then
	cat "$again/dpkg.log"
	fail "kwadrat does not uninstall"
fi
if [ "$solved" -ne 0 ]; then
	cat "$again/installed.log"
	fail "the installed kwadrat fails the dialogue cases"
fi
in_rebuild_root sh -c '! dpkg -s kwadrat >/dev/null 2>&1 && [ ! -e /usr/bin/kwadrat ]' || fail "kwadrat is still installed"
echo "${deb##*/}: installed in a new Debian 12 root, $(grep 'tests passed' "$again/installed.log"), removed"
