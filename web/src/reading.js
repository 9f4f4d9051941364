// The three numbers of what was typed, as kwadrat reads them: "%f %f %f"
// by the C standard's rule.  Each field skips white space, then takes the
// longest run of characters that is a number or the beginning of one; the
// character that ends the run is left for the next field.  A run that is
// only the beginning of a number (1e, 0x, infin, nan() is a failure, and
// the fields from it on are not converted.  Each number is rounded once,
// exactly, to binary32: parseFloat would round to binary64 first.

// The states of a run, each a function from the next character to the
// state it leads to, or null where the run ends; a state of ACCEPTED ends a
// whole number.  INF, INFINITY and NAN are spelt a letter a state, in any case.
const digit = /[0-9]/;
const hexDigit = /[0-9a-fA-F]/;
const words = ['inf', 'infinity', 'nan'];
const letters = (spelt, c) => {
	const longer = spelt + c.toLowerCase();
	return words.some((word) => word.startsWith(longer)) ? longer : null;
};
const after = {
	start: (c) => (c === '+' || c === '-' ? 'signed' : after.signed(c)),
	signed: (c) => (c === '0' ? 'zero' : digit.test(c) ? 'whole' : c === '.' ? 'point' : letters('', c)),
	zero: (c) => (c === 'x' || c === 'X' ? 'hex' : after.whole(c)),
	whole: (c) => (digit.test(c) ? 'whole' : c === '.' ? 'fraction' : after.fraction(c)),
	point: (c) => (digit.test(c) ? 'fraction' : null),
	fraction: (c) => (digit.test(c) ? 'fraction' : c === 'e' || c === 'E' ? 'e' : null),
	e: (c) => (c === '+' || c === '-' ? 'eSign' : after.eSign(c)),
	eSign: (c) => (digit.test(c) ? 'exponent' : null),
	exponent: (c) => (digit.test(c) ? 'exponent' : null),
	hex: (c) => (hexDigit.test(c) ? 'hexWhole' : c === '.' ? 'hexPoint' : null),
	hexWhole: (c) => (hexDigit.test(c) ? 'hexWhole' : c === '.' ? 'hexFraction' : after.hexFraction(c)),
	hexPoint: (c) => (hexDigit.test(c) ? 'hexFraction' : null),
	hexFraction: (c) => (hexDigit.test(c) ? 'hexFraction' : c === 'p' || c === 'P' ? 'e' : null),
	nan: (c) => (c === '(' ? 'nanChars' : null),
	nanChars: (c) => (/[0-9a-zA-Z_]/.test(c) ? 'nanChars' : c === ')' ? 'nanEnd' : null),
	nanEnd: () => null,
};
for (const word of words)
	for (let i = 1; i < word.length; i++)
		after[word.slice(0, i)] ??= (c) => letters(word.slice(0, i), c);
after.infinity = () => null;
const ACCEPTED = new Set(['zero', 'whole', 'fraction', 'exponent', 'hexWhole', 'hexFraction',
	'inf', 'infinity', 'nan', 'nanEnd']);

const SPACE = ' \t\n\v\f\r';

// The binary32 values of the fields converted, in order, each as its 32
// bits, and where a field failed: the index of its first character, or null
// where the fields were read or the text ended.
export function read(typed) {
	const fields = [];
	let at = 0;
	while (fields.length < 3) {
		while (at < typed.length && SPACE.includes(typed[at]))
			at++;
		const start = at;
		let state = 'start';
		let next;
		while (at < typed.length && (next = after[state](typed[at])) !== null) {
			state = next;
			at++;
		}
		if (!ACCEPTED.has(state))
			return { fields, stop: start < typed.length ? start : null };
		fields.push(binary32(typed.slice(start, at)));
	}
	return { fields, stop: null };
}

const scratch = new DataView(new ArrayBuffer(4));

// The number whose binary32 bits are BITS.
export function float32(bits) {
	scratch.setUint32(0, bits);
	return scratch.getFloat32(0);
}

