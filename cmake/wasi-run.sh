#!/bin/sh
# Runs a WASI program (.wasm) under node, with this process's standard input,
# output and error, arguments and exit status: CMAKE_CROSSCOMPILING_EMULATOR
# for a wasm32-wasi build.
#
#   wasi-run.sh PROGRAM.wasm [ARG...]
#
# A standard stream closed when it starts stays closed for the program, and
# a signal ignored stays ignored: node would put /dev/null there and reset
# the signal, and so the npm package's runner, npm/wasi-run.mjs, is told
# which are, as the package's command, npm/bin/kwadrat, tells it
# (npm/bin/inherited.sh).
. "$(dirname "$0")/../npm/bin/inherited.sh"
exec node --no-warnings "$(dirname "$0")/../npm/wasi-run.mjs" ${closed:+"--closed=$closed"} \
    ${ignored:+"--ignored=$ignored"} "$@"
