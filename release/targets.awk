# Reads release/targets: each line of a machine with its release's packages
# and CI's row's, comma-separated, in full:
#   name toolchain runner mpfr where released release row-packages options
# where release is the release root's packages (an = taken from the line
# above of the same toolchain) and row-packages what CI's row needs.
/^#/ || NF == 0 { next }
{
	if ($7 == "=") {
		if (!($2 in release)) {
			printf "release/targets: %s: no line above of toolchain %s for =\n", $1, $2 > "/dev/stderr"
			exit 1
		}
		$7 = release[$2]
	}
	if (!($2 in release))
		release[$2] = $7
	row = $7
	if ($3 != "-") row = row "," $3
	if ($8 != "-") row = row "," $8
	$8 = row
	print
}
