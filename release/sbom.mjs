// The release's CycloneDX 1.6 SBOM, kwadrat-VERSION.cdx.json: every
// artifact of the release folder with its sha256, and in each what it holds:
// kwadrat's program, with the sha256 of the program file in it, and the
// Debian packages the link put into it (for a Debian package, whose program
// loads its libraries, the packages of its Depends), each with its version,
// its licence as an SPDX expression, and a package URL as scanners match
// Debian's security tracker by (pkg:deb/debian/NAME@VERSION?arch=ARCH&
// distro=debian-N&upstream=SOURCE); a -cross package's copy of glibc's or
// GCC's source (its Built-Using) a component of its own; glibc's and GCC's
// upstream release as the pedigree's ancestor, and no CPE, which would name
// the upstream version Debian's has fixed faults of.  Each file the link
// took, with its licence and the members taken of an archive, is a
// component of its package.  Every component has a bom-ref, with the graph
// of what depends on what.  The page bundles no npm package: its script is
// kwadrat's own.  Made from the buildinfo of each target in the folder
// (read by buildinfo.sh: Linked-Packages, Linked-Sources) and the notice
// each artifact holds (the licences, the files taken), then checked as
// `check` checks it.
//
//   node sbom.mjs make RELEASE_DIR NODE_MODULES
//   node sbom.mjs check RELEASE_DIR NODE_MODULES
//
// check validates the SBOM with @cyclonedx/cyclonedx-library's strict JSON
// validator, requires each bom-ref once and every reference of the graph to
// one, and holds every artifact's sha256 in it against the file's, and each
// program's against the program the artifact holds: an SBOM is refused that
// names a file not in the folder, leaves one out or gives one another sum.
// NODE_MODULES is where `npm ci` put release/sbom/package-lock.json's
// packages.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { memberOf, noticeOf } from './notices.mjs';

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

