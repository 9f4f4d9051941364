#!/bin/sh
# The page measured: its size, the time from opening it to the prompt shown
# and from Enter to the answer shown in headless Chromium, each beside a bare
# instantiate-and-run of the same kwadrat.wasm in the same browser (see
# bench/web.mjs).  Not a test: it prints figures.
#
#   bench/web.sh [BUILD_DIR] [RUNS]   (default: build-web-bench, 75; needs the
#                                     WebAssembly packages of doc/machines.md,
#                                     node, npm, Debian's chromium and firefox-esr)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-web-bench}
runs=${2:-75}

# With the tests, for the page's test packages, which drive the browser; the
# page alone is built.
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/wasm32-wasi.cmake \
    -DCMAKE_BUILD_TYPE=Release -DKWADRAT_TESTS=ON >/dev/null
cmake --build "$build" --target web >/dev/null
set -- "$build"/kwadrat-*-web.html
KWADRAT_PAGE=$1 KWADRAT_WASM=$build/kwadrat.wasm KWADRAT_MODULES=$build/web/node_modules \
    node bench/web.mjs "$runs"
