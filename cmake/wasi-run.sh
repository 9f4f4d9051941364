#!/bin/sh
# Runs a WASI program (.wasm) under node, with this process's standard input,
# output and error, arguments and exit status: CMAKE_CROSSCOMPILING_EMULATOR
# for a wasm32-wasi build.
#
#   wasi-run.sh PROGRAM.wasm [ARG...]
#
# A standard stream closed when it starts stays closed for the program:
# wasi-run.mjs sees to that (node would put /dev/null there).
exec node --no-warnings "$(dirname "$0")/wasi-run.mjs" "$@"
