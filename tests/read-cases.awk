# The cases of a table (tests/*.cases) named name, or every one where name
# is empty, each written into the folder dir/N as run-case.sh reads it (see
# there), each line expected ending in eol.  Status 1 where there is none.
function fresh(file, text) {
	printf "%s", text >(at "/" file)
	close(at "/" file)
}
function flush() {
	if (at != "")
		close(at "/out")
	at = ""
}
/^== / {
	flush()
	if (name != "" && substr($0, 4) != name)
		next
	at = dir "/" (++n)
	system("mkdir -p \"" at "\"")
	printf "" >(at "/out")
	fresh("err", "")
	fresh("typed", "")
	fresh("status", "0")
	fresh("stdin", "")
	fresh("stdout", "")
	next
}
at == "" { next }
/^$/ { flush(); next }
/^in:/ { sub(/^in: ?/, ""); fresh("typed", $0); next }
/^stdin: / { fresh("stdin", substr($0, 8)); next }
/^stdout: / { fresh("stdout", substr($0, 9)); next }
/^status: / { fresh("status", substr($0, 9)); next }
/^stderr: / { printf "%s%s", substr($0, 9), eol >>(at "/err"); close(at "/err"); next }
/^windows stderr: / {
	printf "%s%s", substr($0, 17), eol >>(at "/windows-err")
	close(at "/windows-err")
	next
}
{ printf "%s%s", $0, eol >(at "/out") }
END { exit n == 0 }
