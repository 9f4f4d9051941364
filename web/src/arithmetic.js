// The page's arithmetic: exact where it must be, so that the curve, the
// page's own roots and the steps are right at any magnitude.

// --- exact arithmetic, so that the curve is right at any magnitude -------------

const bits = new DataView(new ArrayBuffer(8));

// A finite double as [m, e], its value m * 2^e.
export function exact(x) {
	bits.setFloat64(0, x);
	const high = bits.getUint32(0);
	const biased = (high >>> 20) & 0x7ff;
	let m = (BigInt(high & 0xfffff) << 32n) | BigInt(bits.getUint32(4));
	let e = biased - 1075;
	if (biased === 0)
		e = -1074;
	else
		m |= 1n << 52n;
	return [high >>> 31 ? -m : m, e];
}

export function sum(terms) {
	const e = Math.min(...terms.map(([, te]) => te));
	return [terms.reduce((s, [tm, te]) => s + (tm << BigInt(te - e)), 0n), e];
}

export function product(...factors) {
	return factors.reduce(([m1, e1], [m2, e2]) => [m1 * m2, e1 + e2], [1n, 0]);
}

function toNumber([m, e]) {
	if (m === 0n)
		return 0;
	const length = (m < 0n ? -m : m).toString(2).length;
	if (length > 60) {
		m >>= BigInt(length - 60);
		e += length - 60;
	}
	const half = Math.trunc(e / 2);
	return Number(m) * 2 ** half * 2 ** (e - half);
}

// a*x*x + b*x + c, to within a part in 2^40 of its terms' size, or rounded
// once where that would not be close (near a root, or past binary64's
// range): in binary64 where its error bound allows, else exactly.
export function polynomial([a, b, c], x) {
	const y = (a * x + b) * x + c;
	const size = Math.abs(a * x * x) + Math.abs(b * x) + Math.abs(c);
	if (Number.isFinite(size) && size > 1e-290 && Math.abs(y) > size * 2 ** -40)
		return y;
	const [ea, eb, ec, ex] = [a, b, c, x].map(exact);
	return toNumber(sum([product(ea, ex, ex), product(eb, ex), ec]));
}

// --- the page's own roots, beside kwadrat's ------------------------------------

// The roots of a*x^2 + b*x + c as [re, im] pairs, two for a quadratic (a
// double root twice), one for a line, with the discriminant: in binary64, by
// the formula that subtracts no two close numbers.  The coefficients are
// binary32, so b*b and 4*a*c are exact and the discriminant is rounded once.
// With them, the COEFFICIENTS.
export function carefulRoots(coefficients) {
	const page = rootsOf(coefficients);
	return page && { ...page, coefficients };
}

function rootsOf([a, b, c]) {
	if (a === 0)
		return b === 0 ? null : { kind: 'line', roots: [[-c / b, 0]] };
	const discriminant = b * b - 4 * a * c;
	if (!Number.isFinite(discriminant))
		return null;
	if (discriminant < 0) {
		const re = -b / (2 * a);
		const im = Math.sqrt(-discriminant) / Math.abs(2 * a);
		return { kind: 'complex', discriminant, roots: [[re, -im], [re, im]] };
	}
	if (discriminant === 0)
		return { kind: 'one', discriminant, roots: [[-b / (2 * a), 0], [-b / (2 * a), 0]] };
	const q = -(b + (b < 0 ? -1 : 1) * Math.sqrt(discriminant)) / 2;
	const roots = [q / a, c / q].sort((p, r) => p - r);
	return { kind: 'two', discriminant, roots: roots.map((r) => [r, 0]) };
}

// Whether a printed part stands for the page's value V: within the printed
// digits' rounding and the one rounding to binary32 that kwadrat cannot avoid.
// kwadrat prints a real root to 6 decimals, a complex one's parts to 2 (HALF).
export const slack = (v, half = 5e-7) => half + Math.abs(v) * 2 ** -24 * 1.001;
const near = (printed, v, half) => Math.abs(printed - v) <= slack(v, half);

