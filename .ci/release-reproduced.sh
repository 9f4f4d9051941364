#!/bin/sh
# The x86-64 release as the README makes it, with the whole suite run on its
# static program, checked by release-archive.sh; made again from a clone in
# another folder under another umask, time zone and locale, and compared byte
# for byte; its Debian package installed on this machine, run and removed.
set -eu
cd "$(dirname "$0")/.."
src=$PWD
first=$src/build-release
again=$src/build-release-again

fail() {
	echo "release-reproduced.sh: $*" >&2
	exit 1
}

rm -rf "$first" "$again"
cmake -S . -B "$first" -DKWADRAT_STATIC=ON && cmake --build "$first" --target release
cmake --build "$first" -j "$(nproc)"
ctest --test-dir "$first" --output-on-failure -j "$(nproc)"
sh .ci/release-archive.sh "$first"

git clone -q . "$again/src"
(
	umask 077
	export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8
	cmake -S "$again/src" -B "$again/build" -DKWADRAT_STATIC=ON >/dev/null &&
	    cmake --build "$again/build" --target release >/dev/null
)
echo "the release made twice, in $first and $again/build:"
for made in "$first"/kwadrat-*.tar.gz "$first"/kwadrat_*.deb; do
	file=${made##*/}
	printf '%s\n  %s\n  %s\n' "$file" "$(sha256sum <"$made")" "$(sha256sum <"$again/build/$file")"
	cmp "$made" "$again/build/$file" || fail "$file differs when made again"
done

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
