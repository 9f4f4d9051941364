// Makes, with npm's own cmd-shim (package-lock.json pins it), the shims
// that npm puts in a bin folder on Windows for each command of an installed
// package, and fails unless every one of them runs node, and node alone, on
// that command's file: a shim that ran sh, as one made from a shell
// script's first line does, fails where no sh is on the PATH.
//
//   node shims.mjs NODE_MODULES PACKAGE_DIR SHIM_DIR
//
// NODE_MODULES is where `npm ci` put the pinned packages, PACKAGE_DIR the
// installed package, SHIM_DIR a folder for the shims (COMMAND, COMMAND.cmd
// and COMMAND.ps1, as npm names them).
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const [modules, packageDir, shimDir] = process.argv.slice(2);
if (shimDir === undefined) {
	console.error('usage: node shims.mjs NODE_MODULES PACKAGE_DIR SHIM_DIR');
	process.exit(2);
}
const cmdShim = createRequire(resolve(modules, 'kwadrat-npm.cjs'))('cmd-shim');
const { name, bin } = JSON.parse(readFileSync(join(packageDir, 'package.json'), 'utf8'));
const commands = typeof bin === 'string' ? { [name]: bin } : bin;

// What each kind of shim runs, as cmd-shim writes it: the program, then the
// file it is given.  A program found beside the shim (node.exe in the bin
// folder, as on Windows) counts as the program of that name.
const runs = {
	'.cmd': { program: /SET "_prog=(?:%dp0%\\)?([^"]*?)(?:\.exe)?"/g, file: /"%dp0%\\([^"]*)" %\*/g },
	'.ps1': { program: /& "(?:\$basedir\/)?([^"$]*)\$exe"/g, file: /\$exe"\s+"\$basedir\/([^"]*)" \$args/g },
	'': { program: /exec (?:"\$basedir\/)?([^" ]+)"? /g, file: /"\$basedir\/([^"]*)" "\$@"/g },
};
const all = (text, pattern) => [...text.matchAll(pattern)].map((match) => match[1]);

let faults = 0;
const fault = (text) => {
	console.error(`shims.mjs: ${text}`);
	faults++;
};
rmSync(shimDir, { recursive: true, force: true });
mkdirSync(shimDir, { recursive: true });
for (const [command, file] of Object.entries(commands)) {
	const shim = join(shimDir, command);
	await cmdShim(join(packageDir, file), shim);
	for (const [suffix, { program, file: given }] of Object.entries(runs)) {
		const text = readFileSync(`${shim}${suffix}`, 'utf8');
		const programs = all(text, program);
		const files = all(text, given).map((path) => resolve(shimDir, path.replaceAll('\\', '/')));
		if (programs.length === 0 || programs.some((found) => found !== 'node'))
			fault(`${command}${suffix} runs ${programs.join(', ') || 'no program cmd-shim writes'}, not node`);
		else if (files.length === 0 || files.some((path) => path !== resolve(packageDir, file)))
			fault(`${command}${suffix} runs node on ${files.join(', ') || 'nothing'}, not ${file}`);
		else
			console.log(`${command}${suffix}: node ${file}`);
	}
}
process.exit(faults === 0 ? 0 : 1);
