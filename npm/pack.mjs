// Makes the npm package kwadrat with `npm pack`: a folder holding this
// folder's package.json, README (this folder's as the build configured it),
// the files its "files" names (this folder's, or the build's kwadrat.wasm,
// the manual and the notice of what kwadrat.wasm links), and the licence,
// every file with fixed modes, so that the same inputs make the same tarball
// whatever the umask, folder or clock (npm stores a fixed time and no owner).
// npm's tar is compressed again by fflate, pure JavaScript, for the same
// bytes whichever zlib node has (NodeSource's node and Debian's compress
// differently) and on every processor.
//
//   node pack.mjs KWADRAT_WASM VERSION STAGE_DIR DESTINATION NPM NODE_MODULES NOTICES MANUAL README DESCRIPTION
//
// VERSION is the package's (1.0.0), the tarball DESTINATION/kwadrat-VERSION.tgz;
// NODE_MODULES is where `npm ci` put package-lock.json's packages.
import { spawnSync } from 'node:child_process';
import {
	chmodSync, copyFileSync, existsSync, mkdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';

const [wasm, version, stage, destination, npm, modules, notices, manual, readme, description] = process.argv.slice(2);
if (description === undefined) {
	console.error('usage: node pack.mjs KWADRAT_WASM VERSION STAGE_DIR DESTINATION NPM NODE_MODULES NOTICES MANUAL README DESCRIPTION');
	process.exit(2);
}
const { gzipSync } = createRequire(resolve(modules, 'kwadrat-npm.cjs'))('fflate');
const here = dirname(fileURLToPath(import.meta.url));
const top = join(here, '..');
const expression = spawnSync('sh', [join(top, 'release', 'licences.sh'), 'expression', dirname(wasm)],
	{ encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
if (expression.status !== 0 || expression.stdout.trim() === '') {
	console.error('release/licences.sh gave no licence expression for kwadrat.wasm');
	process.exit(1);
}

// package.json leaves three fields to the build: the version and the
// description, which are the project's (CMakeLists.txt), and the licence,
// the SPDX expression of kwadrat's own and of all that kwadrat.wasm links,
// which the build's libraries decide.
const { name, ...fields } = JSON.parse(readFileSync(join(here, 'package.json'), 'utf8'));
for (const filled of ['version', 'description', 'license']) {
	if (filled in fields)
		throw new Error(`package.json gives a ${filled}, which the build fills in`);
}
const manifest = {
	name, version, description: `${description}: the kwadrat console program, its WebAssembly build run under node's WASI`,
	...fields, license: expression.stdout.trim(),
};

rmSync(stage, { recursive: true, force: true });
mkdirSync(stage, { recursive: true });
const put = (from, to, mode = 0o644) => {
	for (let folder = dirname(to); folder !== '.'; folder = dirname(folder)) {
		mkdirSync(join(stage, folder), { recursive: true });
		chmodSync(join(stage, folder), 0o755);
	}
	copyFileSync(from, join(stage, to));
	chmodSync(join(stage, to), mode);
};
writeFileSync(join(stage, 'package.json'), `${JSON.stringify(manifest, null, 2)}\n`);
chmodSync(join(stage, 'package.json'), 0o644);
// A file of this folder is executable where its source is.
const made = { 'kwadrat.wasm': wasm, 'kwadrat.1': manual, 'THIRD-PARTY-NOTICES': notices };
for (const file of fields.files) {
	const from = made[file] ?? join(here, file);
	put(from, file, !(file in made) && statSync(from).mode & 0o100 ? 0o755 : 0o644);
}
put(readme, 'README.md');
put(join(top, 'LICENSE'), 'LICENSE');

const tarball = join(destination, `kwadrat-${version}.tgz`);
rmSync(tarball, { force: true });
const packed = spawnSync(npm, ['pack', '--pack-destination', destination, '--ignore-scripts',
	'--loglevel=error', '--update-notifier=false'], {
	cwd: stage, stdio: ['ignore', 'ignore', 'inherit'], shell: process.platform === 'win32',
});
if (packed.status !== 0 || !existsSync(tarball)) {
	console.error(`npm pack made no ${tarball}`);
	process.exit(1);
}
// No time and a fixed system in the gzip header.
const tar = gunzipSync(readFileSync(tarball));
const compressed = Buffer.from(gzipSync(tar, { level: 9, mem: 12, mtime: 0 }));
if (!gunzipSync(compressed).equals(tar))
	throw new Error('the tarball does not unpack to what npm packed');
writeFileSync(`${tarball}.new`, compressed);
renameSync(`${tarball}.new`, tarball);
