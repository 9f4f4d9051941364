#!/bin/sh
# The page and the npm package of a WASI build folder, proven:
#  - the page's read of the typed numbers, kwadrat's own reader built as a
#    module of its own, against tests/reading.cases (web/test/reading.test.mjs);
#  - the page's exact arithmetic and its steps by the discriminant against
#    their table of cases (web/test/arithmetic.test.mjs);
#  - the page (target web) in Debian's Chromium and Firefox ESR, driven by
#    puppeteer-core from file:// with every network request refused: every
#    case of tests/dialogue.cases typed key by key, the picture checked
#    against the printed roots, a screenshot of each outcome in
#    BUILD_DIR/web/screenshots, and the wasm it runs against kwadrat.wasm
#    (web/test/page.test.mjs);
#  - the npm package (target npm_package), packed, installed into a new
#    prefix whose name has a space with npm install -g, npm's cmd-shim run on
#    its command (each shim must run node on it: npm/test/shims.mjs), and
#    every case of the table run through the installed kwadrat command, and
#    those of npm/test/streams.cases (its standard streams and signals),
#    through a link to the bin folder too; a few through npx; with Debian
#    12's own node 18 too, in a root of its own, where root and mmdebstrap
#    are here;
#  - both made again from a copy of the source in another folder, under
#    another umask, locale, time zone and clock, byte for byte the same.
#
#   .ci/web.sh BUILD_DIR     (a build folder of cmake/toolchains/wasm32-wasi.cmake)
#
# As root it installs Debian's chromium, firefox-esr and poppler-utils (for
# the printed page) where they are missing.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
cd "$top"
. "$top/release/common.sh"
step() {
	printf '\n== web: %s\n' "$*"
}

if ! command -v chromium >/dev/null 2>&1 || ! command -v firefox-esr >/dev/null 2>&1 ||
    ! command -v pdftotext >/dev/null 2>&1; then
	[ "$(id -u)" -eq 0 ] || fail "install chromium, firefox-esr and poppler-utils (Debian's), then run this again"
	DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends chromium firefox-esr poppler-utils
fi
command -v mmdebstrap >/dev/null 2>&1 || [ "$(id -u)" -ne 0 ] ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap

step "the page and the npm package"
cmake --build "$build" --target web npm_package
set -- "$build"/kwadrat-*-web.html
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
	fail "$build has no one kwadrat-VERSION-web.html"
fi
page=$1
set -- "$build"/kwadrat-*.tgz
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
	fail "$build has no one kwadrat-VERSION.tgz"
fi
tarball=$1
wasm=$build/kwadrat.wasm
[ -d "$build/web/node_modules/puppeteer-core" ] ||
    fail "$build has not the browser test's packages, which a build with KWADRAT_TESTS=ON installs"
echo "${page##*/}: $(wc -c <"$page") bytes; kwadrat.wasm: $(wc -c <"$wasm") bytes"
echo "${tarball##*/}: $(wc -c <"$tarball") bytes"

step "the page's read of the numbers against tests/reading.cases"
KWADRAT_READING=$build/web/kwadrat-reading.wasm \
    node --test "$top/web/test/reading.test.mjs" >"$build/web/reading.log" 2>&1 ||
    { cat "$build/web/reading.log"; fail "the page reads numbers otherwise than the table"; }
grep -E '^# (pass|fail)' "$build/web/reading.log"

step "the page's arithmetic and its steps by the discriminant"
KWADRAT_READING=$build/web/kwadrat-reading.wasm \
    node --test "$top/web/test/arithmetic.test.mjs" >"$build/web/arithmetic.log" 2>&1 ||
    { cat "$build/web/arithmetic.log"; fail "the page's arithmetic or its steps are wrong"; }
grep -E '^# (pass|fail)' "$build/web/arithmetic.log"

step "the page in Chromium and Firefox"
rm -rf "$build/web/screenshots"
KWADRAT_PAGE=$page KWADRAT_WASM=$wasm KWADRAT_MODULES=$build/web/node_modules \
KWADRAT_SHOTS=$build/web/screenshots \
    node "$top/web/test/page.test.mjs"

