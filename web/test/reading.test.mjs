// The page's read of the three numbers (web/src/reading.js) against the
// table that the console's reader is held to, tests/reading.cases: each
// field's binary32 value written as the table writes it.
//
//   node --test web/test/reading.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { float32, read, scaled } from '../src/reading.js';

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
	['1 2 3e', 4], ['2x^2+3x+1\n', 1], ['  \n\t', null], ['1\n -- 2', 3]];
for (const [typed, stop] of stops)
	test(`the read of ${JSON.stringify(typed)} stops at ${stop}`, () => assert.equal(read(typed).stop, stop));

// Numbers too long to type here, each exactly 1, as the read of them hands
// them on: 0x0. and 250,000,001 zeros and 1p1000000008, 0x1 and a billion
// zeros and p-4000000000, 0. and a billion zeros and 1e1000000001; and
// exponents no count of digits brings back.
const long = [
	[true, '1', -250000002, '1000000008', 1],
	[true, '1' + '0'.repeat(39), 1e9 - 39, '-4000000000', 1],
	[false, '1', -1000000001, '1000000001', 1],
	[false, '1', -1000000001, '9'.repeat(400), Infinity],
	[false, '1', 1e9, '-' + '9'.repeat(400), 0],
];
for (const [hex, digits, power, exponent, value] of long) {
	const radix = hex ? 16 : 10;
	test(`${digits.length} digits times ${radix}^${power} and ${exponent.slice(0, 12)} are ${value}`,
		() => assert.equal(float32(scaled(false, hex, digits, power, exponent)), value));
}
