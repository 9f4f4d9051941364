#!/bin/sh
# Links as the command given does, the linker telling the files it reads
# (--trace): those of the system, each by its real path, go to FILE, from
# which the buildinfo names the packages an artifact links.  The launcher
# of kwadrat's links (see CMakeLists.txt).
#
#   linked.sh FILE COMPILER ARG...
set -eu
file=$1
shift
"$@" -Wl,--trace >"$file.trace"
# lld names an archive's member as ARCHIVE(MEMBER); a relative path is the
# build's own.  Each file a line: its path without ., .. and links, then the
# path as given with . and .. taken out, which may be the one its package
# names.
sed -n 's/(.*)$//; \|^/|p' "$file.trace" | sort -u | while IFS= read -r path; do
	printf '%s\t%s\n' "$(realpath -e "$path")" "$(realpath -s "$path")"
done | sort -u >"$file"
rm -f "$file.trace"