// A package URL's name-based UUID (RFC 4122 version 5, in the URL
// namespace) of NAME: the same release, the same serialNumber.
function uuid5(name) {
	const hash = createHash('sha1').update(Buffer.from('6ba7b8119dad11d180b400c04fd430c8', 'hex')).update(name).digest();
	hash[6] = (hash[6] & 0x0f) | 0x50;
	hash[8] = (hash[8] & 0x3f) | 0x80;
	const hex = hash.subarray(0, 16).toString('hex');
	return `urn:uuid:${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

// "Name <address>", as a record gives its Maintainer and Security-Contact.
function contact(record, field, value) {
	const [, name, email] = (value ?? '').match(/^(.+) <([^<>\s]+@[^<>\s]+)>$/) ??
		fail(`${record} gives no ${field} "Name <address>": made by an earlier release.sh?`);
	return { name, email };
}

// The program an artifact holds, for its own hash; the page holds it
// encoded in its script, as no file of its own.
const programPath = /(^|\/)(bin\/kwadrat|kwadrat\.exe|kwadrat\.wasm|usr\/bin\/kwadrat)$/;

// What a notice says of each package the link took from (its licence) and
// of each file it took (its package, licence and members).
function noticeFacts(notice) {
	const licences = new Map();
	for (const [, name, expression] of notice.matchAll(/^ {2}(\S+) \S+ \(source \S+ \S+\): (.+)$/gm))
		licences.set(name, expression);
	const taken = notice.split('\nThe link took these files')[1]?.split('\nTheir copyright files follow')[0] ?? '';
	const files = [];
	for (const line of taken.split('\n')) {
		const file = line.match(/^ {2}(\/\S+) \((\S+), (.+?)\):?$/);
		if (file !== null)
			files.push({ path: file[1], package_: file[2].replace(/:.*/, ''), expression: file[3], members: [] });
		else if (/^ {3,}[^ /]/.test(line) && files.length > 0)
			files.at(-1).members.push(...line.trim().split(/\s+/));
	}
	return { licences, files };
}

// The text of the licence ID that a Debian package's copyright file, as a
// notice holds it, gives in its "License: ID" paragraph (copyright-format
// 1.0): for a LicenseRef, whose text no list has.
function licenceText(notice, package_, id) {
	const copyright = notice.split(`\n==== ${package_}: `)[1]?.split('\n==== ')[0] ??
		fail(`the notice holds no copyright file of ${package_}`);
	const name = id.replace(/^LicenseRef-/, '');
	const lines = copyright.split('\n');
	const start = lines.findIndex((line) => line === `License: ${name}`);
	if (start < 0)
		fail(`${package_}'s copyright file has no "License: ${name}" paragraph to give ${id}'s text`);
	const text = [];
	for (const line of lines.slice(start + 1)) {
		if (!line.startsWith(' '))
			break;
		text.push(line === ' .' ? '' : line.slice(1));
	}
	return text.join('\n');
}

// What a scanner matches Debian's security tracker by: the package URL of
// the package in the Debian release (distro=debian-N) with its source
// package (upstream=SOURCE, @VERSION where it differs), and for a package of
// another source that was built using a copy of glibc's or GCC's (a -cross
// one, its Built-Using), that source as a component of its own.  No CPE:
// the upstream one names the upstream version, whose faults Debian's
// version may have fixed.  glibc's and GCC's upstream release is the
// pedigree's ancestor.
const upstreamVersion = (version) => version.replace(/^\d+:/, '').replace(/-[^-]*$/, '');
const upstreams = [
	{ source: /^glibc$/, packages: /^libc6/, name: 'glibc', supplier: 'GNU Project', url: 'https://sourceware.org/glibc/' },
	{ source: /^gcc-\d+$/, packages: /^(libgcc|libstdc\+\+|gcc-)/, name: 'gcc', supplier: 'GNU Project',
		url: 'https://gcc.gnu.org/' },
];
function pedigree(source, version) {
	const upstream = upstreams.find(({ source: taken }) => taken.test(source));
	if (upstream === undefined)
		return {};
	return { pedigree: { ancestors: [{
		type: 'library',
		supplier: { name: upstream.supplier },
		name: upstream.name,
		version: upstreamVersion(version),
		externalReferences: [{ type: 'website', url: upstream.url }],
	}] } };
}
function debianPurl(name, version, arch, distro, source, sourceVersion) {
	const upstream = sourceVersion === version ? source : `${source}@${sourceVersion}`;
	return new PackageURL('deb', 'debian', name, version, { arch, distro, upstream }).toString();
}

// The sources of the record's Linked-Sources, by "PACKAGE:ARCH".
function linkedSources(record, info) {
	const sources = new Map();
	for (const line of info['Linked-Sources'] ?? []) {
		const [, held, source, sourceVersion, used] = line.match(/^(\S+) \(= [^)]*\): (\S+) \(= ([^)]*)\)(?:; Built-Using: (.*))?$/) ??
			fail(`${record}: no source in its Linked-Sources "${line}"`);
		const builtUsing = (used ?? '').split(', ').filter(Boolean).map((entry) => {
			const [, name, version] = entry.match(/^(\S+) \(= ([^)]*)\)$/) ?? fail(`${record}: no source in "${entry}"`);
			return { name, version };
		});
		sources.set(held, { source, sourceVersion, builtUsing });
	}
	return sources;
}

// A Debian package the buildinfo RECORD lists as held by an artifact, with
// the files the link took of it, each with its licence and members, as the
// artifact's notice says.
function linkedComponent(record, distro, sources, artifact, held, facts) {
	const [, name, arch, version] = held.match(/^([^:]+):(\S+) \(= (.*)\)$/) ?? fail(`${record}: no package in "${held}"`);
	const { source, sourceVersion, builtUsing } = sources.get(`${name}:${arch}`) ??
		fail(`${record} gives ${name}:${arch} no Linked-Sources line`);
	const purl = debianPurl(name, version, arch, distro, source, sourceVersion);
	const expression = facts.licences.get(name) ?? fail(`${artifact}'s notice gives ${name} no licence`);
	const component = {
		type: 'library',
		'bom-ref': `${artifact}#${purl}`,
		supplier: { name: 'Debian' },
		name,
		version,
		licenses: [{ expression }],
		purl,
		...pedigree(source, sourceVersion),
	};
	const inside = builtUsing.filter(({ name: used }) =>
		upstreams.some(({ source: taken, packages }) => taken.test(used) && packages.test(name)))
		.map(({ name: used, version: usedVersion }) => {
			const usedPurl = new PackageURL('deb', 'debian', used, usedVersion, { arch: 'source', distro }).toString();
			return {
				type: 'library',
				'bom-ref': `${artifact}#${usedPurl}`,
				supplier: { name: 'Debian' },
				name: used,
				version: usedVersion,
				description: `the source of ${used} that ${name} holds a copy of (its Built-Using)`,
				licenses: [{ expression }],
				purl: usedPurl,
				...pedigree(used, usedVersion),
			};
		});
	const files = facts.files.filter(({ package_ }) => package_ === name).map(({ path, expression: licence, members }) => ({
		type: 'file',
		'bom-ref': `${artifact}#${purl}#${path}`,
		name: path,
		licenses: [{ expression: licence }],
		...(members.length > 0 ? { properties: members.map((member) => ({ name: 'kwadrat:member', value: member })) } : {}),
	}));
	if (inside.length + files.length > 0)
		component.components = [...inside, ...files];
	return component;
}

