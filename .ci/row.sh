#!/usr/bin/env bash
# Runs one row of CI, a test of .ci/CMakeLists.txt, with its log in
# build-NAME/row.log and its cost in build-NAME/row.time, and shows the log
# when the row ends.  Under .ci/schedule.sh (KWADRAT_CI_ROWS set) the log
# goes to its file descriptor 3, and a row that fails ends every row: they
# all run in a PID namespace whose first process this then signals.
#
#   row.sh [-j JOBS] NAME KIND [ARG...]
#
# KIND is a kind of row below, with its arguments, or any command.  JOBS
# (2 unless given) is how many jobs the row's builds and tests run at once.
set -eu -o pipefail
cd "$(dirname "$0")/.."
top=$PWD
me=ci
. release/common.sh
jobs=2
if [ "$1" = -j ]; then
	jobs=$2
	shift 2
fi
name=$1
shift

# Runs a command where the row builds: on this machine (host), or in the
# root of another Debian release (see release/in-root.sh), which its
# make-root row has made.
run_at() {
	local where=$1
	shift
	if [ "$where" = host ]; then
		"$@"
	else
		in_root "$top/build-roots/$where" "$@"
	fi
}

# Fails unless every test of a ctest log ran: ctest passes a skipped test.
check_all_ran() {
	local log=$1 what=$2
	if grep -E '^[[:space:]]*[0-9]+ - .* \((Skipped|Not Run|Disabled)\)$' "$log"; then
		fail "$what: the tests above did not run"
	fi
}

# Shows a log that explains a failure, and fails.
fail_showing() {
	local log=$1
	shift
	cat "$log"
	fail "$@"
}

# Builds and tests in DIR, at WHERE; the ctest log is kept as DIR/ctest.log.
suite() {
	local where=$1 dir=$2
	shift 2
	step "$dir: $*"
	run_at "$where" cmake -S . -B "$dir" "$@"
	run_at "$where" cmake --build "$dir" -j "$jobs"
	run_at "$where" ctest --test-dir "$dir" --output-on-failure -j "$jobs" | tee "$dir/ctest.log"
	check_all_ran "$dir/ctest.log" "$dir"
}

# The command under a heading of the README, as a newcomer types it.
readme_command() {
	sed -n "/^## $1\$/,/^## /s/^    //p" README.md
}

# The README's command under HEADING, as typed, with the processors a row
# has.
readme_here() {
	local heading=$1
	step "$heading: $(readme_command "$heading")"
	env CMAKE_BUILD_PARALLEL_LEVEL="$jobs" sh -c "$(readme_command "$heading")"
}

# Puts MPFR for the target of a row into DIR/mpfr (see tools/target-mpfr.sh).
make_target_mpfr() {
	local where=$1 name=$2 mpfr=$3 triple=$4 dir=$5
	step "$name: MPFR ($mpfr)"
	if ! run_at "$where" sh tools/target-mpfr.sh "$mpfr" "$triple" "$dir/mpfr" >"$dir/mpfr.log" 2>&1; then
		tail -n 20 "$dir/mpfr.log"
		fail "$name: no MPFR for $mpfr"
	fi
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
	if cmake -S . -B build-win32-threads -DCMAKE_SYSTEM_NAME=Windows \
	    -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++ >"$log" 2>&1; then
		fail_showing "$log" "the win32-thread mingw compiler was taken"
	fi
	if ! grep 'x86_64-w64-mingw32-g++-posix' "$log"; then
		fail_showing "$log" "the win32-thread mingw compiler was refused without a word on the posix one"
	fi
}

# A machine of release/targets, built, tested and packed in build-NAME,
# at WHERE, with the options of its line (- for none).
platform() {
	local name=$1 toolchain=$2 mpfr=$3 where=$4 options=$5
	local dir=build-$name
	local args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	[ "$toolchain" = - ] || args+=("-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$toolchain.cmake")
	# The suite on the program the release archive holds.
	args+=(-DKWADRAT_STATIC=ON -DKWADRAT_RELEASE=ON)
	if [ "$mpfr" != - ]; then
		make_target_mpfr "$where" "$name" "$mpfr" "$toolchain" "$dir"
		args+=(-DCMAKE_FIND_ROOT_PATH="$PWD/$dir/mpfr")
	fi
	[ "$options" != - ] || options=
	# shellcheck disable=SC2086
	suite "$where" "$dir" "${args[@]}" $options
	step "$name: release archive"
	# A root sees this tree alone: not the repository a worktree's .git names,
	# nor git perhaps.
	SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)} KWADRAT_COMMIT=$(git rev-parse HEAD) \
	    run_at "$where" cmake --build "$dir" --target artifacts
	run_at "$where" sh .ci/release-archive.sh "$dir"
	# The WASI build's page in browsers, and its npm package.
	if [ "$name" = wasm32 ]; then
		step "$name: the page and the npm package"
		sh .ci/web.sh "$dir"
	fi
}

