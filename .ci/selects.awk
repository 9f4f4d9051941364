# Whether the comma-separated selectors of a flag set (see .ci/flag-sets)
# take compiler c of .ci/compilers: its name, its family (gcc, clang), or a
# range of the family's releases (clang-13..17, clang-18..).  For .ci/flag-rows.awk
# and tools/flag-table.awk alike.
function selects(selectors, c,    n, s, i, family, release, low, high) {
	family = c; sub(/-[0-9]+$/, "", family)
	release = c; sub(/.*-/, "", release)
	n = split(selectors, s, ",")
	for (i = 1; i <= n; i++) {
		if (s[i] == c || s[i] == family)
			return 1
		if (index(s[i], family "-") == 1 && index(s[i], "..")) {
			low = substr(s[i], length(family) + 2)
			high = low
			sub(/\.\..*/, "", low)
			sub(/.*\.\./, "", high)
			if (release + 0 >= low + 0 && (high == "" || release + 0 <= high + 0))
				return 1
		}
	}
	return 0
}
