#!/bin/sh
# Checks that doc/building.md's table of flags says what CI's flag sets
# prove, no more and no less, for the x86-64 releases of .ci/compilers:
# each flag the table calls held, refused or not accepted by a release is
# built so by a flag set for that release, and each flag set's flags are in
# the table with that outcome for each release it builds.
#
# A row of the table is "| `FLAGS`... | GCC | clang | ... |", a cell being
# "held: 11 to 16; refused: 18, 19" and the like, its releases single ones
# or ranges of those in the compilers table.  Flags in one `span` are one
# set: held if a held set has them all, refused or not accepted if a set
# of that outcome has them and no more, but for its -O level.
set -eu
cd "$(dirname "$0")/.."

table() {
	sed '/^#/d' ".ci/$1"
}

{
	echo '#compilers'
	table compilers
	echo '#flag_sets'
	table flag-sets
	echo '#doc'
	sed -n '/^| flags | GCC | clang |/,/^[^|]/p' doc/building.md
} | awk "$(cat .ci/selects.awk)"'
function level(f) { return f ~ /^-O[0-3sgz]?$/ }

# Whether flags a are all among flags b.
function among(a, b,    n, x, i) {
	n = split(a, x, " ")
	for (i = 1; i <= n; i++)
		if (index(" " b " ", " " x[i] " ") == 0)
			return 0
	return 1
}

function without_level(a,    n, x, i, r) {
	n = split(a, x, " ")
	r = ""
	for (i = 1; i <= n; i++)
		if (!level(x[i]))
			r = r (r == "" ? "" : " ") x[i]
	return r
}

# Whether a set of outcome o with flags f proves span s so.
function proves(s, f, o) {
	if (o == "held")
		return among(s, f)
	return among(without_level(s), without_level(f)) && among(without_level(f), without_level(s))
}

function complain(what) {
	print "flag-table: " what > "/dev/stderr"
	bad = 1
}

/^#/ { part = substr($0, 2); next }

part == "compilers" && $1 ~ /^(gcc|clang)-[0-9]+$/ { compiler[$1] = 1 }

part == "flag_sets" && NF >= 4 {
	flags = $4
	for (i = 5; i <= NF; i++)
		flags = flags " " $i
	for (c in compiler)
		if (selects($2, c)) {
			sets++
			set_compiler[sets] = c
			set_outcome[sets] = $3
			set_flags[sets] = flags
		}
}

part == "doc" && /^\|/ && !/^\| flags \|/ && !/^\|[-| ]*$/ {
	split($0, cell, "|")
	line = cell[2]
	nspans = 0
	while (match(line, /`[^`]+`/)) {
		span[++nspans] = substr(line, RSTART + 1, RLENGTH - 2)
		line = substr(line, RSTART + RLENGTH)
	}
	if (nspans == 0)
		complain("no flag in row: " $0)
	for (col = 3; col <= 4; col++) {
		family = col == 3 ? "gcc" : "clang"
		text = cell[col]
		gsub(/^ +| +$/, "", text)
		if (text == "")
			continue
		nclauses = split(text, clause, "; ")
		for (k = 1; k <= nclauses; k++) {
			if (!match(clause[k], /^(held|refused|not accepted): /)) {
				complain("cannot read \"" clause[k] "\" in row: " $0)
				continue
			}
			outcome = substr(clause[k], 1, RLENGTH - 2)
			if (outcome == "not accepted")
				outcome = "rejected"
			nreleases = split(substr(clause[k], RLENGTH + 1), release, ", ")
			for (r = 1; r <= nreleases; r++) {
				low = release[r]
				high = release[r]
				if (split(release[r], bounds, " to ") == 2) {
					low = bounds[1]
					high = bounds[2]
				}
				if (low !~ /^[0-9]+$/ || high !~ /^[0-9]+$/) {
					complain("cannot read releases \"" release[r] "\" in row: " $0)
					continue
				}
				named = 0
				for (c in compiler) {
					v = c
					sub(/.*-/, "", v)
					if (index(c, family "-") != 1 || v + 0 < low + 0 || v + 0 > high + 0)
						continue
					named = 1
					for (j = 1; j <= nspans; j++) {
						claims++
						claim_span[claims] = span[j]
						claim_compiler[claims] = c
						claim_outcome[claims] = outcome
					}
				}
				if (!named)
					complain(family " " release[r] " is not in the compilers table: " $0)
			}
		}
	}
}

END {
	for (i = 1; i <= claims; i++) {
		found = 0
		for (j = 1; j <= sets && !found; j++)
			found = set_compiler[j] == claim_compiler[i] &&
			    set_outcome[j] == claim_outcome[i] &&
			    proves(claim_span[i], set_flags[j], claim_outcome[i])
		if (!found)
			complain("the doc says `" claim_span[i] "` " claim_outcome[i] " by " \
			    claim_compiler[i] ", which no flag set builds so")
	}
	for (j = 1; j <= sets; j++) {
		n = set_outcome[j] == "held" ? split(set_flags[j], flag, " ") : 1
		for (k = 1; k <= n; k++) {
			found = 0
			for (i = 1; i <= claims && !found; i++) {
				if (claim_compiler[i] != set_compiler[j] || claim_outcome[i] != set_outcome[j])
					continue
				if (set_outcome[j] == "held")
					found = among(flag[k], claim_span[i]) && among(claim_span[i], set_flags[j])
				else
					found = proves(claim_span[i], set_flags[j], set_outcome[j])
			}
			if (!found)
				complain(set_compiler[j] " builds `" (set_outcome[j] == "held" ? flag[k] : \
				    set_flags[j]) "` " set_outcome[j] ", which the doc does not say")
		}
	}
	exit bad
}'
