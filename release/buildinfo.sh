#!/bin/sh
# Writes the release's buildinfo in BUILD_DIR, in the manner of Debian's:
# the commit, time, CMake options and Debian packages that made the
# release's artifacts, and their sums, which rebuild.sh checks by making
# them again.  Run by the release target after archive.sh and deb.sh, with
# the manifest CMake writes (see CMakeLists.txt), and in the environment
# TARGET_OPTION, the option that gives the compiler its target if it needs
# one.
#
#   buildinfo.sh SOURCE_DIR BUILD_DIR MANIFEST
#
# The packages are found from the files the build used, not from a list, and
# completed with everything they depend on at the versions installed, as
# Debian's Installed-Build-Depends are: a root made of exactly these leaves
# apt no version to choose.
set -eu
src=$1 build=$2 manifest=$3
export LC_ALL=C TZ=UTC
stage=$build/release-stage
native=$(dpkg --print-architecture)

fail() {
	echo "buildinfo.sh: $*" >&2
	exit 1
}
# The manifest's entries of one kind.
listed() {
	sed -n "s/^$1 //p" "$manifest"
}
# shellcheck disable=SC2046,SC2086
compiler() {
	"$(listed compiler)" $TARGET_OPTION $(listed option | sed -n 's/^-DCMAKE_CXX_FLAGS=//p') "$@"
}

epoch=$(sh "$src/release/checkout.sh" "$src" release-time)
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT

