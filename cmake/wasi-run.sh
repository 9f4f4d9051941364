#!/bin/sh
# Runs a WASI program (.wasm) under node, with this process's standard input,
# output and error, arguments and exit status: CMAKE_CROSSCOMPILING_EMULATOR
# for a wasm32-wasi build.
#
#   wasi-run.sh PROGRAM.wasm [ARG...]
#
# A standard stream closed when it starts stays closed for the program, and
# a signal ignored stays ignored, but for SIGTTIN and SIGTTOU (see
# npm/wasi-run.mjs): node would put /dev/null there and reset the signal, and
# so npm/wasi-run.mjs is told which are, as this shell sees them: the
# standard streams closed (0,1,2, and so on), and the signals ignored
# (Linux's SigIgn mask, or none where there is no /proc).
set -eu
closed=
(exec 3<&0) 2>/dev/null || closed=${closed}0,
(exec 3>&1) 2>/dev/null || closed=${closed}1,
# Where 2 is closed, the shell's complaint goes nowhere.
(exec 3>&2) || closed=${closed}2,
ignored=
if [ -r /proc/$$/status ]; then
	while read -r field value; do
		if [ "$field" = SigIgn: ]; then
			ignored=$value
		fi
	done </proc/$$/status
fi
exec node --no-warnings "$(dirname "$0")/../npm/wasi-run.mjs" ${closed:+"--closed=$closed"} \
    ${ignored:+"--ignored=$ignored"} "$@"
