#!/bin/sh
# Makes the Debian package of a build folder's program, as Debian has its
# packages, byte for byte the same whatever the folder, clock, umask, time
# zone or locale (the rules it shares with archive.sh are in artifact.sh).
# Run by the build's artifacts target after archive.sh, which passes the
# rest in the environment:
#
#   deb.sh SOURCE_DIR BUILD_DIR
#   DEB_ARCH      the Debian architecture
#   DEB_PROGRAM   the dynamically linked program the package holds
#   STRIP         the target's strip
#   READELF       the target's readelf
#   VERSION       the package's version
#   DESCRIPTION   its one-line description
#   MAINTAINER    its Maintainer field
#
# Debian's own tools make the package's control file: dpkg-shlibdeps its
# Depends, from the libraries the program loads, and dpkg-gencontrol the
# rest, Installed-Size among it.  dpkg-shlibdeps reads the shlibs of those
# libraries as installed packages of the program's architecture; where the
# target's libc6 is not installed so (another machine's program, built with
# a -cross toolchain), Depends is made from what readelf finds the program
# loads, as dpkg-shlibdeps would make it, and said to be.
set -eu
src=$1 build=$2
. "$src/release/artifact.sh"

deb=kwadrat_${VERSION}_$DEB_ARCH.deb
root=$stage/deb
doc=$root/usr/share/doc/kwadrat
rm -rf "$root"
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/man/man1" "$doc"
cp "$DEB_PROGRAM" "$root/usr/bin/kwadrat"
"$STRIP" --remove-section=.comment "$root/usr/bin/kwadrat"
gzip -9n <"$build/kwadrat.1" >"$root/usr/share/man/man1/kwadrat.1.gz"

{
	echo 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
	echo 'Upstream-Name: kwadrat'
	echo
	echo 'Files: *'
	echo "Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")"
	echo 'License: Expat'
	sed -n '/^Permission/,$p' "$src/LICENSE" | sed 's/^$/./; s/^/ /'
} >"$doc/copyright"

# CHANGELOG.md as the Debian changelog.
awk -v maintainer="$MAINTAINER" -f "$src/release/changelog.awk" "$src/CHANGELOG.md" | gzip -9n >"$doc/changelog.gz"

# Depends from what the program loads, where dpkg-shlibdeps cannot tell:
# glibc and GCC's run-time library (which 32-bit ARM's unwinding takes),
# each at the newest symbol version the program asks of it.  glibc's loader
# is glibc's too: the stack protector's guard lives there on some machines
# (arm64, mips).
program=$root/usr/bin/kwadrat
newest() {
	"$READELF" -V "$program" | sed -n "s/.*Name: $1_\([0-9.]*\) .*/\1/p" |
	    sort -t. -k1,1n -k2,2n -k3,3n | tail -n 1
}
loaded_depends() {
	depends=
	for lib in $("$READELF" -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
		case $lib in
		libc.so.6|libm.so.6|ld-linux*.so.*|ld.so.*|ld64.so.*) package="libc6 (>= $(newest GLIBC))" ;;
		libstdc++.so.6) package=libstdc++6 ;;
		libgcc_s.so.1)
			package=libgcc-s1
			gcc_version=$(newest GCC)
			[ -z "$gcc_version" ] || package="$package (>= $gcc_version)" ;;
		*) fail "no Debian package known to hold $lib, which kwadrat loads" ;;
		esac
		case ", $depends, " in *", $package, "*) ;; *) depends=${depends:+$depends, }$package ;; esac
	done
	echo "shlibs:Depends=$depends"
}

# The source package dpkg-gencontrol reads: its control and changelog.
source=$stage/deb-source
debian=$source/debian
rm -rf "$source"
mkdir -p "$debian"
cat >"$debian/control" <<-EOF
Source: kwadrat
Section: math
Priority: optional
Maintainer: $MAINTAINER

Package: kwadrat
Architecture: any
Multi-Arch: foreign
Depends: \${shlibs:Depends}
Description: $DESCRIPTION
 kwadrat asks for the three coefficients in colloquial Polish, reads them
 from standard input, echoes the equation and tells which case it is: no
 equation at all, a complex-conjugate pair, a line, or real roots. Every
 printed digit is the exact IEEE-754 result of fixed formulas, the same on
 every machine.
EOF
gzip -dc "$doc/changelog.gz" >"$debian/changelog"
# shellcheck disable=SC2016
if dpkg-query -W -f='${db:Status-Status}\n' "libc6:$DEB_ARCH" 2>/dev/null | grep -qx installed; then
	(cd "$source" && dpkg-architecture -a "$DEB_ARCH" -c dpkg-shlibdeps -O "$program") \
	    >"$debian/substvars" 2>"$stage/shlibdeps.log" ||
	    { cat "$stage/shlibdeps.log" >&2; fail "dpkg-shlibdeps cannot tell what $program depends on"; }
else
	echo "deb.sh: no libc6:$DEB_ARCH installed for dpkg-shlibdeps to read: Depends from what $READELF finds $program loads"
	loaded_depends >"$debian/substvars"
fi
grep -q '^shlibs:Depends=.' "$debian/substvars" ||
    fail "no library is found that $program loads: a dynamic program loads glibc"

settle "$root"
(cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
(cd "$source" && dpkg-architecture -a "$DEB_ARCH" -c \
    dpkg-gencontrol -v"$VERSION" -P"$root" -f"$source/files" -T"$debian/substvars") 2>"$stage/gencontrol.log" ||
    { cat "$stage/gencontrol.log" >&2; fail "dpkg-gencontrol makes no control file"; }
settle "$root/DEBIAN"
rm -f "$build/$deb"
dpkg-deb --root-owner-group --threads-max=1 -Zxz --build "$root" "$build/$deb" >/dev/null
record_made "$deb"