// A Debian package's Depends, each a component the package's program
// needs installed, its range of versions in the property debian:depends.
function dependsOf(deb, distro, sources) {
	const arch = execFileSync('dpkg-deb', ['-f', join(release, deb), 'Architecture'], { encoding: 'utf8' }).trim();
	const depends = execFileSync('dpkg-deb', ['-f', join(release, deb), 'Depends'], { encoding: 'utf8' }).trim();
	return depends.split(', ').filter(Boolean).map((entry) => {
		const [, name] = entry.match(/^([a-z0-9][a-z0-9+.-]*)(?: \((>=|<=|=|<<|>>) ([^)]+)\))?$/) ??
			fail(`${deb}: no package in its Depends "${entry}"`);
		const { source, sourceVersion } = sources.get(`${name}:${arch}`) ?? {};
		const purl = new PackageURL('deb', 'debian', name, undefined,
			{ arch, distro, ...(source === undefined ? {} : { upstream: source }) }).toString();
		// Whichever version the machine installs it at, within the range.
		return {
			type: 'library',
			'bom-ref': `${deb}#depends#${purl}`,
			supplier: { name: 'Debian' },
			name,
			scope: 'required',
			purl,
			properties: [{ name: 'debian:depends', value: entry }],
			...(source === undefined ? {} : pedigree(source, sourceVersion)),
		};
	});
}

// The version of an npm package in NODE_MODULES, for metadata.tools.
function moduleVersion(name) {
	return JSON.parse(readFileSync(join(modules, name, 'package.json'), 'utf8')).version;
}

