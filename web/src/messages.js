// kwadrat's lines as src/messages.h words them: each #define KWADRAT_NAME
// "format" there, as formats.KWADRAT_NAME.  Under node they are read from
// the header; the page reads no files, and build.mjs bundles, in place of
// this module, one that holds the formats it read here at build time.
import { readFileSync } from 'node:fs';

const escapes = { n: '\n', t: '\t', '\\': '\\', '"': '"', "'": "'" };

// The formats of HEADER, a header of defines each one C string literal.
export function formatsOf(header) {
	const formats = {};
	for (const [, name, value] of header.matchAll(/^#define[ \t]+(KWADRAT_\w+)[ \t]*(.*)$/gm)) {
		if (value === '')
			continue;
		const literal = /^"((?:[^"\\]|\\.)*)"$/.exec(value);
		if (!literal)
			throw new Error(`${name} is not one string literal: ${value}`);
		formats[name] = literal[1].replace(/\\(.)/g, (whole, c) => {
			if (!(c in escapes))
				throw new Error(`${name} has an escape this reader does not know: ${whole}`);
			return escapes[c];
		});
	}
	return formats;
}

export const formats = formatsOf(readFileSync(new URL('../../src/messages.h', import.meta.url), 'utf8'));