// Whether the printed roots PRINTED ([re, im]) are the page's ROOTS, in some
// order, to HALF a unit of their last digit.
export function sameRoots(printed, roots, half) {
	if (printed.length !== roots.length)
		return false;
	const pairs = (order) => order.every(([p, r]) => near(p[0], r[0], half) && near(Math.abs(p[1]), Math.abs(r[1]), half));
	if (printed.length === 1)
		return pairs([[printed[0], roots[0]]]);
	return pairs([[printed[0], roots[0]], [printed[1], roots[1]]]) ||
		pairs([[printed[0], roots[1]], [printed[1], roots[0]]]);
}

// --- exact rationals and square roots, for the steps ---------------------------

// A rational is [n, d], BigInts in lowest terms, d > 0; a number of the
// steps (p + q*sqrt(r))/d, [p, q, r, d], r free of the squares found, q 0
// where it is rational.  What shows one takes a rational too.

const abs = (n) => (n < 0n ? -n : n);
function gcd(m, n) {
	[m, n] = [abs(m), abs(n)];
	while (n)
		[m, n] = [n, m % n];
	return m;
}
export function ratio(n, d = 1n) {
	const g = gcd(n, d) * (d < 0n ? -1n : 1n);
	return [n / g, d / g];
}
export const plus = ([n, d], [m, e]) => ratio(n * e + m * d, d * e);
export const times = ([n, d], [m, e]) => ratio(n * m, d * e);
export const over = (x, [m, e]) => times(x, ratio(e, m));
export const negative = ([n, d]) => [-n, d];
export const sign = ([n]) => (n > 0n ? 1 : n < 0n ? -1 : 0);
export const number = (x) => (x.length === 2 ? [x[0], 0n, 1n, x[1]] : x);

// Typed digits beyond these are no homework, and would make exact
// arithmetic slow.
const MOST_DIGITS = 40;
const MOST_EXPONENT = 60;

// The value of a decimal as typed, NEGATIVE whether it has a minus, its
// WHOLE and FRACTION digits and EXPONENT: null beyond the bounds above,
// which a pasted line of a million digits is found beyond in a time
// linear in its length.
export function decimal(negative, whole, fraction, exponent = '0') {
	const digits = `${whole}${fraction}`;
	let [from, to] = [0, digits.length];
	while (digits[from] === '0')
		from++;
	while (to > from && digits[to - 1] === '0')
		to--;
	const k = Number(exponent) - fraction.length + digits.length - to;
	if (from === to)
		return [0n, 1n];
	if (to - from > MOST_DIGITS || !(Math.abs(k) <= MOST_EXPONENT))
		return null;
	const n = BigInt(digits.slice(from, to)) * (negative ? -1n : 1n);
	const power = 10n ** BigInt(Math.abs(k));
	return k < 0 ? ratio(n, power) : [n * power, 1n];
}

function isqrt(n) {
	if (n < 2n)
		return n;
	let x = 1n << BigInt((n.toString(2).length >> 1) + 1);
	for (;;) {
		const y = (x + n / x) >> 1n;
		if (y >= x)
			return x;
		x = y;
	}
}

// Up to this, every square factor is taken out from under a root of less
// than its cube; past it a square of a larger prime may stay there, still
// exact.
const TRIED = 1000n;

// The square root of the rational X >= 0.
export function squareRoot([n, d]) {
	let [s, r] = [1n, n * d];
	for (let p = 2n; p <= TRIED && p * p <= r; p += p > 2n ? 2n : 1n)
		for (; r % (p * p) === 0n; r /= p * p)
			s *= p;
	const t = isqrt(r);
	if (t * t === r)
		[s, r] = [s * t, 1n];
	const [q, e] = ratio(s, d);
	return r === 1n ? [q, 0n, 1n, e] : [0n, q, r, e];
}

// M + K*sqrt(R), M and K rational.
export function withRoot([m, e], [k, f], r) {
	if (r === 1n)
		return number(plus([m, e], [k, f]));
	const d = (e / gcd(e, f)) * f;
	const [p, q] = [m * (d / e), k * (d / f)];
	const g = gcd(gcd(p, q), d);
	return [p / g, q / g, r, d / g];
}

// The sign of (p + q*sqrt(r))/d.
function signOf([p, q, r]) {
	const [sp, sq] = [sign([p]), sign([q])];
	if (sp * sq >= 0)
		return sp || sq;
	const [pp, qq] = [p * p, q * q * r];
	return pp > qq ? sp : pp < qq ? sq : 0;
}

