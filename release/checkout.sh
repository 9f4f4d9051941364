#!/bin/sh
# Tells of the git checkout whose top is SOURCE_DIR: its commit (commit),
# the files that differ from it, untracked ones too (changes), the release's
# time (release-time: SOURCE_DATE_EPOCH where it is set, else the commit's),
# writes the tree of COMMIT into the folder DIR (export), or makes the
# source tarball of COMMIT, its tree under the folder PREFIX, in FILE
# (source: the same bytes for the same commit, every time the commit's).
# Status 1 if
# SOURCE_DIR is no checkout of its own: a release tarball unpacked inside
# another repository is not that repository's commit.
#
#   checkout.sh SOURCE_DIR commit|changes|release-time|export COMMIT DIR
#   checkout.sh SOURCE_DIR source COMMIT PREFIX FILE
#
# A checkout of another user's (on a container's volume, or seen after su)
# is read as that user: its configuration may name commands (a filter, say),
# which must not run as whoever runs this.  Its core.fsmonitor, which status
# would start, is not run at all.
set -eu
src=$1
if [ "$2" = release-time ] && [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
	echo "$SOURCE_DATE_EPOCH"
	exit
fi
command -v git >/dev/null ||
    { echo "checkout.sh: git is needed to tell the commit a release is made from (apt-get install git)" >&2; exit 1; }
owner=$(stat -c %u "$src") group=$(stat -c %g "$src")
in_git() {
	if [ "$owner" = "$(id -u)" ]; then
		git -c core.fsmonitor=false -C "$src" "$@"
	elif [ "$(id -u)" -ne 0 ]; then
		echo "checkout.sh: $src belongs to another user (uid $owner): run this as that user, or as root" >&2
		return 1
	else
		# Its own configuration alone, not this user's.
		setpriv --reuid="$owner" --regid="$group" --clear-groups \
		    env HOME=/ XDG_CONFIG_HOME=/nonexistent git -c core.fsmonitor=false -C "$src" "$@"
	fi
}
# Whether SOURCE_DIR is the top of a checkout.
is_checkout_top() {
	top=$(in_git rev-parse --show-toplevel 2>/dev/null) || return
	[ "$(cd "$top" && pwd -P)" = "$(cd "$src" && pwd -P)" ]
}
if ! is_checkout_top; then
	if [ "$2" = release-time ]; then
		echo "$src is no git checkout of its own: set SOURCE_DATE_EPOCH to the release's time" >&2
	fi
	exit 1
fi
case $2 in
release-time) in_git log -1 --format=%ct ;;
commit) in_git rev-parse HEAD ;;
changes) in_git status --porcelain --untracked-files=all ;;
export)
	mkdir -p "$4"
	# Files as the commit holds them: no filter of the checkout's own.
	in_git -c core.autocrlf=false archive --format=tar "$3" | tar -x --no-same-owner -C "$4" ;;
source)
	in_git -c core.autocrlf=false archive --format=tar --prefix="$4/" "$3" >"$5.tar"
	gzip -9n <"$5.tar" >"$5"
	rm -f "$5.tar" ;;
*) echo "checkout.sh: no such question: $2" >&2; exit 2 ;;
esac
