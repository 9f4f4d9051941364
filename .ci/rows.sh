#!/usr/bin/env bash
# CI in its root, where .ci/run runs this, in the clone: the tables'
# checks, the proof that a failing row ends every row, then the rows that
# .ci/CMakeLists.txt declares, which CTest runs in build-ci side by side
# (.ci/schedule.sh), then what the flag sets proved and where the time
# went.  Stops at the first failure.  CI_ROWS, a regular expression of row
# names as ctest -R takes it, matched against the whole name, runs those
# rows alone (and the roots they need).
set -eu -o pipefail
cd "$(dirname "$0")/.."
top=$PWD
me=ci
. release/common.sh
export CI_STARTED=${CI_STARTED:-$(date +%s)}

sh tools/doc-tables.sh --check || fail "doc/'s tables are not what release/targets, .ci/compilers and .ci/flag-sets make"
step "shellcheck: every shell file of the checkout"
bash .ci/shellcheck.sh

# What the work tree holds beside its commit: CI adds nothing but ignored
# build folders, so that every release it makes is of the commit alone.
print_tree_state() {
	git -c core.fsmonitor=false status --porcelain --untracked-files=all
}
tree_before=$(print_tree_state)

step "a failing row ends every row"
bash .ci/rows-test.sh

# Each suite bootstrapped once in this run, for all its roots (see
# release/debian-root.sh): not from an earlier run, when the mirror may
# have moved on.
export KWADRAT_ROOT_CACHE=$top/build-roots/cache
rm -rf "$KWADRAT_ROOT_CACHE" build-ci
mkdir -p build-roots build-ci
: >build-ci/started
cmake -S .ci -B build-ci -DCI_CORES="$(nproc)" >build-ci/configure.log ||
    fail "the rows cannot be declared: $(cat build-ci/configure.log)"
selected=()
[ -z "${CI_ROWS:-}" ] || selected=(-R "^($CI_ROWS)\$")
mapfile -t rows < <(ctest --test-dir build-ci -N "${selected[@]}" | sed -n 's/^ *Test  *#[0-9]*: //p')
[ "${#rows[@]}" -gt 0 ] || fail "CI_ROWS='${CI_ROWS:-}' takes no row"
step "${#rows[@]} rows, $(cat build-ci/rows-at-once) at a time"
bash .ci/schedule.sh build-ci "${selected[@]}" || fail "a row failed"
# A row that did not run is a failure.
for name in "${rows[@]}"; do
	[ "build-$name/row.time" -nt build-ci/started ] || fail "$name: CTest did not run it"
done

step "what the flag sets proved"
printf '%-52s  %-8s  %s\n' compiler outcome flags
for name in "${rows[@]}"; do
	[ -f "build-$name/proven" ] || continue
	IFS=$'\t' read -r version flags outcome <"build-$name/proven"
	printf '%-52s  %-8s  %s\n' "$version" "$outcome" "$flags"
done

step "where the time went: each row's processor and wall seconds, the costliest first"
for time in build-*/row.time; do
	[ "$time" -nt build-ci/started ] || continue
	read -r wall cpu <"$time"
	echo "$cpu $wall ${time%/row.time}"
done | sort -rn | awk '
	{ total += $1; if (NR <= 40) printf "%8.1f %6d  %s\n", $1, $2, substr($3, 7) }
	END { printf "%8.1f processor seconds in all: %.0f s on two processors at best\n", total, total / 2 }'

after=$(print_tree_state)
[ "$after" = "$tree_before" ] ||
    fail "CI changed the work tree outside its ignored build folders: $(echo "$after" | paste -sd ' ')"

step "done"
