# Reads release/targets: each line of a machine with its release's packages
# and CI's row's, comma-separated, in full:
#   name toolchain arch runner mpfr where released release row-packages options
# where release is the release root's packages (an = taken from the line
# above of the same toolchain) and row-packages what CI's row needs.
/^#/ || NF == 0 { next }
{
	if ($8 == "=") {
		if (!($2 in release)) {
			printf "release/targets: %s: no line above of toolchain %s for =\n", $1, $2 > "/dev/stderr"
			exit 1
		}
		$8 = release[$2]
	}
	if (!($2 in release))
		release[$2] = $8
	row = $8
	if ($4 != "-") row = row "," $4
	if ($9 != "-") row = row "," $9
	$9 = row
	print
}
