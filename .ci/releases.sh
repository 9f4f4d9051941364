#!/bin/sh
# Releases of the targets named, side by side, each as the README and
# doc/releases.md have it made (this machine's by the guide's own command):
# by its release target, in a new Debian 12
# root of today's packages, in build-release-TOOLCHAIN (this machine's in
# build-release); checked by release-archive.sh, check-buildinfo.py,
# release-glibc.sh and, for a Debian package, shlibdeps.sh; then its buildinfo summed and signed
# as a releaser does (sums.sh, in the folder's signed), with a throwaway key
# made for the call (throwaway-key.sh) in KWADRAT_RELEASE_KEYS, or else in a
# folder of this call's own in build-releases, and made again
# from it by rebuild.sh, given that key, in another new root, which must
# find it reproduced.  With -k that root is kept, in the folder's
# rebuild-root.
#
#   releases.sh [-k] TOOLCHAIN...   (TOOLCHAIN in cmake/toolchains, or - for
#                                   this machine's own)
set -eu
cd "$(dirname "$0")/.."
top=$PWD
. release/common.sh

keep=
if [ "${1:-}" = -k ]; then
	keep=1
	shift
fi

# A release's publisher, which says it is a test's: nobody reads its mail.
publisher='kwadrat CI test release never published <ci-test@kwadrat.invalid>'

folder() {
	if [ "$1" = - ]; then echo "$PWD/build-release"; else echo "$PWD/build-release-$1"; fi
}
# The command doc/releases.md gives for this machine's release, its first
# block, with the test's publisher in place of the names it shows.
guide_command() {
	awk '/^    / { print substr($0, 5); found = 1; next } found { exit }' doc/releases.md |
	    sed "s/\"[^\"]*<[^\"]*@example\.org>\"/\"$publisher\"/g"
}
# One target's release, its checks and its rebuild.
release_and_rebuild() {
	dir=$(folder "$1")
	rm -rf "$dir"
	if [ "$1" = - ]; then
		command=$(guide_command)
		if [ "$(echo "$command" | grep -cF "\"$publisher\"")" -ne 2 ]; then
			echo "doc/releases.md gives no release command naming a publisher twice: $command"
			return 1
		fi
		echo "doc/releases.md's command: $command"
		sh -c "$command" || return 1
	else
		cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$1.cmake" -DKWADRAT_RELEASE=ON -DKWADRAT_STATIC=ON -DKWADRAT_TESTS=OFF \
		    -DKWADRAT_MAINTAINER="$publisher" -DKWADRAT_SECURITY_CONTACT="$publisher" || return 1
		cmake --build "$dir" --target release || return 1
	fi
	sh .ci/release-archive.sh "$dir" || return 1
	/usr/bin/python3 .ci/check-buildinfo.py "$dir"/kwadrat-*.buildinfo "$dir" || return 1
	sh .ci/release-glibc.sh "$dir"/kwadrat-*.buildinfo || return 1
	for deb in "$dir"/kwadrat_*.deb; do
		if [ -f "$deb" ]; then
			sh .ci/shlibdeps.sh "$deb" || return 1
		fi
	done
	rm -rf "$dir/signed"
	mkdir "$dir/signed"
	cp "$dir"/kwadrat-*.buildinfo "$dir/signed/"
	sh release/sums.sh "$dir/signed" "$key" || return 1
	sh release/rebuild.sh ${keep:+-k "$dir/rebuild-root"} -K "$keys/key.asc" "$dir"/signed/kwadrat-*.buildinfo
}

# Each release's log beside its folder, in build-releases.
logs=build-releases
mkdir -p "$logs"
# Rows call this side by side: each its own key.
keys=${KWADRAT_RELEASE_KEYS:-$PWD/$logs/key-$$}
export GNUPGHOME="$keys/gnupg"
trap 'gpgconf --kill gpg-agent' EXIT
key=$(sh .ci/throwaway-key.sh "$keys")
log() {
	dir=$(folder "$1")
	echo "$logs/${dir##*/}.log"
}
pids=
for toolchain; do
	release_and_rebuild "$toolchain" >"$(log "$toolchain")" 2>&1 &
	pids="$pids $!:$toolchain"
done
failed=
for job in $pids; do
	status=0
	wait "${job%%:*}" || status=$?
	echo "==== release of ${job#*:}"
	cat "$(log "${job#*:}")"
	if [ "$status" -ne 0 ] || ! tail -n 1 "$(log "${job#*:}")" | grep -qx reproduced; then
		failed="$failed ${job#*:}"
	fi
done
[ -z "$failed" ] || fail "not released and reproduced:$failed"
