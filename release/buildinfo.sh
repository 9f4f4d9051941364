#!/bin/sh
# Puts a release's artifacts, made in BUILD_DIR inside the Debian root ROOT
# (see release.sh), in OUT_DIR, each with its .sha256, and writes their
# buildinfo there: a Debian .buildinfo (deb-buildinfo(5)) whose
# Installed-Build-Depends are every package of ROOT, with kwadrat's own
# fields beside Debian's:
#
#   Target           the GNU triple the release is for
#   Build-Suite      the Debian release of the root
#   Git-Commit       the commit the artifacts are made from
#   CMake-Options    the build's settings, as rebuild.sh passes them again
#   Linked-Packages  for each artifact, the packages of the files the linker
#                    read to make the program it holds (see linked.sh)
#
#   buildinfo.sh ROOT BUILD_DIR COMMIT EPOCH OUT_DIR
set -eu
root=$1 build=$2 commit=$3 epoch=$4 out=$5
export LC_ALL=C TZ=UTC
manifest=$build/release-manifest

fail() {
	echo "buildinfo.sh: $*" >&2
	exit 1
}
listed() {
	sed -n "s/^$1 //p" "$manifest"
}
in_root() {
	chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C "$@"
}

native=$(in_root dpkg --print-architecture)
{
	cat "$build/release-stage/made"
	listed artifact | sed "s|^$build/||"
} | sed '/^$/d' >"$build/release-stage/all-made"
while IFS= read -r file; do
	cp "$build/$file" "$out/$file"
	(cd "$out" && sha256sum "$file" >"$file.sha256")
done <"$build/release-stage/all-made"

# Every package of the root, one of another architecture by its name and
# architecture, as dpkg-genbuildinfo has them.
# shellcheck disable=SC2016
in_root dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture} ${Version}\n' |
    awk -v native="$native" '$1 == "installed" {
	sub(":(" native "|all)$", "", $2)
	printf " %s (= %s),\n", $2, $3
}' | sort | sed '$s/,$//' >"$build/release-stage/installed"
[ -s "$build/release-stage/installed" ] || fail "no package installed in $root"

# The packages of the files one program's link read (see linked-packages.sh).
linked() {
	sh "$(dirname "$0")/linked-packages.sh" "$1" "$(dirname "$build")" \
	    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C >"$build/release-stage/linked" ||
	    fail "the packages of $1 are not known"
	awk '{ printf "%s%s:%s (= %s)", (NR > 1 ? ", " : ""), $1, $5, $2 }' "$build/release-stage/linked"
}
static=$(linked "$build/kwadrat.linked")
dynamic=
[ ! -f "$build/kwadrat_dynamic.linked" ] || dynamic=$(linked "$build/kwadrat_dynamic.linked")

architecture=$(listed architecture)
sums() {
	while IFS= read -r file; do
		echo " $("$1" <"$out/$file" | cut -d ' ' -f 1) $(wc -c <"$out/$file") $file"
	done <"$build/release-stage/all-made"
}
os() {
	(. "$root/etc/os-release" && eval "echo \${$1:-unknown}")
}
info=$out/kwadrat-$(listed version)-$(listed target).buildinfo
{
	echo 'Format: 1.0'
	echo 'Source: kwadrat'
	echo 'Binary: kwadrat'
	echo "Architecture: ${architecture:-$(listed target)}"
	echo "Version: $(listed version)"
	echo 'Checksums-Md5:'
	sums md5sum
	echo 'Checksums-Sha1:'
	sums sha1sum
	echo 'Checksums-Sha256:'
	sums sha256sum
	echo "Build-Origin: $(os NAME | cut -d ' ' -f 1)"
	echo "Build-Architecture: $native"
	echo "Build-Date: $(date -R)"
	echo 'Installed-Build-Depends:'
	cat "$build/release-stage/installed"
	echo 'Environment:'
	echo ' LC_ALL="C"'
	echo " SOURCE_DATE_EPOCH=\"$epoch\""
	echo "Target: $(listed target)"
	echo "Build-Suite: $(os VERSION_CODENAME)"
	echo "Git-Commit: $commit"
	echo 'CMake-Options:'
	listed option | sed 's/^/ /'
	echo 'Linked-Packages:'
	while IFS= read -r file; do
		case $file in *.deb) echo " $file: $dynamic" ;; *) echo " $file: $static" ;; esac
	done <"$build/release-stage/all-made"
} >"$info.new"
mv "$info.new" "$info"
echo "$info: the commit, root and sums of $(paste -sd ' ' "$build/release-stage/all-made")"
