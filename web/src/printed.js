// What kwadrat prints, read back: its echo of the coefficients and each
// outcome's line, by their formats in src/messages.h, and a printed
// number's value.
import { formats } from './messages.js';

const printedNumber = String.raw`-?(?:\d+(?:\.\d+)?|inf|nan)`;
const conversion = /(%(\d*)(?:\.(\d+))?f)/;

// The pattern of the line that FORMAT prints, each number a group.  A
// number is padded to its width with spaces, which only a width beyond its
// shortest (inf, nan, 0 at no decimals) can take.
function pattern(format) {
	const parts = format.replace(/\n$/, '').split(conversion);
	let source = '';
	for (let i = 0; i < parts.length; i += 4) {
		if (parts[i].includes('%'))
			throw new Error(`a conversion other than %f in ${JSON.stringify(format)}`);
		source += parts[i].replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
		if (i + 1 < parts.length) {
			const width = Number(parts[i + 2] || 0);
			const precision = parts[i + 3] === undefined ? 6 : Number(parts[i + 3]);
			const shortest = Math.min(3, precision === 0 ? 1 : precision + 2);
			source += `${width > shortest ? ` {0,${width - shortest}}` : ''}(${printedNumber})`;
		}
	}
	return new RegExp(`^${source}$`, 'm');
}

// The words of the echo before its first number.
export const echoWords = formats.KWADRAT_ECHO.slice(0, formats.KWADRAT_ECHO.indexOf('%'));

export const lines = {
	echo: pattern(formats.KWADRAT_ECHO),
	none: pattern(formats.KWADRAT_NO_EQUATION),
	two: pattern(formats.KWADRAT_TWO_ROOTS),
	one: pattern(formats.KWADRAT_ONE_ROOT),
	line: pattern(formats.KWADRAT_LINEAR_ROOT),
	complex: pattern(formats.KWADRAT_COMPLEX_ROOTS),
};

// The line that FORMAT prints with the numbers PRINTED, as printed.
export function printedLine(format, ...printed) {
	let i = 0;
	return format.replace(new RegExp(conversion, 'g'), () => printed[i++]).replace(/\n$/, '');
}

export function valueOf(printed) {
	switch (printed) {
	case 'inf': return Infinity;
	case '-inf': return -Infinity;
	case 'nan': case '-nan': return NaN;
	default: return Number(printed);
	}
}
