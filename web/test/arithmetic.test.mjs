// The page's arithmetic (web/src/arithmetic.js) and its steps by the
// discriminant (web/src/steps.js): exact forms, values shown rounded marked
// so, where no steps are given, and where kwadrat's printed roots are said
// to differ from the exact ones.  The steps read the typed line as
// kwadrat's own reader does, so the test needs its module.
//
//   KWADRAT_READING=BUILD/web/kwadrat-reading.wasm node --test web/test/arithmetic.test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import {
	carefulRoots, number, polynomial, ratio, rounded, sameRoots, squareRoot, valued, withRoot,
} from '../src/arithmetic.js';
import { formats } from '../src/messages.js';
import { printedLine } from '../src/printed.js';
import { float32, load, read } from '../src/reader.js';
import { steps } from '../src/steps.js';

const wasm = process.env.KWADRAT_READING;
if (!wasm)
	throw new Error('KWADRAT_READING must name the build\'s kwadrat-reading.wasm');
load(new WebAssembly.Module(readFileSync(wasm)));

const fraction = (n, d = 1n) => number(ratio(n, d));

describe('exact numbers and their values', () => {
	// [number, as the steps show it with its value]
	const shown = [
		[fraction(1n, 2n), '1/2 = 0.5'],
		[fraction(-3n, 1n), '\u22123'],
		[fraction(-1n, 1000000n), '\u22120.000001'],
		[fraction(1n, 3n), '1/3 \u2248 0.333333'],
		[fraction(-2n, 3n), '\u22122/3 \u2248 \u22120.666667'],
		[fraction(1n, 7000n), '1/7000 \u2248 0.0001428571'],
		[fraction(1n, 7n * 10n ** 9n), '1/7000000000 \u2248 1.428571e\u221210'],
		[fraction(10n ** 20n / 3n), '33333333333333333333'],
		[fraction(10n ** 20n, 3n), '100000000000000000000/3 \u2248 3.333333e19'],
		[squareRoot([32n, 1n]), '4\u221a2 \u2248 5.656854'],
		[squareRoot([1n, 2n]), '\u221a2/2 \u2248 0.707107'],
		[squareRoot([1n, 4n]), '1/2 = 0.5'],
		[squareRoot([1n, 100000000n]), '0.0001'],
		[squareRoot([999999999996n, 1n]), '254\u221a15500031 \u2248 999999.999998'],
		[withRoot([-500000n, 1n], [1n, 1n], 249999999999n), '\u2212500000 + \u221a249999999999 \u2248 \u22120.000001000000'],
		[withRoot([1n, 2n], [-1n, 2n], 5n), '(1 \u2212 \u221a5)/2 \u2248 \u22120.618034'],
		[fraction(9999999n, 10000000n), '0.9999999'],
		[fraction(19999999n, 20000000n), '19999999/20000000 = 0.99999995'],
	];
	for (const [x, expected] of shown)
		test(expected, () => assert.equal(valued(x), expected));

	test('a rounding carried to a new digit', () => {
		assert.equal(rounded(fraction(99999995n * 10n ** 20n)), '1.000000e28');
		assert.equal(rounded(fraction(19999999n, 20000000n)), '1.000000');
		assert.equal(rounded(fraction(-99999995n, 10n ** 17n)), '\u22120.000000001000000');
	});

	test('square roots: every square factor out, what stays free of squares', () => {
		for (let n = 0n; n < 20000n; n++) {
			const [p, q, r, d] = squareRoot([n, 1n]);
			assert.equal(d, 1n);
			if (q === 0n) {
				assert.equal(p * p, n);
				continue;
			}
			assert.equal(q * q * r, n, `${n}`);
			for (let f = 2n; f * f <= r; f++)
				assert.notEqual(r % (f * f), 0n, `\u221a${n} leaves ${f}\u00b2 under the root`);
		}
	});

	test('rounded values within half a unit of their last digit', () => {
		for (let d = 1n; d < 400n; d += 7n)
			for (let n = -3000n; n < 3000n; n += 37n) {
				const shown = rounded(fraction(n, d)).replace('\u2212', '-');
				const decimals = shown.split('.')[1]?.length ?? 0;
				assert.ok(Math.abs(Number(shown) - Number(n) / Number(d)) <= 0.5000001 * 10 ** -decimals, `${n}/${d}: ${shown}`);
			}
	});
});

