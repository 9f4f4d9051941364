#!/bin/sh
# Tells of the git checkout whose top is SOURCE_DIR: the time of its commit
# (epoch), the commit (commit), or the files that differ from it, untracked
# ones too (changes).  Status 1 if SOURCE_DIR is no checkout of its own: a
# release tarball unpacked inside another repository is not that
# repository's commit.  Whoever owns it: a checkout on a container's volume
# or seen after su is still the source.
#
#   checkout.sh SOURCE_DIR epoch|commit|changes
set -eu
src=$1
in_git() {
	git -c safe.directory='*' -C "$src" "$@"
}
top=$(in_git rev-parse --show-toplevel 2>/dev/null) || exit 1
[ "$(cd "$top" && pwd -P)" = "$(cd "$src" && pwd -P)" ] || exit 1
case $2 in
epoch) in_git log -1 --format=%ct ;;
commit) in_git rev-parse HEAD ;;
changes) in_git status --porcelain --untracked-files=all ;;
*) echo "checkout.sh: no such question: $2" >&2; exit 2 ;;
esac