# Fails where kwadrat's source warns in a flag row's build log.
check_source_quiet() {
	local row=$1 log=$2 flags=$3
	if grep -E '/src/[a-z_]+\.(cpp|h):[0-9]+:[0-9]+: warning' "$log"; then
		fail "$row: kwadrat's source warns under '$flags'"
	fi
}

# A flag set of .ci/flag-sets built by the compiler named, whose driver is
# DRIVER at WHERE (for another machine, TRIPLE-g++ or TRIPLE-clang++, with
# MPFR from MPFR as its platform row has it), and tested, in
# build-flags-NAME-COMPILER; what was proven goes to its proven file.
flag_set() {
	local name=$1 compiler=$2 where=$3 driver=$4 mpfr=$5 outcome=$6 flags=$7
	local row=flags-$name-$compiler
	local dir=build-$row
	# The held flag sets of a compiler build in one tree, in turn (each row
	# locks it): the suite's own code, the same under every flag set, is
	# built once, and each set rebuilds kwadrat and links the suite anew.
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
		if [ "$mpfr" != - ] && [ ! -d "$tree/mpfr" ]; then
			make_target_mpfr "$where" "$row" "$mpfr" "$triple" "$tree"
		fi
		[ "$mpfr" = - ] || args+=(-DCMAKE_FIND_ROOT_PATH="$PWD/$tree/mpfr")
		;;
	*)
		args+=(-DCMAKE_CXX_COMPILER="$driver")
		# What -mfma and -march=haswell build does not run without it.
		if [[ " $flags " =~ \ -(mfma|march=haswell)\  ]] && ! grep -qw fma /proc/cpuinfo; then
			fail "$row: this processor has no FMA to run '$flags' on"
		fi
		;;
	esac
	local version
	version=$(run_at "$where" "$version_of" --version | head -n 1)
	# clang's line does not tell the machine it builds for.
	[ "$version_of" = "$driver" ] || version="$version, for ${driver%-*}"
	case $outcome in
	rejected) flags_rejected ;;
	refused) flags_refused ;;
	*) flags_held ;;
	esac
	printf '%s\t%s\t%s\n' "$version" "$flags" "$outcome" >"$dir/proven"
}

# The compiler itself stops at the flags of a flag row, on a file that it
# builds without them (flag_set's locals).
flags_rejected() {
	step "$dir: $version $flags must be rejected"
	printf 'int main() {}\n' >"$dir/tiny.cpp"
	run_at "$where" "$driver" -c -o "$dir/tiny.o" "$dir/tiny.cpp" || fail "$row: $driver builds nothing"
	# shellcheck disable=SC2086
	if run_at "$where" "$driver" $flags -c -o "$dir/tiny.o" "$dir/tiny.cpp" >"$dir/build.log" 2>&1; then
		fail "$row: $driver took '$flags'"
	fi
	cat "$dir/build.log"
}

# kwadrat's source stops the build under the flags of a flag row, with an
# error that names each (flag_set's locals).
flags_refused() {
	step "$dir: $version $flags must be refused"
	run_at "$where" cmake -S . -B "$dir" "${args[@]}" -DKWADRAT_TESTS=OFF
	if run_at "$where" cmake --build "$dir" --target kwadrat >"$dir/build.log" 2>&1; then
		fail "$row: '$flags' built kwadrat"
	fi
	# The error and the source line the compiler shows with it.
	local error flag
	if ! error=$(grep -A 2 -E 'src/exact_fp\.h:[0-9]+:[0-9]+: error' "$dir/build.log"); then
		fail_showing "$dir/build.log" "$row: '$flags' failed, but not by kwadrat's own error"
	fi
	echo "$error"
	for flag in $flags; do
		case $flag in -O*) continue ;; esac
		grep -qF -e "$flag" <<<"$error" || fail "$row: kwadrat's error does not name $flag"
	done
}

