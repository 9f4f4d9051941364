#!/usr/bin/env bash
# Checks the table of doc/machines.md against release/targets: a row for
# each toolchain there and none other, its compiler and runner as the
# Debian packages, Debian 13 where CI's row runs in that root, the MPFR the
# model test takes, and released where CI releases it.
set -euo pipefail
cd "$(dirname "$0")/.."
awk -f release/targets.awk release/targets | awk '
	function fail(what) { printf "doc/machines.md: %s\n", what; bad = 1 }
	NR == FNR {
		if ($2 == "-" || $2 in where) next
		where[$2] = $6; mpfr[$2] = $5; released[$2] = $7
		split($8, release, ",")
		packages[$2] = release[1] ($4 == "-" ? "" : " " $4)
		next
	}
	/^\| / && NF >= 6 {
		for (i = 2; i <= 6; i++) { cell[i] = $i; gsub(/^ +| +$/, "", cell[i]) }
		if (cell[3] !~ /^`[^`]+`$/) next
		toolchain = substr(cell[3], 2, length(cell[3]) - 2)
		if (!(toolchain in where)) { fail(toolchain ": no such toolchain in release/targets"); next }
		if (toolchain in seen) fail(toolchain ": two rows")
		seen[toolchain]
		listed = cell[4]
		trixie = sub(/^Debian 13: /, "", listed)
		if (trixie != (where[toolchain] == "trixie"))
			fail(toolchain ": Debian 13 is " (trixie ? "" : "not ") "where it says its packages are")
		gsub(/`/, "", listed)
		if (listed != "see WebAssembly below" && listed != packages[toolchain])
			fail(toolchain ": packages " listed ", not " packages[toolchain])
		if (mpfr[toolchain] == "mini-gmp" && index(cell[5], "mini-gmp") == 0 ||
		    mpfr[toolchain] !~ /^(-|mini-gmp)$/ && index(cell[5], "`" mpfr[toolchain] "`") == 0)
			fail(toolchain ": its MPFR is " mpfr[toolchain])
		if ((cell[6] == "yes") != (released[toolchain] == "yes"))
			fail(toolchain ": released is " released[toolchain])
	}
	END {
		for (toolchain in where)
			if (!(toolchain in seen)) fail(toolchain ": no row")
		exit bad
	}' FS=' ' - FS='|' doc/machines.md
