#!/bin/sh
# A release's record, its buildinfo: the one module that writes it and
# reads it, for release.sh, rebuild.sh, gather.sh, sbom.mjs and CI's checks.
#
#   buildinfo.sh write ROOT BUILD_DIR COMMIT EPOCH OUT_DIR
#
# puts a release's artifacts, made in BUILD_DIR inside the Debian root ROOT
# (see release.sh), in OUT_DIR, each with its .sha256, and writes their
# buildinfo there: a Debian .buildinfo (deb-buildinfo(5)) whose
# Installed-Build-Depends are every package of ROOT, with kwadrat's own
# fields beside Debian's:
#
#   Target           the GNU triple the release is for
#   Build-Suite      the Debian release of the root
#   Git-Commit       the commit the artifacts are made from
#   Maintainer       the publisher, as the Debian package names them
#   Security-Contact where the release's security faults are reported
#   CMake-Options    the build's settings, as rebuild.sh passes them again
#   Linked-Packages  for each artifact, the packages of the files the linker
#                    took to make the static program it holds (see
#                    linked.sh), or of the libraries the Debian package's
#                    program loads
#   Linked-Sources   the source package of each of those, "PACKAGE:ARCH (=
#                    VERSION): SOURCE (= VERSION)", with "; Built-Using: ..."
#                    where the package gives it (a -cross glibc's copy)
#
#   buildinfo.sh field BUILDINFO NAME
#   buildinfo.sh lines BUILDINFO NAME
#   buildinfo.sh linked BUILDINFO ARTIFACT
#   buildinfo.sh json BUILDINFO
#
# read one: a field's value, which fails where the field is not given once;
# a multi-line field's lines; the packages linked into one artifact's
# program, "PACKAGE:ARCHITECTURE (= VERSION)" a line; every field as JSON,
# a one-line field a string, a multi-line one an array of its lines.
#
#   buildinfo.sh made BUILD_DIR
#
# lists the artifacts a build made, one name a line relative to BUILD_DIR,
# whatever their kinds: those its buildinfo records, in a release's folder;
# else what its artifacts target made.
set -eu
export LC_ALL=C TZ=UTC
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"

# Each field of the record on standard input (see buildinfo-fields.awk).
read_fields() {
	awk -f "$here/buildinfo-fields.awk"
}
# What the artifacts target made (archive.sh and deb.sh list theirs) and the
# files other targets made for it (the page, the npm package), by the
# manifest: each in the build folder's top.
made() {
	{
		cat "$1/release-stage/made"
		sed -n 's|^artifact .*/||p' "$1/release-manifest"
	} | sed '/^$/d'
}
case ${1:-} in
made)
	[ $# -eq 2 ] || fail "usage: buildinfo.sh made BUILD_DIR"
	build=$2
	set -- "$build"/kwadrat-*.buildinfo
	if [ $# -gt 1 ]; then
		fail "$build holds more than one buildinfo"
	elif [ -f "$1" ]; then
		sums=$(sh "$here/buildinfo.sh" lines "$1" Checksums-Sha256)
		echo "$sums" | awk '{ print $3 }'
	elif [ -f "$build/release-stage/made" ]; then
		made "$build"
	else
		fail "$build has made no artifacts: cmake --build $build --target artifacts"
	fi
	exit ;;
field | lines | linked | json)
	if [ $# -lt 2 ] || [ ! -f "$2" ]; then
		fail "usage: buildinfo.sh $1 BUILDINFO ..."
	fi
	fields=$(read_fields <"$2") || fail "$2 is no buildinfo"
	case $1 in
	field)
		printf '%s\n' "$fields" | awk -F '\t' -v name="$3" '/^[^ ]/ && $1 == name { n++; value = substr($0, index($0, "\t") + 1) }
			END { if (n != 1) exit 1; print value }' ||
		    fail "$2 gives $3 not once" ;;
	lines)
		printf '%s\n' "$fields" | awk -F '\t' -v name="$3" '/^[^ ]/ { inside = $1 == name; next }
			inside { print substr($0, 2) }' ;;
	linked)
		printf '%s\n' "$fields" | awk -F '\t' -v artifact="$3" -f "$here/buildinfo-linked.awk" | sed 's/^ *//' ;;
	json)
		printf '%s\n' "$fields" | awk -F '\t' -f "$here/buildinfo-json.awk" ;;
	esac
	exit ;;
write) shift ;;
*) fail "usage: buildinfo.sh write|field|lines|linked|json ..." ;;
esac
root=$1 build=$2 commit=$3 epoch=$4 out=$5
manifest=$build/release-manifest
manifest_value() {
	sed -n "s/^$1 //p" "$manifest"
}
in_release_root() {
	chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C "$@"
}

native=$(in_release_root dpkg --print-architecture)
made "$build" >"$build/release-stage/all-made"
while IFS= read -r file; do
	cp "$build/$file" "$out/$file"
	(cd "$out" && sha256sum "$file" >"$file.sha256")
done <"$build/release-stage/all-made"

# Every package of the root, one of another architecture by its name and
# architecture, as dpkg-genbuildinfo has them.
# shellcheck disable=SC2016
in_release_root dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture} ${Version}\n' |
    awk -v native="$native" '$1 == "installed" {
	sub(":(" native "|all)$", "", $2)
	printf " %s (= %s),\n", $2, $3
}' | sort | sed '$s/,$//' >"$build/release-stage/installed"
[ -s "$build/release-stage/installed" ] || fail "no package installed in $root"

