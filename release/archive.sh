#!/bin/sh
# Makes the archive of a build folder's target: its installation under one
# folder, byte for byte the same whatever the folder, clock, umask, time zone
# or locale.  Every time stored is SOURCE_DATE_EPOCH, else the time of the
# source's commit.  Run by the build's artifacts target, first, which passes
# the rest in the environment:
#
#   archive.sh SOURCE_DIR BUILD_DIR
#   NAME     the archive's name, without .tar.gz or .zip
#   FORMAT   tar.gz or zip
#   STRIP    the target's strip, or empty for none (WASI's program is
#            stripped by its link)
#   READELF  the target's readelf, where STRIP is given for Linux
#   VERSION  kwadrat's version
#   PUBLISHER  the release's publisher, "Name <address>", or empty for a
#            build that is no release (for the notice's written offer)
#
# The release's files are listed in BUILD_DIR/release-stage/made, for
# buildinfo.sh; this one starts the list.  What it shares with deb.sh is in
# artifact.sh.
set -eu
src=$1 build=$2
. "$src/release/artifact.sh"

rm -rf "$stage"
mkdir -p "$stage"

# The archive: the installation under one folder.
cmake --install "$build" --prefix "$stage/$NAME" >/dev/null
# The licence, which cmake --install leaves to a package to carry, beside
# the README: the archive is no package.
readme=$(find "$stage/$NAME" -name README.md)
[ -e "${readme%/*}/LICENSE" ] || cp "$src/LICENSE" "${readme%/*}/LICENSE"
# Its symbols, debugging sections and the compiler's .comment stripped; a
# Windows program's header then dated SOURCE_DATE_EPOCH, as binutils has it.
if [ -n "$STRIP" ]; then
	for program in "$stage/$NAME"/bin/* "$stage/$NAME"/*.exe; do
		[ ! -f "$program" ] || "$STRIP" --remove-section=.comment "$program"
	done
fi
# A Linux archive is for any distribution: its program loads nothing.
if [ -n "$STRIP" ] && [ "$FORMAT" = tar.gz ]; then
	dynamic=$("$READELF" -d "$stage/$NAME"/bin/*) || fail "$READELF cannot read $NAME's program"
	if echo "$dynamic" | grep -q NEEDED; then
		fail "$NAME's program is dynamically linked: configure with -DKWADRAT_STATIC=ON"
	fi
fi
# The licences of the third-party code in the program: beside a
# kwadrat.wasm, which is taken on its own, else beside the LICENSE.
notice=$(find "$stage/$NAME" -name kwadrat.wasm)
[ -n "$notice" ] || notice=$(find "$stage/$NAME" -name LICENSE)
sh "$src/release/licences.sh" "$src" "$build" "$NAME" >"${notice%/*}/THIRD-PARTY-NOTICES"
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
record_made "$NAME.$FORMAT"
