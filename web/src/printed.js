// What kwadrat prints, read back: its echo of the coefficients and each
// outcome's line, and a printed number's value.

const printedNumber = String.raw`-?(?:\d+(?:\.\d+)?|inf|nan)`;
export const lines = {
	echo: new RegExp(String.raw`^a wiec szukasz (${printedNumber})x\^2\+(${printedNumber})x\+(${printedNumber})$`, 'm'),
	none: /^nieoznaczonosc detected fr fr$/m,
	two: new RegExp(String.raw`^wyjdzie przyjemne (${printedNumber}) i (${printedNumber})$`, 'm'),
	one: new RegExp(String.raw`^to takie smieszne z jednym punktem kolo x (${printedNumber})$`, 'm'),
	line: new RegExp(String.raw`^a zeruje sie na (${printedNumber})$`, 'm'),
	complex: new RegExp(String.raw`^ale co mi tam wyszlo (${printedNumber})\+(${printedNumber})i i (${printedNumber})\+(${printedNumber})i$`, 'm'),
};

export function valueOf(printed) {
	switch (printed) {
	case 'inf': return Infinity;
	case '-inf': return -Infinity;
	case 'nan': case '-nan': return NaN;
	default: return Number(printed);
	}
}
