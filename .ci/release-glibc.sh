#!/bin/sh
# The glibc a release's static Linux program holds is Debian's newest: its
# record's Linked-Packages give its archive a libc6-dev (libc6.1-dev) of
# the target's architecture at a version no older than the newest libc6-dev
# this machine's Debian release serves, security updates and all.  A target
# whose Debian architecture that release does not have (its Release file
# names the ones it has) can hold only a -cross package's glibc, which is
# said: SECURITY.md puts it outside the promise.  Other programs hold no
# glibc.
#
#   release-glibc.sh BUILDINFO
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
info=$1
. "$src/release/common.sh"
field() {
	sh "$src/release/buildinfo.sh" field "$info" "$1"
}
name=${info##*/}
target=$(field Target) suite=$(field Build-Suite)
case $target in *-linux-*) ;; *)
	echo "$name: $target, whose program holds no glibc"
	exit 0 ;;
esac
arch=$(dpkg-architecture -t "$target" -q DEB_HOST_ARCH 2>/dev/null) || fail "$name: $target has no Debian architecture"
archive=$(sh "$src/release/buildinfo.sh" lines "$info" Checksums-Sha256 | awk '$3 ~ /\.tar\.gz$/ { print $3 }')
[ -n "$archive" ] || fail "$name records no archive of the static program"
glibc=$(sh "$src/release/buildinfo.sh" linked "$info" "$archive" | grep -E '^libc6(\.1)?-dev(-[a-z0-9]+-cross)?:' || :)
[ "$(echo "$glibc" | grep -c .)" -eq 1 ] || fail "$name: $archive's program holds no one glibc: $glibc"
package=${glibc%% *} version=${glibc##*(= } version=${version%)}

# The architectures of the suite, from the Release files of its mirrors.
served=$(cat /var/lib/apt/lists/*_dists_"${suite}"_InRelease /var/lib/apt/lists/*_dists_"${suite}"_Release 2>/dev/null |
    sed -n 's/^Architectures: //p' | tr ' ' '\n' | sort -u)
[ -n "$served" ] || fail "no Release file of $suite in /var/lib/apt/lists tells its architectures"
if ! echo "$served" | grep -qx "$arch"; then
	case $package in *-cross:*) ;; *) fail "$name: $arch is no architecture of $suite, yet $archive holds $glibc" ;; esac
	echo "$name: $arch is no architecture of Debian $suite: $archive holds $glibc, outside the promise of remaking on glibc's fixes (SECURITY.md)"
	exit 0
fi
case $package in *-cross:*)
	fail "$name: $archive holds $glibc, where $suite's own libc6-dev:$arch has its security updates" ;;
esac
[ "${package#*:}" = "$arch" ] || fail "$name: $archive holds $glibc, not the $arch one"
newest=$(apt-cache policy "${package%%:*}" | sed -n 's/^ *Candidate: //p')
case $newest in '' | '(none)') fail "apt here serves no ${package%%:*} to compare with" ;; esac
dpkg --compare-versions "$version" ge "$newest" ||
    fail "$name: $archive holds glibc $version, older than $suite's newest, $newest"
echo "$name: $archive holds $package $version, $suite's newest being $newest"
