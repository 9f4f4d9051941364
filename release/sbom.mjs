// The release's CycloneDX 1.6 SBOM, kwadrat-VERSION.cdx.json: every
// artifact of the release folder with its sha256, and in each what it holds:
// kwadrat itself and the Debian packages the link put into its program
// (the page bundles no npm package: its script is kwadrat's own), each with
// its version, its licence as an SPDX expression and where it came from (a
// package URL).  Made from the buildinfo of each target in the folder and
// release/licences.table, then checked as `check` checks it.
//
//   node sbom.mjs make RELEASE_DIR NODE_MODULES
//   node sbom.mjs check RELEASE_DIR NODE_MODULES
//
// check validates the SBOM with @cyclonedx/cyclonedx-library's strict JSON
// validator, and holds every artifact's sha256 in it against the file's:
// an SBOM is refused that names a file not in the folder, leaves one out or
// gives one another sum.  NODE_MODULES is where `npm ci` put
// release/sbom/package-lock.json's packages.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [command, release, modules] = process.argv.slice(2);
if (!['make', 'check'].includes(command) || modules === undefined) {
	console.error('usage: node sbom.mjs make|check RELEASE_DIR NODE_MODULES');
	process.exit(2);
}
const fromModules = createRequire(resolve(modules, 'kwadrat-sbom.cjs'));
const { PackageURL } = fromModules('packageurl-js');
const here = dirname(fileURLToPath(import.meta.url));
const top = join(here, '..');

function fail(message) {
	console.error(`sbom.mjs: ${message}`);
	process.exit(1);
}
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');

// A buildinfo's fields, as buildinfo.sh reads them: each a string, a
// multi-line one's lines as an array.
function fields(file) {
	return JSON.parse(execFileSync('sh', [join(here, 'buildinfo.sh'), 'json', file], { encoding: 'utf8' }));
}

// release/licences.table: a Debian package's licence, by the first row
// whose shell pattern takes its name.
const table = readFileSync(join(here, 'licences.table'), 'utf8').split('\n')
	.filter((line) => line.trim() !== '' && !line.startsWith('#'))
	.map((line) => {
		const [pattern, ...expression] = line.trim().split(/\s+/);
		const glob = pattern.replace(/[.+^${}()|[\]\\]/g, '\\$&').replace(/\*/g, '.*').replace(/\?/g, '.');
		return { taken: new RegExp(`^${glob}$`), expression: expression.join(' ') };
	});
function licenceOf(name) {
	const row = table.find(({ taken }) => taken.test(name));
	if (row === undefined)
		fail(`${name}: no row of release/licences.table gives its licence`);
	return row.expression;
}

// A Debian package the buildinfo RECORD lists as held by an artifact.
function linkedComponent(record, suite, held) {
	const [, name, arch, version] = held.match(/^([^:]+):(\S+) \(= (.*)\)$/) ?? fail(`${record}: no package in "${held}"`);
	return {
		type: 'library',
		name,
		version,
		licenses: [{ expression: licenceOf(name) }],
		purl: new PackageURL('deb', 'debian', name, version, { arch, distro: suite }).toString(),
	};
}

function make() {
	const records = readdirSync(release).filter((name) => name.endsWith('.buildinfo')).sort();
	if (records.length === 0)
		fail(`${release} holds no buildinfo`);
	const artifacts = [];
	let version, commit, date;
	for (const record of records) {
		const info = fields(join(release, record));
		if (version !== undefined && info.Version !== version)
			fail(`${record} is of version ${info.Version}, the others of ${version}`);
		version = info.Version;
		commit = info['Git-Commit'];
		date = [date, new Date(info['Build-Date']).toISOString()].filter(Boolean).sort().pop();
		const suite = info['Build-Suite'];
		// Each artifact's line: "FILE: PACKAGE:ARCHITECTURE (= VERSION), ...".
		const linkedInto = new Map((info['Linked-Packages'] ?? []).map((line) => {
			const [, file, packages] = line.match(/^(\S+): ?(.*)$/) ?? fail(`${record}: no artifact in "${line}"`);
			return [file, packages === '' ? [] : packages.split(', ')];
		}));
		for (const line of info['Checksums-Sha256'] ?? []) {
			const [sum, , file] = line.split(' ');
			const kwadrat = {
				type: 'application',
				name: 'kwadrat',
				version,
				licenses: [{ license: { id: 'MIT' } }],
			};
			// A Debian package's program is linked dynamically: what it loads is
			// its Depends, not what it holds.
			const held = file.endsWith('.deb') ? [] :
				(linkedInto.get(file) ?? fail(`${record} lists nothing linked into ${file}`))
					.map((package_) => linkedComponent(record, suite, package_));
			artifacts.push({
				type: 'file',
				'bom-ref': file,
				name: file,
				version,
				hashes: [{ alg: 'SHA-256', content: sum }],
				components: [kwadrat, ...held],
			});
		}
	}
	const bom = {
		bomFormat: 'CycloneDX',
		specVersion: '1.6',
		version: 1,
		metadata: {
			timestamp: date.replace(/\.\d+Z$/, 'Z'),
			component: {
				type: 'application',
				'bom-ref': 'kwadrat',
				name: 'kwadrat',
				version,
				description: 'solves one quadratic equation a*x^2 + b*x + c = 0',
				licenses: [{ license: { id: 'MIT' } }],
				properties: [{ name: 'kwadrat:git-commit', value: commit }],
			},
		},
		components: artifacts,
		dependencies: [{ ref: 'kwadrat', dependsOn: artifacts.map((artifact) => artifact['bom-ref']) }],
	};
	const out = join(release, `kwadrat-${version}.cdx.json`);
	writeFileSync(`${out}.new`, `${JSON.stringify(bom, null, 2)}\n`);
	renameSync(`${out}.new`, out);
	return out;
}

async function check() {
	const { Validation } = fromModules('@cyclonedx/cyclonedx-library');
	const boms = readdirSync(release).filter((name) => name.endsWith('.cdx.json'));
	if (boms.length !== 1)
		fail(`${release} holds ${boms.length} SBOMs, not one`);
	const text = readFileSync(join(release, boms[0]), 'utf8');
	const errors = await new Validation.JsonStrictValidator('1.6').validate(text);
	if (errors !== null)
		fail(`${boms[0]} is no valid CycloneDX 1.6: ${JSON.stringify(errors, null, 1)}`);
	const bom = JSON.parse(text);
	const listed = new Map(bom.components.map((artifact) => [artifact.name, artifact.hashes[0].content]));
	const files = readdirSync(release).filter((name) =>
		!/\.(buildinfo|sha256|cdx\.json|asc)$/.test(name) && name !== 'SHA256SUMS');
	for (const file of files) {
		if (!listed.has(file))
			fail(`${boms[0]} leaves out ${file}`);
		if (listed.get(file) !== sha256(join(release, file)))
			fail(`${boms[0]} gives ${file} the sha256 ${listed.get(file)}, the file's is ${sha256(join(release, file))}`);
		listed.delete(file);
	}
	if (listed.size > 0)
		fail(`${boms[0]} names ${[...listed.keys()].join(', ')}, which ${release} does not hold`);
	console.log(`${join(release, boms[0])}: valid CycloneDX 1.6, every artifact's sha256 its file's`);
}

if (command === 'make')
	console.log(`${make()}: ${release}'s artifacts and what they hold`);
await check();
