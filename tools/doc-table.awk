# A doc with its table between its markers, the lines
#   <!-- made by tools/doc-tables.sh -->  and  <!-- end -->,
# made the lines of the file table; status 1 unless it has one such pair.
# For doc-tables.sh.
/^<!-- made by tools\/doc-tables.sh -->$/ {
	print
	while ((getline line < table) > 0)
		print line
	skipping = 1
	found++
	next
}
/^<!-- end -->$/ { skipping = 0 }
!skipping { print }
END { exit found != 1 || skipping }
