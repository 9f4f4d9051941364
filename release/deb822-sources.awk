# The Debian archives of apt's deb822 sources (sources.list.d/*.sources),
# one "URI SUITE" a line: those of each stanza that is of Types deb and
# not disabled.  For debian-root.sh.
function flush() {
	if (types ~ /(^| )deb( |$)/ && enabled != "no") {
		n = split(uris, u, " ")
		m = split(suites, s, " ")
		for (i = 1; i <= n; i++)
			for (j = 1; j <= m; j++)
				print u[i], s[j]
	}
	types = uris = suites = enabled = ""
}
/^#/ { next }
/^[ \t]*$/ { flush(); next }
{ value = $0; sub(/^[^:]*:[ \t]*/, "", value) }
/^Types:/ { types = value }
/^URIs:/ { uris = value }
/^Suites:/ { suites = value }
/^Enabled:/ { enabled = tolower(value) }
END { flush() }
