// Runs a WASI program under node's WASI with this process's standard
// streams, arguments and exit status: the half of wasi-run.sh that runs in
// node, and the npm package's kwadrat command (npm/bin/kwadrat.mjs), which
// imports it.
//
//   node --no-warnings wasi-run.mjs PROGRAM.wasm [ARG...]
import { fstatSync, openSync, readSync, realpathSync, statSync, writeSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
// The global process, not node:process: importing that module reads
// process.stdin, which makes descriptor 0 non-blocking, and kwadrat's read of
// a pipe would then end before anything is typed.
const { argv, env, exit, platform } = process;

// Node opens /dev/null, for reading and writing, on any of descriptors 0, 1
// and 2 that is closed when it starts, and the program would then read and
// write it without an error.  Such a descriptor is told from a /dev/null
// that the caller opened (one way only) by the way it is open, and is
// handed to the program as /dev/null opened the wrong way round, so that
// every read or write of it fails with EBADF, as on a closed descriptor.
function closedAtStart(fd) {
	if (platform === 'win32')
		return false;
	try {
		const stream = fstatSync(fd);
		if (!stream.isCharacterDevice() || stream.rdev !== statSync('/dev/null').rdev)
			return false;
		if (fd === 0)
			writeSync(fd, Buffer.alloc(1));
		else
			readSync(fd, Buffer.alloc(1), 0, 1, null);
		return true;
	} catch {
		return false;
	}
}

function standardStream(fd) {
	if (!closedAtStart(fd))
		return fd;
	return openSync('/dev/null', fd === 0 ? 'w' : 'r');
}

// Runs PROGRAM (a path) with ARGS; returns its exit status.
export async function runWasi(program, args, name = program) {
	// No warning is printed: node:wasi's, that it is experimental, comes as it
	// loads, and node prints warnings from a listener of its own.
	process.removeAllListeners('warning');
	const { WASI } = await import('node:wasi');
	const wasi = new WASI({
		version: 'preview1',
		args: [name, ...args],
		env,
		stdin: standardStream(0),
		stdout: standardStream(1),
		stderr: standardStream(2),
		returnOnExit: true,
	});
	const module = await WebAssembly.compile(await readFile(program));
	// wasiImport rather than getImportObject(), which node 18 lacks.
	const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
	return wasi.start(instance);
}

const invoked = (() => {
	try {
		return realpathSync(argv[1]) === realpathSync(fileURLToPath(import.meta.url));
	} catch {
		return false;
	}
})();
if (invoked) {
	const [program, ...args] = argv.slice(2);
	if (program === undefined) {
		console.error('usage: wasi-run.sh PROGRAM.wasm [ARG...]');
		exit(2);
	}
	exit(await runWasi(program, args));
}