// Whether X is within HALF of the rational T.
export function within(x, t, half) {
	const [p, q, r, d] = number(x);
	const apart = ([n, e]) => signOf([p * e - n * d, q * e, r]);
	return apart(plus(t, half)) <= 0 && apart(plus(t, negative(half))) >= 0;
}

// N/D, D > 0, to the nearest integer, half away from 0.
const roundDiv = (n, d) => (n < 0n ? -1n : 1n) * ((2n * abs(n) + d) / (2n * d));

// X times 10^K, rounded: an irrational one from bounds a unit of
// 10^-(K + GUARD) apart, more guard digits until both round alike.
function units([p, q, r, d], k) {
	for (let guard = 3; ; guard *= 2) {
		const [up, down] = [10n ** BigInt(Math.max(k + guard, 0)), 10n ** BigInt(Math.max(-k - guard, 0) + guard)];
		const s = isqrt(q * q * r * up * up);
		// A rational exactly, an irrational from either side of its root.
		const [low, high] = [s, q === 0n ? s : s + 1n].map((e) => roundDiv(p * up + (q < 0n ? -e : e), d * down));
		if (low === high)
			return low;
	}
}

export const MINUS = '\u2212';
const integer = (n) => String(n).replace('-', MINUS);

// UNITS of 10^-K as a decimal.
function fixed(u, k) {
	const digits = String(abs(u)).padStart(k + 1, '0');
	return (u < 0n ? MINUS : '') + (k ? `${digits.slice(0, -k)}.${digits.slice(-k)}` : digits);
}

// X rounded: to six decimals, as kwadrat prints, or to 7 significant digits
// where six decimals show fewer than 4; with an exponent, as typed, where
// it is that small or large.
export function rounded(x) {
	if (signOf(x) === 0)
		return '0';
	let [k, u] = [6, units(x, 6)];
	const length = () => String(abs(u)).length;
	while (u === 0n || ((k > 6 || abs(u) < 1000n) && length() !== 7)) {
		k += u === 0n ? 20 : 7 - length();
		u = units(x, k);
	}
	let e = length() - 1 - k;
	if (e < 15 && e >= -9)
		return fixed(u, k);
	if (e >= 15) {
		u = units(x, 6 - e);
		e += length() - 7;
	}
	const digits = String(abs(u));
	return `${u < 0n ? MINUS : ''}${digits[0]}.${digits.slice(1, 7)}e${integer(e)}`;
}

// A decimal of no more characters than this is written out; a longer one,
// and a fraction that ends no decimal, is written rounded, marked so.
const LONGEST = 48;

// The exact decimal of the rational X, or null where it has none short
// enough.
function exactDecimal([n, d]) {
	for (let k = 0; k <= LONGEST; k++)
		if (10n ** BigInt(k) % d === 0n) {
			const text = fixed(n * (10n ** BigInt(k) / d), k);
			return text.length <= LONGEST ? text : null;
		}
	return null;
}

// X as a fraction in lowest terms, its root simplified.
export function form(x) {
	const [p, q, r, d] = number(x);
	const root = q === 0n ? '' : `${abs(q) === 1n ? '' : abs(q)}\u221a${r}`;
	if (!root)
		return d === 1n ? integer(p) : `${integer(p)}/${d}`;
	const top = p === 0n ? `${q < 0n ? MINUS : ''}${root}` : `${integer(p)} ${q < 0n ? MINUS : '+'} ${root}`;
	return d === 1n ? top : p === 0n ? `${top}/${d}` : `(${top})/${d}`;
}

// X put into a formula: its digits, or its form, where short, else
// rounded, marked so.
export function term(x) {
	const [p, q, , d] = number(x);
	const shown = q === 0n ? exactDecimal([p, d]) : form(x);
	return shown && shown.length <= LONGEST ? shown : `\u2248 ${rounded(number(x))}`;
}

// X with its value: its form, then its decimal, or the decimal rounded,
// marked so; a decimal alone where it is one.
export function valued(x) {
	const [p, q, , d] = number(x);
	const decimal = q === 0n && exactDecimal([p, d]);
	if (decimal && 10n ** BigInt(String(d).length - 1) === d)
		return decimal;
	const shown = form(x);
	const value = decimal ? `= ${decimal}` : `\u2248 ${rounded(number(x))}`;
	return shown.length <= LONGEST ? `${shown} ${value}` : value;
}
