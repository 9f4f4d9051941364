# The packages a record's Linked-Packages field lists for one artifact, one
# a line, from its fields as buildinfo-fields.awk gives them.  Run with
# -F '\t' -v artifact=NAME.  For buildinfo.sh linked.
/^[^ ]/ { inside = $1 == "Linked-Packages"; next }
inside && index($0, " " artifact ":") == 1 {
	list = substr($0, length(artifact) + 3)
	n = split(list, packages, ", ")
	for (i = 1; i <= n; i++)
		if (packages[i] ~ /[^ ]/)
			print packages[i]
}
