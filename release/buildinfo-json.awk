# A record's fields as buildinfo-fields.awk gives them, as one JSON object:
# each field's value a string, a multi-line field's lines an array.  Run
# with -F '\t'.  For buildinfo.sh json.
function quoted(text) {
	gsub(/\\/, "&&", text)
	gsub(/"/, "\\\"", text)
	gsub(/\t/, "\\t", text)
	return "\"" text "\""
}
function flush() {
	if (name == "")
		return
	printf "%s%s: ", (printed++ ? ",\n " : "{"), quoted(name)
	if (!multi)
		printf "%s", quoted(value)
	else {
		printf "["
		for (i = 1; i <= count; i++)
			printf "%s%s", (i > 1 ? ", " : ""), quoted(lines[i])
		printf "]"
	}
}
/^[^ ]/ {
	flush()
	name = $1
	value = substr($0, index($0, "\t") + 1)
	count = multi = 0
	if (value != "")
		lines[++count] = value
	next
}
{
	multi = 1
	lines[++count] = substr($0, 2)
}
END { flush(); print (printed ? "}" : "{}") }
