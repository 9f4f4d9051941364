#!/usr/bin/env node
// kwadrat: solves a*x^2 + b*x + c = 0.  The console program's WebAssembly
// build, kwadrat.wasm, run under node's WASI (node 18.17 or later) with this
// process's standard input, output and error and its exit status.  Started
// by bin/kwadrat, which tells it what node cannot see of its caller's
// settings (see wasi-run.mjs); started alone, as on Windows, node's are kept.
import { fileURLToPath } from 'node:url';
import { launcherOptions, runWasi } from '../wasi-run.mjs';

const program = fileURLToPath(new URL('../kwadrat.wasm', import.meta.url));
const { options, args } = launcherOptions(process.argv.slice(2));
process.exit(await runWasi(program, args, 'kwadrat', options));
