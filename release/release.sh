#!/bin/sh
# Makes a build folder's release: the archive of its target and, where a
# Debian architecture is given, its Debian package, byte for byte the same
# whatever the folder, clock, umask, time zone or locale.  Every time stored
# is SOURCE_DATE_EPOCH, else the time of the source's last commit.  Run by the
# build's release target, which passes the rest in the environment:
#
#   release.sh SOURCE_DIR BUILD_DIR
#   NAME          the archive's name, without .tar.gz or .zip
#   FORMAT        tar.gz or zip
#   STRIP         the target's strip, or empty for none
#   DEB_ARCH      the Debian architecture, or empty for no package
#   DEB_PROGRAM   the dynamically linked program the package holds
#   VERSION       the package's version
#   MAINTAINER    its Maintainer field
#
# The files made are listed in BUILD_DIR/release-stage/made, for
# buildinfo.sh.
set -eu
src=$1 build=$2
export LC_ALL=C TZ=UTC
umask 022

fail() {
	echo "release.sh: $*" >&2
	exit 1
}

epoch=${SOURCE_DATE_EPOCH:-$(sh "$src/release/checkout.sh" "$src" epoch)} ||
    fail "$src is no git checkout of its own: set SOURCE_DATE_EPOCH to the release's time"
export SOURCE_DATE_EPOCH="$epoch"

stage=$build/release-stage
rm -rf "$stage"
mkdir -p "$stage"

# Modes as a umask of 022 makes them, and one time for everything.
settle() {
	chmod -R u=rwX,go=rX "$1"
	find "$1" -exec touch -h -d "@$epoch" {} +
}

# The archive: the installation under one folder.
cmake --install "$build" --prefix "$stage/$NAME" >/dev/null
if [ -n "$STRIP" ]; then
	for program in "$stage/$NAME"/bin/*; do
		"$STRIP" --remove-section=.comment "$program"
	done
	# A Linux archive is for any distribution: its program loads nothing.
	if readelf -d "$stage/$NAME"/bin/* | grep -q NEEDED; then
		fail "$NAME's program is dynamically linked: configure with -DKWADRAT_STATIC=ON"
	fi
fi
settle "$stage/$NAME"
rm -f "$build/$NAME.$FORMAT"
case $FORMAT in
tar.gz)
	(cd "$stage" && tar --create --sort=name --format=gnu --mtime="@$epoch" \
	    --owner=0 --group=0 --numeric-owner "$NAME") | gzip -9n >"$build/$NAME.tar.gz" ;;
zip)
	# -X leaves out the owner and the extra time fields; the times stored
	# are the epoch in UTC.
	(cd "$stage" && find "$NAME" | sort | zip -q -X -@ "$build/$NAME.zip") ;;
*)
	fail "unknown format $FORMAT" ;;
esac
made=$NAME.$FORMAT

if [ -n "$DEB_ARCH" ]; then
	deb=kwadrat_${VERSION}_$DEB_ARCH.deb
	root=$stage/deb
	doc=$root/usr/share/doc/kwadrat
	mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/man/man1" "$doc"
	cp "$DEB_PROGRAM" "$root/usr/bin/kwadrat"
	"$STRIP" --remove-section=.comment "$root/usr/bin/kwadrat"
	gzip -9n <"$src/man/kwadrat.1" >"$root/usr/share/man/man1/kwadrat.1.gz"

	{
		echo 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
		echo 'Upstream-Name: kwadrat'
		echo
		echo 'Files: *'
		echo "Copyright: $(sed -n 's/^Copyright (c) //p' "$src/LICENSE")"
		echo 'License: Expat'
		sed -n '/^Permission/,$p' "$src/LICENSE" | sed 's/^$/./; s/^/ /'
	} >"$doc/copyright"

	# CHANGELOG.md's sections as Debian changelog entries, dated at noon UTC
	# of the day each names.
	awk -v maintainer="$MAINTAINER" '
		function close_entry() {
			if (version != "") {
				command = "date -u -R -d \"" day " 12:00\""
				command | getline stamp
				close(command)
				printf "\n -- %s  %s\n", maintainer, stamp
			}
		}
		/^## / {
			close_entry()
			if (version != "")
				print ""
			version = $2
			day = $3
			gsub(/[()]/, "", day)
			printf "kwadrat (%s) unstable; urgency=medium\n\n", version
			next
		}
		version == "" { next }
		/^- / { print "  * " substr($0, 3); next }
		/^  / { print "  " $0; next }
		END { close_entry() }' "$src/CHANGELOG.md" | gzip -9n >"$doc/changelog.gz"

	# Depends from what the program loads: glibc, at the newest symbol
	# version it asks for.
	program=$root/usr/bin/kwadrat
	depends=
	for lib in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
		case $lib in
		libc.so.6|libm.so.6)
			glibc=$(readelf -V "$program" | sed -n 's/.*Name: GLIBC_\([0-9.]*\) .*/\1/p' |
			    sort -t. -k1,1n -k2,2n -k3,3n | tail -n 1)
			package="libc6 (>= $glibc)" ;;
		libstdc++.so.6) package=libstdc++6 ;;
		libgcc_s.so.1) package=libgcc-s1 ;;
		*) fail "no Debian package known to hold $lib, which kwadrat loads" ;;
		esac
		case ", $depends, " in *", $package, "*) ;; *) depends=${depends:+$depends, }$package ;; esac
	done

	settle "$root"
	(cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
	size=$(find "$root/usr" -type f -printf '%s\n' | awk '{ k += int(($1 + 1023) / 1024) } END { print k }')
	cat >"$root/DEBIAN/control" <<-EOF
	Package: kwadrat
	Version: $VERSION
	Architecture: $DEB_ARCH
	Maintainer: $MAINTAINER
	Installed-Size: $size
	Depends: $depends
	Section: math
	Priority: optional
	Description: solves one quadratic equation a*x^2 + b*x + c = 0
	 kwadrat asks for the three coefficients in colloquial Polish, reads them
	 from standard input, echoes the equation and tells which case it is: no
	 equation at all, a complex-conjugate pair, a line, or real roots. Every
	 printed digit is the exact IEEE-754 result of fixed formulas, the same on
	 every machine.
	EOF
	settle "$root/DEBIAN"
	rm -f "$build/$deb"
	dpkg-deb --root-owner-group --threads-max=1 -Zxz --build "$root" "$build/$deb" >/dev/null
	made="$made $deb"
fi

echo "$made" | tr ' ' '\n' >"$stage/made"
cd "$build"
for file in $made; do
	sha256sum "$file" >"$file.sha256"
	echo "$build/$file: $(wc -c <"$file") bytes, sha256 $(cut -d ' ' -f 1 "$file.sha256")"
done
