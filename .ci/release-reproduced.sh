#!/bin/sh
# The x86-64 release as the README makes it: made in a new Debian 12 root by
# the release target, checked by release-archive.sh, and its buildinfo by
# check-buildinfo.py; its artifacts made again by reprotest on this
# machine under every variation it can make here, the same bytes both
# times; the release made again from its buildinfo by rebuild.sh in a new
# root, which must find it reproduced and must refuse a buildinfo with one
# sum changed; its Debian package's Depends what dpkg-shlibdeps makes of its
# program, and the package installed in that root, run and removed.  The
# whole suite runs on the release's own static program.
set -eu
cd "$(dirname "$0")/.."
src=$PWD
first=$src/build-release
again=$src/build-release-again
root=$src/build-roots/rebuild

fail() {
	echo "release-reproduced.sh: $*" >&2
	exit 1
}

rm -rf "$first" "$again"
mkdir -p "$again"
cmake -S . -B "$first" -DKWADRAT_STATIC=ON && cmake --build "$first" --target release
info=$(echo "$first"/kwadrat-*.buildinfo)
sh .ci/release-archive.sh "$first"
/usr/bin/python3 .ci/check-buildinfo.py "$info" "$first"
# The suite, its dialogue on the program of the release's archive.
program=$(echo "$first"/unpacked/kwadrat-*/bin/kwadrat)
cmake -S . -B "$first" -DKWADRAT_DIALOGUE_COMMAND="$program"
cmake --build "$first" -j "$(nproc)"
ctest --test-dir "$first" --output-on-failure -j "$(nproc)"

# reprotest builds twice, varying all it can between the two, from a clone:
# the builds in the work tree would make it copy the whole of build-roots.
# Left out: user_group, as reprotest asks sudo for it with -h localhost,
# which Debian 12's sudo refuses; and host and domain names where no user
# namespace may be made, in which reprotest would set them (in a chroot, say).
variations=+all,-user_group
if ! unshare -r --uts true 2>/dev/null; then
	echo "no user namespace here: reprotest leaves the host and domain names alone"
	variations=$variations,-domain_host
fi
git clone -q . "$again/src"
(
	cd "$again/src"
	reprotest --no-diffoscope --store-dir="$again/store" --variations="$variations" \
	    'cmake -S . -B build -DKWADRAT_STATIC=ON -DKWADRAT_TESTS=OFF && cmake --build build --target artifacts' \
	    'build/*.tar.gz build/*.deb'
) >"$again/reprotest.log" 2>&1 || { cat "$again/reprotest.log"; fail "reprotest finds the artifacts unreproducible"; }
sed -n '/^Reproduction successful/,$p' "$again/reprotest.log"

# A new root for the first rebuild, kept for the second.
rm -rf "$root"
sh release/rebuild.sh -k "$root" "$info" | tee "$again/rebuild.log"
tail -n 1 "$again/rebuild.log" | grep -qx reproduced || fail "rebuild.sh does not reproduce the release"
tampered=$again/tampered.buildinfo
archive=$(cd "$first" && echo kwadrat-*.tar.gz)
sed "/^Checksums-Sha256:/,/^[^ ]/s/^ [0-9a-f]\{64\} \([0-9]* $archive\)$/ $(printf %064d 0) \1/" "$info" >"$tampered"
! cmp -s "$info" "$tampered" || fail "no sum of $archive in $info to change"
status=0
sh release/rebuild.sh -k "$root" "$tampered" >"$again/tampered.log" 2>&1 || status=$?
cat "$again/tampered.log"
[ "$status" -eq 1 ] && tail -n 1 "$again/tampered.log" | grep -qx "differs: $archive" ||
    fail "rebuild.sh takes a buildinfo with $archive's sum changed (status $status)"
echo "rebuild.sh refuses a buildinfo with $archive's sum changed"

deb=$(echo "$first"/kwadrat_*_amd64.deb)
sh .ci/shlibdeps.sh "$deb"

# In the rebuild's root: this machine's packages are not to change.
in_root() {
	sh release/in-root.sh "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C "$@"
}
in_root dpkg -i "$deb" >"$again/dpkg.log" 2>&1 || { cat "$again/dpkg.log"; fail "${deb##*/} does not install"; }
solved=0
in_root sh tests/run-case.sh tests/dialogue.cases "two real roots, smaller first" /usr/bin/kwadrat || solved=$?
in_root dpkg --purge kwadrat >"$again/dpkg.log" 2>&1 || { cat "$again/dpkg.log"; fail "kwadrat does not uninstall"; }
[ "$solved" -eq 0 ] || fail "the installed kwadrat does not solve 1 -3 2"
in_root sh -c '! dpkg -s kwadrat >/dev/null 2>&1 && [ ! -e /usr/bin/kwadrat ]' || fail "kwadrat is still installed"
echo "${deb##*/}: installed in a new Debian 12 root, solved 1 -3 2 and removed"
