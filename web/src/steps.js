// The steps by the discriminant, as a student writes them, for the
// coefficients exactly as typed: decimals are rationals, so the page works
// them out without rounding, and says where kwadrat's floats printed other
// roots.

import {
	MINUS, decimal, form, negative, number, over, plus, ratio, sign, squareRoot, term, times, valued, withRoot, within,
} from './arithmetic.js';
import { lines } from './printed.js';
import { read } from './reader.js';

const NONE = 'ta strona nie daje tu krokow: ';
// What the C library skips before a number, and a number as typed: what
// else kwadrat reads as one (hexadecimal, inf, nan) gets no steps.
const space = /[ \t\n\v\f\r]*/y;
const plain = /([+-]?)(?:(\d+)\.?(\d*)|()\.(\d+))(?:[eE]([+-]?\d+))?/y;
const other = /[+-]?(?:0x|inf|nan)/iy;

// The three coefficients as typed: [text, rational] each, or the words
// why there are no steps.
function coefficients(typed) {
	if (read(typed).fields.length < 3)
		return `${NONE}kwadrat nie przeczytal trzech liczb`;
	const found = [];
	space.lastIndex = 0;
	while (found.length < 3) {
		space.test(typed);
		other.lastIndex = plain.lastIndex = space.lastIndex;
		const m = plain.exec(typed);
		if (other.test(typed) || !m)
			return `${NONE}to nie sa zwykle liczby dziesietne`;
		const value = decimal(m[1] === '-', m[2] ?? '', m[3] || m[5] || '', m[6]);
		if (!value)
			return `${NONE}${m[0]} ma za duzo cyfr albo za duzy wykladnik`;
		// A long one, pasted, by its value.
		found.push([m[0].length > 24 ? term(value) : m[0].replace(/^\+/, '').replaceAll('-', MINUS), value]);
		space.lastIndex = plain.lastIndex;
	}
	return found;
}

// A number put into a formula: in brackets where it is negative.
const put = (text) => (text.startsWith(MINUS) ? `(${text})` : text);
const minus = ([p, q, r, d]) => [-p, -q, r, d];
// x − X as a student writes it: x + 3 for X = −3.
function less(x) {
	const text = form(minus(number(x)));
	if (text.startsWith('('))
		return `x ${MINUS} ${form(x)}`;
	return text === '0' ? 'x' : text.startsWith(MINUS) ? `x ${MINUS} ${text.slice(1)}` : `x + ${text}`;
}

// kwadrat's answer against the exact one: KIND its outcome, ROOTS its
// numbers as kwadrat prints them (a complex root's two parts), HALF a
// unit of the printed last digit.
function compared(output, kind, roots, half) {
	const [printed, m] = Object.entries(lines).map(([name, line]) => [name, line.exec(output)])
		.find(([name, found]) => name !== 'echo' && found) ?? [];
	const same = printed === kind && m.slice(1).every((text, i) => {
		const digits = /^-?\d+\.(\d+)$/.exec(text);
		return digits && within(roots[i], ratio(BigInt(text.replace('.', '')), 10n ** BigInt(digits[1].length)), half);
	});
	return m ? [`kwadrat wypisal "${m[0]}": ${same ? 'to samo, do wypisanych cyfr' :
		'to nie sa dokladne pierwiastki; kwadrat liczy na liczbach float, ktore tu zaokraglaja za bardzo'}`] : [];
}

const DELTA = '\u0394';
const ROOT = '\u221a';
// Half a unit of kwadrat's sixth decimal, of its second.
const SIXTH = ratio(1n, 2000000n);
const SECOND = ratio(1n, 200n);

