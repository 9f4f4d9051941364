# Each field of a record (a buildinfo), as the name, a tab, and the value,
# then each line of it on its own: "NAME<tab>VALUE" and " LINE".  What is
# no field's (a line before the first) stops it.  For buildinfo.sh.
/^[A-Za-z0-9][A-Za-z0-9-]*:/ {
	name = substr($0, 1, index($0, ":") - 1)
	value = substr($0, index($0, ":") + 1)
	sub(/^[ \t]+/, "", value)
	sub(/[ \t]+$/, "", value)
	print name "\t" value
	next
}
/^[ \t]/ && name != "" { line = $0; sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line); print " " line; next }
/^$/ { next }
{ print "not a field: " $0 >"/dev/stderr"; exit 1 }
