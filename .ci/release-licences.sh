#!/bin/sh
# The licences in a build folder's release: each archive, the npm package
# and the page hold the notice of
# the third-party code in its program, and that notice names every package
# the buildinfo lists as linked into it (or, for a build whose buildinfo
# does not record it, whose files its link read), at that version, with the whole of
# that package's copyright file, and says a file of it the link took (from
# the linker's map); a program holding glibc is told the source
# of that glibc (glibc's own, at the version a -cross package's Built-Using
# names: what apt-get source --print-uris fetches of it holds glibc's orig
# tarball) and how to relink, and a release's is made its publisher's
# written offer of that source.  licences.sh's table agrees with the
# copyright file of every package of it installed here, and refuses a row
# naming a licence its package's copyright file does not show.
#
#   release-licences.sh BUILD_DIR
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
. "$src/release/common.sh"

info=$(echo "$build"/kwadrat-*.buildinfo)

# What apt-get source fetches for a notice's NAME=VERSION must hold glibc's
# own source, its orig tarball: asked of the source indices of the mirrors
# this root's packages come from, in an apt state of its own.
sources=$(mktemp -d)
trap 'rm -rf "$sources" "${wrong:-}"' EXIT
check_glibc_source() {
	if [ ! -f "$sources/apt.conf" ]; then
		mkdir -p "$sources/lists/partial" "$sources/cache/archives/partial"
		suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-sid}")
		sh "$src/release/debian-root.sh" -n "$suite" | sed -n 's/^deb /deb-src /p' >"$sources/sources.list"
		cat >"$sources/apt.conf" <<-END
		Dir::Etc::SourceList "$sources/sources.list";
		Dir::Etc::SourceParts "/nonexistent";
		Dir::State::Lists "$sources/lists";
		Dir::Cache "$sources/cache";
		APT::Sandbox::User "root";
		END
		if ! APT_CONFIG=$sources/apt.conf apt-get -q update >"$sources/update.log" 2>&1; then
			cat "$sources/update.log"
			fail "no source index of $suite from $(paste -sd ' ' "$sources/sources.list")"
		fi
	fi
	if ! uris=$(APT_CONFIG=$sources/apt.conf apt-get source --print-uris "$1" 2>&1); then
		echo "$uris"
		fail "$2's notice names $1, which apt-get source does not find"
	fi
	if ! echo "$uris" | grep -q "^'[^']*/glibc_[^/']*\.orig\.tar\.[a-z0-9]*' "; then
		echo "$uris"
		fail "apt-get source $1 of $2's notice fetches no glibc orig tarball"
	fi
	echo "$2: apt-get source --print-uris $1 fetches $(echo "$uris" | sed -n "s/^'[^']*\/\([^/']*\)' .*/\1/p" | paste -sd ' ')"
}

# Every artifact the build made, whatever its kind, holds the notice: an
# archive as a file (beside kwadrat.wasm in the WASI one), the npm package
# as package/THIRD-PARTY-NOTICES, and the page deflated, in an element of
# its own.  A Debian package's is its copyright file, which deb.sh writes.
# Their names hold no space (rebuild.sh's check of a record refuses one).
made=$(sh "$src/release/buildinfo.sh" made "$build")
for file in $made; do
	archive=$build/$file
	case $file in *.deb) continue ;; esac
	[ -f "$archive" ] || fail "$build lists ${archive##*/} as made, and holds none"
	# "PACKAGE:ARCHITECTURE (= VERSION)", one a line.
	linked=
	[ ! -f "$info" ] || linked=$(sh "$src/release/buildinfo.sh" linked "$info" "${archive##*/}")
	[ -n "$linked" ] || linked=$(sh "$src/release/linked-packages.sh" "$build/kwadrat.linked" "$src" |
	    awk '{ printf "%s:%s (= %s)\n", $1, $5, $2 }')
	[ -n "$linked" ] || fail "no package is known to be linked into ${archive##*/}'s program"
	unpacked=$build/licences-unpacked
	rm -rf "$unpacked"
	mkdir "$unpacked"
	case $archive in
	*.html)
		notice=$unpacked/THIRD-PARTY-NOTICES
		node "$src/release/notices.mjs" "$archive" >"$notice" ||
		    fail "${archive##*/}'s licences do not inflate" ;;
	*)
		(cd "$unpacked" && cmake -E tar xf "$archive")
		notice=$(find "$unpacked" -name THIRD-PARTY-NOTICES)
		if [ -z "$notice" ] || [ "$(echo "$notice" | wc -l)" -ne 1 ]; then
			fail "${archive##*/} holds no THIRD-PARTY-NOTICES, or more than one"
		fi
		case $archive in *.tgz | *wasm32*)
			[ -f "${notice%/*}/kwadrat.wasm" ] || fail "${archive##*/}'s notice is not beside kwadrat.wasm" ;;
		esac ;;
	esac
	echo "$linked" | while read -r package _ version; do
		name=${package%%:*} arch=${package#*:} version=${version%)}
		grep -q "^  $name $version " "$notice" ||
		    fail "${archive##*/}'s notice does not name $name $version"
		copyright=/usr/share/doc/$name/copyright
		# The notice holds the copyright file whole: as many of its lines
		# as it has are found in the notice in its order.
		awk 'NR == FNR { want[++n] = $0; next } i < n && $0 == want[i + 1] { i++ } END { exit i < n }' \
		    "$copyright" "$notice" || fail "${archive##*/}'s notice leaves out some of $copyright"
		# The link took a file of it: the notice says which, from the map.
		took=$(sed -n '/^The link took these files/,/^Their copyright files follow/p' "$notice" |
		    grep -o '^  /[^: ]*' | sed 's/^ *//')
		[ -n "$took" ] || fail "${archive##*/}'s notice does not say what the link took"
		# Each path as on a merged /usr, whichever way the package gives it.
		merged='s|^/usr/|/|; s|^|/usr|'
		installed=$package
		case $arch in all | "$(dpkg --print-architecture)") installed=$name ;; esac
		# Another architecture's package that CI's root cannot hold (the
		# target's libc6-dev) has the files of this one's at its version, as
		# Multi-Arch: same, in the other's multiarch folders.
		# shellcheck disable=SC2016
		if [ "$installed" = "$package" ] &&
		    ! dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed; then
			[ "$(dpkg-query -W -f='${Version} ${Multi-Arch}' "$name" 2>/dev/null)" = "$version same" ] ||
			    fail "${archive##*/}'s notice names $package, which is not installed here, nor $name $version as Multi-Arch: same"
			theirs=$(dpkg-architecture -a "$arch" -q DEB_HOST_MULTIARCH) ours=$(dpkg-architecture -q DEB_HOST_MULTIARCH)
			took=$(echo "$took" | sed "s|/$theirs/|/$ours/|")
			installed=$name
		fi
		dpkg -L "$installed" | sed "$merged" | grep -qxF "$(echo "$took" | sed "$merged")" ||
		    fail "${archive##*/}'s notice names $package, of which the link took no file"
		echo "${archive##*/}: $name $version and its copyright file"
		case $name in libc6-dev | libc6-dev-*-cross | libc6.1-dev | libc6.1-dev-*-cross)
			said=$(tr '\n' ' ' <"$notice")
			echo "$said" | grep -q "That glibc is Debian's $name $version, built from its source package [^ ]* [^ ]*[,:] " ||
			    fail "${archive##*/}'s notice does not say which glibc source it holds"
			# The source named is glibc's own: the -cross package's copy of it.
			held=$version
			case $name in *-cross)
				# shellcheck disable=SC2016
				held=$(dpkg-query -W -f='${Built-Using}\n' "$name" | tr ',' '\n' | sed -n 's/^ *glibc (= \([^)]*\)).*/\1/p')
				echo "$said" | grep -qF "holds glibc $held (the Built-Using of $name)" ||
				    fail "${archive##*/}'s notice does not say that $name holds glibc $held"
				echo "${archive##*/}: $name holds glibc $held, as its notice says" ;;
			esac
			named=$(echo "$said" | tr -s ' ' | sed -n 's/.*: apt-get source \([^ ]*\) gets glibc.s source.*/\1/p')
			[ "$named" = "glibc=$held" ] ||
			    fail "${archive##*/}'s notice has apt-get source ${named:-nothing} for glibc $held"
			check_glibc_source "$named" "${archive##*/}"
			commit='[0-9a-f]\{40\}'
			[ ! -f "$info" ] || commit=$(sh "$src/release/buildinfo.sh" field "$info" Git-Commit)
			echo "$said" | grep -q "To relink the program with a changed glibc, take kwadrat.s source at commit $commit " ||
			    fail "${archive##*/}'s notice does not say how to relink, from which commit"
			publisher=
			[ ! -f "$info" ] || publisher=$(sh "$src/release/buildinfo.sh" field "$info" Maintainer)
			if [ -n "$publisher" ]; then
				echo "$said" | tr -s ' ' | grep -qF "Written offer: for three years from this release, its publisher, $publisher, gives" ||
				    fail "${archive##*/}'s notice makes no written offer of glibc's source from $publisher"
				echo "${archive##*/}: a written offer of glibc's source from $publisher"
			fi
			echo "${archive##*/}: the source of glibc $held, and how to relink" ;;
		esac
	done
	rm -rf "$unpacked"
done

sh "$src/release/licences.sh" check

# A row that claims a licence its package's copyright file does not give.
wrong=$(mktemp -d)
cp "$src/release/licences.sh" "$src/release/linked-packages.sh" "$src/release/common.sh" "$wrong/"
package=$(echo "$linked" | sed -n '1s/:.*//p')
printf '%s ZPL-2.1\n' "$package" >"$wrong/licences.table"
if sh "$wrong/licences.sh" check >"$wrong/log" 2>&1; then
	cat "$wrong/log"
	fail "licences.sh takes ZPL-2.1 for $package, which its copyright file does not give"
fi
grep "does not say" "$wrong/log"
echo "licences.sh refuses a row giving $package a licence its copyright file does not"