const INFINITY = 0x7f800000;
const NAN = 0x7fc00000;
const SIGN = 0x80000000;
// More digits than any halfway point between two binary32 numbers has:
// past them only whether a digit is not zero counts.
const KEPT_DIGITS = 200;
const KEPT_HEX_DIGITS = 40;

// The bits of NUMBER, a whole number as the states above accept it.
function binary32(number) {
	const negative = number[0] === '-';
	const unsigned = number.replace(/^[+-]/, '').toLowerCase();
	const sign = negative ? SIGN : 0;
	if (unsigned.startsWith('inf'))
		return (sign | INFINITY) >>> 0;
	if (unsigned.startsWith('nan'))
		return (sign | NAN) >>> 0;
	const hex = unsigned.startsWith('0x');
	const [, whole, fraction = '', exponent = '0'] = hex ?
		/^0x([0-9a-f]*)(?:\.([0-9a-f]*))?(?:p([+-]?\d+))?$/.exec(unsigned) :
		/^([0-9]*)(?:\.([0-9]*))?(?:e([+-]?\d+))?$/.exec(unsigned);
	const kept = hex ? KEPT_HEX_DIGITS : KEPT_DIGITS;
	let digits = (whole + fraction).replace(/^0+/, '');
	// The value is DIGITS * radix^power (times 2^binaryPower for hex).
	let power = -fraction.length;
	if (digits.length > kept) {
		const dropped = digits.slice(kept);
		power += dropped.length;
		digits = digits.slice(0, kept);
		// A last digit of 1 stands for the nonzero digits dropped: it moves
		// the value off any halfway point, and no further.
		if (/[^0]/.test(dropped)) {
			digits += '1';
			power--;
		}
	}
	return scaled(negative, hex, digits, power, exponent);
}

// The bits of the number DIGITS (significant, at most those kept and a
// last 1 for the rest) times radix^POWER, times the radix's base to the
// EXPONENT typed (a text, signed or not).
export function scaled(negative, hex, digits, power, exponent) {
	const sign = negative ? SIGN : 0;
	if (digits === '')
		return sign;
	// Exact up to 2^53, beyond the length of any text: past it no count of
	// digits brings the sum back, and an exponent of any length is infinite.
	const written = Number(exponent);
	const m = BigInt(hex ? `0x${digits}` : digits);
	let binaryPower = 0;
	if (hex) {
		binaryPower = written + 4 * power;
		power = 0;
	} else {
		power += written;
	}
	// Far enough past either end of binary32 that the digits cannot matter.
	const magnitude = hex ? (binaryPower + 4 * digits.length) * Math.LOG10E * Math.LN2 : power + digits.length;
	if (magnitude > 40)
		return (sign | INFINITY) >>> 0;
	if (magnitude < -47)
		return sign;
	let p = m;
	let q = 1n;
	if (power >= 0)
		p *= 10n ** BigInt(power);
	else
		q *= 10n ** BigInt(-power);
	if (binaryPower >= 0)
		p <<= BigInt(binaryPower);
	else
		q <<= BigInt(-binaryPower);
	return (sign | rounded(p, q)) >>> 0;
}

const bitLength = (n) => n.toString(2).length;

// The bits of the positive P/Q rounded to binary32, to nearest, ties to even.
function rounded(p, q) {
	// 2^23 <= P/Q / 2^e < 2^24, or e = -149 (subnormal).
	let e = bitLength(p) - bitLength(q) - 24;
	const quotient = (e) => (e < 0 ? [p << BigInt(-e), q] : [p, q << BigInt(e)]);
	let [num, den] = quotient(e);
	if (num / den >= 1n << 24n)
		e++;
	if (e < -149)
		e = -149;
	[num, den] = quotient(e);
	let m = num / den;
	const twice = 2n * (num % den);
	if (twice > den || (twice === den && (m & 1n) === 1n))
		m++;
	if (m === 1n << 24n) {
		m >>= 1n;
		e++;
	}
	if (m < 1n << 23n)
		return Number(m);
	const biased = e + 150;
	if (biased >= 255)
		return INFINITY;
	return (biased << 23) | Number(m - (1n << 23n));
}
