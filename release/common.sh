# shellcheck shell=sh
# The helpers the scripts of release/ and .ci/ share, each sourced so:
#
#   top=CHECKOUT; . "$top/release/common.sh"
#
# with top the checkout's top folder (in_root needs it), or by a script of
# release/ from its own folder, which every tree it runs from holds: a
# checkout, a release's source, the commit a release's root builds.  A
# script's messages name it by me, its own file's name unless it sets
# another.

# Says what went wrong, and stops: with status 1, or fail_status where the
# script gives 1 another meaning.
fail() {
	printf '%s: %s\n' "${me:-${0##*/}}" "$*" >&2
	exit "${fail_status:-1}"
}

# Runs COMMAND in the Debian root DIR, in this folder (see in-root.sh).
#   in_root DIR COMMAND [ARG...]
in_root() {
	sh "${top:?}/release/in-root.sh" "$@"
}

# A heading in a log, with the seconds since CI_STARTED (CI's start).
step() {
	printf '\n==== %s (%d s)\n' "$*" "$(($(date +%s) - ${CI_STARTED:-$(date +%s)}))"
}
