// Where each kind of artifact holds its notice of the code of others, read
// by the SBOM, CI's checks of the notices and the page's test:
//
//   node notices.mjs ARTIFACT >NOTICE
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { argv, exit, stdout } from 'node:process';
import { fileURLToPath } from 'node:url';
import { gunzipSync, inflateRawSync, inflateSync } from 'node:zlib';

// The first file of an artifact whose path matches TAKEN, as bytes, or
// undefined: in a tar.gz or the npm package's .tgz, in a zip, or in a Debian
// package's data (read by dpkg-deb).
function tarMember(tar, taken) {
	for (let at = 0; at + 512 <= tar.length;) {
		const name = tar.toString('latin1', at, at + 100).replace(/\0.*$/s, '');
		const size = parseInt(tar.toString('latin1', at + 124, at + 136).replace(/\0.*$/s, '').trim() || '0', 8);
		if (name === '')
			break;
		if (taken.test(name) && tar[at + 156] !== 0x35)
			return tar.subarray(at + 512, at + 512 + size);
		at += 512 + Math.ceil(size / 512) * 512;
	}
	return undefined;
}
export function memberOf(file, taken) {
	const data = readFileSync(file);
	if (/\.(tar\.gz|tgz)$/.test(file))
		return tarMember(gunzipSync(data), taken);
	if (file.endsWith('.deb'))
		return tarMember(execFileSync('dpkg-deb', ['--fsys-tarfile', file], { maxBuffer: 1 << 28 }), taken);
	if (file.endsWith('.zip')) {
		const end = data.lastIndexOf(Buffer.from('PK\x05\x06', 'latin1'));
		let at = data.readUInt32LE(end + 16);
		for (let n = data.readUInt16LE(end + 10); n > 0; n--) {
			const [method, packed, nameLength, extra, comment, local] = [data.readUInt16LE(at + 10),
				data.readUInt32LE(at + 20), data.readUInt16LE(at + 28), data.readUInt16LE(at + 30),
				data.readUInt16LE(at + 32), data.readUInt32LE(at + 42)];
			const name = data.toString('utf8', at + 46, at + 46 + nameLength);
			if (taken.test(name)) {
				const start = local + 30 + data.readUInt16LE(local + 26) + data.readUInt16LE(local + 28);
				const body = data.subarray(start, start + packed);
				return method === 8 ? inflateRawSync(body) : body;
			}
			at += 46 + nameLength + extra + comment;
		}
	}
	return undefined;
}

// The THIRD-PARTY-NOTICES an artifact holds, as bytes, or null for none:
// a file of its archive, or deflated in the page's element of its own
// (web/build.mjs writes it).
export function noticeOf(file) {
	if (file.endsWith('.html')) {
		const [, text] = /id="licences-text"[^>]*>([^<]*)</.exec(readFileSync(file, 'latin1')) ?? [];
		return text === undefined ? null : inflateSync(Buffer.from(text, 'base64'));
	}
	return memberOf(file, /(^|\/)THIRD-PARTY-NOTICES$/) ?? null;
}

if (argv[1] === fileURLToPath(import.meta.url)) {
	const notice = argv.length === 3 ? noticeOf(argv[2]) : null;
	if (notice === null) {
		console.error(argv.length === 3 ? `notices.mjs: ${argv[2]} holds no THIRD-PARTY-NOTICES` :
			'usage: node notices.mjs ARTIFACT');
		exit(1);
	}
	stdout.write(notice);
}