function make() {
	const records = readdirSync(release).filter((name) => name.endsWith('.buildinfo')).sort();
	if (records.length === 0)
		fail(`${release} holds no buildinfo`);
	const artifacts = [];
	const dependencies = [];
	// The components whose licence names a LicenseRef, by the artifact
	// holding them.
	const licenceTexts = new Map();
	// The publisher, as each component of its own names it.
	let version, commit, date, supplier, security, publisher;
	for (const record of records) {
		const info = fields(join(release, record));
		if (version !== undefined && info.Version !== version)
			fail(`${record} is of version ${info.Version}, the others of ${version}`);
		if (commit !== undefined && info['Git-Commit'] !== commit)
			fail(`${record} is of commit ${info['Git-Commit']}, the others of ${commit}`);
		version = info.Version;
		commit = info['Git-Commit'];
		const maintainer = contact(record, 'Maintainer', info.Maintainer);
		const reports = contact(record, 'Security-Contact', info['Security-Contact']);
		if (supplier !== undefined && (supplier.email !== maintainer.email || security.email !== reports.email))
			fail(`${record} names another publisher than the other records`);
		[supplier, security] = [maintainer, reports];
		publisher = { name: supplier.name, contact: [supplier] };
		date = [date, new Date(info['Build-Date']).toISOString()].filter(Boolean).sort().pop();
		// The Debian release as scanners name it, by the root's base-files.
		const baseFiles = (info['Installed-Build-Depends'] ?? []).map((line) => line.match(/^base-files \(= (\d+)[.)]/))
			.find(Boolean) ?? fail(`${record} lists no base-files to tell its Debian release by`);
		const distro = `debian-${baseFiles[1]}`;
		const sources = linkedSources(record, info);
		for (const line of info['Checksums-Sha256'] ?? []) {
			const [sum, , file] = line.split(' ');
			const inside = memberOf(join(release, file), programPath);
			const program = {
				type: 'application',
				'bom-ref': `${file}#kwadrat`,
				supplier: publisher,
				name: 'kwadrat',
				version,
				licenses: [{ license: { id: 'MIT' } }],
				...(inside === undefined ? {} :
					{ hashes: [{ alg: 'SHA-256', content: createHash('sha256').update(inside).digest('hex') }] }),
			};
			if (inside === undefined && !file.endsWith('.html'))
				fail(`${file} holds no program to hash`);
			// A Debian package's program is linked dynamically: what it loads is
			// its Depends, not what it holds.
			const facts = file.endsWith('.deb') ? undefined : noticeFacts(noticeOf(join(release, file))?.toString('utf8') ?? fail(`${file} holds no THIRD-PARTY-NOTICES`));
			const held = file.endsWith('.deb') ?
				dependsOf(file, distro, sources) :
				execFileSync('sh', [join(here, 'buildinfo.sh'), 'linked', join(release, record), file], { encoding: 'utf8' })
					.split('\n').filter(Boolean)
					.map((package_) => linkedComponent(record, distro, sources, file, package_, facts));
			for (const component of held)
				if (/LicenseRef-/.test(component.licenses?.[0]?.expression ?? ''))
					licenceTexts.set(component, file);
			if (!file.endsWith('.deb') && held.length === 0)
				fail(`${record} lists nothing linked into ${file}`);
			artifacts.push({
				type: 'file',
				'bom-ref': file,
				name: file,
				version,
				hashes: [{ alg: 'SHA-256', content: sum }],
				components: [program, ...held],
			});
			dependencies.push({ ref: file, dependsOn: [program['bom-ref']] },
				{ ref: program['bom-ref'], dependsOn: held.map((component) => component['bom-ref']) },
				...held.map((component) => ({ ref: component['bom-ref'],
					dependsOn: (component.components ?? []).map((part) => part['bom-ref']) })),
				...held.flatMap((component) => (component.components ?? []).map((part) => ({ ref: part['bom-ref'], dependsOn: [] }))));
		}
	}
	// Each LicenseRef's text, which no list has, as evidence of the
	// component's licence: from the package's copyright file, as the notice of
	// the artifact holding it has it.
	for (const [component, artifact] of licenceTexts) {
		const notice = noticeOf(join(release, artifact))?.toString('utf8') ??
		    fail(`${artifact} holds no THIRD-PARTY-NOTICES`);
		component.evidence = {
			licenses: component.licenses[0].expression.match(/LicenseRef-[A-Za-z0-9.-]+/g).map((id) => ({
				license: { name: id, text: { contentType: 'text/plain', content: licenceText(notice, component.name, id) } },
			})),
		};
	}
	// The source tarball of the commit, which gather.sh makes beside them.
	const source = `kwadrat-${version}.tar.gz`;
	if (!readdirSync(release).includes(source))
		fail(`${release} holds no source tarball ${source}`);
	artifacts.push({
		type: 'file',
		'bom-ref': source,
		supplier: publisher,
		name: source,
		version,
		description: `the source of kwadrat at commit ${commit}`,
		hashes: [{ alg: 'SHA-256', content: sha256(join(release, source)) }],
		licenses: [{ license: { id: 'MIT' } }],
	});
	dependencies.push({ ref: source, dependsOn: [] });
	const sums = artifacts.map((artifact) => `${artifact.hashes[0].content} ${artifact.name}`).sort().join('\n');
	const bom = {
		bomFormat: 'CycloneDX',
		specVersion: '1.6',
		serialNumber: uuid5(`kwadrat ${version} ${commit}\n${sums}`),
		version: 1,
		metadata: {
			timestamp: date.replace(/\.\d+Z$/, 'Z'),
			tools: {
				components: [
					{ type: 'application', group: 'kwadrat', name: 'sbom.mjs', version,
						description: `release/sbom.mjs of kwadrat at commit ${commit}` },
					...['@cyclonedx/cyclonedx-library', 'packageurl-js'].map((name) => ({
						type: 'library',
						name,
						version: moduleVersion(name),
						purl: new PackageURL('npm', name.startsWith('@') ? name.split('/')[0] : undefined,
							name.split('/').pop(), moduleVersion(name)).toString(),
					})),
				],
			},
			supplier: publisher,
			component: {
				type: 'application',
				'bom-ref': 'kwadrat',
				supplier: publisher,
				name: 'kwadrat',
				version,
				description: 'solves one quadratic equation a*x^2 + b*x + c = 0',
				licenses: [{ license: { id: 'MIT' } }],
				externalReferences: [{ type: 'source-distribution', url: source,
					comment: `the source at commit ${commit}, beside this SBOM` },
				{ type: 'security-contact', url: `mailto:${security.email}`,
					comment: `${security.name}: where security faults are reported privately` }],
				properties: [{ name: 'kwadrat:git-commit', value: commit }],
			},
		},
		components: artifacts,
		dependencies: [{ ref: 'kwadrat', dependsOn: artifacts.map((artifact) => artifact['bom-ref']) }, ...dependencies],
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
	const refs = new Set();
	const walk = (components) => components.forEach((component) => {
		if (component['bom-ref'] === undefined || refs.has(component['bom-ref']))
			fail(`${boms[0]} gives ${component.name} no bom-ref of its own`);
		refs.add(component['bom-ref']);
		walk(component.components ?? []);
	});
	walk([bom.metadata.component, ...bom.components]);
	for (const { ref, dependsOn } of bom.dependencies ?? [])
		for (const named of [ref, ...dependsOn])
			if (!refs.has(named))
				fail(`${boms[0]}'s dependencies name ${named}, which is no component's bom-ref`);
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
	// Each artifact's program is the one it holds.
	for (const artifact of bom.components) {
		const program = (artifact.components ?? []).find((component) => component.name === 'kwadrat');
		const inside = program === undefined ? undefined : memberOf(join(release, artifact.name), programPath);
		const sum = inside === undefined ? undefined : createHash('sha256').update(inside).digest('hex');
		if (program?.hashes?.[0]?.content !== sum)
			fail(`${boms[0]} gives the program of ${artifact.name} the sha256 ${program?.hashes?.[0]?.content}, the one it holds has ${sum}`);
	}
	console.log(`${join(release, boms[0])}: valid CycloneDX 1.6, every artifact's sha256 its file's`);
}

if (command === 'make')
	console.log(`${make()}: ${release}'s artifacts and what they hold`);
await check();