describe('the careful binary64 roots', () => {
	// [a, b, c], the roots, a sum of terms of the polynomial to check at the first root
	const cases = [
		[[1, -3, 2], 'two', [[1, 0], [2, 0]]],
		[[1, 1e6, 1], 'two', [[-999999.999999, 0], [-1.000000000001e-6, 0]]],
		[[1, -6, 9], 'one', [[3, 0], [3, 0]]],
		[[1, 2, 5], 'complex', [[-1, -2], [-1, 2]]],
		[[0, 2, -4], 'line', [[2, 0]]],
	];
	for (const [coefficients, kind, roots] of cases)
		test(`${coefficients.join(' ')}: ${kind}`, () => {
			const page = carefulRoots(coefficients);
			assert.equal(page.kind, kind);
			assert.ok(sameRoots(roots, page.roots, 1e-12), `${JSON.stringify(page.roots)}`);
		});
	test('no roots where a and b are both 0', () => assert.equal(carefulRoots([0, 0, 1]), null));
	test('the polynomial exact where binary64 would cancel', () => {
		// (x - 1)^2 at 1 + 2^-30: 2^-60, which (a*x + b)*x + c loses.
		assert.equal(polynomial([1, -2, 1], 1 + 2 ** -30), 2 ** -60);
		assert.equal(polynomial([1, -3, 2], 3), 2);
	});
});

// kwadrat's lines for the cases below, as it prints them: its numbers in
// the formats of src/messages.h.
const two = (x1, x2) => printedLine(formats.KWADRAT_TWO_ROOTS, x1, x2);
const one = (x) => printedLine(formats.KWADRAT_ONE_ROOT, x);
const complex = (...parts) => `${formats.KWADRAT_COMPLEX}${printedLine(formats.KWADRAT_COMPLEX_ROOTS, ...parts)}`;
const linear = (x) => `${formats.KWADRAT_LINEAR}${printedLine(formats.KWADRAT_LINEAR_ROOT, x)}`;
const none = printedLine(formats.KWADRAT_NO_EQUATION);
const printed = {
	'2 -5 2': two('0.500000', '2.000000'),
	'0.5 -1 -1.5': two('-1.000000', '3.000000'),
	'1 0 -8': two('-2.828427', '2.828427'),
	'1 -6 9': one('3.000000'),
	'1 1000000 1': two('-1000000.000000', '-0.001024'),
	'1 -2.0001 1.0001': complex('1.00', '-0.00', '1.00', '0.00'),
	'-1 0 4': two('2.000000', '-2.000000'),
	'3 5 -2': two('-2.000000', '0.333333'),
	'4 -1 1': complex('0.12', '-0.48', '0.12', '0.48'),
	'1 0 1': complex('-0.00', '-1.00', '0.00', '1.00'),
	'-1 0 -1': complex('0.00', '1.00', '-0.00', '-1.00'),
	'1 2 3': complex('-1.00', '-1.41', '-1.00', '1.41'),
	'0 2 -4': linear('2.000000'),
	'0 0 5': none,
	'0 0 0': none,
	'3 -1000000 0': two('0.000000', '333333.343750'),
	'1e-39 1 1': two('-inf', '0.000000'),
	'+1\n-3\n2': two('1.000000', '2.000000'),
	'1e-45 0 3e38': complex('-0.00', '-462695542274006876847399306449754857144320.00',
		'0.00', '462695542274006876847399306449754857144320.00'),
	'1.4836 0.0237376 0.0000949503920': two('-0.008003', '-0.007997'),
};
const SAME = 'to samo, do wypisanych cyfr';
const OTHER = 'to nie sa dokladne pierwiastki; kwadrat liczy na liczbach float';

