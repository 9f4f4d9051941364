// Runs a WASI program under node's WASI with this process's standard
// streams, arguments and exit status: the npm package's kwadrat command
// (bin/kwadrat.mjs imports it), and the half of CTest's runner of WASI
// programs, cmake/wasi-run.sh, that runs in node, so that the suite runs
// kwadrat.wasm as the package does.
//
//   node --no-warnings wasi-run.mjs [--closed=FD,...] [--ignored=MASK] PROGRAM.wasm [ARG...]
//
// --closed and --ignored tell what node changes before any of this runs: the
// standard descriptors that were closed, and the signals that were ignored
// (MASK as in /proc's SigIgn), which a shell sees before it starts node
// (cmake/wasi-run.sh, bin/kwadrat).
import { fstatSync, openSync, realpathSync } from 'node:fs';
import { constants } from 'node:os';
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

// Node resets the action of every signal below 32 as it starts, then
// ignores SIGPIPE and SIGXFSZ and on SIGUSR1 opens its debugger to anyone on
// the machine; a C program keeps what it inherits, and by default dies of
// these three.  The signals of IGNORED (signal n is bit n - 1) are ignored
// again: SIGPIPE and SIGXFSZ as node has them, the rest by a listener that
// does nothing, so that such a signal ends nothing; the three take their
// default action otherwise, which a listener added and taken away leaves in
// place (libuv restores it when the last watcher of a signal goes).  A
// signal that a fault raises (SIGSEGV, SIGBUS, SIGFPE, SIGILL) is not
// listened for, and those whose default is to be ignored need nothing.
const faults = ['SIGSEGV', 'SIGBUS', 'SIGFPE', 'SIGILL'];
const ignoredByDefault = ['SIGCHLD', 'SIGCONT', 'SIGURG', 'SIGWINCH'];
function signalActions(ignored) {
	if (platform === 'win32')
		return;
	const nothing = () => {};
	for (const [signal, number] of Object.entries(constants.signals)) {
		const isIgnored = number < 32 && ((ignored >> BigInt(number - 1)) & 1n) === 1n;
		const nodeIgnores = signal === 'SIGPIPE' || signal === 'SIGXFSZ';
		if (!isIgnored) {
			if (nodeIgnores || signal === 'SIGUSR1') {
				process.on(signal, nothing);
				process.off(signal, nothing);
			}
		} else if (!nodeIgnores && !faults.includes(signal) && !ignoredByDefault.includes(signal)) {
			process.on(signal, nothing);
		}
	}
}

// The options --closed and --ignored at the head of ARGS, and the rest.
export function launcherOptions(args) {
	const options = { closed: [], ignored: 0n };
	let at = 0;
	for (; at < args.length; at++) {
		if (args[at].startsWith('--closed='))
			options.closed = args[at].slice('--closed='.length).split(',').filter(Boolean).map(Number);
		else if (args[at].startsWith('--ignored='))
			options.ignored = BigInt(`0x${args[at].slice('--ignored='.length)}`);
		else
			break;
	}
	return { options, args: args.slice(at) };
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
// the right to be read, is a directory.  FDS are the host's descriptors of
// the program's standard streams.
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
// closed and the signals of IGNORED ignored; returns its exit status.
export async function runWasi(program, args, name = program, { closed = [], ignored = 0n } = {}) {
	signalActions(ignored);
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
	const instance = await WebAssembly.instantiate(module,
		{ wasi_snapshot_preview1: reading({ ...wasi.wasiImport }, fds) });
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
	const { options, args: [program, ...args] } = launcherOptions(argv.slice(2));
	if (program === undefined) {
		console.error('usage: wasi-run.sh PROGRAM.wasm [ARG...]');
		exit(2);
	}
	exit(await runWasi(program, args, program, options));
}
