#!/bin/sh
# The x86-64 release as the README makes it, with the whole suite run on its
# static program, checked by release-archive.sh; made again by reprotest
# under every variation it can make here and compared byte for byte; made
# again from its buildinfo by rebuild.sh in a new Debian 12 root, which must
# find it reproduced and must refuse a buildinfo with one sum changed; its
# Debian package installed on this machine, run and removed.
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
release() {
	rm -rf "$first"
	cmake -S . -B "$first" -DKWADRAT_STATIC=ON && cmake --build "$first" --target release
}

release
# The archive keeps only the newest version of each package, and this
# machine may hold older ones, which rebuild.sh would then rightly not find:
# the release's packages are brought up to the archive's first.
info=$(echo "$first"/kwadrat-*.buildinfo)
packages=$(sed -n '/^Installed-Build-Depends:/,/^[^ I]/s/^ \([^ ]*\) .*/\1/p' "$info")
# shellcheck disable=SC2086
held=$(dpkg-query -W $packages)
# shellcheck disable=SC2086
apt-get install -y -q --only-upgrade -o DPkg::Lock::Timeout=600 $packages >"$first/upgrade.log" 2>&1 ||
    { cat "$first/upgrade.log"; fail "cannot bring $packages up to the archive's versions"; }
# shellcheck disable=SC2086
[ "$held" = "$(dpkg-query -W $packages)" ] || release
cmake --build "$first" -j "$(nproc)"
ctest --test-dir "$first" --output-on-failure -j "$(nproc)"
sh .ci/release-archive.sh "$first"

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
rm -rf "$again"
git clone -q . "$again/src"
(
	cd "$again/src"
	reprotest --no-diffoscope --store-dir="$again/store" --variations="$variations" \
	    'cmake -S . -B build -DKWADRAT_STATIC=ON -DKWADRAT_TESTS=OFF && cmake --build build --target release' \
	    'build/*.tar.gz build/*.deb build/*.buildinfo'
) >"$again/reprotest.log" 2>&1 || { cat "$again/reprotest.log"; fail "reprotest finds the release unreproducible"; }
sed -n '/^Reproduction successful/,$p' "$again/reprotest.log"
for made in "$first"/kwadrat-*.tar.gz "$first"/kwadrat_*.deb "$info"; do
	cmp "$made" "$again/store/control/source-root/build/${made##*/}" ||
	    fail "${made##*/} differs in reprotest's build"
done
echo "reprotest's builds are byte for byte the README's"

# A new root for the first rebuild, kept for the second.
rm -rf "$root"
sh release/rebuild.sh -k "$root" "$info" | tee "$again/rebuild.log"
tail -n 1 "$again/rebuild.log" | grep -qx reproduced || fail "rebuild.sh does not reproduce the release"
tampered=$again/tampered.buildinfo
archive=$(cd "$first" && echo kwadrat-*.tar.gz)
sed "s/^ [0-9a-f]\{64\} \([0-9]* $archive\)$/ $(printf %064d 0) \1/" "$info" >"$tampered"
! cmp -s "$info" "$tampered" || fail "no sum of $archive in $info to change"
status=0
sh release/rebuild.sh -k "$root" "$tampered" >"$again/tampered.log" 2>&1 || status=$?
cat "$again/tampered.log"
[ "$status" -eq 1 ] && tail -n 1 "$again/tampered.log" | grep -qx "differs: $archive" ||
    fail "rebuild.sh takes a buildinfo with $archive's sum changed (status $status)"
echo "rebuild.sh refuses a buildinfo with $archive's sum changed"

# What dpkg-shlibdeps makes of the program is what the package says.
deb=$(echo "$first"/kwadrat_*_amd64.deb)
shlibs=$first/shlibdeps
rm -rf "$shlibs"
mkdir -p "$shlibs/debian/kwadrat/DEBIAN" "$shlibs/debian/kwadrat/usr/bin"
printf 'Source: kwadrat\n\nPackage: kwadrat\nArchitecture: any\n' >"$shlibs/debian/control"
cp "$first/deb-root/usr/bin/kwadrat" "$shlibs/debian/kwadrat/usr/bin/"
(cd "$shlibs" && dpkg-shlibdeps -O debian/kwadrat/usr/bin/kwadrat) >"$shlibs/depends"
depends=$(dpkg-deb -f "$deb" Depends)
grep -qxF "shlibs:Depends=$depends" "$shlibs/depends" ||
    fail "${deb##*/} depends on $depends, dpkg-shlibdeps says $(cat "$shlibs/depends")"

# dpkg, waiting as apt-get would for another's lock, ten minutes at most.
dpkg_waiting() {
	tries=0
	until dpkg "$@" >"$first/dpkg.log" 2>&1; do
		if ! grep -q 'lock' "$first/dpkg.log" || [ $((tries += 1)) -gt 120 ]; then
			cat "$first/dpkg.log"
			return 1
		fi
		sleep 5
	done
}
dpkg_waiting -i "$deb" || fail "${deb##*/} does not install"
solved=0
sh tests/run-case.sh tests/dialogue.cases "two real roots, smaller first" /usr/bin/kwadrat || solved=$?
dpkg_waiting --purge kwadrat || fail "kwadrat does not uninstall"
[ "$solved" -eq 0 ] || fail "the installed kwadrat does not solve 1 -3 2"
! dpkg -s kwadrat >/dev/null 2>&1 && [ ! -e /usr/bin/kwadrat ] || fail "kwadrat is still installed"
echo "${deb##*/}: installed here, solved 1 -3 2 and removed"
