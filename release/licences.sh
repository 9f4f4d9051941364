#!/bin/sh
# Writes the notice of the third-party code in a build's program: which
# Debian packages the link read files of (linked-packages.sh), each with its
# licence as an SPDX expression (release/licences.table), then their
# copyright files as Debian ships them, and the licence texts of
# /usr/share/common-licenses that those refer to.  Nothing of it is written
# by hand, so a Debian update of a package changes its notice with it.  A
# program holding glibc is told where that glibc's source is and how to
# relink.  Run by archive.sh, which puts the notice into the archive.
#
#   licences.sh SOURCE_DIR BUILD_DIR NAME [OUTPUT] >NOTICE
#
# NAME is the archive's, for the notice to say what it is of.  With OUTPUT,
# the notice is written there instead.  The commit it names for relinking
# is KWADRAT_COMMIT's where that is set (a release's tree has no git), else
# the checkout's.
#
#   licences.sh expression BUILD_DIR
#
# prints the SPDX expression of all the program holds, kwadrat's MIT and
# the licences of what is linked into it: the npm package's license.
#
#   licences.sh check
#
# checks every row of the table whose package is installed against its
# copyright file, and fails if none is.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
table=$here/licences.table
export LC_ALL=C

# shellcheck source=SCRIPTDIR/common.sh
. "$here/common.sh"

# A phrase, or phrases joined by |, that a copyright file (its spaces and
# line breaks taken as one space) holds where it grants each licence of an
# expression: an SPDX identifier whose text the file does not show is no
# licence it gives.
evidence() {
	case $1 in
	MIT) echo 'Permission is hereby granted, free of charge' ;;
	BSD-2-Clause) echo 'Redistributions in binary form must reproduce' ;;
	BSD-3-Clause) echo 'Redistributions in binary form must reproduce|Neither the name of' ;;
	ISC) echo 'Permission to use, copy, modify, and|for any purpose with or without fee is hereby granted' ;;
	LGPL-2.1-or-later) echo 'GNU Lesser General Public License|version 2.1 of the License, or (at your option) any later version' ;;
	GPL-3.0-or-later) echo 'GNU General Public License|either version 3, or (at your option) any later version' ;;
	GCC-exception-3.1) echo 'GCC RUNTIME LIBRARY EXCEPTION|Version 3.1' ;;
	Apache-2.0) echo '/usr/share/common-licenses/Apache-2.0' ;;
	LLVM-exception) echo 'LLVM Exceptions to the Apache 2.0 License' ;;
	CC0-1.0) echo 'CC0 1.0 Universal' ;;
	ZPL-2.1) echo 'does not give you the right to use Servicemarks (sm) or Trademarks (tm)' ;;
	# gdtoa's, which SPDX does not list.
	LicenseRef-Lucent) echo 'LUCENT DISCLAIMS ALL WARRANTIES' ;;
	*) return 1 ;;
	esac
}
# The copyright file of an installed package.
copyright_of() {
	echo "/usr/share/doc/${1%%:*}/copyright"
}
# The expression of the table's first row that takes a package, or a file
# of it the link took (a row PACKAGE:FILE, FILE a pattern of its name).
expression_of() {
	while read -r pattern expression; do
		case $pattern in '#'* | '') continue ;; esac
		# shellcheck disable=SC2254
		case $1 in ${pattern%%:*}) ;; *) continue ;; esac
		case $pattern in *:*)
			[ -n "${2:-}" ] || continue
			# shellcheck disable=SC2254
			case ${2##*/} in ${pattern#*:}) ;; *) continue ;; esac ;;
		esac
		echo "$expression"
		return
	done <"$table"
	return 1
}
# The files of a build's link, each with its package and licence,
# "FILE<tab>PACKAGE<tab>EXPRESSION" a line, in BUILD_DIR/release-stage/files.
files_of() {
	mkdir -p "$1/release-stage"
	sh "$here/linked-packages.sh" -f "$1/kwadrat.linked" "$(cd "$here/.." && pwd)" |
	    while IFS="$(printf '\t')" read -r file package; do
		expression=$(expression_of "${package%%:*}" "$file") || fail "$package: no row of $table gives the licence of $file"
		printf '%s\t%s\t%s\n' "$file" "$package" "$expression"
	done >"$1/release-stage/files" || exit 1
}
# The licence of what the program takes from a package: those of its files,
# each once, an expression with OR kept whole.
package_expression() {
	awk -F '\t' -v package="$1" '$2 == package || $2 ~ ("^" package ":") { print $3 }' "$2/release-stage/files" |
	    sort -u | awk '{ if ($0 ~ / OR /) $0 = "(" $0 ")"; n = split($0, terms, / AND /)
		for (i = 1; i <= n; i++) if (!seen[terms[i]]++) all = all (all == "" ? "" : " AND ") terms[i] }
		END { print all }'
}
# Fails unless the package's copyright file shows every licence of its
# expression.
shows() {
	package=$1 expression=$2 copyright=$(copyright_of "$1")
	[ -f "$copyright" ] || fail "$package has no copyright file $copyright"
	text=$(tr -s ' \t\n' '   ' <"$copyright")
	for id in $(echo "$expression" | tr '()' '  ' | sed 's/ AND / /g; s/ OR / /g; s/ WITH / /g'); do
		phrases=$(evidence "$id") || fail "no text is known to show $id (add it to evidence() in licences.sh)"
		echo "$phrases" | tr '|' '\n' | while IFS= read -r phrase; do
			case $text in *"$phrase"*) ;; *)
				fail "$package's $expression: $copyright does not say \"$phrase\" ($id)" ;;
			esac
		done
	done
}

