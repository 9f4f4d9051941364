# The flag rows of CI: each flag set of .ci/flag-sets with each compiler of
# .ci/compilers its selectors take (see selects.awk), this machine's
# compilers first.  A line a row, its fields split by tabs: the row's
# name, the flag set's, the compiler's, where it runs, its driver, the
# MPFR a driver for another machine takes (that of its machine's line of
# release/targets, - for none), the outcome and the flags.
#
#   awk -f release/targets.awk release/targets |
#       awk -f .ci/selects.awk -f .ci/flag-rows.awk - .ci/compilers .ci/flag-sets
BEGIN { OFS = "\t" }
/^#/ || NF == 0 { next }
FILENAME == "-" { mpfr_of[$2] = $4; next }
FILENAME ~ /compilers$/ {
	compilers[++n] = $1
	where[$1] = $2
	driver[$1] = $3
	next
}
{
	flags = $0
	sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+[^ \t]+[ \t]+/, "", flags)
	sets[++m] = $1 OFS $2 OFS $3 OFS flags
}
function rows(on,    i, j, f, c, taken, mpfr, triple) {
	for (i = 1; i <= m; i++) {
		split(sets[i], f, OFS)
		taken = 0
		for (j = 1; j <= n; j++) {
			c = compilers[j]
			if (!selects(f[2], c))
				continue
			taken = 1
			if ((where[c] == "host") != (on == "host"))
				continue
			mpfr = "-"
			if (driver[c] ~ /-(g|clang)\+\+$/ && driver[c] ~ /-linux-gnu/) {
				triple = driver[c]
				sub(/-[^-]+$/, "", triple)
				mpfr = mpfr_of[triple]
			}
			print "flags-" f[1] "-" c, f[1], c, where[c], driver[c], mpfr, f[3], f[4]
		}
		if (!taken) {
			printf "flag set %s: no compiler is %s\n", f[1], f[2] > "/dev/stderr"
			exit 1
		}
	}
}
END {
	rows("host")
	rows("roots")
}
