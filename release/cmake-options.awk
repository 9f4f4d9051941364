# The checks of cmake-options.sh, over the options on standard input, with
# table the path of cmake-options.table.
function fail(message) {
	print "cmake-options.sh: " message >"/dev/stderr"
	failed = 1
	exit 1
}
# A path inside /usr, without . or .. going out of it.
function usr_path(path) {
	return path ~ /^\/usr(\/[A-Za-z0-9_.+-]+)*$/ && path !~ /\/\.\.?(\/|$)/
}
# A compiler or linker flag that changes what is made, never what runs:
# no plugin, wrapper, response file or other program (-Wl, passes any
# word to the linker); a file of settings for the compiler driver has no
# form here.
function flag(word,    items, n, i) {
	if (word ~ /plugin|wrapper|@/)
		return 0
	if (word ~ /^-(O[0-3sgz]?|g[a-z0-9-]*|s|pie|no-pie|static|static-pie|static-libgcc|static-libstdc\+\+|pthread|nostdinc|nostdinc\+\+|nostdlibinc|isystem)$/)
		return 1
	if (word ~ /^-D[A-Za-z_][A-Za-z0-9_]*(=[A-Za-z0-9_.+-]*)?$/ || word ~ /^-U[A-Za-z_][A-Za-z0-9_]*$/)
		return 1
	if (word ~ /^-(f|m|W)[a-z0-9][a-z0-9+-]*(=[A-Za-z0-9_.+-]+)?$/ || word ~ /^-std=[a-z0-9+]+$/)
		return 1
	if (word ~ /^--param=[a-z0-9-]+=[0-9]+$/ || word ~ /^--target=[a-z0-9_-]+$/)
		return 1
	if (word ~ /^--sysroot=/)
		return usr_path(substr(word, 11))
	if (word ~ /^-Wl,/) {
		n = split(substr(word, 5), items, ",")
		for (i = 1; i <= n; i++)
			if (items[i] !~ /^(-[-a-z0-9]+(=[a-z0-9_.-]+)?|[a-z0-9_.-]+)$/)
				return 0
		return n > 0
	}
	return usr_path(word)
}
function valid(kind, value,    words, n, i) {
	if (kind == "generator")
		return value == "Unix Makefiles" || value == "Ninja"
	if (kind == "toolchain")
		return value ~ /^cmake\/toolchains\/[A-Za-z0-9_-][A-Za-z0-9_.-]*\.cmake$/
	if (kind == "build-type")
		return value ~ /^(Release|RelWithDebInfo|MinSizeRel|Debug)$/
	# A tool by its name, or its path in /usr/bin (or LLVM own folder).
	if (kind == "compiler")
		return value ~ /^(\/usr\/bin\/)?([a-z0-9_]+(-[a-z0-9_]+)*-)?(g\+\+|c\+\+|clang\+\+)(-posix)?(-[0-9]+)?$/
	if (kind == "archiver")
		return value ~ /^(\/usr\/bin\/|\/usr\/lib\/llvm-[0-9]+\/bin\/)?([a-z0-9_]+(-[a-z0-9_]+)*-)?(ar|ranlib|strip)(-[0-9]+)?$/
	if (kind == "flags") {
		n = split(value, words, " ")
		for (i = 1; i <= n; i++)
			if (!flag(words[i]))
				return 0
		return 1
	}
	if (kind == "number")
		return value ~ /^[0-9]+$/
	if (kind == "boolean")
		return toupper(value) ~ /^(ON|OFF|TRUE|FALSE|YES|NO|0|1)?$/
	if (kind == "web")
		return value ~ /^(ON|OFF|AUTO)$/
	# "Name <address>": nothing a shell, make or awk would read as its own.
	if (kind == "contact")
		return value ~ /^[^],[$`"\\;|&<>(){}*?!~#%^=]+ <[A-Za-z0-9._+-]+@[A-Za-z0-9.-]+>$/
	fail("cmake-options.table gives " kind ", which is no kind of value")
}
BEGIN {
	while ((getline line <table) > 0) {
		if (line ~ /^#/ || line !~ /[^ \t]/)
			continue
		split(line, row, " ")
		if (row[1] ~ /_\*$/)
			suffixed[substr(row[1], 1, length(row[1]) - 2)] = row[2]
		else
			kinds[row[1]] = row[2]
	}
	close(table)
}
{
	if ($0 ~ /^-G/) {
		name = "-G"
		value = substr($0, 3)
	} else if (match($0, /^-D[A-Za-z_][A-Za-z0-9_]*=/)) {
		name = substr($0, 3, RLENGTH - 3)
		value = substr($0, RLENGTH + 1)
	} else {
		fail("\"" $0 "\" is no setting a release records")
	}
	kind = kinds[name]
	if (kind == "" && match(name, /_[A-Z]+$/))
		kind = suffixed[substr(name, 1, RSTART - 1)]
	if (kind == "")
		fail(name " is no setting a release records (cmake-options.table): \"" $0 "\"")
	if (!valid(kind, value))
		fail(name " is given \"" value "\", which is no " kind " a release records")
	options[++count] = $0
}
END {
	if (failed)
		exit 1
	for (i = 1; i <= count; i++)
		print options[i]
}
