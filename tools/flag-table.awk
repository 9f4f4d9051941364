# The table of flags of doc/building.md, from .ci/compilers and .ci/flag-sets
# (read in that order, after .ci/selects.awk): for each flag of a held set,
# and each refused or not accepted set but for its -O level, the x86-64
# releases of GCC and clang that build it so, a row each in the order the
# flag sets first name them.
function level(f) { return f ~ /^-O[0-3sgz]?$/ }

# The releases of FAMILY that take OUTCOME for ROW: "11 to 16", "21, 22".
function releases(row, family, outcome,    i, s, run, first, last) {
	s = ""
	run = 0
	for (i = 1; i <= ncompilers + 1; i++) {
		if (i <= ncompilers && compiler_family[i] == family &&
		    (row SUBSEP compiler[i]) in outcome_of && outcome_of[row, compiler[i]] == outcome) {
			if (run++ == 0)
				first = compiler_release[i]
			last = compiler_release[i]
			continue
		}
		if (i <= ncompilers && compiler_family[i] != family)
			continue
		if (run > 0)
			s = s (s == "" ? "" : ", ") first (run == 1 ? "" : run == 2 ? ", " last : " to " last)
		run = 0
	}
	return s
}

# The cell of FAMILY for ROW: each outcome with its releases, in the order
# of the family's first release that has it.
function cell(row, family,    i, s, o, said, r) {
	s = ""
	for (i = 1; i <= ncompilers; i++) {
		if (compiler_family[i] != family || !((row SUBSEP compiler[i]) in outcome_of))
			continue
		o = outcome_of[row, compiler[i]]
		if (o in said)
			continue
		said[o]
		r = releases(row, family, o)
		s = s (s == "" ? "" : "; ") (o == "rejected" ? "not accepted" : o) ": " r
	}
	return s
}

function claim(row, c, outcome) {
	if (!(row in known)) {
		known[row]
		rows[++nrows] = row
	}
	if ((row SUBSEP c) in outcome_of && outcome_of[row, c] != outcome) {
		printf ".ci/flag-sets: %s by %s both %s and %s\n", row, c, outcome_of[row, c], outcome > "/dev/stderr"
		failed = 1
	}
	outcome_of[row, c] = outcome
}

FNR == 1 { part++ }
/^#/ || NF == 0 { next }

part == 1 && $1 ~ /^(gcc|clang)-[0-9]+$/ {
	compiler[++ncompilers] = $1
	compiler_family[ncompilers] = $1
	sub(/-.*/, "", compiler_family[ncompilers])
	compiler_release[ncompilers] = $1
	sub(/.*-/, "", compiler_release[ncompilers])
}

part == 2 {
	for (i = 1; i <= ncompilers; i++) {
		if (!selects($2, compiler[i]))
			continue
		if ($3 == "held") {
			for (f = 4; f <= NF; f++)
				claim($f, compiler[i], "held")
			continue
		}
		row = ""
		for (f = 4; f <= NF; f++)
			if (!level($f))
				row = row (row == "" ? "" : " ") $f
		claim(row, compiler[i], $3)
	}
}

END {
	if (failed)
		exit 1
	print "| flags | GCC | clang |"
	print "|---|---|---|"
	for (r = 1; r <= nrows; r++)
		printf "| `%s`%s | %s | %s |\n", rows[r], index(rows[r], " ") ? ", together" : "",
		    cell(rows[r], "gcc"), cell(rows[r], "clang")
}
