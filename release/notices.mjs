// Where each kind of artifact holds its notice of the code of others, read
// by the SBOM, CI's checks of the notices and the page's test:
//
//   node notices.mjs ARTIFACT >NOTICE
import { readFileSync } from 'node:fs';
import { argv, exit, stdout } from 'node:process';
import { fileURLToPath } from 'node:url';
import { gunzipSync, inflateRawSync, inflateSync } from 'node:zlib';

// The THIRD-PARTY-NOTICES an artifact holds, as bytes, or null for none:
// in a tar.gz or the npm package's .tgz, in a zip, or deflated in the page's
// element of its own (web/build.mjs writes it).
export function noticeOf(file) {
	const data = readFileSync(file);
	if (/\.(tar\.gz|tgz)$/.test(file)) {
		const tar = gunzipSync(data);
		for (let at = 0; at + 512 <= tar.length;) {
			const name = tar.toString('latin1', at, at + 100).replace(/\0.*$/s, '');
			const size = parseInt(tar.toString('latin1', at + 124, at + 136).replace(/\0.*$/s, '').trim() || '0', 8);
			if (name === '')
				break;
			if (name.endsWith('/THIRD-PARTY-NOTICES'))
				return tar.subarray(at + 512, at + 512 + size);
			at += 512 + Math.ceil(size / 512) * 512;
		}
	} else if (file.endsWith('.zip')) {
		const end = data.lastIndexOf(Buffer.from('PK\x05\x06', 'latin1'));
		let at = data.readUInt32LE(end + 16);
		for (let n = data.readUInt16LE(end + 10); n > 0; n--) {
			const [method, packed, nameLength, extra, comment, local] = [data.readUInt16LE(at + 10),
				data.readUInt32LE(at + 20), data.readUInt16LE(at + 28), data.readUInt16LE(at + 30),
				data.readUInt16LE(at + 32), data.readUInt32LE(at + 42)];
			const name = data.toString('utf8', at + 46, at + 46 + nameLength);
			if (name.endsWith('THIRD-PARTY-NOTICES')) {
				const start = local + 30 + data.readUInt16LE(local + 26) + data.readUInt16LE(local + 28);
				const body = data.subarray(start, start + packed);
				return method === 8 ? inflateRawSync(body) : body;
			}
			at += 46 + nameLength + extra + comment;
		}
	} else if (file.endsWith('.html')) {
		const [, text] = /id="licences-text"[^>]*>([^<]*)</.exec(data.toString('latin1')) ?? [];
		if (text !== undefined)
			return inflateSync(Buffer.from(text, 'base64'));
	}
	return null;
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
