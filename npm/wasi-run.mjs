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
// (MASK as in /proc's SigIgn), which cmake/wasi-run.sh sees before it starts
// node.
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
// the machine.  That last is undone always: a listener added and taken away
// leaves the default action in place (libuv restores it when the last
// watcher of a signal goes).  With KEEP, that is all, and node's actions
// stand.  Otherwise the signals of IGNORED (signal n is bit n - 1) are
// ignored again, as a C program keeps what it inherits: SIGPIPE and SIGXFSZ
// as node has them, the rest by a listener that does nothing, so that such
// a signal ends nothing; SIGPIPE and SIGXFSZ not ignored take their default
// action.  Not listened for: a signal that a fault raises (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL), as node cannot go on after one; SIGTTIN and SIGTTOU,
// which the kernel raises again each time it restarts the read or write of
// a background job that catches them, endlessly; and those whose default is
// to be ignored.
const unheard = ['SIGSEGV', 'SIGBUS', 'SIGFPE', 'SIGILL', 'SIGTTIN', 'SIGTTOU',
	'SIGCHLD', 'SIGCONT', 'SIGURG', 'SIGWINCH'];
function signalActions(keep, ignored) {
	if (platform === 'win32')
		return;
	const nothing = () => {};
	for (const [signal, number] of Object.entries(constants.signals)) {
		const isIgnored = !keep && number < 32 && ((ignored >> BigInt(number - 1)) & 1n) === 1n;
		const nodeIgnores = signal === 'SIGPIPE' || signal === 'SIGXFSZ';
		if (!isIgnored) {
			if (signal === 'SIGUSR1' || (nodeIgnores && !keep)) {
				process.on(signal, nothing);
				process.off(signal, nothing);
			}
		} else if (!nodeIgnores && !unheard.includes(signal)) {
			process.on(signal, nothing);
		}
	}
}

// The options --closed and --ignored at the head of ARGS, and the rest.
function launcherOptions(args) {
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

// Where a non-blocking descriptor has nothing yet, or no room yet, CALL waits
// for it, a moment at a time, as the program cannot sleep: node's WASI hands
// the program EAGAIN, which it has no way to wait on.
const waiting = (call) => (...args) => {
	for (;;) {
		const error = call(...args);
		if (error !== AGAIN)
			return error;
		Atomics.wait(pause, 0, 0, 10);
	}
};

// Node's fd_read and fd_write as read(2) and write(2) would have them: a
// non-blocking descriptor waited for; and a directory, which node refuses as
// a descriptor without the right to be read, is a directory.  FDS are the
// host's descriptors of the program's standard streams.
function streams(imports, fds) {
	const read = waiting(imports.fd_read);
	imports.fd_read = (fd, ...rest) => {
		const error = read(fd, ...rest);
		if ((error === BADF || error === NOTCAPABLE) && fd in fds) {
			try {
				if (fstatSync(fds[fd]).isDirectory())
					return ISDIR;
			} catch {
				// Closed: bad indeed.
			}
		}
		return error;
	};
	imports.fd_write = waiting(imports.fd_write);
	return imports;
}

// Runs PROGRAM (a path) with ARGS, the standard descriptors of CLOSED kept
// closed and the signals of IGNORED ignored, or node's signal actions with
// KEEP; returns its exit status.
export async function runWasi(program, args, name = program, { closed = [], ignored = 0n, keep = false } = {}) {
	signalActions(keep, ignored);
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
		{ wasi_snapshot_preview1: streams({ ...wasi.wasiImport }, fds) });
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
