#!/bin/sh
# Checks the artifacts in a build folder, as its artifacts or release target
# made them: each archive (the artifacts named for its target, in whatever
# format) holds the program, its manual, the README, the licence and the
# changelog, and the program unpacked from it solves one case of the dialogue
# table through the build's emulator.  A Linux archive's program loads no
# library and solves it in an empty root too.  A Debian package passes
# lintian with no tag at all, pedantic and informational ones too, holds
# what it must, and its program solves the case.  The archive holds the
# licences of what its program links (release-licences.sh).
#
#   release-archive.sh BUILD_DIR
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
. "$src/release/common.sh"
cache_value() {
	sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
# Runs the dialogue case "two real roots, smaller first" against the command
# given, by CTest (see tests/dialogue).
solves() {
	rm -rf "$build/solves"
	cmake -S "$src/tests/dialogue" -B "$build/solves" -DKWADRAT_DIALOGUE_CRLF="$crlf" \
	    -DKWADRAT_DIALOGUE_COMMAND="$(IFS=';' && echo "$*")" >/dev/null
	ctest --test-dir "$build/solves" --output-on-failure --no-tests=error \
	    -R '^dialogue: two real roots, smaller first$' >"$build/solves.log" ||
	    { cat "$build/solves.log"; fail "$* does not solve 1 -3 2"; }
}

first_file_of() {
	for f in "$@"; do
		if [ -f "$tree/$f" ]; then
			echo "$tree/$f"
			return
		fi
	done
	fail "${archive##*/} has none of $*"
}
# A list of CMake's: its words may hold spaces, as the checkout's path may.
emulator=$(cache_value CMAKE_CROSSCOMPILING_EMULATOR)
# Runs solves on PROGRAM through the build's emulator.
emulated_solves() {
	set -f
	IFS=';'
	# shellcheck disable=SC2086
	set -- $emulator "$1"
	unset IFS
	set +f
	solves "$@"
}
# Checks one archive: what it holds, and that its program solves.
check_archive() {
	archive=$1
	rm -rf "$build/unpacked"
	mkdir "$build/unpacked"
	(cd "$build/unpacked" && cmake -E tar xf "$archive")
	tree=$build/unpacked/$archive_name

	program=$(first_file_of bin/kwadrat bin/kwadrat.wasm kwadrat.exe)
	first_file_of share/man/man1/kwadrat.1 kwadrat.txt >/dev/null
	for doc in README.md LICENSE CHANGELOG.md; do
		first_file_of "share/doc/kwadrat/$doc" "$doc" >/dev/null
	done

	# The program stripped, a Windows one as a Linux one (WASI's by its link).
	case $program in *.wasm) ;; *)
		! "$(cache_value CMAKE_OBJDUMP)" -h "$program" | grep '[.]debug_\|[.]comment' ||
		    fail "${archive##*/}'s ${program#"$tree"/} keeps these sections: it is not stripped" ;;
	esac
	# Of the developers' guides, none among what a user reads.
	for guide in ci.md releases.md machines.md; do
		[ -z "$(find "$tree" -name "$guide")" ] || fail "${archive##*/} holds $guide, a guide for kwadrat's developers"
	done
	echo "${archive##*/}: its program stripped, of doc/ the user's guides alone"
	crlf=OFF
	case $program in *.exe) crlf=ON ;; esac
	emulated_solves "$program"
	echo "${archive##*/}: its ${program#"$tree"/} solves 1 -3 2 as it must"

	if [ "$program" = "$tree/bin/kwadrat" ]; then
		dynamic=$("$(cache_value CMAKE_READELF)" -d "$program") || fail "no readelf reads ${archive##*/}'s program"
		! echo "$dynamic" | grep NEEDED || fail "${archive##*/}'s program loads libraries"
		# A root holding nothing but the program; another machine's program
		# runs under its qemu with no library root.
		root=$build/empty-root
		rm -rf "$root"
		mkdir "$root"
		cp "$program" "$root/kwadrat"
		if [ -n "$emulator" ]; then
			solves "${emulator%%;*}" "$root/kwadrat"
		elif [ "$(id -u)" -eq 0 ]; then
			solves chroot "$root" /kwadrat
		else
			solves unshare --map-root-user chroot "$root" /kwadrat
		fi
		echo "${archive##*/}: its program loads no library and solves 1 -3 2 in an empty root"
	fi
}

# The archives are the artifacts named for the target, whatever their
# formats, each of one folder of that name (names hold no space: rebuild.sh
# refuses one in a record).
archive_name=kwadrat-$(sed -n 's/^version //p' "$build/release-manifest")-$(sed -n 's/^target //p' "$build/release-manifest")
archives=0
made=$(sh "$src/release/buildinfo.sh" made "$build")
for file in $made; do
	case $file in "$archive_name".*)
		check_archive "$build/$file"
		archives=$((archives + 1)) ;;
	esac
done
[ "$archives" -gt 0 ] || fail "no archive $archive_name.* in $build"

# Installed for a package (as dh_auto_install does), no LICENSE beside the
# copyright file that holds it: where the program is built here (a
# release's is built in its root).
if [ -f "$build/kwadrat" ]; then
	rm -rf "$build/installed"
	DESTDIR=$build/installed cmake --install "$build" --prefix /usr >/dev/null
	[ -z "$(find "$build/installed" -name LICENSE)" ] || fail "cmake --install installs a LICENSE for a package"
	echo "cmake --install for a package: no LICENSE, which its copyright file holds"
fi

for deb in "$build"/kwadrat_*.deb; do
	[ -f "$deb" ] || continue
	if ! verdict=$(lintian --pedantic -I --fail-on error,warning,info,pedantic "$deb" 2>&1); then
		echo "$verdict"
		fail "lintian rejects ${deb##*/}"
	fi
	for f in ./usr/bin/kwadrat ./usr/share/man/man1/kwadrat.1.gz \
	    ./usr/share/doc/kwadrat/copyright ./usr/share/doc/kwadrat/changelog.gz; do
		dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -qx "$f" || fail "${deb##*/} has no $f"
	done
	rm -rf "$build/deb-root"
	dpkg-deb -x "$deb" "$build/deb-root"
	emulated_solves "$build/deb-root/usr/bin/kwadrat"
	echo "${deb##*/}: lintian passes it; its program ($(dpkg-deb -f "$deb" Depends)) solves 1 -3 2"
done

# What the archive holds of others', and their licences.
sh "$src/.ci/release-licences.sh" "$build"
