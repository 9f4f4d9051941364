#!/bin/sh
# Checks CMake options, one a line on standard input as a buildinfo's
# CMake-Options holds them (-GGENERATOR, -DNAME=VALUE), against
# cmake-options.table: each must name a setting of the table, with a value
# of its kind.  A record is outside input, and CMake runs what some
# settings name (a compiler launcher, a compiler, a flag that loads a
# plugin); so a kind takes only what a release can hold: a Debian
# package's tool by name, flags of a known form, paths inside /usr or the
# source's toolchain files.  Prints the options if all pass; else names the
# first that does not, status 1.
#
#   cmake-options.sh <OPTIONS
set -eu
export LC_ALL=C
here=$(cd "$(dirname "$0")" && pwd)
awk -v table="$here/cmake-options.table" -f "$here/cmake-options.awk"
