#!/usr/bin/env node
// kwadrat: solves a*x^2 + b*x + c = 0.  The console program's WebAssembly
// build, kwadrat.wasm, run under node's WASI (node 18.17 or later) with this
// process's standard input, output and error and its exit status.
import { fileURLToPath } from 'node:url';
import { runWasi } from '../wasi-run.mjs';

const program = fileURLToPath(new URL('../kwadrat.wasm', import.meta.url));
process.exit(await runWasi(program, process.argv.slice(2), 'kwadrat'));