if [ "$1" = check ]; then
	checked=0
	for package in $(dpkg-query -W -f='${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }'); do
		while read -r pattern expression; do
			case $pattern in '#'* | '') continue ;; esac
			# shellcheck disable=SC2254
			case $package in ${pattern%%:*}) ;; *) continue ;; esac
			shows "$package" "$expression"
			case $pattern in *:*) part=" (${pattern#*:})" ;; *) part= ;; esac
			echo "$package$part: $expression, as $(copyright_of "$package") says"
			checked=$((checked + 1))
			case $pattern in *:*) ;; *) break ;; esac
		done <"$table"
	done
	[ "$checked" -gt 0 ] || fail "no package of $table is installed to check it against"
	exit
fi

if [ "$1" = expression ]; then
	# An expression with OR is kept whole; the others' licences once each.
	sh "$here/linked-packages.sh" "$2/kwadrat.linked" "$(cd "$here/.." && pwd)" >"$2/kwadrat.packages"
	files_of "$2"
	while read -r package rest; do
		expression=$(package_expression "$package" "$2")
		case $expression in
		*' OR '*) echo "($expression)" ;;
		*) echo "$expression" | sed 's/ AND /\n/g' ;;
		esac
	done <"$2/kwadrat.packages" | awk 'BEGIN { terms = "MIT"; seen["MIT"] = 1 }
		!seen[$0]++ { terms = terms " AND " $0 }
		END { print terms }'
	exit
fi

src=$1 build=$2 name=$3
stage=$build/release-stage
mkdir -p "$stage"
sh "$here/linked-packages.sh" "$build/kwadrat.linked" "$(cd "$src" && pwd)" >"$stage/linked"
[ -s "$stage/linked" ] || fail "the link of $name's program read no file of a Debian package"
if [ -n "${4:-}" ]; then
	trap 'rm -f "$4.new"' EXIT
	exec >"$4.new"
fi

cat <<EOF
The third-party code in $name

Besides kwadrat's own code, under the MIT licence of LICENSE, its program
holds code of these Debian packages, which the link took into it: the
package, its version, its source package and version, and the licence of
what the program takes from it (an SPDX expression).

EOF
files_of "$build"
while read -r package version source source_version _; do
	expression=$(package_expression "$package" "$build")
	shows "$package" "$expression"
	printf '  %s %s (source %s %s): %s\n' "$package" "$version" "$source" "$source_version" "$expression"
done <"$stage/linked"

