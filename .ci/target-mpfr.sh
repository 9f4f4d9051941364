#!/bin/sh
# Puts MPFR and GMP for another machine under DIR, for the model test of a
# suite cross-built for it: Debian's packages for that architecture unpacked
# where Debian builds them (installing them could clash with the host's libc),
# else static libraries built here from Debian's sources (for wasm32-wasi
# too: DEBIAN_ARCH wasm32).  DEBIAN_ARCH mini-gmp builds static MPFR alone
# from the upstream sources Debian has, over the mini-gmp in GMP's, which it
# takes in: a fraction of GMP's build time, for any machine MPFR's configure
# knows.
#
#   target-mpfr.sh DEBIAN_ARCH TRIPLE DIR
#
# The architecture must already be added with dpkg --add-architecture and
# its lists fetched.  Needs root for nothing else.
set -eu
arch=$1 triple=$2 dir=$3
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
[ -e "$dir/.complete" ] && exit 0

if [ "$arch" != mini-gmp ] && apt-cache show "libmpfr-dev:$arch" >/dev/null 2>&1; then
	(cd "$dir" && apt-get download -q \
	    "libmpfr-dev:$arch" "libmpfr6:$arch" "libgmp-dev:$arch" "libgmp10:$arch")
	for deb in "$dir"/*.deb; do
		dpkg -x "$deb" "$dir"
	done
else
	# The host's own sources, for source packages.
	apt="-o Dir::Etc::SourceList=$dir/sources.list -o Dir::Etc::SourceParts=$dir/sources
	    -o Dir::State::Lists=$dir/lists -o Dir::Cache=$dir/cache"
	# Sources unpacked by a run that stopped would be unpacked again.
	rm -rf "$dir/src"
	mkdir -p "$dir/sources" "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/src"
	for f in /etc/apt/sources.list.d/*.sources; do
		[ -e "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$dir/sources/${f##*/}"
	done
	sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$dir/sources.list" 2>/dev/null || :
	# shellcheck disable=SC2086
	apt-get $apt update -q
	if [ "$arch" = mini-gmp ]; then
		# Upstream's tarballs alone, checked against Debian's sums, as
		# the mirror CI reaches lacks the Debian part of Debian 13's
		# mpfr4.  Debian 12's mpfr4 has no patches, and gmp's touch its
		# make files, printf and mpz, never mini-gmp.
		# shellcheck disable=SC2086
		(cd "$dir/src" && apt-get $apt source -q --tar-only gmp mpfr4)
		for p in gmp mpfr4; do
			mkdir "$dir/src/$p-upstream"
			tar -xf "$dir/src/${p}_"*.orig.tar.* -C "$dir/src/$p-upstream" --strip-components=1
		done
	else
		# shellcheck disable=SC2086
		(cd "$dir/src" && apt-get $apt source -q gmp mpfr4)
	fi
	jobs=$(nproc) host=$triple gmp_options= mpfr_options=
	if [ "$triple" = wasm32-wasi ]; then
		# GMP's generic C code, by clang with the flags of the wasm32-wasi
		# toolchain file; no threads, and raise() from its own library.
		host=wasm32-unknown-wasi gmp_options=--disable-assembly mpfr_options=--disable-thread-safe
		export CC=clang AR=llvm-ar RANLIB=llvm-ranlib LIBS=-lwasi-emulated-signal
		command -v llvm-ar >/dev/null || AR=llvm-ar-14 RANLIB=llvm-ranlib-14
		CFLAGS="--target=wasm32-wasi --sysroot=/usr -nostdlibinc -isystem /usr/include/wasm32-wasi"
		export CFLAGS="$CFLAGS -D_WASI_EMULATED_SIGNAL -O2"
	fi
	if [ "$arch" = mini-gmp ]; then
		# Thread-local state, as in Debian's packages, which configure
		# cannot test for another machine: else on sparc64 the exponent
		# range shares a page with the PLT, and qemu translates that page
		# anew at each of the model's writes to it: ten times slower and more.
		case $triple in
		wasm32-wasi) ;;
		*) mpfr_options=--enable-thread-safe ;;
		esac
		mpfr_options="$mpfr_options --with-mini-gmp=$(echo "$dir/src"/gmp-*/mini-gmp)"
		# The compiler the mingw-w64 toolchain file takes.
		case $triple in *-mingw32) export CC="$triple-gcc-posix" ;; esac
	else
		(cd "$dir/src"/gmp-*/ && autoreconf -fi &&
		    ./configure -q --host="$host" --prefix="$dir/usr" --disable-shared $gmp_options &&
		    make -s -j "$jobs" && make -s install)
		mpfr_options="$mpfr_options --with-gmp=$dir/usr"
	fi
	# shellcheck disable=SC2086
	(cd "$dir/src"/mpfr4-*/ && ./configure -q --host="$host" --prefix="$dir/usr" \
	    --disable-shared $mpfr_options && make -s -j "$jobs" && make -s install)
	if [ "$arch" = mini-gmp ]; then
		# mpfr.h includes mini-gmp.h, installed beside it, only where
		# MPFR_USE_MINI_GMP is defined, and names a gmp_randstate_t that
		# mini-gmp lacks: both as MPFR's doc/mini-gmp gives them.
		sed -i -e '1i #define MPFR_USE_MINI_GMP 1' \
		    -e 's/^#include <mini-gmp.h>$/&\ntypedef long int gmp_randstate_t[1];/' \
		    "$dir/usr/include/mpfr.h"
	fi
fi
touch "$dir/.complete"
