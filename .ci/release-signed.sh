#!/bin/sh
# Gathers the releases of the build folders given, as a releaser does, with
# a throwaway key made in a temporary GNUPGHOME (throwaway-key.sh); verifies
# SHA256SUMS.asc with gpg, gpgv and sqv and the files with the sha256sum
# command doc/releases.md tells a user to run, which must also refuse a
# release with a file missing or one more, and that rebuild.sh, given that key,
# takes each buildinfo; tags the commit with the key as a releaser does, and
# checks the tag with git and the source tarball against it; then shows that a changed artifact fails sha256sum,
# that a changed line of SHA256SUMS fails every signature check, and that
# the SBOM check refuses a changed sum of an artifact or of the program it
# holds, a field CycloneDX 1.6 does not have and a dependency on no
# component.
#
#   release-signed.sh BUILD_DIR...
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
work=$src/build-signed
release=$work/release
. "$src/release/common.sh"

# Runs a check that must refuse, for the reason its output says (a pattern
# of grep): its success, or a refusal for another reason, fails.
refuses() {
	what=$1 reason=$2
	shift 2
	if "$@" >"$work/refused.log" 2>&1 || ! grep -q "$reason" "$work/refused.log"; then
		cat "$work/refused.log"
		fail "$* takes $what, or refuses it for another reason than \"$reason\""
	fi
	echo "refused, $what: $(grep -m 1 "$reason" "$work/refused.log")"
}

rm -rf "$work"
mkdir -p "$work"
export GNUPGHOME="$work/key/gnupg"
# The agent gpg starts for the key ends with this script, however it ends.
trap 'gpgconf --kill gpg-agent' EXIT
key=$(sh "$src/.ci/throwaway-key.sh" "$work/key")
cp "$work/key/key.gpg" "$work/key/key.asc" "$work/"

# The folders by their full paths, which may hold spaces.
for build; do
	shift
	set -- "$@" "$(cd "$build" && pwd)"
done
sh "$src/release/gather.sh" "$release" "$key" "$@"

# As a user checks a release, with the publisher's key alone, by the
# guide's own commands: its sha256sum command fails on a file missing, and
# on one more than SHA256SUMS lists.
check=$(sed -n '/^    sha256sum .*SHA256SUMS/,/^$/s/^    //p' "$src/doc/releases.md")
[ -n "$check" ] || fail "doc/releases.md gives no sha256sum command to check a release with"
(cd "$release" && sh -c "$check")
missing=$work/missing
cp -r "$release" "$missing"
gone=$(sed -n '1s/^[0-9a-f]*  //p' "$missing/SHA256SUMS")
rm "$missing/$gone"
# shellcheck disable=SC2016 # the inner shell expands them
refuses "a release without $gone" "$gone: FAILED open or read" sh -c 'cd "$1" && sh -c "$2"' sh "$missing" "$check"
cat "$work/refused.log"
extra=$work/extra
cp -r "$release" "$extra"
echo more >"$extra/kwadrat-extra.txt"
# shellcheck disable=SC2016 # the inner shell expands them
refuses "a release with a file more" "not in SHA256SUMS: kwadrat-extra.txt" sh -c 'cd "$1" && sh -c "$2"' sh "$extra" "$check"
gpg --batch --verify "$release/SHA256SUMS.asc" "$release/SHA256SUMS"
gpgv --keyring "$work/key.gpg" "$release/SHA256SUMS.asc" "$release/SHA256SUMS"
sqv --keyring "$work/key.asc" "$release/SHA256SUMS.asc" "$release/SHA256SUMS"
echo "SHA256SUMS: signed by $key, verified by gpg, gpgv and sqv"

# The release's commit tagged with the key in a clone, as the releaser tags
# it: git verify-tag takes the tag, and refuses one made by another key; the
# source tarball is the one checkout.sh makes of the tag.
# Any record of the release: each names the same commit and version.
set -- "$release"/*.buildinfo
record=$1
commit=$(sh "$src/release/buildinfo.sh" field "$record" Git-Commit)
version=$(sh "$src/release/buildinfo.sh" field "$record" Version)
git clone -q --no-checkout "$src" "$work/tagged"
tag() {
	git -C "$work/tagged" -c user.name='kwadrat CI' -c user.email=ci@kwadrat.invalid -c user.signingkey="$1" \
	    tag -s -m "kwadrat $version" "$2" "$commit"
}
tag "$key" "v$version"
git -C "$work/tagged" verify-tag "v$version"
git -C "$work/tagged" tag -v "v$version" >/dev/null 2>&1
sh "$src/release/checkout.sh" "$work/tagged" source "v$version" "kwadrat-$version" "$work/tagged.tar.gz"
cmp "$work/tagged.tar.gz" "$release/kwadrat-$version.tar.gz" ||
    fail "kwadrat-$version.tar.gz is not the source of the tag v$version"
echo "v$version: a tag of $commit signed by $key, verified by git; kwadrat-$version.tar.gz its source, made again the same"
(
	export GNUPGHOME="$work/other/gnupg"
	other=$(sh "$src/.ci/throwaway-key.sh" "$work/other")
	tag "$other" "v$version-other"
	gpgconf --kill gpg-agent
)
refuses "a tag signed by another key" 'No public key' git -C "$work/tagged" verify-tag "v$version-other"

# rebuild.sh takes each record of the release, as signed, with the key:
# its signature, sum, fields and settings pass, and it goes on to make the
# root, here from a mirror it cannot reach.
for info in "$release"/*.buildinfo; do
	refuses "${info##*/} from a mirror it cannot reach" 'Failed to fetch http://127.0.0.1:9/' \
	    sh "$src/release/rebuild.sh" -k "$work/rebuild-root" -K "$work/key.asc" "$info" http://127.0.0.1:9/debian
	grep "${info##*/} as .* lists it" "$work/refused.log"
