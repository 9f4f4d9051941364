#!/usr/bin/env bash
# Runs one row of CI, a target of the rows' Makefile that .ci/run writes, with
# its log in build-NAME/row.log, and shows the log when the row ends.  A row
# that fails ends every row: under .ci/rows.sh they all run in one process
# group, to which this then sends SIGTERM.
#
#   row.sh [-j JOBS] NAME KIND [ARG...]
#
# KIND is a kind of row below, with its arguments, or any command.  JOBS
# (2 unless given) is how many jobs the row's builds and tests run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
jobs=2
if [ "$1" = -j ]; then
	jobs=$2
	shift 2
fi
name=$1
shift

fail() {
	printf 'ci: %s\n' "$*" >&2
	exit 1
}
step() { printf '\n==== %s (%d s)\n' "$*" "$(($(date +%s) - ${CI_STARTED:-$(date +%s)}))"; }

# Waits until .ci/run has made the root of a Debian release, which it makes
# beside the first rows.
root_made() {
	local root=$1
	until [ -e "$top/build-roots/$root.status" ]; do
		sleep 1
	done
	[ "$(cat "$top/build-roots/$root.status")" -eq 0 ] ||
	    { tail -n 20 "$top/build-make-root-$root/row.log"; fail "the $root root could not be made"; }
}

# Runs a command where the row builds: on this machine (host), or in the
# root of another Debian release (see release/in-root.sh), once it is made.
at() {
	local where=$1
	shift
	if [ "$where" = host ]; then
		"$@"
	else
		root_made "$where"
		sh "$top/release/in-root.sh" "$top/build-roots/$where" "$@"
	fi
}

# Fails unless every test of a ctest log ran: ctest passes a skipped test.
all_ran() {
	local log=$1 what=$2
	! grep -E '^[[:space:]]*[0-9]+ - .* \((Skipped|Not Run|Disabled)\)$' "$log" ||
	    fail "$what: the tests above did not run"
}

# Builds and tests in DIR, at WHERE; the ctest log is kept as DIR/ctest.log.
suite() {
	local where=$1 dir=$2
	shift 2
	step "$dir: $*"
	at "$where" cmake -S . -B "$dir" "$@"
	at "$where" cmake --build "$dir" -j "$jobs"
	at "$where" ctest --test-dir "$dir" --output-on-failure -j "$jobs" | tee "$dir/ctest.log"
	all_ran "$dir/ctest.log" "$dir"
}

# Puts MPFR for the target of a row into DIR/mpfr (see tools/target-mpfr.sh).
target_mpfr() {
	local where=$1 name=$2 mpfr=$3 triple=$4 dir=$5
	step "$name: MPFR ($mpfr)"
	at "$where" sh tools/target-mpfr.sh "$mpfr" "$triple" "$dir/mpfr" >"$dir/mpfr.log" 2>&1 ||
	    { tail -n 20 "$dir/mpfr.log"; fail "$name: no MPFR for $mpfr"; }
}

# A minute of fuzzing the dialogue, from the dialogue cases' inputs.
fuzz() {
	step "fuzzing the dialogue"
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKWADRAT_FUZZ=ON -DKWADRAT_TESTS=OFF \
	    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build build-fuzz -j "$jobs"
	rm -rf build-fuzz/seeds build-fuzz/corpus
	sh tests/run-case.sh --inputs tests/dialogue.cases build-fuzz/seeds
	mkdir -p build-fuzz/corpus
	build-fuzz/fuzz/dialogue_fuzzer -max_total_time=60 -timeout=5 -print_final_stats=1 \
	    build-fuzz/corpus build-fuzz/seeds
}

# A compiler without std::mutex is refused at once, with a word on the one
# to take.
win32_threads_refused() {
	step "a compiler without std::mutex is refused at once"
	# The log in the row's folder: a file in the work tree would make every
	# later release one of changes not committed.
	local log=build-win32-threads-refused/cmake.log
	rm -rf build-win32-threads
	mkdir -p build-win32-threads-refused
	if cmake -S . -B build-win32-threads -DCMAKE_SYSTEM_NAME=Windows \
	    -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++ >"$log" 2>&1 ||
	    ! grep 'x86_64-w64-mingw32-g++-posix' "$log"; then
		cat "$log"
		fail "the win32-thread mingw compiler was not refused with a word on the posix one"
	fi
}