describe('the steps by the discriminant', () => {
	// [typed, lines that the steps hold, in order]
	const cases = [
		['2 -5 2', [
			'a = 2, b = \u22125, c = 2',
			'\u0394 = b\u00b2 \u2212 4ac = (\u22125)\u00b2 \u2212 4\u00b72\u00b72 = 25 \u2212 16 = 9',
			'\u0394 > 0, wiec sa dwa pierwiastki; \u221a\u0394 = \u221a9 = 3',
			'x\u2081 = (\u2212b \u2212 \u221a\u0394)/(2a) = (\u2212(\u22125) \u2212 3)/(2\u00b72) = 1/2 = 0.5',
			'x\u2082 = (\u2212b + \u221a\u0394)/(2a) = (\u2212(\u22125) + 3)/(2\u00b72) = 2',
			`kwadrat wypisal "${printed['2 -5 2']}": ${SAME}`,
			'W = (p; q): p = \u2212b/(2a) = \u2212(\u22125)/(2\u00b72) = 5/4 = 1.25, q = \u2212\u0394/(4a) = \u22129/(4\u00b72) = \u22129/8 = \u22121.125',
			'postac kanoniczna: y = 2(x \u2212 5/4)\u00b2 \u2212 9/8',
			'postac iloczynowa: y = 2(x \u2212 1/2)(x \u2212 2)',
		]],
		['0.5 -1 -1.5', ['= 1 \u2212 (\u22123) = 4', '(2\u00b70.5) = \u22121', '(2\u00b70.5) = 3', SAME,
			'postac kanoniczna: y = 0.5(x \u2212 1)\u00b2 \u2212 2', 'postac iloczynowa: y = 0.5(x + 1)(x \u2212 3)']],
		['1 0 -8', ['= 0 \u2212 (\u221232) = 32', '\u221a\u0394 = \u221a32 = 4\u221a2 \u2248 5.656854',
			'= \u22122\u221a2 \u2248 \u22122.828427', '= 2\u221a2 \u2248 2.828427', SAME, 'postac kanoniczna: y = x\u00b2 \u2212 8',
			'postac iloczynowa: y = (x + 2\u221a2)(x \u2212 2\u221a2)']],
		['1 -6 9', ['= 36 \u2212 36 = 0', '\u0394 = 0, wiec jest jeden pierwiastek (podwojny): x\u2080 = \u2212b/(2a) = ' +
			'\u2212(\u22126)/(2\u00b71) = 3', SAME, 'W = (p; q): p = \u2212b/(2a) = \u2212(\u22126)/(2\u00b71) = 3, q =',
			'/(4\u00b71) = 0', 'postac kanoniczna: y = (x \u2212 3)\u00b2', 'postac iloczynowa: y = (x \u2212 3)\u00b2']],
		// Exact where binary32 rounds: the discriminant, and the roots'
		// values rounded, marked.
		['1 1000000 1', ['= 1000000000000 \u2212 4 = 999999999996', '\u221a999999999996 = 254\u221a15500031 \u2248 999999.999998',
			'= \u2212500000 \u2212 127\u221a15500031 \u2248 \u2212999999.999999', '= \u2212500000 + 127\u221a15500031 \u2248 \u22120.000001000000',
			OTHER, 'postac kanoniczna: y = (x + 500000)\u00b2 \u2212 249999999999']],
		// Two roots, where kwadrat's floats make the discriminant negative.
		['1 -2.0001 1.0001', ['= 4.00040001 \u2212 4.0004 = 0.00000001', '\u221a\u0394 = \u221a0.00000001 = 0.0001',
			'(\u2212(\u22122.0001) \u2212 0.0001)/(2\u00b71) = 1\n', '(\u2212(\u22122.0001) + 0.0001)/(2\u00b71) = 1.0001\n', OTHER,
			'q = \u2212\u0394/(4a) = \u22120.00000001/(4\u00b71) = \u22121/400000000 = \u22120.0000000025',
			'postac iloczynowa: y = (x \u2212 1)(x \u2212 10001/10000)']],
		// a < 0: x1, with -sqrt, the larger, as kwadrat prints it.
		['-1 0 4', ['(2\u00b7(\u22121)) = 2\n', '(2\u00b7(\u22121)) = \u22122\n', SAME, 'postac kanoniczna: y = \u2212x\u00b2 + 4',
			'postac iloczynowa: y = \u2212(x \u2212 2)(x + 2)']],
		['3 5 -2', ['= 1/3 \u2248 0.333333', SAME, 'p = \u2212b/(2a) = \u22125/(2\u00b73) = \u22125/6 \u2248 \u22120.833333',
			'postac iloczynowa: y = 3(x + 2)(x \u2212 1/3)']],
		['4 -1 1', ['= 1 \u2212 16 = \u221215', '\u0394 < 0, wiec brak pierwiastkow rzeczywistych; zespolone: ' +
			'x\u2081 = (\u2212b \u2212 i\u221a(\u2212\u0394))/(2a) = 1/8 \u2212 (\u221a15/8)i, x\u2082 = 1/8 + (\u221a15/8)i', SAME,
			'postac kanoniczna: y = 4(x \u2212 1/8)\u00b2 + 15/16']],
		['1 0 1', ['= \u2212i, x\u2082 = i', SAME]],
		// a < 0: the root with -sqrt(-delta) first, as kwadrat prints it.
		['-1 0 -1', ['= i, x\u2082 = \u2212i', SAME]],
		['1 2 3', ['= \u22121 \u2212 (\u221a2)i, x\u2082 = \u22121 + (\u221a2)i', SAME]],
		['0 2 -4', ['a = 0, wiec to rownanie liniowe: bx + c = 0, x = \u2212c/b = \u2212(\u22124)/2 = 2', SAME]],
		['0 0 5', ['a = 0 i b = 0, wiec zostaje 5 = 0: zadne x tego nie spelnia']],
		['0 0 0', ['zostaje 0 = 0: kazde x to spelnia']],
		// kwadrat's binary32 root is 333333.34375.
		['3 -1000000 0', ['= 1000000/3 \u2248 333333.333333', OTHER]],
		['1e-39 1 1', ['4\u00b71e\u221239\u00b71 = 1 \u2212 0.000000000000000000000000000000000000004 = ' +
			'0.999999999999999999999999999999999999996', '= \u2248 \u22121.000000e39', OTHER]],
		['+1\n-3\n2', ['a = 1, b = \u22123, c = 2', SAME]],
		// Printed numbers longer than any typed one; a binary32 subnormal.
		['1e-45 0 3e38', ['= \u2212(100000000000000000000000000000000000000000\u221a30)i', OTHER]],
		// A near double root, its six decimals off by one.
		['1.4836 0.0237376 0.0000949503920', ['\u2248 \u22120.008002\n', '\u2248 \u22120.007998\n', OTHER]],
	];
	for (const [typed, held] of cases)
		test(JSON.stringify(typed), () => {
			const said = steps(`${typed}\n`, printed[typed]);
			const all = `${said.join('\n')}\n`;
			let from = 0;
			for (const part of held) {
				const at = all.indexOf(part, from);
				assert.ok(at >= 0, `no ${JSON.stringify(part)} after ${JSON.stringify(all.slice(0, from))} in\n${all}`);
				from = at + part.length;
			}
			// The coefficients the steps take are the ones kwadrat reads.
			const coefficients = /^a = (\S+), b = (\S+), c = (\S+)$/.exec(said[0]).slice(1);
			assert.deepEqual(coefficients.map((text) => Math.fround(Number(text.replace('\u2212', '-')))),
				read(typed).fields.map(float32));
		});

	test('the roots and the vertex are those of binary64, to their shown digits', () => {
		const shown = (line) => Number(line.split(' ').pop().replace('\u2212', '-'));
		for (let a = -6; a <= 6; a++)
			for (let b = -7; b <= 7; b += 2)
				for (let c = -5; c <= 5; c += 3) {
					const said = steps(`${a / 2} ${b} ${c}\n`, '');
					const delta = b * b - 2 * a * c;
					const find = (start) => said.find((line) => line.startsWith(start));
					if (a === 0) {
						assert.ok(Math.abs(shown(find('a = 0, wiec')) - -c / b) < 1e-6, said.join('\n'));
						continue;
					}
					const [x1, x2] = [-1, 1].map((k) => (-b + k * Math.sqrt(delta)) / a);
					if (delta > 0) {
						assert.ok(Math.abs(shown(find('x\u2081')) - x1) < 1e-6, said.join('\n'));
						assert.ok(Math.abs(shown(find('x\u2082')) - x2) < 1e-6, said.join('\n'));
					}
					assert.equal(find('\u0394 =').split(' ').pop().replace('\u2212', '-'), String(delta));
					const q = Number(find('W =').split(' ').pop().replace('\u2212', '-'));
					assert.ok(Math.abs(q - -delta / (2 * a)) < 1e-6, said.join('\n'));
				}
	});

	// [typed, why no steps are given]
	const none = [
		['0x10 1 1', 'to nie sa zwykle liczby dziesietne'],
		['1 inf 1', 'to nie sa zwykle liczby dziesietne'],
		['1 1 -NaN', 'to nie sa zwykle liczby dziesietne'],
		['1 1 infinity', 'to nie sa zwykle liczby dziesietne'],
		['1e999 1 1', '1e999 ma za duzo cyfr albo za duzy wykladnik'],
		['1 1 1e-61', '1e-61 ma za duzo cyfr'],
		[`1 ${'1'.repeat(41)} 1`, 'ma za duzo cyfr'],
		// Found at once.
		[`1${'0'.repeat(2000000)} 1 1`, 'ma za duzo cyfr'],
		[`1 1 1e${'9'.repeat(400)}`, 'ma za duzo cyfr'],
		['1,5 -2 0,5', 'kwadrat nie przeczytal trzech liczb'],
		['1 2', 'kwadrat nie przeczytal trzech liczb'],
		['1 2 3e', 'kwadrat nie przeczytal trzech liczb'],
		['2x^2+3x+1', 'kwadrat nie przeczytal trzech liczb'],
	];
	for (const [typed, why] of none)
		test(`no steps for ${JSON.stringify(typed)}`, () => {
			const said = steps(`${typed}\n`, printed['0 0 0']);
			assert.equal(said.length, 1);
			assert.ok(said[0].startsWith('ta strona nie daje tu krokow: ') && said[0].includes(why), said[0]);
		});
	test('a coefficient typed long is shown by its value', () => {
		const [said] = steps(`0.${'0'.repeat(59)}1${'0'.repeat(2000000)} 1 -2${'0'.repeat(30)}e-30\n`, printed['0 0 0']);
		assert.equal(said, 'a = \u2248 1.000000e\u221260, b = 1, c = \u22122');
	});
	test('at the bounds, steps', () => {
		for (const typed of [`1 ${'1'.repeat(40)} 1`, '1 1 1e-60', '1e60 1 1', `0.${'0'.repeat(59)}1 1 1`,
			`${'0'.repeat(2000000)}1 1 1`, `1.${'0'.repeat(2000000)} 1 1`, `0.${'0'.repeat(59)}1${'0'.repeat(2000000)} 1 1`])
			assert.ok(steps(`${typed}\n`, printed['0 0 0']).length > 1, typed);
	});
});
