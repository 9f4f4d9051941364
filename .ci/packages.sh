#!/usr/bin/env bash
# What CI's own Debian 12 root holds, and nothing more (see .ci/root.sh):
# the tools of CI's steps, the compilers of the flag sets that run there,
# what each row there needs, and each released machine's release packages,
# as its release is configured there.  Prints the root's architectures,
# comma-separated, this machine's first, then its packages, one a line.
set -euo pipefail
cd "$(dirname "$0")/.."

# The tools of the steps of .ci/run and row.sh, and of the roots they make.
packages='git ca-certificates mount procps xz-utils
    cmake make g++ clang lld libclang-rt-14-dev libgtest-dev googletest libmpfr-dev
    groff-base dpkg-dev lintian zip mmdebstrap python3-debian
    reprotest disorderfs faketime gpg gpg-agent gpgv sqv'
# The Debian package of a compiler driver of .ci/compilers.
package_of() {
	case $1 in
	clang++-*) echo "clang-${1#clang++-}" ;;
	*-linux-gnu*-g++ | *-linux-gnu*-clang++) ;;
	*) echo "$1" ;;
	esac
}
while read -r name where driver; do
	[ "$where" != host ] || packages="$packages $(package_of "$driver")"
done < <(sed '/^#/d' .ci/compilers)
arches=$(dpkg --print-architecture)
while read -r name toolchain arch runner mpfr where released release row options; do
	[ "$where" != host ] || packages="$packages ${row//,/ }"
	[ "$released" != yes ] || packages="$packages ${release//,/ }"
	# Another architecture's MPFR, by multiarch.
	case $where:$mpfr in host:- | host:mini-gmp | *:-) ;; host:*) arches="$arches,$mpfr" ;; esac
done < <(awk -f release/targets.awk release/targets)
echo "$arches" | tr , '\n' | awk '!seen[$0]++' | paste -sd ,
echo "$packages" | tr -s ' \n' '\n' | sed '/^$/d' | sort -u
