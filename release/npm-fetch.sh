#!/bin/sh
# Fetches into npm's cache the packages that the lockfile in each FOLDER
# pins, beside its package.json, with npm ci, running no script: for
# build.sh, before the build, which has no network.  A lockfile whose
# packages do not all come from the registry with a sha512, which npm
# checks each against, is refused: npm would fetch one from git, a file or
# an address unchecked.
#
#   npm-fetch.sh FOLDER...
set -eu
for folder; do
	node - "$folder/package-lock.json" <<-'END'
	const file = process.argv[2];
	const lock = JSON.parse(require("fs").readFileSync(file, "utf8"));
	const unchecked = Object.entries(lock.packages ?? {}).filter(([path, entry]) =>
	    path !== "" && !entry.link && !entry.inBundle &&
	    ("resolved" in entry || !/^sha512-/.test(entry.integrity ?? "")));
	for (const [path] of unchecked)
		console.error(`${file}: ${path} is not the registry's, with its sha512`);
	process.exit(lock.lockfileVersion >= 2 && unchecked.length === 0 ? 0 : 1);
	END
	(cd "$folder" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error --update-notifier=false)
	rm -rf "$folder/node_modules"
done
