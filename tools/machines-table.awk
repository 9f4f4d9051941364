# The table of doc/machines.md, from release/targets as release/targets.awk
# gives it, a row for each of its lines; a machine's name is the first line
# of its toolchain file, up to ", with".
function suite(s) {
	if (s == "bookworm") return "Debian 12"
	if (s == "trixie") return "Debian 13"
	if (s == "sid") return "Debian unstable"
	return s
}
# The packages of a comma-separated list, each once.
function code(list,    n, p, i, s, seen) {
	n = split(list, p, ",")
	s = ""
	for (i = 1; i <= n; i++)
		if (!(p[i] in seen)) {
			seen[p[i]]
			s = s (s == "" ? "" : " ") p[i]
		}
	return "`" s "`"
}
BEGIN {
	print "| machine | CI's row | toolchain file | Debian packages | CI runs it | the model test's MPFR | released |"
	print "|---|---|---|---|---|---|---|"
}
{
	name = "this machine, x86-64 Linux"
	file = "none"
	if ($2 != "-") {
		file = "`" $2 "`"
		toolchain = "cmake/toolchains/" $2 ".cmake"
		if ((getline name < toolchain) <= 0) {
			printf "%s: no such toolchain file\n", toolchain > "/dev/stderr"
			exit 1
		}
		close(toolchain)
		sub(/^# */, "", name)
		sub(/, with .*/, "", name)
	}
	row = "`" $1 "`"
	options = ""
	for (i = 9; i <= NF; i++)
		options = options (options == "" ? "" : " ") $i
	if (options != "")
		row = row ", `" options "`"
	if ($5 == "-")
		where = "by CI's other rows"
	else if ($5 == "host")
		where = "yes"
	else if (split($5, root, "+") == 2)
		where = "in a " suite(root[1]) " root with `" root[2] "`"
	else
		where = "in a " suite($5) " root"
	if ($4 == "-")
		mpfr = "its root's own"
	else if ($4 == "mini-gmp")
		mpfr = "over mini-gmp, built from source"
	else
		mpfr = "Debian's, `" $4 "`"
	printf "| %s | %s | %s | %s | %s | %s | %s |\n", name, row, file, code($8), where, mpfr,
	    $6 == "yes" ? "yes" : ""
}
