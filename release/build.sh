#!/bin/sh
# Makes a release's artifacts in a Debian root made by debian-root.sh: the
# tree of COMMIT of the checkout REPOSITORY, written into WORK/src, is
# configured in WORK/src/build-release with the CMake options given and
# built by its artifacts target, at SOURCE_DATE_EPOCH, without the tests.
# For release.sh and rebuild.sh alike.  Its log is WORK/build.log.
#
#   build.sh ROOT REPOSITORY COMMIT EPOCH WORK [CMAKE_OPTION...]
#
# WORK is the build's alone: all the commit's code runs there as the root's
# unprivileged user, contained and without network (in-root.sh -u -n), and
# may write nothing else.  The npm packages its build's lockfiles pin are fetched
# before, with the network, by the root's npm as that user, running no
# script of theirs nor any of the commit's: only packages of the registry,
# each with the sha512 its lockfile gives, which npm checks.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$1 repository=$2 commit=$3 epoch=$4 work=$5
shift 5
# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"

rm -rf "$work"
mkdir -p "$work/src" "$work/home" "$work/tmp" "$work/npm"
sh "$here/checkout.sh" "$repository" export "$commit" "$work/src" ||
    fail "$repository has no commit $commit"
# A command in the root, as its user, in WORK: OPTIONS for in-root.sh, then
# the command and its environment.
#   in_build_root OPTIONS COMMAND...
in_build_root() {
	options=$1
	shift
	# shellcheck disable=SC2086
	(cd "$work" && sh "$here/in-root.sh" $options "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
	    HOME="$work/home" TMPDIR="$work/tmp" LC_ALL=C npm_config_cache="$work/npm" "$@") </dev/null
}

# The build's npm ci runs in a folder of its CMake (kwadrat_npm_ci): only
# the lockfiles beside a CMakeLists.txt.
lockfiles=$(cd "$work/src" && find . -name package-lock.json ! -path '*/node_modules/*' |
    while IFS= read -r lockfile; do
	[ ! -f "${lockfile%/*}/CMakeLists.txt" ] || echo "$lockfile"
    done | sort)
if [ -n "$lockfiles" ] && [ -x "$root/usr/bin/npm" ]; then
	# Each lockfile with its package.json alone, in a folder of its own.
	folders=
	i=0
	while IFS= read -r lockfile; do
		i=$((i + 1))
		mkdir -p "$work/fetch/$i"
		cp "$work/src/${lockfile%/*}/package.json" "$work/src/$lockfile" "$work/fetch/$i/"
		folders="$folders $i"
	done <<-END
	$lockfiles
	END
	cp "$here/npm-fetch.sh" "$work/fetch/"
	# npm asks the registry this machine's npm is set to, if it has one, and
	# trusts the authorities in-root.sh hands in.
	registry=$(npm config get registry 2>/dev/null) || registry=
	# shellcheck disable=SC2086
	if ! in_build_root -u ${registry:+"npm_config_registry=$registry"} npm_config_cafile=/etc/ssl/certs/ca-certificates.crt \
	    sh -c 'cd fetch && exec sh npm-fetch.sh "$@"' fetch $folders >"$work/fetch.log" 2>&1; then
		cat "$work/fetch.log" >&2
		fail "the npm packages of the commit's lockfiles cannot be fetched"
	fi
	rm -rf "$work/fetch"
fi

# The tree written has no git: KWADRAT_COMMIT tells the notices its commit.
build() {
	in_build_root '-u -n' npm_config_offline=true SOURCE_DATE_EPOCH="$epoch" KWADRAT_COMMIT="$commit" "$@"
}
# The artifacts, configured with the CMAKE_OPTIONs.
make_artifacts() {
	build cmake -S src -B src/build-release "$@" -DKWADRAT_RELEASE=ON -DKWADRAT_TESTS=OFF || return
	build cmake --build src/build-release --target artifacts
}
if ! make_artifacts "$@" >"$work/build.log" 2>&1; then
	cat "$work/build.log" >&2
	fail "the release's artifacts cannot be made in $root"
fi
