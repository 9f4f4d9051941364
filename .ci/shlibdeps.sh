#!/bin/sh
# Checks a Debian package's Depends against what dpkg-shlibdeps makes of its
# program: not empty, and the same.  dpkg-shlibdeps reads the shlibs of the
# program's libraries as installed packages of its architecture: for this
# machine's here, for another's in a new Debian root beside the package
# (shlibs-root) that holds them by multiarch.
#
#   shlibdeps.sh DEB
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
deb=$(cd "$(dirname "$1")" && pwd)/${1##*/}
work=${deb%.deb}-shlibs
. "$top/release/common.sh"

arch=$(dpkg-deb -f "$deb" Architecture)
depends=$(dpkg-deb -f "$deb" Depends)
rm -rf "$work"
mkdir -p "$work/debian/kwadrat/usr/bin"
dpkg-deb -x "$deb" "$work/unpacked"
cp "$work/unpacked/usr/bin/kwadrat" "$work/debian/kwadrat/usr/bin/"
printf 'Source: kwadrat\n\nPackage: kwadrat\nArchitecture: any\n' >"$work/debian/control"
native=$(dpkg --print-architecture)
if [ "$arch" = "$native" ]; then
	(cd "$work" && dpkg-shlibdeps -O debian/kwadrat/usr/bin/kwadrat) >"$work/depends"
else
	triple=$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_TYPE 2>/dev/null)
	root=$work/root
	suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
	sh "$top/release/debian-root.sh" -a "$native,$arch" "$suite" "$root" dpkg-dev \
	    "binutils-$(echo "$triple" | tr _ -)" "libc6:$arch" "libstdc++6:$arch" "libgcc-s1:$arch"
	(cd "$work" && in_root "$root" env -i PATH=/usr/bin:/bin LC_ALL=C \
	    dpkg-architecture -a "$arch" -c dpkg-shlibdeps -O debian/kwadrat/usr/bin/kwadrat) >"$work/depends"
	rm -rf "$root"
fi
[ -n "$depends" ] || fail "${deb##*/} depends on nothing"
grep -qxF "shlibs:Depends=$depends" "$work/depends" ||
    fail "${deb##*/} depends on '$depends', dpkg-shlibdeps says $(cat "$work/depends")"
echo "${deb##*/}: Depends: $depends, as dpkg-shlibdeps makes it"
