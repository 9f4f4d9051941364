#!/bin/sh
# Puts MPFR for another machine under DIR, for the model test of a suite
# cross-built for it with cmake/toolchains/TRIPLE.cmake (DIR then goes in
# CMAKE_FIND_ROOT_PATH).  DEBIAN_ARCH takes Debian's MPFR and GMP for that
# architecture, unpacked where Debian builds them (installing them could
# clash with the host's libc).  mini-gmp builds static MPFR alone here, from
# the upstream sources Debian has, over the mini-gmp in GMP's, with the C
# compiler and flags of the toolchain file: a fraction of GMP's build time,
# for any machine MPFR's configure knows, WebAssembly and Windows too.
#
#   target-mpfr.sh DEBIAN_ARCH|mini-gmp TRIPLE DIR
#
# Needs root for nothing, and changes nothing of this machine's apt: what it
# fetches, it fetches by the machine's sources into DIR.
set -eu
arch=$1 triple=$2 dir=$3
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
[ -e "$dir/.complete" ] && exit 0

# apt of this machine's sources, of TYPE (deb, deb-src), but with its lists,
# cache and packages in DIR/apt, for the architecture ARCH where given: so
# set in a file of settings, as DIR may hold a space, at which an -o
# option of apt's would be split.
#   own_apt TYPE [ARCH]
own_apt() {
	mkdir -p "$dir/apt/sources" "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial"
	: >"$dir/apt/status"
	cat >"$dir/apt/apt.conf" <<-EOF
	Dir::Etc::SourceList "$dir/apt/sources.list";
	Dir::Etc::SourceParts "$dir/apt/sources";
	Dir::State::Lists "$dir/apt/lists";
	Dir::State::status "$dir/apt/status";
	Dir::Cache "$dir/apt/cache";
	EOF
	[ -z "${2:-}" ] || printf 'APT::Architecture "%s";\nAPT::Architectures { "%s"; };\n' "$2" "$2" >>"$dir/apt/apt.conf"
	for f in /etc/apt/sources.list.d/*.sources; do
		[ -e "$f" ] && sed "s/^Types: deb\$/Types: $1/" "$f" >"$dir/apt/sources/${f##*/}"
	done
	sed -n "s/^deb /$1 /p" /etc/apt/sources.list >"$dir/apt/sources.list" 2>/dev/null || :
	export APT_CONFIG="$dir/apt/apt.conf"
	apt-get update -q
}

if [ "$arch" != mini-gmp ]; then
	if ! own_apt deb "$arch" >"$dir/apt.log" 2>&1 ||
	    ! (cd "$dir" && apt-get download -q "libmpfr-dev:$arch" "libmpfr6:$arch" "libgmp-dev:$arch" "libgmp10:$arch"); then
		cat "$dir/apt.log" >&2
		echo "target-mpfr.sh: no libmpfr-dev:$arch here, or take mini-gmp" >&2
		exit 1
	fi
	for deb in "$dir"/*.deb; do
		dpkg -x "$deb" "$dir"
	done
	touch "$dir/.complete"
	exit 0
fi

# The C compiler, its flags and the archiver that the toolchain file gives
# CMake, for MPFR's configure.
mkdir -p "$dir/toolchain"
cat >"$dir/toolchain/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.24)
project(toolchain LANGUAGES C)
if(CMAKE_C_COMPILER_TARGET AND CMAKE_C_COMPILE_OPTIONS_TARGET)
  set(target_flag "${CMAKE_C_COMPILE_OPTIONS_TARGET}${CMAKE_C_COMPILER_TARGET}")
endif()
string(STRIP "${target_flag} ${CMAKE_C_FLAGS}" flags)
file(WRITE ${CMAKE_BINARY_DIR}/toolchain.sh "CC='${CMAKE_C_COMPILER}' toolchain_flags='${flags}' AR='${CMAKE_AR}' RANLIB='${CMAKE_RANLIB}' NM='${CMAKE_NM}'\n")
CMAKE
cmake -S "$dir/toolchain" -B "$dir/toolchain/build" \
    -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchains/$triple.cmake" >"$dir/toolchain/cmake.log"
# shellcheck disable=SC1091
. "$dir/toolchain/build/toolchain.sh"
export CC AR RANLIB
# Flags of its own replace configure's -O2.
[ -z "$toolchain_flags" ] || export CFLAGS="$toolchain_flags -O2"

# The sources are built where no space is: MPFR's configure refuses a path
# with one, as DIR may have.
work=$(mktemp -d "${TMPDIR:-/tmp}/target-mpfr.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
own_apt deb-src
# Upstream's tarballs alone, checked against Debian's sums, as the mirror CI
# reaches lacks the Debian part of Debian 13's mpfr4.  Debian 12's mpfr4 has
# no patches, and gmp's touch its make files, printf and mpz, never mini-gmp.
(cd "$work/src" && apt-get source -q --tar-only gmp mpfr4)
for p in gmp mpfr4; do
	mkdir "$work/src/$p-upstream"
	tar -xf "$work/src/${p}_"*.orig.tar.* -C "$work/src/$p-upstream" --strip-components=1
done

host=$triple
# Thread-local state, as in Debian's packages, which configure cannot test
# for another machine: else on sparc64 the exponent range shares a page with
# the PLT, and qemu translates that page anew at each of the model's writes
# to it: ten times slower and more.
options=--enable-thread-safe
if [ "$triple" = wasm32-wasi ]; then
	# No threads, and raise() from its own library.
	host=wasm32-unknown-wasi options=--disable-thread-safe
	export LIBS=-lwasi-emulated-signal CFLAGS="${CFLAGS:-} -D_WASI_EMULATED_SIGNAL"
fi
mpfr=$(echo "$work/src"/mpfr4-*/)
# configure and libtool under dash take a fifth less time than under bash, and
# a build made once needs no dependency tracking.
# shellcheck disable=SC2086
(cd "$mpfr" && CONFIG_SHELL=/bin/dash ./configure -q --host="$host" --prefix="$work/usr" \
    --disable-shared --disable-dependency-tracking \
    $options --with-mini-gmp="$(echo "$work/src"/gmp-*/mini-gmp)")

