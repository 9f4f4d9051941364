#!/bin/sh
# Tells of the git checkout whose top is SOURCE_DIR: its commit (commit),
# the files that differ from it, untracked ones too (changes), or the
# release's time (release-time): SOURCE_DATE_EPOCH where it is set, else the
# commit's.  Status 1 if SOURCE_DIR is no checkout of its own: a
# release tarball unpacked inside another repository is not that
# repository's commit.  Whoever owns it: a checkout on a container's volume
# or seen after su is still the source.
#
#   checkout.sh SOURCE_DIR commit|changes|release-time
set -eu
src=$1
if [ "$2" = release-time ] && [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
	echo "$SOURCE_DATE_EPOCH"
	exit
fi
in_git() {
	git -c safe.directory='*' -C "$src" "$@"
}
top=$(in_git rev-parse --show-toplevel 2>/dev/null) &&
    [ "$(cd "$top" && pwd -P)" = "$(cd "$src" && pwd -P)" ] || {
	[ "$2" != release-time ] ||
	    echo "$src is no git checkout of its own: set SOURCE_DATE_EPOCH to the release's time" >&2
	exit 1
}
case $2 in
release-time) in_git log -1 --format=%ct ;;
commit) in_git rev-parse HEAD ;;
changes) in_git status --porcelain --untracked-files=all ;;
*) echo "checkout.sh: no such question: $2" >&2; exit 2 ;;
esac
