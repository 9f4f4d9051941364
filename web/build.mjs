// Makes the page: one HTML file that holds kwadrat.wasm, the licences and
// the script module (src/page.js and its modules, bundled by esbuild), each
// deflated, in base64; the small module (src/boot.js) that inflates and runs
// that script; and the style, with a Content-Security-Policy that lets it load
// nothing at all.  The same inputs make the same bytes, whatever the folders,
// clock, umask or locale.
//
//   node build.mjs KWADRAT_WASM NODE_MODULES OUTPUT VERSION NOTICES READING_WASM
//
// NODE_MODULES is where `npm ci` put the packages of package-lock.json;
// NOTICES the licences of what kwadrat.wasm links, which the page carries;
// READING_WASM kwadrat's reader of the coefficients as a module of its own
// (target kwadrat_reading), for the picture, deflated in base64 too.
import { createHash } from 'node:crypto';
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { formats } from './src/messages.js';

const [wasmPath, modules, output, version, notices, readingPath] = process.argv.slice(2);
if (readingPath === undefined) {
	console.error('usage: node build.mjs KWADRAT_WASM NODE_MODULES OUTPUT VERSION NOTICES READING_WASM');
	process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const source = (name) => readFileSync(join(here, 'src', name), 'utf8');
const fromModules = createRequire(join(modules, 'kwadrat-web.cjs'));
const esbuild = fromModules('esbuild');
const { zlibSync } = fromModules('fflate');

// Packages come from NODE_MODULES alone, never from a node_modules that
// happens to lie in the source tree.
const fromBuild = {
	name: 'packages from the build folder',
	setup(build) {
		build.onResolve({ filter: /^[^./]/ }, (args) => ({ path: fromModules.resolve(args.path) }));
	},
};
// kwadrat's formats as read here from src/messages.h, in place of the
// module that reads them, for the page reads no files.
const messages = join(here, 'src', 'messages.js');
const formatsRead = {
	name: 'the formats of src/messages.h, read at build time',
	setup(build) {
		build.onLoad({ filter: /[\\/]messages\.js$/ }, (args) => (args.path === messages ?
			{ contents: `export const formats = ${JSON.stringify(formats)};\n`, loader: 'js' } : undefined));
	},
};
// A bundle of the module ENTRY, minified.
async function bundled(entry) {
	const built = await esbuild.build({
		absWorkingDir: here,
		entryPoints: [entry],
		bundle: true,
		format: 'esm',
		minify: true,
		legalComments: 'none',
		charset: 'utf8',
		target: ['chrome100', 'firefox115', 'safari16.4'],
		plugins: [fromBuild, formatsRead],
		write: false,
		logLevel: 'warning',
	});
	const script = built.outputFiles[0].text.trim();
	if (/<\/script|<!--/i.test(script))
		throw new Error(`the bundled ${entry} would end its element early`);
	return script;
}
const script = await bundled('src/page.js');
const boot = await bundled('src/boot.js');
const style = (await esbuild.transform(source('page.css'), { loader: 'css', minify: true })).code.trim();

// A pure JavaScript deflate, whose output is the same on every processor,
// in base64 lines.
function packed(bytes, what) {
	const deflated = Buffer.from(zlibSync(bytes, { level: 9, mem: 12 }));
	if (!inflateSync(deflated).equals(bytes))
		throw new Error(`the deflated ${what} does not inflate to it`);
	return deflated.toString('base64').replace(/.{1,100}/g, '\n$&') + '\n';
}
const wasm = readFileSync(wasmPath);

const sha256 = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// kwadrat's licence, then the notice of the code of others that
// kwadrat.wasm holds (release/licences.sh), byte for byte.
const licences = `kwadrat ${version}:\n${readFileSync(join(here, '..', 'LICENSE'), 'utf8').trim()}\n\n` +
	readFileSync(notices, 'utf8');

const fields = {
	// The script runs from the text boot.js inflates, which must hash as
	// the script does here.
	SCRIPT_HASHES: `${sha256(boot)} ${sha256(script)}`,
	STYLE_HASH: sha256(style),
	STYLE: style,
	BOOT: boot,
	SCRIPT: packed(Buffer.from(script, 'utf8'), 'script'),
	WASM: packed(wasm, 'kwadrat.wasm'),
	READING: packed(readFileSync(readingPath), 'the reader\'s wasm'),
	VERSION: version,
	LICENCES: packed(Buffer.from(licences, 'utf8'), 'licences'),
};
const page = source('page.html').replace(/@([A-Z_]+)@/g, (whole, name) => {
	if (!(name in fields))
		throw new Error(`page.html names no field ${whole}`);
	return fields[name];
});
writeFileSync(`${output}.new`, page);
renameSync(`${output}.new`, output);
