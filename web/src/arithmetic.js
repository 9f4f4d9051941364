// The page's arithmetic: exact where it must be, so that the curve, the
// page's own roots and the steps are right at any magnitude.

// --- exact arithmetic, so that the curve is right at any magnitude -------------

const bits = new DataView(new ArrayBuffer(8));

// A finite double as [m, e], its value m * 2^e.
function exact(x) {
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

function sum(terms) {
	const e = Math.min(...terms.map(([, te]) => te));
	return [terms.reduce((s, [tm, te]) => s + (tm << BigInt(te - e)), 0n), e];
}

function product(...factors) {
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
export function carefulRoots([a, b, c]) {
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

