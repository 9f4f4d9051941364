# The packages of each Debian root CI builds in, a line a root: ROOT and
# its packages.  ci is CI's own root: its tools, the compilers of the flag
# sets that run there, what each row there needs, and each released
# machine's release packages, as its release is configured there.  The
# others are made inside it: bookworm bare, for the README's line to install
# what its two commands need, and those where .ci/compilers or
# release/targets build, each with what the README installs and git.
#
#   awk -f release/targets.awk release/targets |
#       awk -f .ci/packages.awk README.md .ci/tools - .ci/compilers
function add(root, list,    n, p, i) {
	if (!(root in packages)) {
		order[++roots] = root
		packages[root] = ""
	}
	n = split(list, p, /[ ,]+/)
	for (i = 1; i <= n; i++) {
		if (p[i] == "" || p[i] == "-" || (root, p[i]) in has)
			continue
		# One of another architecture (NAME:ARCH) is for a root of it.
		if (root == "ci" && p[i] ~ /:/)
			continue
		has[root, p[i]]
		packages[root] = packages[root] " " p[i]
	}
}
# A root made inside CI's, for the rows at WHERE.
function other(where, list) {
	if (!(where in packages))
		add(where, readme " git")
	add(where, list)
}
# The Debian package of a compiler driver: none for another machine's,
# which that machine's line names.
function package_of(driver) {
	if (driver ~ /-linux-gnu.*-(g|clang)\+\+$/)
		return ""
	sub(/^clang\+\+-/, "clang-", driver)
	return driver
}
BEGIN {
	add("ci", "")
	add("bookworm", "")
}
FILENAME == "README.md" {
	if (/^## /)
		section = $0
	if (section == "## Prerequisites" && readme == "" && sub(/^    apt-get .*apt-get install /, ""))
		readme = $0
	next
}
/^#/ || NF == 0 { next }
FILENAME == ".ci/tools" { add("ci", $0); next }
FILENAME == ".ci/compilers" {
	if ($2 == "host")
		add("ci", package_of($3))
	else
		other($2, package_of($3))
	next
}
# release/targets, its columns in full as release/targets.awk gives them.
{
	if ($5 == "host")
		add("ci", $8)
	else if ($5 != "-")
		other($5, $8 ($4 == "mini-gmp" ? ",xz-utils" : ""))
	if ($6 == "yes")
		add("ci", $7)
}
END {
	if (readme == "") {
		print "packages.awk: README.md has no install line" > "/dev/stderr"
		exit 1
	}
	for (i = 1; i <= roots; i++)
		print order[i] packages[order[i]]
}
