# The cases of streams.cases for the command as (npm, wasi-run, or empty for
# the console's): those marked AS,...: in place of the console's of the same
# HOW, and no case marked for others.  For streams.sh.
/^#/ || NF == 0 { next }
{ row[++n] = $0 }
$1 ~ /:/ {
	split($1, marked, ":")
	if (index("," marked[1] ",", "," as ","))
		mine[$2] = 1
}
END {
	for (i = 1; i <= n; i++) {
		split(row[i], field, " ")
		if (field[1] !~ /:/) {
			if (!(field[2] in mine))
				print row[i]
			continue
		}
		split(field[1], marked, ":")
		if (index("," marked[1] ",", "," as ",")) {
			sub(/^[^:]*:/, "", row[i])
			print row[i]
		}
	}
}
