// The half of wasi-run.sh that runs in node: instantiates PROGRAM.wasm with
// descriptors 0, 1 and 2 as its standard streams, runs it and exits with its
// status.
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';
// The global process, not node:process: importing that module reads
// process.stdin, which makes descriptor 0 non-blocking, and kwadrat's read of
// a pipe would then end before anything is typed.
const { argv, env, exit } = process;

const [program, ...args] = argv.slice(2);
if (program === undefined) {
	console.error('usage: wasi-run.sh PROGRAM.wasm [ARG...]');
	exit(2);
}
const wasi = new WASI({
	version: 'preview1',
	args: [program, ...args],
	env,
	returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(program));
// wasiImport rather than getImportObject(), which node 18 lacks.
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
exit(wasi.start(instance));