# The whole suite passes on what a flag row builds, in the compiler's tree
# (flag_set's locals).  Many flag sets leave kwadrat's code as it was: the
# first row of a tree to build a program runs the whole suite on it, and a
# later one that builds the same bytes, on the same machine, is proven by
# them: a run of its own would run that program again.  The tree's proven
# file names each program its suite passed on, and the row.
flags_held() {
	step "$dir: $version $flags, in $tree"
	run_at "$where" cmake -S . -B "$tree" "${args[@]}" 2>&1 | tee "$dir/build.log"
	run_at "$where" cmake --build "$tree" -j "$jobs" --target kwadrat 2>&1 | tee -a "$dir/build.log"
	check_source_quiet "$row" "$dir/build.log" "$flags"
	local program proven
	program=$(sha256sum <"$tree/kwadrat" | cut -d ' ' -f 1)
	touch "$tree/proven"
	if proven=$(grep "^$program " "$tree/proven"); then
		echo "kwadrat is the program of ${proven#* }, byte for byte (sha256 $program): its suite proves it"
	else
		suite "$where" "$tree" "${args[@]}" 2>&1 | tee -a "$dir/build.log"
		cp "$tree/ctest.log" "$dir/ctest.log"
		check_source_quiet "$row" "$dir/build.log" "$flags"
		echo "$program $dir" >>"$tree/proven"
	fi
}

# The README's install line (the root's packages) and its two commands, in
# a clone of this checkout, in the root of another Debian release.
readme() {
	local root=$1
	local dir=build-readme-$root
	local clone=$dir/clone
	local install run test
	install=$(readme_command Prerequisites | grep -m 1 '^apt-get ')
	run=$(readme_command 'Build and run')
	test=$(readme_command 'Build and test')
	rm -rf "$clone"
	git clone -q . "$clone"
	# The root holds the packages already, unless the mirror has moved on
	# since: the line must find them under its names, and may upgrade them
	# (yes answers apt).
	step "$dir: $install"
	if ! { yes || :; } | run_at "$root" env DEBIAN_FRONTEND=noninteractive sh -c "$install" >"$dir/install.log" 2>&1; then
		fail_showing "$dir/install.log" "$dir: the README's install line failed"
	fi
	# It ends with what the README's session shows kwadrat print, for what
	# is typed there.
	step "$dir: $run"
	cd "$clone"
	if ! run_at "$root" sh tests/doc-example.sh --tail README.md sh -c "$run" >"$top/$dir/run.log" 2>&1; then
		fail_showing "$top/$dir/run.log" "$dir: the build and run command failed, or kwadrat printed other than the README's session"
	fi
	step "$dir: $test"
	run_at "$root" sh -c "$test" | tee "$top/$dir/test.log"
	cd "$top"
	check_all_ran "$dir/test.log" "$dir"
}

# Writes WALL, then the processor time, user and system, of the processes
# this shell has waited for, from bash's times (in this shell: in a pipe's
# it would have waited for none), to the row's row.time.
write_row_cost() {
	times >"build-$name/row.times"
	awk -v wall="$1" 'NR == 2 {
		split($0, t, /[ ms]+/)
		printf "%d %.1f\n", wall, t[1] * 60 + t[2] + t[3] * 60 + t[4]
	}' "build-$name/row.times" >"build-$name/row.time"
}

# Shows the row's log, whole, beside the other rows' logs: to the
# scheduler's descriptor 3 when there is one.
show_log() {
	if [ -n "${KWADRAT_CI_ROWS:-}" ]; then
		flock build-ci/show.lock cat "build-$name/row.log" >&3
	else
		cat "build-$name/row.log"
	fi
}

mkdir -p "build-$name" build-ci
status=0
row_started=$(date +%s)
# In the background, where set -e holds for the row: it would not in a
# function called in a condition.  The scheduler's descriptor 3 is this
# shell's alone: the row's commands do not inherit it (mmdebstrap's
# download of packages fails beside that pipe).
{
	step "$name"
	"$@"
} >"build-$name/row.log" 2>&1 </dev/null 3>&- &
wait "$!" || status=$?
# What the row cost, for .ci/rows.sh's account: its wall time and the
# processor time of all it ran, in seconds.
write_row_cost "$(($(date +%s) - row_started))"
show_log || :
if [ "$status" -ne 0 ]; then
	printf 'ci: %s: failed (build-%s/row.log)\n' "$name" "$name" >&2
	if [ -n "${KWADRAT_CI_ROWS:-}" ]; then
		printf 'ci: %s: failed (build-%s/row.log)\n' "$name" "$name" >&3
		kill -TERM 1
	fi
	exit "$status"
fi