# A machine of release/targets, built, tested and packed in build-NAME,
# at WHERE.
platform() {
	local name=$1 toolchain=$2 mpfr=$3 where=$4 options=$5
	local dir=build-$name
	local args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	[ "$toolchain" = - ] || args+=("-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$toolchain.cmake")
	# The suite on the program the release archive holds.
	args+=(-DKWADRAT_STATIC=ON -DKWADRAT_RELEASE=ON)
	if [ "$mpfr" != - ]; then
		target_mpfr "$where" "$name" "$mpfr" "$toolchain" "$dir"
		args+=(-DCMAKE_FIND_ROOT_PATH="$PWD/$dir/mpfr")
	fi
	# shellcheck disable=SC2086
	suite "$where" "$dir" "${args[@]}" $options
	step "$name: release archive"
	# A root sees this tree alone: not the repository a worktree's .git names,
	# nor git perhaps.
	SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)} KWADRAT_COMMIT=$(git rev-parse HEAD) \
	    at "$where" cmake --build "$dir" --target artifacts
	at "$where" sh .ci/release-archive.sh "$dir"
	# The WASI build's page in browsers, and its npm package.
	if [ "$name" = wasm32 ]; then
		step "$name: the page and the npm package"
		sh .ci/web.sh "$dir"
	fi
}

# A flag set of .ci/run built by the compiler named, whose driver is DRIVER
# at WHERE (for another machine, TRIPLE-g++ or TRIPLE-clang++, with MPFR
# from MPFR as its platform row has it), and tested, in
# build-flags-NAME-COMPILER; what was proven goes to its proven file.
flag_set() {
	local name=$1 compiler=$2 where=$3 driver=$4 mpfr=$5 outcome=$6 flags=$7
	local dir=build-flags-$name-$compiler
	# The held flag sets of a compiler build in one tree, in turn (.ci/run
	# orders their rows): the suite's own code, the same under every flag set,
	# is built once, and each set rebuilds kwadrat and links the suite anew.
	local tree=build-ci/trees/$compiler
	mkdir -p "$tree"
	local args=(-DKWADRAT_PIN_FP=OFF -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="$flags"
	    -DKWADRAT_SUITE_CXX_FLAGS=-O2)
	local version_of=$driver
	case $driver in
	*-g++ | *-clang++)
		local triple=${driver%-*}
		args+=("-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triple.cmake")
		if [[ $driver == *-clang++ ]]; then
			args+=(-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)
			version_of=clang++
		fi
		if [ "$mpfr" != - ]; then
			target_mpfr "$where" "flags-$name-$compiler" "$mpfr" "$triple" "$tree"
			args+=(-DCMAKE_FIND_ROOT_PATH="$PWD/$tree/mpfr")
		fi
		;;
	*)
		args+=(-DCMAKE_CXX_COMPILER="$driver")
		# What -mfma and -march=haswell build does not run without it.
		if [[ " $flags " =~ \ -(mfma|march=haswell)\  ]] && ! grep -qw fma /proc/cpuinfo; then
			fail "flags-$name-$compiler: this processor has no FMA to run '$flags' on"
		fi
		;;
	esac
	quiet_source() {
		! grep -E '/src/[a-z_]+\.(cpp|h):[0-9]+:[0-9]+: warning' "$dir/build.log" ||
		    fail "flags-$name-$compiler: kwadrat's source warns under '$flags'"
	}
	local version
	version=$(at "$where" "$version_of" --version | head -n 1)
	# clang's line does not tell the machine it builds for.
	[ "$version_of" = "$driver" ] || version="$version, for ${driver%-*}"
	if [ "$outcome" = rejected ]; then
		step "$dir: $version $flags must be rejected"
		printf 'int main() {}\n' >"$dir/tiny.cpp"
		at "$where" "$driver" -c -o "$dir/tiny.o" "$dir/tiny.cpp" ||
		    fail "flags-$name-$compiler: $driver builds nothing"
		# shellcheck disable=SC2086
		if at "$where" "$driver" $flags -c -o "$dir/tiny.o" "$dir/tiny.cpp" >"$dir/build.log" 2>&1; then
			fail "flags-$name-$compiler: $driver took '$flags'"
		fi
		cat "$dir/build.log"
	elif [ "$outcome" = refused ]; then
		step "$dir: $version $flags must be refused"
		at "$where" cmake -S . -B "$dir" "${args[@]}" -DKWADRAT_TESTS=OFF
		if at "$where" cmake --build "$dir" --target kwadrat >"$dir/build.log" 2>&1; then
			fail "flags-$name-$compiler: '$flags' built kwadrat"
		fi
		# The error and the source line the compiler shows with it.
		local error flag
		error=$(grep -A 2 -E 'src/exact_fp\.h:[0-9]+:[0-9]+: error' "$dir/build.log") ||
		    { cat "$dir/build.log"; fail "flags-$name-$compiler: '$flags' failed, but not by kwadrat's own error"; }
		echo "$error"
		for flag in $flags; do
			case $flag in -O*) continue ;; esac
			grep -qF -e "$flag" <<<"$error" ||
			    fail "flags-$name-$compiler: kwadrat's error does not name $flag"
		done
	else
		step "$dir: $version $flags, in $tree"
		at "$where" cmake -S . -B "$tree" "${args[@]}" 2>&1 | tee "$dir/build.log"
		at "$where" cmake --build "$tree" -j "$jobs" --target kwadrat 2>&1 | tee -a "$dir/build.log"
		quiet_source
		# Many flag sets leave kwadrat's code as it was.  The first row to
		# build a program runs the whole suite on it; a row that builds the
		# same bytes, to run at the same place, has nothing more to prove
		# than its own run of the dialogue: that row's suite fails CI if it
		# fails.
		local program claim
		program=$(sha256sum <"$tree/kwadrat" | cut -d ' ' -f 1)
		claim=build-ci/programs/$where-$program
		if mkdir "$claim" 2>/dev/null; then
			echo "build-flags-$name-$compiler" >"$claim/row.new"
			mv "$claim/row.new" "$claim/row"
			suite "$where" "$tree" "${args[@]}" 2>&1 | tee -a "$dir/build.log"
			cp "$tree/ctest.log" "$dir/ctest.log"
			quiet_source
		else
			until [ -e "$claim/row" ]; do sleep 1; done
			echo "kwadrat is the program of $(cat "$claim/row"), byte for byte (sha256 $program): its suite proves it; here its dialogue"
			at "$where" ctest --test-dir "$tree" --output-on-failure -j "$jobs" -R '^dialogue: ' | tee "$dir/ctest.log"
			all_ran "$dir/ctest.log" "$dir"
		fi
	fi
	printf '%s\t%s\t%s\n' "$version" "$flags" "$outcome" >"$dir/proven"
}