done

# A changed artifact: one byte of the first program's archive or package.
changed=$work/changed-artifact
cp -r "$release" "$changed"
first=$(sed -n 's/^[0-9a-f]*  \(.*\.\(tar\.gz\|zip\|deb\)\)$/\1/p' "$changed/SHA256SUMS" | head -n 1)
[ -n "$first" ] || fail "SHA256SUMS sums no archive or package"
printf x | dd of="$changed/$first" bs=1 seek=100 conv=notrunc status=none
# shellcheck disable=SC2016 # the inner shell expands it
refuses "a changed $first" "$first: FAILED" sh -c 'cd "$1" && sha256sum --strict -c SHA256SUMS' sh "$changed"

# A changed line: that file's sum made the changed file's, which sha256sum
# would take.
lines=$work/changed-line
cp -r "$release" "$lines"
sed -i "s/^[0-9a-f]*  $first\$/$(sha256sum <"$changed/$first" | cut -d ' ' -f 1)  $first/" "$lines/SHA256SUMS"
! cmp -s "$release/SHA256SUMS" "$lines/SHA256SUMS" || fail "no line of SHA256SUMS to change"
refuses "a changed line of SHA256SUMS (gpg)" 'BAD signature' \
    gpg --batch --verify "$lines/SHA256SUMS.asc" "$lines/SHA256SUMS"
refuses "a changed line of SHA256SUMS (gpgv)" 'BAD signature' \
    gpgv --keyring "$work/key.gpg" "$lines/SHA256SUMS.asc" "$lines/SHA256SUMS"
refuses "a changed line of SHA256SUMS (sqv)" 'manipulated' \
    sqv --keyring "$work/key.asc" "$lines/SHA256SUMS.asc" "$lines/SHA256SUMS"

# The SBOM with the first artifact's sum changed, with a field of its own,
# and with a dependency on no component: sbom.mjs check refuses each.
modules=$work/sbom-modules
mkdir -p "$modules"
cp "$src/release/sbom/package.json" "$src/release/sbom/package-lock.json" "$modules/"
(cd "$modules" && npm ci --omit=optional --ignore-scripts --no-audit --no-fund --loglevel=error \
    --update-notifier=false)
bom=$(cd "$release" && echo kwadrat-*.cdx.json)
# What it says of glibc on each target, and of the Windows program's
# winpthreads.
# shellcheck disable=SC2016 # JavaScript's template literals
node -e '
	const bom = JSON.parse(require("node:fs").readFileSync(process.argv[1], "utf8"));
	const all = (components) => components.flatMap((component) => [component, ...all(component.components ?? [])]);
	for (const artifact of bom.components)
		for (const component of all(artifact.components ?? []))
			if (/glibc|libc6/.test(component.purl ?? "") || /pthread/.test(component.name))
				console.log(`${artifact.name}: ${component.purl ?? component.name}`,
					component.licenses?.[0]?.expression ?? "",
					component.pedigree ? `(upstream ${component.pedigree.ancestors.map((a) => `${a.name} ${a.version}`)})` : "",
					component.cpe ? `cpe ${component.cpe}` : "");
' "$release/$(cd "$release" && echo kwadrat-*.cdx.json)"
for change in sum:'gives .* the sha256' program:'gives the program of' field:'no valid CycloneDX 1.6' ref:'which is no component.s bom-ref'; do
	reason=${change#*:} change=${change%%:*}
	tampered=$work/sbom-$change
	cp -r "$release" "$tampered"
	node -e '
		const fs = require("node:fs");
		const [file, change] = process.argv.slice(1);
		const bom = JSON.parse(fs.readFileSync(file, "utf8"));
		if (change === "sum")
			bom.components[0].hashes[0].content = "0".repeat(64);
		else if (change === "program")
			bom.components.find((artifact) => artifact.components?.[0]?.hashes).components[0].hashes[0].content = "0".repeat(64);
		else if (change === "ref")
			bom.dependencies[1].dependsOn.push("nothing");
		else
			bom.components[0].signedBy = "nobody";
		fs.writeFileSync(file, JSON.stringify(bom));
	' "$tampered/$bom" "$change"
	refuses "an SBOM with a changed $change" "$reason" node "$src/release/sbom.mjs" check "$tampered" "$modules/node_modules"
done
