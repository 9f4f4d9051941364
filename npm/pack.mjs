// Makes the npm package kwadrat with `npm pack`: a folder holding the
// build's kwadrat.wasm, cmake/wasi-run.mjs, bin/kwadrat.mjs, the manual, this
// folder's README.md, the licence and the notice of what kwadrat.wasm links
// (its license field the SPDX expression of all of it, from
// release/licences.sh), every file with fixed modes, so that the
// same inputs make the same tarball whatever the umask, folder or clock (npm
// stores a fixed time and no owner).  npm's tar is compressed again by fflate,
// pure JavaScript, for the same bytes whichever zlib node has (NodeSource's
// node and Debian's compress differently) and on every processor.
//
//   node pack.mjs KWADRAT_WASM VERSION STAGE_DIR DESTINATION NPM NODE_MODULES NOTICES
//
// NODE_MODULES is where `npm ci` put web/package-lock.json's packages.
// VERSION is the project's (1.0); the package's is its three-part form
// (1.0.0), and the tarball DESTINATION/kwadrat-1.0.0.tgz.
import { spawnSync } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';

const [wasm, projectVersion, stage, destination, npm, modules, notices] = process.argv.slice(2);
if (notices === undefined) {
	console.error('usage: node pack.mjs KWADRAT_WASM VERSION STAGE_DIR DESTINATION NPM NODE_MODULES NOTICES');
	process.exit(2);
}
const { gzipSync } = createRequire(resolve(modules, 'kwadrat-npm.cjs'))('fflate');
const here = dirname(fileURLToPath(import.meta.url));
const top = join(here, '..');
const version = [...projectVersion.split('.'), '0', '0'].slice(0, 3).map(Number).join('.');
const expression = spawnSync('sh', [join(top, 'release', 'licences.sh'), 'expression', dirname(wasm)],
	{ encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit'] });
if (expression.status !== 0 || expression.stdout.trim() === '') {
	console.error('release/licences.sh gave no licence expression for kwadrat.wasm');
	process.exit(1);
}

const manifest = {
	name: 'kwadrat',
	version,
	description: 'solves a*x^2 + b*x + c = 0: the kwadrat console program, its WebAssembly build run under node\'s WASI',
	keywords: ['quadratic', 'equation', 'roots', 'ieee-754', 'wasi', 'webassembly', 'cli'],
	license: expression.stdout.trim(),
	type: 'module',
	bin: { kwadrat: 'bin/kwadrat.mjs' },
	man: ['./kwadrat.1'],
	files: ['bin/kwadrat.mjs', 'wasi-run.mjs', 'kwadrat.wasm', 'kwadrat.1', 'THIRD-PARTY-NOTICES'],
	engines: { node: '>=18.17' },
};

rmSync(stage, { recursive: true, force: true });
mkdirSync(join(stage, 'bin'), { recursive: true });
const put = (from, to, mode = 0o644) => {
	copyFileSync(from, join(stage, to));
	chmodSync(join(stage, to), mode);
};
writeFileSync(join(stage, 'package.json'), `${JSON.stringify(manifest, null, 2)}\n`);
chmodSync(join(stage, 'package.json'), 0o644);
put(join(here, 'bin', 'kwadrat.mjs'), 'bin/kwadrat.mjs', 0o755);
put(join(top, 'cmake', 'wasi-run.mjs'), 'wasi-run.mjs');
put(wasm, 'kwadrat.wasm');
put(join(top, 'man', 'kwadrat.1'), 'kwadrat.1');
put(join(here, 'README.md'), 'README.md');
put(join(top, 'LICENSE'), 'LICENSE');
put(notices, 'THIRD-PARTY-NOTICES');
chmodSync(join(stage, 'bin'), 0o755);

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
