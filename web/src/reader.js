// The three coefficients typed, read by kwadrat's own reader: src/reading.cpp,
// built into a WebAssembly module of its own (web/src/reading-export.cpp)
// that has no imports.  MODULE is that module, compiled; the reader returns
// the binary32 bits of the fields converted, in order, and where a field
// failed: the index of its first character, or null where three were read or
// the text ended.
export function reader(module) {
	const { exports } = new WebAssembly.Instance(module, {});
	const encoder = new TextEncoder();
	const decoder = new TextDecoder();
	return (typed) => {
		const bytes = encoder.encode(typed);
		const { memory } = exports;
		const base = exports.__heap_base.value;
		const short = base + bytes.length - memory.buffer.byteLength;
		if (short > 0)
			memory.grow(Math.ceil(short / 65536));
		new Uint8Array(memory.buffer, base, bytes.length).set(bytes);
		const count = exports.kwadrat_read(base, bytes.length);
		const fields = Array.from({ length: count }, (_, i) => exports.kwadrat_field(i) >>> 0);
		const stop = exports.kwadrat_stop();
		return { fields, stop: stop < 0 ? null : decoder.decode(bytes.subarray(0, stop)).length };
	};
}

// kwadrat's reader, once load() has compiled its MODULE: before, it reads
// no field.
export let read = () => ({ fields: [], stop: null });
export function load(module) {
	read = reader(module);
}

const scratch = new DataView(new ArrayBuffer(4));

// The number whose binary32 bits are BITS.
export function float32(bits) {
	scratch.setUint32(0, bits);
	return scratch.getFloat32(0);
}
