#!/bin/sh
# Links as the command given does, the linker telling what it took: the
# files of the system whose code went into the program, each by its real
# path, go to FILE, from which the buildinfo and the notices name the
# packages an artifact links; and the members it took of each archive go to
# FILE.members, "ARCHIVE<tab>MEMBER" a line.  An object file is taken
# whole, a shared library is loaded, an archive gives only the members the
# link needed: the linker's map says which (GNU ld's "Archive member
# included" section; lld names each member it takes as ARCHIVE(MEMBER) in
# its --trace), so an archive opened and left (libstdc++.a by a program that
# uses none of it) is none of them.  The launcher of kwadrat's links (see
# CMakeLists.txt).
#
#   linked.sh FILE COMPILER ARG...
set -eu
# The map in the linker's own words, whatever the build's locale.
export LC_ALL=C
file=$1
shift
"$@" -Wl,--trace -Wl,-Map="$file.map" >"$file.trace"
tab=$(printf '\t')
# A relative path is the build's own.  Each path is written without ., ..
# and links, then as given with . and .. taken out, which may be the one its
# package names.
{
	sed -n 's/^\(\/.*\.a\)(\([^()]*\))$/\1\t\2/p' "$file.trace"
	# The section's lines name a member, then (on the same line or the next)
	# what asked for it; the next section's title ends it.
	awk '/^Archive member included/ { inside = 1; next }
		inside && /^[A-Z][a-z]* [a-z]/ { inside = 0 }
		inside && match($0, /^\/[^ ()]*\.a\([^()]*\)/) {
			member = substr($0, 1, RLENGTH - 1)
			sub(/\(/, "\t", member)
			print member
		}' "$file.map"
} | while IFS=$tab read -r archive member; do
	printf '%s\t%s\n' "$(realpath -e "$archive")" "$member"
done | sort -u >"$file.members.new"
{
	cut -f 1 "$file.members.new"
	sed -n '/^\/.*\.a$/d; /(.*)$/d; \|^/|p' "$file.trace"
} | sort -u | while IFS= read -r path; do
	printf '%s\t%s\n' "$(realpath -e "$path")" "$(realpath -s "$path")"
done | sort -u >"$file"
mv "$file.members.new" "$file.members"
rm -f "$file.trace" "$file.map"