# The packages of the files one program's link read (see linked-packages.sh).
linked_packages() {
	sh "$here/linked-packages.sh" "$1" "$(dirname "$build")" \
	    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C >"$build/release-stage/linked" ||
	    fail "the packages of $1 are not known"
	awk '{ printf "%s%s:%s (= %s)", (NR > 1 ? ", " : ""), $1, $5, $2 }' "$build/release-stage/linked"
}
static=$(linked_packages "$build/kwadrat.linked")
# The Debian package's program is dynamic: the packages of what it loads,
# which the root's own readelf tells of a copy in the root.
binary=
dynamic=
if grep -q '\.deb$' "$build/release-stage/all-made"; then
	binary=kwadrat
	readelf=$(sed -n 's/^CMAKE_READELF:FILEPATH=//p' "$build/CMakeCache.txt")
	cp "$build/dynamic/kwadrat" "$root/tmp/kwadrat-loaded"
	sh "$here/linked-packages.sh" -l /tmp/kwadrat-loaded "$(manifest_value architecture)" "${readelf:-readelf}" \
	    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C >"$build/release-stage/loaded" ||
	    fail "the packages the Debian package's program loads are not known"
	rm -f "$root/tmp/kwadrat-loaded"
	dynamic=$(awk '{ printf "%s%s:%s (= %s)", (NR > 1 ? ", " : ""), $1, $5, $2 }' "$build/release-stage/loaded")
fi

# The source package of each of those, and for a -cross package the
# sources it was built using (Built-Using: the glibc it holds), for the
# SBOM to name what scanners match advisories by.
# shellcheck disable=SC2016
sources=$(cat "$build/release-stage/linked" "$build/release-stage/loaded" 2>/dev/null | sort -u |
    while read -r package version source source_version arch; do
	used=$(in_release_root dpkg-query -W -f='${Built-Using}' "$package:$arch") || fail "no $package:$arch in $root"
	echo " $package:$arch (= $version): $source (= $source_version)${used:+; Built-Using: $used}"
done) || exit 1

# The Debian architecture of the files built, as dpkg-genbuildinfo has it:
# the target's, where it has one (riscv64, say, which has no Debian package
# here), else the one they are built on: Windows and WASI programs are of
# no Debian architecture, and "all" is for files of any.  The GNU triple is
# in Target.
architecture=$(manifest_value architecture)
[ -n "$architecture" ] ||
    architecture=$(in_release_root dpkg-architecture -t "$(manifest_value target)" -q DEB_HOST_ARCH 2>/dev/null) ||
    architecture=$native
# What dpkg-genbuildinfo would say taints the root's builds, by dpkg's own
# hook (a merged /usr, files in /usr/local).
# shellcheck disable=SC2016
tainted=$(in_release_root perl -MDpkg::Vendor=run_vendor_hook -e 'print "$_\n" foreach run_vendor_hook("build-tainted-by")') ||
    fail "dpkg's vendor hook tells nothing of what taints $root"
sums() {
	while IFS= read -r file; do
		echo " $("$1" <"$out/$file" | cut -d ' ' -f 1) $(wc -c <"$out/$file") $file"
	done <"$build/release-stage/all-made"
}
os_release_value() {
	# shellcheck source=/dev/null # the root's own
	(. "$root/etc/os-release" && eval "echo \${$1:-unknown}")
}
info=$out/kwadrat-$(manifest_value version)-$(manifest_value target).buildinfo
{
	echo 'Format: 1.0'
	echo 'Source: kwadrat'
	[ -z "$binary" ] || echo "Binary: $binary"
	echo "Architecture: $architecture"
	echo "Version: $(manifest_value version)"
	echo 'Checksums-Md5:'
	sums md5sum
	echo 'Checksums-Sha1:'
	sums sha1sum
	echo 'Checksums-Sha256:'
	sums sha256sum
	echo "Build-Origin: $(os_release_value NAME | cut -d ' ' -f 1)"
	echo "Build-Architecture: $native"
	echo "Build-Date: $(date -R)"
	if [ -n "$tainted" ]; then
		echo 'Build-Tainted-By:'
		echo "$tainted" | sed 's/^/ /'
	fi
	echo 'Installed-Build-Depends:'
	cat "$build/release-stage/installed"
	echo 'Environment:'
	echo ' LC_ALL="C"'
	echo " SOURCE_DATE_EPOCH=\"$epoch\""
	echo "Target: $(manifest_value target)"
	echo "Build-Suite: $(os_release_value VERSION_CODENAME)"
	echo "Git-Commit: $commit"
	echo "Maintainer: $(manifest_value maintainer)"
	echo "Security-Contact: $(manifest_value security-contact)"
	echo 'CMake-Options:'
	manifest_value option | sed 's/^/ /'
	echo 'Linked-Sources:'
	echo "$sources"
	echo 'Linked-Packages:'
	while IFS= read -r file; do
		case $file in *.deb) echo " $file: $dynamic" ;; *) echo " $file: $static" ;; esac
	done <"$build/release-stage/all-made"
} >"$info.new"
mv "$info.new" "$info"
echo "$info: the commit, root and sums of $(paste -sd ' ' "$build/release-stage/all-made")"
