#!/bin/sh
# Gathers the releases of one version, each made in its own build folder by
# its target's release command, into RELEASE_DIR: each build's buildinfo and
# the artifacts it records, every one checked against its recorded sha256;
# the source tarball kwadrat-VERSION.tar.gz of the commit they record, from
# this checkout (checkout.sh); then the release's SBOM over all of them (sbom.mjs, with the packages of
# release/sbom/package-lock.json), and SHA256SUMS over it all, signed by
# the releaser's key KEY (sums.sh).
#
#   gather.sh RELEASE_DIR KEY BUILD_DIR...
#
# node and npm make the SBOM; npm ci needs the npm registry, or its cache.
set -eu
release=$1 key=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C
# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"
[ $# -gt 0 ] || fail "no build folder to gather from"
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
	fail "node and npm make the SBOM (apt-get install nodejs npm)"
fi

rm -rf "$release"
mkdir -p "$release"
for build; do
	set -- "$build"/kwadrat-*.buildinfo
	if [ $# -ne 1 ] || [ ! -f "$1" ]; then
		fail "$build holds no buildinfo, or more than one"
	fi
	info=$1
	cp "$info" "$release/"
	sh "$here/buildinfo.sh" lines "$info" Checksums-Sha256 | while read -r sum _ file; do
		[ ! -e "$release/${file##*/}" ] || fail "${file##*/} is in two builds"
		cp "$build/$file" "$release/"
		echo "$sum  ${file##*/}" | (cd "$release" && sha256sum --quiet -c -) ||
		    fail "$build/$file is not what ${info##*/} records"
	done
done

# The source of the commit every record names, as a tarball.
commit=$(for info in "$release"/*.buildinfo; do sh "$here/buildinfo.sh" field "$info" Git-Commit; done | sort -u)
version=$(for info in "$release"/*.buildinfo; do sh "$here/buildinfo.sh" field "$info" Version; done | sort -u)
if [ "$(echo "$commit" | wc -l)" -ne 1 ] || [ "$(echo "$version" | wc -l)" -ne 1 ]; then
	fail "the builds are of more than one commit or version: $(echo "$commit" "$version" | paste -sd ' ')"
fi
sh "$here/checkout.sh" "$(cd "$here/.." && pwd)" source "$commit" "kwadrat-$version" "$release/kwadrat-$version.tar.gz" ||
    fail "this checkout has no commit $commit to make the source tarball of"

modules=$(mktemp -d)
trap 'rm -rf "$modules"' EXIT
cp "$here/sbom/package.json" "$here/sbom/package-lock.json" "$modules/"
(cd "$modules" && npm ci --omit=optional --ignore-scripts --no-audit --no-fund --loglevel=error \
    --update-notifier=false) || fail "npm ci cannot install release/sbom's packages"
node "$here/sbom.mjs" make "$release" "$modules/node_modules"
sh "$here/sums.sh" "$release" "$key"
