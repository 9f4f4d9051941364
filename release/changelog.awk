# CHANGELOG.md's sections as Debian changelog entries, dated at noon UTC
# of the day each names, signed by maintainer; a section of changes not yet
# released (## Unreleased) has no version nor day to give, and is left out.
# For deb.sh.
function close_entry() {
	if (version != "") {
		command = "date -u -R -d \"" day " 12:00\""
		command | getline stamp
		close(command)
		printf "\n -- %s  %s\n", maintainer, stamp
	}
}
/^## Unreleased/ {
	close_entry()
	version = ""
	next
}
/^## / {
	close_entry()
	if (printed)
		print ""
	version = $2
	day = $3
	gsub(/[()]/, "", day)
	printf "kwadrat (%s) unstable; urgency=medium\n\n", version
	printed = 1
	next
}
version == "" { next }
/^- / { print "  * " substr($0, 3); next }
/^  / { print "  " $0; next }
END { close_entry() }
