# shellcheck shell=sh disable=SC2154
# What archive.sh and deb.sh share, read by both (. artifact.sh) after they
# set src and build: the same bytes whatever the folder, clock, umask, time
# zone or locale.
export LC_ALL=C TZ=UTC
umask 022
. "$src/release/common.sh"

# Every time stored: SOURCE_DATE_EPOCH, else the time of the source's commit.
epoch=$(sh "$src/release/checkout.sh" "$src" release-time)
export SOURCE_DATE_EPOCH="$epoch"
stage=$build/release-stage

# Modes as a umask of 022 makes them, and one time for everything.
settle() {
	chmod -R u=rwX,go=rX "$1"
	find "$1" -exec touch -h -d "@$epoch" {} +
}

# An artifact made in the build folder: listed for buildinfo.sh, its sum
# beside it.
record_made() {
	echo "$1" >>"$stage/made"
	(cd "$build" && sha256sum "$1" >"$1.sha256")
	echo "$build/$1: $(wc -c <"$build/$1") bytes, sha256 $(cut -d ' ' -f 1 "$build/$1.sha256")"
}
