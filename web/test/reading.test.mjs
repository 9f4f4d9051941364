// The page's read of the three numbers, kwadrat's own reader built as a
// module of its own (web/src/reading-export.cpp, loaded by web/src/reader.js),
// against the table that the console's reader is held to,
// tests/reading.cases: each field's binary32 value written as the table
// writes it; and where the read stops, which the note under the line says.
//
//   KWADRAT_READING=BUILD/web/kwadrat-reading.wasm node --test web/test/reading.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { reader } from '../src/reader.js';

const wasm = process.env.KWADRAT_READING;
if (!wasm)
	throw new Error('KWADRAT_READING must name the build\'s kwadrat-reading.wasm');
const read = reader(new WebAssembly.Module(readFileSync(wasm)));

const table = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'reading.cases');
const escapes = { n: '\n', t: '\t', v: '\v', f: '\f', r: '\r', '"': '"', '\\': '\\' };

function cases() {
	const found = [];
	readFileSync(table, 'utf8').split('\n').forEach((line, i) => {
		if (line === '' || line.startsWith('#'))
			return;
		const m = /^"((?:[^"\\]|\\.)*)"\s+(\S+)\s+(\S+)\s+(\S+)$/.exec(line);
		assert.ok(m, `${table}:${i + 1}: not "TYPED" A B C`);
		const typed = m[1].replace(/\\(.)/g, (whole, c) => {
			assert.ok(c in escapes, `${table}:${i + 1}: no escape ${whole}`);
			return escapes[c];
		});
		found.push({ where: `${table}:${i + 1}`, typed, fields: m.slice(2) });
	});
	return found;
}

// BITS as the table writes a binary32 value: hexadecimal with a leading 1
// (subnormals too), inf or nan.
function written(bits) {
	const sign = bits >>> 31 ? '-' : '';
	const biased = (bits >>> 23) & 0xff;
	let fraction = bits & 0x7fffff;
	if (biased === 0xff)
		return sign + (fraction === 0 ? 'inf' : 'nan');
	if (biased === 0 && fraction === 0)
		return `${sign}0x0p+0`;
	let exponent = biased - 127;
	if (biased === 0) {
		exponent = -126;
		while (fraction < 0x800000) {
			fraction *= 2;
			exponent--;
		}
		fraction -= 0x800000;
	}
	const digits = (fraction * 2).toString(16).padStart(6, '0').replace(/0+$/, '');
	return `${sign}0x1${digits && `.${digits}`}p${exponent < 0 ? '-' : '+'}${Math.abs(exponent)}`;
}

const all = cases();
test('the table has cases', () => assert.ok(all.length > 50, `${all.length} cases in ${table}`));
for (const { where, typed, fields } of all) {
	test(`${JSON.stringify(typed).slice(0, 70)}`, () => {
		const got = read(typed).fields.map(written);
		while (got.length < 3)
			got.push('unconverted');
		assert.deepEqual(got, fields, where);
	});
}

// Where the read stops: the first character of the field that is no number,
// or null where the text ended or three were read.
const stops = [['1,5 2 1\n', 1], ['1 2', null], ['1 2 ', null], ['1 2 3 x', null], ['x 1 2', 0],
	['1 2 3e', 4], ['2x^2+3x+1\n', 1], ['  \n\t', null], ['1\n -- 2', 3],
	// An index of the text, not of its UTF-8 bytes.
	['\u0105 1 2', 0], ['1 \u0105\u0107 2', 2], ['1 2 \u{1f600}', 4]];
for (const [typed, stop] of stops)
	test(`the read of ${JSON.stringify(typed)} stops at ${stop}`, () => assert.equal(read(typed).stop, stop));
