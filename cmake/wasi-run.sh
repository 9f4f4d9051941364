#!/bin/sh
# Runs a WASI program (.wasm) under node, with this process's standard input,
# output and error, arguments and exit status: CMAKE_CROSSCOMPILING_EMULATOR
# for a wasm32-wasi build.
#
#   wasi-run.sh PROGRAM.wasm [ARG...]
#
# Node opens /dev/null on any of descriptors 0, 1 and 2 that is closed when it
# starts, and the program would then read and write it without an error.  A
# closed one is opened here the wrong way round instead, on /dev/null, so that
# every read or write of it fails with EBADF, as on a closed descriptor.
set -u
(exec 3<&0) 2>/dev/null || exec 0>/dev/null
(exec 3>&1) 2>/dev/null || exec 1</dev/null
(exec 3>&2) || exec 2</dev/null	# complains, if at all, to nowhere
exec node --no-warnings "$(dirname "$0")/wasi-run.mjs" "$@"