# dialogue NAME JOBS PATTERN COMMAND...: the dialogue tests (tests/dialogue:
# every case of the table, and the rest) whose names PATTERN matches, run by
# CTest, JOBS at once, against COMMAND..., configured in
# BUILD_DIR/npm/dialogue-NAME.  Some are the console's alone: the peak size
# that the 200 MB number's test reads is node's, whose own heap moves by more
# than the megabyte it allows kwadrat; and node puts /dev/null on a closed
# standard stream before the command runs (npm/test/streams.cases holds
# what the command does then).
dialogue() {
	tests=$build/npm/dialogue-$1 jobs=$2 only=$3
	shift 3
	rm -rf "$tests"
	command=$(IFS=';' && echo "$*")
	cmake -S "$top/tests/dialogue" -B "$tests" -DKWADRAT_DIALOGUE_COMMAND="$command" >/dev/null
	ctest --test-dir "$tests" --output-on-failure --no-tests=error -j "$jobs" -R "$only" \
	    -E '^dialogue: (a number 200 MB long takes no more memory than a short one$|closed standard (input|output))'
}

step "the npm package, installed with npm install -g into a new prefix"
prefix="$build/npm/a prefix"
linked="$build/npm/linked bin"
rm -rf "$prefix" "$linked"
npm install --global --prefix "$prefix" --no-audit --no-fund --loglevel=error "$tarball"
[ -x "$prefix/bin/kwadrat" ] || fail "npm install -g made no bin/kwadrat"
[ -e "$prefix/share/man/man1/kwadrat.1" ] || fail "npm install -g installed no manual"
echo "the shims npm makes on Windows, by npm's cmd-shim"
node "$top/npm/test/shims.mjs" "$build/npm/node_modules" "$prefix/lib/node_modules/kwadrat" "$build/npm/shims"
echo "node $(node --version), npm $(npm --version): the installed kwadrat against the dialogue tests"
dialogue installed 4 . "$prefix/bin/kwadrat"
echo "its standard streams and signals (npm/test/streams.cases), and through a link to its bin folder"
sh "$top/npm/test/streams.sh" --as=npm "$prefix/bin/kwadrat"
ln -s "$prefix/bin" "$linked"
sh "$top/npm/test/streams.sh" --as=npm "$linked/kwadrat"
echo "and CTest's runner of WASI programs'"
sh "$top/npm/test/streams.sh" --as=wasi-run sh "$top/cmake/wasi-run.sh" "$wasm"

step "npx ./${tarball##*/}"
# One at a time: each npx run installs the package into npm's cache.
dialogue npx 1 '^dialogue: (two real roots, smaller first|complex pair, negative imaginary part first|output to a full device is a write error)$' \
    env -C "$build" npx --yes "./${tarball##*/}"

# Debian 12's node is 18.20: the oldest here, node:wasi's version option
# having come with 18.17.
if [ "$(id -u)" -eq 0 ] && command -v mmdebstrap >/dev/null 2>&1; then
	step "the installed kwadrat under Debian 12's own node"
	root=$top/build-roots/bookworm-node18
	sh release/debian-root.sh bookworm "$root" nodejs ca-certificates >"$build/npm/root.log" 2>&1 ||
	    { tail -n 20 "$build/npm/root.log"; fail "no bookworm root with nodejs"; }
	# The root sees the build folder, where the prefix is, at its own path.
	cd "$build"
	echo "node $(in_root "$root" node --version) in $root"
	dialogue node18 4 . env -C "$build" sh "$top/release/in-root.sh" "$root" "$prefix/bin/kwadrat"
	sh "$top/npm/test/streams.sh" --as=npm sh "$top/release/in-root.sh" "$root" "$prefix/bin/kwadrat"
	cd "$top"
else
	echo "web.sh: not root, or no mmdebstrap: the package is not tried under Debian 12's node 18"
fi

step "the same bytes from another folder, umask, locale, time zone and clock"
again=$build/web-again
rm -rf "$again"
mkdir -p "$again/source"
# The source as it stands, build folders and git aside.
tar -C "$top" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$again/source" -xf -
(
	umask 077
	export LC_ALL=C.UTF-8 TZ=Pacific/Kiritimati
	faketime=
	! command -v faketime >/dev/null 2>&1 || faketime="faketime 2031-02-03T04:05:06"
	$faketime cmake -S "$again/source" -B "$again/build" -DKWADRAT_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE="$again/source/cmake/toolchains/wasm32-wasi.cmake" >/dev/null
	$faketime cmake --build "$again/build" --target web npm_package >/dev/null
)
for made in "$wasm" "$page" "$tarball"; do
	cmp "$made" "$again/build/${made##*/}" || fail "${made##*/} differs when made again"
	echo "${made##*/}: $(sha256sum <"$made" | cut -d' ' -f1), made again the same"
done
rm -rf "$again"