# The words of a make dependency file, one a line: its escaped spaces are
# the paths' own.
depfile_paths() {
	awk '{ text = text $0 "\n" }
	END {
		gsub(/\\\n/, " ", text)
		gsub(/\\ /, "\001", text)
		gsub(/\$\$/, "$", text)
		n = split(text, words, /[ \t\n]+/)
		for (i = 1; i <= n; i++) {
			if (words[i] == "" || words[i] ~ /:$/)
				continue
			gsub(/\001/, " ", words[i])
			print words[i]
		}
	}' "$1"
}
# The headers the objects were compiled from, as the compiler found them.
headers() {
	if [ "$(listed generator)" = Ninja ]; then
		listed object | sed "s|^$build/||" | (cd "$build" && xargs -d '\n' ninja -t deps) |
		    sed -n 's/^    //p'
	else
		listed object | while IFS= read -r object; do
			depfile_paths "$object.d"
		done
	fi | while IFS= read -r path; do
		case $path in /*) echo "$path" ;; *) echo "$build/$path" ;; esac
	done
}
headers >"$probe/headers"
# A file of the source that git does not know, such as a header shadowing a
# system one, is a change too.
untracked=$(grep -F "$src/" "$probe/headers" | grep -vF "$build/" | while IFS= read -r path; do
	git -c safe.directory='*' -C "$src" ls-files --error-unmatch "$path" >/dev/null 2>&1 ||
	    echo "$path"
done)

# The files that went into the bytes: the headers; the programs the
# compiler driver runs and the files it links, for a dynamic and a static
# program, with the libraries those programs load; and the tools whose
# output enters an artifact, from the manifest and archive.sh's and
# deb.sh's own.
echo 'int main() {}' >"$probe/probe.cpp"
for link in '' -static -static-pie; do
	compiler $link -### -o "$probe/probe" "$probe/probe.cpp" 2>&1
done | sed -n 's/^ //p' >"$probe/driver"
{
	grep -vF -e "$src/" -e "$build/" "$probe/headers" || :
	# The loader named by -dynamic-linker is a string the program holds, not
	# a file the build reads: another machine's may be installed or not.
	after=
	for word in $(tr -d '"' <"$probe/driver"); do
		case $after$word in
		-dynamic-linker*) ;;
		/*) [ -f "$word" ] && echo "$word" ;;
		-*=/*) [ -f "${word#*=}" ] && echo "${word#*=}" ;;
		-l*)
			for lib in "lib${word#-l}.a" "lib${word#-l}.so"; do
				file=$(compiler -print-file-name="$lib")
				[ "$file" = "$lib" ] || echo "$file"
			done ;;
		esac
		after=
		[ "$word" != -dynamic-linker ] || after=-dynamic-linker
	done
	programs=$(
		listed tool
		# GCC's collect2 runs ld.
		[ "$(listed compiler-id)" != GNU ] || command -v "$(compiler -print-prog-name=ld)"
		for program in $(cut -d ' ' -f 1 "$probe/driver" | tr -d '"') \
		    sh sed awk date gzip tar md5sum find sort xargs \
		    $(grep -q '\.zip$' "$stage/made" && echo zip) $(grep -q '\.deb$' "$stage/made" && echo dpkg-deb); do
			command -v "$program" || :
		done
	)
	echo "$programs"
	# A library preloaded into the build, as faketime's, is no program's.
	for program in $programs; do
		env -u LD_PRELOAD ldd "$program" 2>/dev/null | tr -s ' \t' '\n' | grep '^/' | grep -v ':$' || :
	done
} | grep -vF "$probe/" | sort -u >"$probe/used"

# The Debian packages holding them.  dpkg knows a file by the path its
# package gives, which on a merged /usr may be with or without /usr, and
# may be any symbolic link on the way to it, such as /usr/bin/g++ (of g++)
# between /usr/bin/c++ (of no package, an alternative) and g++-12's program.
links() {
	link=$(realpath -s "$1") steps=0
	while echo "$link" && [ -L "$link" ] && [ $((steps += 1)) -lt 40 ]; do
		link=$(cd "$(dirname "$link")" && realpath -s "$(readlink "$link")")
	done
	readlink -f "$1"
}
while IFS= read -r file; do
	links "$file" | while IFS= read -r path; do
		printf '%s\t%s\n' "$file" "$path"
		case $path in
		/usr/*) printf '%s\t%s\n' "$file" "${path#/usr}" ;;
		*) printf '%s\t/usr%s\n' "$file" "$path" ;;
		esac
	done
done <"$probe/used" | sort -u >"$probe/paths"
cut -f 2 "$probe/paths" | sort -u | xargs -d '\n' dpkg -S 2>/dev/null | grep -v '^diversion ' >"$probe/owners" || :
awk -F '\t' '
	NR == FNR {
		at = index($0, ": /")
		owner[substr($0, at + 2)] = substr($0, 1, at - 1)
		next
	}
	$2 in owner {
		n = split(owner[$2], names, ", ")
		for (i = 1; i <= n; i++)
			print "package", names[i]
		found[$1] = 1
		next
	}
	{ looked[$1] = 1 }
	END {
		for (file in looked)
			if (!(file in found))
				print "file", file
	}' "$probe/owners" "$probe/paths" | sort -u >"$probe/found"

# Those packages and all they depend on, each dependency taken as the
# installed package that meets it (by name or by what it provides).  Only
# the build's own architecture, arch-independent packages and the target's.
target_arch=$(listed target-architecture)
dpkg-query -W -f='${db:Status-Status}\t${Package}\t${Architecture}\t${Version}\t${Provides}\t${Pre-Depends}, ${Depends}\n' |
    awk -F '\t' '$1 == "installed"' >"$probe/installed"
sed -n 's/^package //p' "$probe/found" | awk -F '\t' -v native="$native" -v target="$target_arch" '
	function usable(arch) {
		return arch == native || arch == "all" || arch == target
	}
	# The installed package meeting a dependency of a package of arch.
	function meeting(name, arch,   any, list, n, i, k) {
		any = sub(/:any$/, "", name)
		sub(/:native$/, "", name)
		list = instances[name] provided[name]
		n = split(list, k, " ")
		for (i = 1; i <= n; i++)
			if (version[k[i]] != "" && (architecture[k[i]] == arch || architecture[k[i]] == "all"))
				return k[i]
		for (i = 1; i <= n; i++)
			if (architecture[k[i]] == native || any)
				return k[i]
		return ""
	}
	NR == FNR {
		key = $2 ":" $3
		version[key] = $4
		architecture[key] = $3
		depends[key] = $6
		instances[$2] = instances[$2] " " key
		n = split($5, p, /, */)
		for (i = 1; i <= n; i++) {
			sub(/ .*/, "", p[i])
			if (p[i] != "")
				provided[p[i]] = provided[p[i]] " " key
		}
		next
	}
	{
		name = $0
		arch = ""
		if (name ~ /:/) {
			arch = name
			sub(/.*:/, "", arch)
			sub(/:.*/, "", name)
		}
		split(instances[name], k, " ")
		key = arch == "" ? k[1] : name ":" arch
		if (key in version && usable(architecture[key]) && !(key in taken)) {
			taken[key] = 1
			queue[++queued] = key
		}
	}
	END {
		for (q = 1; q <= queued; q++) {
			key = queue[q]
			n = split(depends[key], dep, /, */)
			for (i = 1; i <= n; i++) {
				m = split(dep[i], alternative, / *\| */)
				for (j = 1; j <= m; j++) {
					name = alternative[j]
					sub(/ .*/, "", name)
					if (name == "")
						continue
					chosen = meeting(name, architecture[key])
					if (chosen != "") {
						if (!(chosen in taken)) {
							taken[chosen] = 1
							queue[++queued] = chosen
						}
						break
					}
				}
			}
		}
		for (key in taken) {
			name = key
			if (architecture[key] == native || architecture[key] == "all")
				sub(/:[^:]*$/, "", name)
			printf " %s (= %s),\n", name, version[key]
		}
	}' "$probe/installed" - | sort -u | sed '$s/,$//' >"$probe/depends"