// The steps for TYPED, which kwadrat answered with OUTPUT: lines of text,
// or one that says why there are none.
export function steps(typed, output) {
	const found = coefficients(typed);
	if (typeof found === 'string')
		return [found];
	const [[ta, a], [tb, b], [tc, c]] = found;
	const said = [`a = ${ta}, b = ${tb}, c = ${tc}`];
	if (!sign(a)) {
		const x = sign(b) && over(negative(c), b);
		return [...said, x ? `a = 0, wiec to rownanie liniowe: bx + c = 0, x = ${MINUS}c/b = ${MINUS}${put(tc)}/${put(tb)} = ` +
			valued(x) : `a = 0 i b = 0, wiec zostaje ${tc} = 0: ${sign(c) ? 'zadne x tego nie spelnia' : 'kazde x to spelnia'}`,
		...(x ? compared(output, 'line', [x], SIXTH) : [])];
	}
	const [bb, ac4] = [times(b, b), times([4n, 1n], times(a, c))];
	const delta = plus(bb, negative(ac4));
	const shown = term(delta);
	const [minusB, twoA] = [MINUS + put(tb), `(2\u00b7${put(ta)})`];
	said.push(`${DELTA} = b\u00b2 ${MINUS} 4ac = ${put(tb)}\u00b2 ${MINUS} 4\u00b7${put(ta)}\u00b7${put(tc)} = ` +
		`${term(bb)} ${MINUS} ${put(term(ac4))} = ${shown}`);
	const p = over(negative(b), times([2n, 1n], a));
	const q = over(negative(delta), times([4n, 1n], a));
	// M + K*sqrt(|delta|)/(2a), K -1 or 1.
	const root = squareRoot(sign(delta) < 0 ? negative(delta) : delta);
	const part = (k, m = p) => withRoot(m, over(ratio(k * (root[0] || root[1]), root[3]), times([2n, 1n], a)), root[2]);
	const [x1, x2] = [part(-1n), part(1n)];
	if (sign(delta) < 0) {
		// As kwadrat orders them: the part with -sqrt first.
		const complex = (im) => {
			const below = im[0] + im[1] < 0n;
			const text = term(below ? minus(im) : im);
			const i = `${text === '1' ? '' : /^\d+$/.test(text) ? text : `(${text})`}i`;
			return sign(p) ? `${form(p)} ${below ? MINUS : '+'} ${i}` : `${below ? MINUS : ''}${i}`;
		};
		const [low, high] = [part(-1n, [0n, 1n]), part(1n, [0n, 1n])];
		said.push(`${DELTA} < 0, wiec brak pierwiastkow rzeczywistych; zespolone: x\u2081 = (${MINUS}b ${MINUS} ` +
			`i${ROOT}(${MINUS}${DELTA}))/(2a) = ${complex(low)}, x\u2082 = ${complex(high)}`,
		...compared(output, 'complex', [p, low, p, high], SECOND));
	} else if (!sign(delta)) {
		said.push(`${DELTA} = 0, wiec jest jeden pierwiastek (podwojny): x\u2080 = ${MINUS}b/(2a) = ${minusB}/${twoA} = ` +
			valued(p), ...compared(output, 'one', [p], SIXTH));
	} else {
		const value = valued(root);
		said.push(`${DELTA} > 0, wiec sa dwa pierwiastki; ${ROOT}${DELTA} = ` +
			`${shown.startsWith('\u2248') || value.startsWith(ROOT + shown) ? '' : `${ROOT}${shown} = `}${value}`,
		...[[x1, '\u2081', MINUS], [x2, '\u2082', '+']].map(([x, i, op]) =>
			`x${i} = (${MINUS}b ${op} ${ROOT}${DELTA})/(2a) = (${minusB} ${op} ${term(root)})/${twoA} = ${valued(x)}`),
		...compared(output, 'two', [x1, x2], SIXTH));
	}
	const times1 = { 1: '', [`${MINUS}1`]: MINUS }[term(a)] ?? ta;
	said.push(`W = (p; q): p = ${MINUS}b/(2a) = ${minusB}/${twoA} = ${valued(p)}, q = ${MINUS}${DELTA}/(4a) = ` +
		`${MINUS}${put(shown)}/(4\u00b7${put(ta)}) = ${valued(q)}`,
	`postac kanoniczna: y = ${times1}${sign(p) ? `(${less(p)})` : 'x'}\u00b2` +
		(sign(q) ? ` ${sign(q) < 0 ? MINUS : '+'} ${form(sign(q) < 0 ? negative(q) : q)}` : ''));
	if (sign(delta) >= 0)
		said.push(`postac iloczynowa: y = ${times1}(${less(x1)})${sign(delta) ? `(${less(x2)})` : '\u00b2'}`);
	return said;
}

// The steps of an answer as an element of the page: open where the screen
// is wide enough for them beside the picture, and on paper always.
function element(typed, output) {
	const said = steps(typed, output);
	const details = document.createElement('details');
	details.className = 'steps';
	// Read where it stands, not announced with the log's news: the roots
	// are said once, by the answer.
	details.setAttribute('aria-live', 'off');
	const list = document.createElement(said.length > 1 ? 'ol' : 'p');
	list.append(...said.map((line) => Object.assign(document.createElement(said.length > 1 ? 'li' : 'span'),
		{ textContent: line })));
	details.append(Object.assign(document.createElement('summary'), { textContent: 'kroki z delta (liczy je ta strona)' }),
		list);
	return details;
}

// The steps of the answer that Enter would bring, made while the line is
// typed: on a slow phone the first steps cost a frame.
class Foreseen {
	constructor() {
		this.key = null;
		this.made = null;
	}
	foresee(typed, output) {
		[this.key, this.made] = [`${output}\n${typed}`, element(typed, output)];
	}
	// The element of the steps for an answer, or null where OUTPUT is none.
	take(typed, output) {
		if (!lines.echo.test(output))
			return null;
		const foreseen = this.key === `${output}\n${typed}`;
		const made = foreseen ? this.made : element(typed, output);
		// An element goes into the page once.
		if (foreseen)
			[this.key, this.made] = [null, null];
		made.open = wide.matches;
		return made;
	}
}
const foreseen = new Foreseen();
// As wide as the page that lays the picture beside the transcript (none
// where the steps are tested, in node).
const wide = globalThis.matchMedia?.('(min-width: 60rem)');
export const foreseeSteps = (typed, output) => foreseen.foresee(typed, output);
export const stepsFor = (typed, output) => foreseen.take(typed, output);
