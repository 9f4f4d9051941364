# The files of MPFR a library holding the names of WANTED needs, with what
# they want in turn, in MAP (target-mpfr.sh's own_mpfr), the macros of
# mpfr.h (MACROS, as cpp -dM gives them) expanded.
#
#   awk -f mpfr-needed.awk MACROS MAP WANTED
FILENAME == ARGV[1] {
	if ($1 == "#define") {
		name = $2; sub(/\(.*/, "", name)
		macro[name] = $0
	}
	next
}
FILENAME == ARGV[2] {
	if (NF == 1) ;
	else if ($2 == "D") defines[$3] = $1
	else wants[$1] = wants[$1] " " $3
	named[$1] = NF > 1
	next
}
{ queue[++n] = $1 }
END {
	for (f in named) if (!named[f]) print f
	for (i = 1; i <= n; i++) {
		name = queue[i]
		if (name in seen) continue
		seen[name]
		if (name in macro) {
			body = macro[name]
			while (match(body, /[A-Za-z_][A-Za-z0-9_]*/)) {
				queue[++n] = substr(body, RSTART, RLENGTH)
				body = substr(body, RSTART + RLENGTH)
			}
		}
		if (!(name in defines) || defines[name] in taken) continue
		taken[defines[name]]
		print defines[name]
		m = split(wants[defines[name]], more, " ")
		for (j = 1; j <= m; j++) queue[++n] = more[j]
	}
}