[ -s "$probe/depends" ] || fail "no Debian package holds the files the build used"

commit=$(sh "$src/release/checkout.sh" "$src" commit) || commit=
changes=
[ -z "$commit" ] || changes=$(sh "$src/release/checkout.sh" "$src" changes)$untracked
os() {
	(. /etc/os-release && eval "echo \${$1:-unknown}")
}
{
	cat "$stage/made"
	listed artifact | sed "s|^$build/||"
} | sed '/^$/d' >"$probe/made"
# The other targets' artifacts get their .sha256 beside them, as the
# archive's has.
listed artifact | while IFS= read -r file; do
	(cd "$(dirname "$file")" && sha256sum "${file##*/}" >"${file##*/}.sha256")
done
info=$build/kwadrat-$(listed version)-$(listed target).buildinfo
{
	echo 'Format: 1.0'
	echo 'Source: kwadrat'
	echo "Version: $(listed version)"
	echo "Target: $(listed target)"
	echo "Build-Origin: $(os ID)"
	echo "Build-Suite: $(os VERSION_CODENAME)"
	echo "Build-Architecture: $native"
	echo "Build-Date: $(date -u -R -d "@$epoch")"
	if [ -z "$commit" ]; then
		echo 'Git-Commit: none: the source is no git checkout of its own'
	elif [ -n "$changes" ]; then
		echo "Git-Commit: $commit, with changes not committed"
	else
		echo "Git-Commit: $commit"
	fi
	echo 'CMake-Options:'
	listed option | sed 's/^/ /'
	echo 'Checksums-Sha256:'
	while IFS= read -r file; do
		echo " $(sha256sum <"$build/$file" | cut -d ' ' -f 1) $(wc -c <"$build/$file") $file"
	done <"$probe/made"
	echo 'Installed-Build-Depends:'
	cat "$probe/depends"
	# What the link put into the program, whose licences the archive holds
	# (see licences.sh).
	echo 'Linked-Packages:'
	awk '{ printf " %s:%s (= %s)\n", $1, $5, $2 }' "$stage/linked"
	if grep -q '^file ' "$probe/found"; then
		echo 'Unpackaged-Files:'
		sed -n 's/^file / /p' "$probe/found"
	fi
	echo 'Environment:'
	echo " SOURCE_DATE_EPOCH=\"$epoch\""
} >"$info.new"
mv "$info.new" "$info"
echo "$info: the commit, packages and sums that made them"
