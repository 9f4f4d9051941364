// Runs a WASI program under node's WASI with this process's standard
// streams, arguments and exit status: the npm package's kwadrat command
// (bin/kwadrat.mjs imports it), and the half of CTest's runner of WASI
// programs, cmake/wasi-run.sh, that runs in node, so that the suite runs
// kwadrat.wasm as the package does.
//
//   node --no-warnings wasi-run.mjs [--closed=FD,...] PROGRAM.wasm [ARG...]
import { fstatSync, openSync, realpathSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
// The global process, not node:process: importing that module reads
// process.stdin, which makes descriptor 0 non-blocking, and kwadrat's read of
// a pipe would then end before anything is typed.
const { argv, env, exit, platform } = process;

// Node puts /dev/null, open for reading and writing, on any of descriptors
// 0, 1 and 2 that is closed when it starts: one that its caller
// (cmake/wasi-run.sh) saw closed is handed to the program as /dev/null opened
// the wrong way round, so that every read or write of it fails with EBADF, as
// on a closed descriptor.  Any other /dev/null is the caller's, and is one.
function standardStream(fd, closed) {
	if (!closed.includes(fd))
		return fd;
	return openSync('/dev/null', fd === 0 ? 'w' : 'r');
}

// Node ignores SIGPIPE, and on SIGUSR1 opens its debugger to anyone on the
// machine; a C program dies of either.  A listener added and taken away
// leaves the default action in place: libuv restores it when the last
// watcher of a signal goes.
function defaultSignalActions() {
	if (platform === 'win32')
		return;
	for (const signal of ['SIGPIPE', 'SIGUSR1']) {
		const nothing = () => {};
		process.on(signal, nothing);
		process.off(signal, nothing);
	}
}

// WASI's errors, by number.
const AGAIN = 6;
const BADF = 8;
const ISDIR = 31;
const NOTCAPABLE = 76;
const pause = new Int32Array(new SharedArrayBuffer(4));

// Node's fd_read as a read(2) would have it: where a non-blocking descriptor
// has nothing yet, it waits for it, a moment at a time, as the program
// cannot sleep; and a directory, which node refuses as a descriptor without
// the right to be read, is a directory.  FDS are the host's descriptors, by the
// program's.
function reading(imports, fds) {
	const read = imports.fd_read;
	imports.fd_read = (fd, ...rest) => {
		for (;;) {
			const error = read(fd, ...rest);
			if ((error === BADF || error === NOTCAPABLE) && fd in fds) {
				try {
					if (fstatSync(fds[fd]).isDirectory())
						return ISDIR;
				} catch {
					// Closed: bad indeed.
				}
			}
			if (error !== AGAIN)
				return error;
			Atomics.wait(pause, 0, 0, 10);
		}
	};
	return imports;
}

// Runs PROGRAM (a path) with ARGS, the standard descriptors of CLOSED kept
// closed; returns its exit status.
export async function runWasi(program, args, name = program, closed = []) {
	defaultSignalActions();
	// No warning is printed: node:wasi's, that it is experimental, comes as it
	// loads, and node prints warnings from a listener of its own.
	process.removeAllListeners('warning');
	const { WASI } = await import('node:wasi');
	const fds = [0, 1, 2].map((fd) => standardStream(fd, closed));
	const wasi = new WASI({
		version: 'preview1',
		args: [name, ...args],
		env,
		stdin: fds[0],
		stdout: fds[1],
		stderr: fds[2],
		returnOnExit: true,
	});
	const module = await WebAssembly.compile(await readFile(program));
	// wasiImport rather than getImportObject(), which node 18 lacks.
	const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: reading({ ...wasi.wasiImport }, fds) });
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
	let [program, ...args] = argv.slice(2);
	let closed = [];
	if (program?.startsWith('--closed=')) {
		closed = program.slice('--closed='.length).split(',').filter(Boolean).map(Number);
		[program, ...args] = args;
	}
	if (program === undefined) {
		console.error('usage: wasi-run.sh PROGRAM.wasm [ARG...]');
		exit(2);
	}
	exit(await runWasi(program, args, program, closed));
}
