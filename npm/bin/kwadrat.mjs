#!/usr/bin/env node
// kwadrat: solves a*x^2 + b*x + c = 0.  The console program's WebAssembly
// build, kwadrat.wasm, run under node's WASI (node 18.17 or later) with this
// process's standard input, output and error and its exit status: npm links
// or shims this file as the package's command, and node, which runs it, finds
// kwadrat.wasm beside its real path through any link.  Arguments are ignored,
// as the console program ignores them.  Node resets the signals it inherits
// and opens /dev/null on a closed standard stream before this runs: the
// command keeps node's actions (SIGPIPE and SIGXFSZ ignored) but SIGUSR1's,
// which would open node's debugger (see wasi-run.mjs).
import { fileURLToPath } from 'node:url';
import { runWasi } from '../wasi-run.mjs';

const program = fileURLToPath(new URL('../kwadrat.wasm', import.meta.url));
process.exit(await runWasi(program, [], 'kwadrat', { keep: true }));