# The README's install line (the root's packages) and its two commands, RUN
# and TEST, in a clone of this checkout, in the root of another Debian
# release.
readme() {
	local root=$1 install=$2 run=$3 test=$4
	local dir=build-readme-$root
	local clone=$dir/clone
	rm -rf "$clone"
	git clone -q . "$clone"
	# The root holds the packages already, unless the mirror has moved on
	# since: the line must find them under its names, and may upgrade them
	# (yes answers apt).
	step "$dir: $install"
	{ yes || :; } | at "$root" env DEBIAN_FRONTEND=noninteractive sh -c "$install" >"$dir/install.log" 2>&1 ||
	    { cat "$dir/install.log"; fail "$dir: the README's install line failed"; }
	step "$dir: $run"
	(cd "$clone" && printf '1 -3 2\n' | at "$root" sh -c "$run") >"$dir/run.log" 2>&1 ||
	    { cat "$dir/run.log"; fail "$dir: the build and run command failed"; }
	grep -qx 'wyjdzie przyjemne 1.000000 i 2.000000' "$dir/run.log" ||
	    { cat "$dir/run.log"; fail "$dir: kwadrat did not solve 1 -3 2"; }
	step "$dir: $test"
	(cd "$clone" && at "$root" sh -c "$test") | tee "$dir/test.log"
	all_ran "$dir/test.log" "$dir"
}

# WALL, then the processor time, user and system, of the processes this
# shell has waited for, from bash's times (in this shell: in a pipe's it
# would have waited for none).
cpu_seconds() {
	times >"build-$name/row.times"
	awk -v wall="$1" 'NR == 2 {
		n = split($0, t, /[ ms]+/)
		printf "%d %.1f\n", wall, t[1] * 60 + t[2] + t[3] * 60 + t[4]
	}' "build-$name/row.times"
}

mkdir -p "build-$name" build-ci
# The make that runs the rows is none of their builds' business.
unset MAKEFLAGS MFLAGS MAKELEVEL
status=0
row_started=$(date +%s)
# In the background, where set -e holds for the row: it would not in a test.
{
	step "$name"
	"$@"
} >"build-$name/row.log" 2>&1 </dev/null &
wait "$!" || status=$?
# What the row cost, for .ci/run's account: its wall time and the processor
# time of all it ran, in seconds.
cpu_seconds >"build-$name/row.time" "$(($(date +%s) - row_started))"
flock build-ci/show.lock cat "build-$name/row.log" || :
if [ "$status" -ne 0 ]; then
	printf 'ci: %s: failed (build-%s/row.log)\n' "$name" "$name" >&2
	[ -z "${KWADRAT_CI_ROWS:-}" ] || kill -TERM 0
	exit "$status"
fi
