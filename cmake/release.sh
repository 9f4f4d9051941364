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
#   COMPILER      the C++ compiler, COMPILER_ID its CMake id, TARGET_OPTION
#                 the option that gives it the target, if it needs one
#
# Beside them it writes NAME.buildinfo, in the manner of Debian's: the
# commit, time, CMake options and Debian packages that made the artifacts,
# and their sums, which cmake/rebuild.sh checks by making them again.
set -eu
src=$1 build=$2
export LC_ALL=C TZ=UTC
umask 022

fail() {
	echo "release.sh: $*" >&2
	exit 1
}

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || :)}
[ -n "$epoch" ] || fail "$src is no git checkout: set SOURCE_DATE_EPOCH to the release's time"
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

cd "$build"
for file in $made; do
	sha256sum "$file" >"$file.sha256"
	echo "$build/$file: $(wc -c <"$file") bytes, sha256 $(cut -d ' ' -f 1 "$file.sha256")"
done

cached() {
	sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
# shellcheck disable=SC2046,SC2086
compiler() {
	"$COMPILER" $TARGET_OPTION $(cached CMAKE_CXX_FLAGS) "$@"
}
# The absolute paths among the words read, unquoted.
paths() {
	tr -s ' \t\\"' '\n' | grep '^/'
}

# The files that went into the bytes, found from the build rather than
# listed by hand: the headers the release's objects were compiled from, as
# the compiler's dependency files have them; the programs the compiler driver
# runs and the files it links, for a dynamic and a static program, with the
# libraries those programs load; and the tools that make the release.
used=$stage/used
{
	objects=$(cd "$build" && find CMakeFiles/kwadrat.dir CMakeFiles/kwadrat_solver.dir \
	    CMakeFiles/kwadrat_dynamic.dir -name '*.o' -o -name '*.obj' 2>/dev/null || :)
	if [ "$(cached CMAKE_GENERATOR)" = Ninja ]; then
		# shellcheck disable=SC2086
		"$(cached CMAKE_MAKE_PROGRAM)" -C "$build" -t deps $objects | paths
	else
		for object in $objects; do
			paths <"$build/$object.d"
		done
	fi
	echo 'int main() {}' >"$stage/probe.cpp"
	for link in '' -static -static-pie; do
		compiler $link -### -o "$stage/probe" "$stage/probe.cpp" 2>&1
	done | sed -n 's/^ //p' >"$stage/driver"
	for word in $(tr -d '"' <"$stage/driver"); do
		case $word in
		/*) [ -f "$word" ] && echo "$word" ;;
		-l*)
			for lib in "lib${word#-l}.a" "lib${word#-l}.so"; do
				file=$(compiler -print-file-name="$lib")
				[ "$file" = "$lib" ] || echo "$file"
			done ;;
		esac
	done
	programs=$(
		command -v "$COMPILER"
		# GCC's collect2 runs ld.
		[ "$COMPILER_ID" != GNU ] || command -v "$(compiler -print-prog-name=ld)"
		for program in $(cut -d ' ' -f 1 "$stage/driver" | tr -d '"') $STRIP readelf tar gzip \
		    "$(case $FORMAT in zip) echo zip ;; esac)" "${DEB_ARCH:+dpkg-deb}"; do
			command -v "$program" || :
		done
		cached CMAKE_AR
		cached CMAKE_RANLIB
	)
	echo "$programs"
	# A library preloaded into the build, as faketime's, is no program's.
	for program in $programs; do
		env -u LD_PRELOAD ldd "$program" 2>/dev/null | paths | grep -v '^/.*:$' || :
	done
	cached CMAKE_COMMAND
	echo "$(cached CMAKE_ROOT)/Modules/CMakeCXXCompiler.cmake.in"
	cached CMAKE_MAKE_PROGRAM
} | grep -v -e "^$src/" -e "^$build/" | sort -u >"$used"

# The Debian packages holding them.  dpkg knows a file by the path its
# package gives, which on a merged /usr may be with or without /usr, and
# may be any symbolic link on the way to it, such as /usr/bin/g++ (of g++)
# between /usr/bin/c++ (of no package, an alternative) and g++-12's program.
links() {
	link=$(realpath -s "$1") steps=0
	while echo "$link" && [ -L "$link" ] && [ $((steps += 1)) -lt 40 ]; do
		link=$(cd "$(dirname "$link")" && realpath -s "$(readlink "$link")")
	done
	readlink -f "$1"
}
while read -r file; do
	for path in $(links "$file"); do
		printf '%s\t%s\n' "$file" "$path"
		case $path in
		/usr/*) printf '%s\t%s\n' "$file" "${path#/usr}" ;;
		*) printf '%s\t/usr%s\n' "$file" "$path" ;;
		esac
	done
done <"$used" | sort -u >"$stage/paths"
cut -f 2 "$stage/paths" | sort -u | xargs dpkg -S 2>/dev/null | grep -v '^diversion ' >"$stage/owners" || :
awk -F '\t' '
	NR == FNR {
		at = index($0, ": /")
		owner[substr($0, at + 2)] = substr($0, 1, at - 1)
		next
	}
	$2 in owner {
		n = split(owner[$2], names, ", ")
		for (i = 1; i <= n; i++)
			print "package", names[i]
		found[$1] = 1
		next
	}
	{ looked[$1] = 1 }
	END {
		for (file in looked)
			if (!(file in found))
				print "file", file
	}' "$stage/owners" "$stage/paths" | sort -u >"$stage/found"
native=$(dpkg --print-architecture)
# shellcheck disable=SC2046
depends=$(dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' \
    $(sed -n 's/^package //p' "$stage/found") |
    awk -v native="$native" '{
	sub(":(all|" native ")$", "", $1)
	printf " %s (= %s),\n", $1, $2
    }' | sort -u | sed '$s/,$//')

# The commit, unless the tree holds changes it does not.
commit=$(git -c safe.directory='*' -C "$src" rev-parse HEAD 2>/dev/null) || commit=
changes=
[ -z "$commit" ] || changes=$(git -c safe.directory='*' -C "$src" status --porcelain --untracked-files=no)
os() {
	(. /etc/os-release && eval "echo \${$1:-unknown}")
}
info=$build/$NAME.buildinfo
{
	echo 'Format: 1.0'
	echo 'Source: kwadrat'
	echo "Version: $VERSION"
	echo "Target: ${NAME#kwadrat-"$VERSION"-}"
	echo "Build-Origin: $(os ID)"
	echo "Build-Suite: $(os VERSION_CODENAME)"
	echo "Build-Architecture: $native"
	echo "Build-Date: $(date -u -R -d "@$epoch")"
	if [ -z "$commit" ]; then
		echo 'Git-Commit: none: the source is no git checkout'
	elif [ -n "$changes" ]; then
		echo "Git-Commit: $commit, with changes not committed"
	else
		echo "Git-Commit: $commit"
	fi
	echo 'CMake-Options:'
	echo " -G$(cached CMAKE_GENERATOR)"
	toolchain=$(cached CMAKE_TOOLCHAIN_FILE)
	[ -z "$toolchain" ] || echo " -DCMAKE_TOOLCHAIN_FILE=${toolchain#"$src"/}"
	for option in CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS \
	    KWADRAT_PIN_FP KWADRAT_STATIC KWADRAT_MAINTAINER; do
		echo " -D$option=$(cached "$option")"
	done
	echo 'Checksums-Sha256:'
	for file in $made; do
		echo " $(cut -d ' ' -f 1 "$build/$file.sha256") $(wc -c <"$build/$file") $file"
	done
	echo 'Installed-Build-Depends:'
	echo "$depends"
	if grep -q '^file ' "$stage/found"; then
		echo 'Unpackaged-Files:'
		sed -n 's/^file / /p' "$stage/found"
	fi
	echo 'Environment:'
	echo " SOURCE_DATE_EPOCH=\"$epoch\""
} >"$info"
echo "$info: the commit, packages and sums that made them"