# glibc is libc6-dev (libc6.1-dev on Alpha), or libc6-dev-ARCH-cross for
# another machine, whose source package cross-toolchain-base holds a copy
# of glibc's, named in its Built-Using: the source to point to is glibc's.
glibc=$(awk '$1 ~ /^libc6(\.1)?-dev(-.*-cross)?$/ { print $1, $2, $3, $4; exit }' "$stage/linked")
if [ -n "$glibc" ]; then
	read -r package version source source_version <<-EOF
	$glibc
	EOF
	commit=${KWADRAT_COMMIT:-}
	[ -n "$commit" ] || commit=$(sh "$here/checkout.sh" "$src" commit 2>/dev/null) || commit='the one its buildinfo records'
	glibc_source=$source glibc_version=$source_version
	# Debian's security updates of glibc do not remake a -cross package.
	held=
	case $package in *-cross)
		glibc_source=glibc
		# shellcheck disable=SC2016
		glibc_version=$(dpkg-query -W -f='${Built-Using}\n' "$package" | tr ',' '\n' |
		    sed -n 's/^ *glibc (= \([^)]*\)).*/\1/p')
		[ -n "$glibc_version" ] || fail "$package names no glibc in its Built-Using: which glibc it holds is not known"
		held=", which holds
glibc $glibc_version (the Built-Using of $package): a -cross package is
made again at Debian's point releases, not with its security updates of
glibc, so the program has only the fixes of glibc $glibc_version" ;;
	esac
	cat <<EOF

The program is statically linked with the GNU C Library (glibc), under
the GNU Lesser General Public License, version 2.1 or later. That glibc
is Debian's $package $version, built from its source package
$source $source_version$held: apt-get source $glibc_source=$glibc_version
gets glibc's source, as does Debian's snapshot archive once Debian has
replaced it. To relink the program with a changed
glibc, take kwadrat's source at commit $commit
(the whole rest of the program: kwadrat-${VERSION:-VERSION}.tar.gz, published and
signed with this release, holds it), and the buildinfo published beside this
archive, which names every package and option that made it: build its
release target as doc/releases.md tells, with your glibc installed in
place of the recorded one (release/rebuild.sh makes a root of the recorded
packages for that).
EOF
	if [ -n "${PUBLISHER:-}" ]; then
		cat <<EOF

Written offer: for three years from this release, its publisher,
$PUBLISHER, gives anyone holding this program, on asking
at that address, the complete source of that glibc ($glibc_source
$glibc_version, as Debian publishes it), for no more than the cost of
making and sending it.
EOF
	else
		cat <<EOF

This program is of a build that is no release: no one offers glibc's
source with it; Debian's archive has it, as above.
EOF
	fi
fi

# What the link took, as the linker's map tells it (linked.sh): each object
# file whole, and of each archive the members named.
cat <<EOF

The link took these files of theirs, each with its package and the
licence of its code: each object file whole, and of each archive the
members named.

EOF
tab=$(printf '\t')
cut -f 1 "$build/kwadrat.linked" | grep -v "^$(cd "$src" && pwd)/" | while IFS= read -r file; do
	owner=$(awk -F "$tab" -v file="$file" '$1 == file { print $2 " " $3; exit }' "$stage/files")
	case $file in
	*.a) awk -F "$tab" -v archive="$file" -v owner="${owner%% *}" -v licence="${owner#* }" \
	    'BEGIN { print "  " archive " (" owner ", " licence "):"; line = "   " }
		$1 == archive {
			if (length(line) + length($2) >= 76) { print line; line = "   " }
			line = line " " $2
		}
		END { print line }' "$build/kwadrat.linked.members" ;;
	*) echo "  $file (${owner%% *}, ${owner#* })" ;;
	esac
done

cat <<EOF

Their copyright files follow, as Debian ships them, each once, then the
licence texts they refer to in /usr/share/common-licenses.
EOF
cut -d ' ' -f 1 "$stage/linked" | while IFS= read -r package; do
	copyright=$(copyright_of "$package")
	printf '%s\t%s\n' "$(readlink -f "$copyright")" "$package"
done | awk -F '\t' '!seen[$1]++' >"$stage/copyrights"
while IFS="$(printf '\t')" read -r copyright package; do
	printf '\n==== %s: %s\n\n' "$package" "$(copyright_of "$package")"
	cat "$copyright"
done <"$stage/copyrights"
# GPL is a link to GPL-3, and the like: each text once.
cut -f 1 "$stage/copyrights" | xargs grep -ho '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' |
    sort -u | while IFS= read -r text; do
	[ -f "$text" ] && printf '%s\t%s\n' "$(readlink -f "$text")" "$text"
done | awk -F '\t' '!seen[$1]++' | while IFS="$(printf '\t')" read -r file text; do
	printf '\n==== %s\n\n' "$file"
	cat "$file"
done
[ -z "${4:-}" ] || mv "$4.new" "$4"