# The suite calls few of MPFR's functions: those and all they call are built,
# with mini-gmp and MPFR's glue to it, not the whole of MPFR, the most of the
# time here.  Which of its files defines a name is read off this machine's
# static MPFR of the same release (libmpfr-dev), and the files that define
# nothing there, as they depend on how MPFR is configured, are built too; the
# library made is checked to want no name of MPFR's or mini-gmp's that it
# lacks, else MPFR is built whole.
# What this machine's MPFR defines and wants: MEMBER D|U NAME, or MEMBER
# alone where it holds nothing.
own_mpfr() {
	own=/usr/lib/$(gcc -print-multiarch)/libmpfr.a
	[ -f "$own" ] || return 1
	[ "$(dpkg-query -W -f='${Version}' libmpfr-dev | sed 's/^[0-9]*://; s/-[^-]*$//')" = \
	    "$(cat "$mpfr/VERSION")" ] || return 1
	{ ar t "$own" && nm -A -g "$own" 2>/dev/null; } |
	    awk '{ n = split($1, at, ":"); print n == 1 ? $1 : at[n - 1] " " ($2 == "U" ? "U" : "D") " " $3 }'
}
# The files of MPFR a library holding the names of WANTED needs, with what
# they want in turn, in MAP (own_mpfr's), the macros of mpfr.h expanded.
needed_files() {
	awk -f "$src/tools/mpfr-needed.awk" "$@"
}
# Builds src/libmpfr.a of what the suite needs; fails where it cannot tell.
build_needed() {
	own_mpfr >"$dir/own-mpfr" || return 1
	# shellcheck disable=SC2086
	"$CC" ${CFLAGS:-} -E -dM -DMPFR_USE_MINI_GMP -I"$mpfr/src" "$mpfr/src/mpfr.h" >"$dir/macros" || return 1
	grep -ohE '\b(mpfr|__gmpfr)_[A-Za-z0-9_]+' "$src"/tests/*.cpp "$src"/tests/*.h \
	    "$src/cmake/FindMPFR.cmake" | sort -u >"$dir/wanted"
	echo mini-gmp.o >"$dir/files"
	tries=0
	while :; do
		needed_files "$dir/macros" "$dir/own-mpfr" "$dir/wanted" >>"$dir/files"
		sort -u -o "$dir/files" "$dir/files"
		# shellcheck disable=SC2046
		(
			cd "$mpfr/src" || exit
			make -s -j "$(nproc)" $(sed 's/\.o$/.lo/' "$dir/files") || exit
			rm -f libmpfr.a || exit
			"$AR" cr libmpfr.a $(cat "$dir/files") || exit
			"$RANLIB" libmpfr.a
		) || return 1
		# What the library wants of MPFR or mini-gmp and lacks.
		"$NM" -g "$mpfr/src/libmpfr.a" | awk '$1 == "U" { want[$2] } NF >= 2 && $(NF - 1) != "U" { has[$NF] }
			END { for (n in want) if (!(n in has) && n ~ /^(__)?(gmpfr|mpfr|mpz|mpn|gmp|mp)_/) print n }' \
		    >"$dir/wanted"
		[ -s "$dir/wanted" ] || break
		tries=$((tries + 1))
		[ "$tries" -lt 5 ] || return 1
	done
	mkdir -p "$dir/usr/lib" "$dir/usr/include" || return 1
	cp "$mpfr/src/libmpfr.a" "$dir/usr/lib/" || return 1
	cp "$mpfr/src/mpfr.h" "$mpfr/src/mpf2mpfr.h" "$mpfr/src/mini-gmp.h" "$dir/usr/include/"
}
if ! build_needed; then
	(
		cd "$mpfr"
		make -s -j "$(nproc)"
		make -s install
	)
	cp -R "$work/usr" "$dir/"
fi
# mpfr.h includes mini-gmp.h, installed beside it, only where
# MPFR_USE_MINI_GMP is defined, and names a gmp_randstate_t that mini-gmp
# lacks: both as MPFR's doc/mini-gmp gives them.
sed -i -e '1i #define MPFR_USE_MINI_GMP 1' \
    -e 's/^#include <mini-gmp.h>$/&\ntypedef long int gmp_randstate_t[1];/' \
    "$dir/usr/include/mpfr.h"
touch "$dir/.complete"
