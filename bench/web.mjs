// The page measured in headless Chromium (bench/web.sh runs it): its size
// beside the wasm's, the time from opening it to the prompt shown and from
// Enter to the answer shown, each beside a bare instantiate-and-run of the
// same kwadrat.wasm in the same browser, with the least WASI it needs.
//
//   KWADRAT_PAGE=... KWADRAT_WASM=... KWADRAT_MODULES=... node bench/web.mjs [RUNS]
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { guardedPage, launch, pageUrl, required, settled } from '../web/test/browsers.mjs';

const pageFile = required('KWADRAT_PAGE');
const wasm = readFileSync(required('KWADRAT_WASM'));
const runs = Number(process.argv[2] ?? 25);
const url = pageUrl(pageFile);

const median = (values) => {
	const sorted = [...values].sort((a, b) => a - b);
	return sorted[Math.floor(sorted.length / 2)];
};
const ms = (v) => `${v.toFixed(2)} ms`;

// --- size ----------------------------------------------------------------------
const html = readFileSync(pageFile, 'utf8');
const part = (pattern) => Buffer.byteLength(pattern.exec(html)?.[1] ?? '');
const script = part(/<script type="module">([\s\S]*?)<\/script>/);
const style = part(/<style>([\s\S]*?)<\/style>/);
const embedded = part(/id="kwadrat-wasm"[^>]*>([\s\S]*?)<\/script>/);
const size = Buffer.byteLength(html);
console.log('size');
console.log(`  page                     ${size} bytes`);
console.log(`  kwadrat.wasm             ${wasm.length} bytes (in the page deflated, in base64: ${embedded} bytes)`);
console.log(`  script, style            ${script} + ${style} bytes`);
console.log(`  the rest (markup, words, licences) ${size - script - style - embedded} bytes`);
console.log(`  page / (wasm + script + style): ${(size / (wasm.length + script + style)).toFixed(3)}`);

// --- time ----------------------------------------------------------------------

// When the page first shows the prompt, and when an answer is shown, by a
// MutationObserver set before the page's own script runs.
function watch() {
	window.kwadratTimes = { prompt: null, answers: [], enters: [] };
	new MutationObserver(() => {
		const log = document.getElementById('log');
		if (!log)
			return;
		const now = performance.now();
		if (window.kwadratTimes.prompt === null && log.textContent.includes('podaj mi swoje 3 wspolczynniki'))
			window.kwadratTimes.prompt = now;
		const done = log.querySelectorAll('.run[data-state=done]').length;
		if (done > window.kwadratTimes.answers.length)
			window.kwadratTimes.answers.push(now);
	}).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
	addEventListener('keydown', (event) => {
		if (event.key === 'Enter')
			window.kwadratTimes.enters.push(performance.now());
	}, true);
}

// kwadrat.wasm instantiated from its bytes (or, COMPILED, from the module
// compiled once) and run on "1 -3 2\n" with the least WASI it needs: the
// mean milliseconds of TIMES runs, the clock here telling only tenths.
async function bare(base64, compiled, times = 50) {
	const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
	const stdin = new TextEncoder().encode('1 -3 2\n');
	const run = async (source) => {
		let memory;
		let offset = 0;
		let written = '';
		const decoder = new TextDecoder();
		const view = () => new DataView(memory.buffer);
		const exit = new Error('exit');
		const wasi = {
			fd_write(fd, iovs, count, nwritten) {
				let total = 0;
				for (let i = 0; i < count; i++) {
					const base = view().getUint32(iovs + 8 * i, true);
					const length = view().getUint32(iovs + 8 * i + 4, true);
					written += decoder.decode(new Uint8Array(memory.buffer, base, length));
					total += length;
				}
				view().setUint32(nwritten, total, true);
				return 0;
			},
			fd_read(fd, iovs, count, nread) {
				let total = 0;
				for (let i = 0; i < count; i++) {
					const base = view().getUint32(iovs + 8 * i, true);
					const length = view().getUint32(iovs + 8 * i + 4, true);
					const data = stdin.subarray(offset, offset + length);
					new Uint8Array(memory.buffer, base, data.length).set(data);
					offset += data.length;
					total += data.length;
					if (data.length < length)
						break;
				}
				view().setUint32(nread, total, true);
				return 0;
			},
			fd_fdstat_get(fd, stat) {
				new Uint8Array(memory.buffer, stat, 24).fill(0);
				view().setUint8(stat, 2);
				return 0;
			},
			fd_seek: () => 70,
			fd_close: () => 0,
			proc_exit: () => { throw exit; },
		};
		const started = performance.now();
		const made = await WebAssembly.instantiate(source, { wasi_snapshot_preview1: wasi });
		const instance = made.instance ?? made;
		memory = instance.exports.memory;
		try {
			instance.exports._start();
		} catch (error) {
			if (error !== exit)
				throw error;
		}
		const took = performance.now() - started;
		if (!written.includes('wyjdzie przyjemne 1.000000 i 2.000000'))
			throw new Error(`the bare run printed ${written}`);
		return took;
	};
	const source = compiled ? await WebAssembly.compile(bytes) : bytes;
	await run(source);
	let total = 0;
	for (let i = 0; i < times; i++)
		total += await run(source);
	return total / times;
}

// A bare page: kwadrat.wasm in base64 and the bare run above, its output
// written into the page, for the time a page takes to open at all.
function barePage(base64) {
	return `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head><body><pre id="log"></pre>
<script type="module">
const bytes = Uint8Array.from(atob(${JSON.stringify(base64)}), (c) => c.charCodeAt(0));
const stdin = new TextEncoder().encode('');
let memory; let written = '';
const view = () => new DataView(memory.buffer);
const exit = new Error('exit');
const { instance } = await WebAssembly.instantiate(bytes, { wasi_snapshot_preview1: {
	fd_write(fd, iovs, count, nwritten) {
		let total = 0;
		for (let i = 0; i < count; i++) {
			const base = view().getUint32(iovs + 8 * i, true);
			const length = view().getUint32(iovs + 8 * i + 4, true);
			written += new TextDecoder().decode(new Uint8Array(memory.buffer, base, length));
			total += length;
		}
		view().setUint32(nwritten, total, true);
		return 0;
	},
	fd_read(fd, iovs, count, nread) { view().setUint32(nread, 0, true); return 0; },
	fd_fdstat_get(fd, stat) { new Uint8Array(memory.buffer, stat, 24).fill(0); view().setUint8(stat, 2); return 0; },
	fd_seek: () => 70, fd_close: () => 0, proc_exit: () => { throw exit; },
} });
memory = instance.exports.memory;
try { instance.exports._start(); } catch (error) { if (error !== exit) throw error; }
document.getElementById('log').textContent = written;
</script></body></html>`;
}

const barePageFile = join(mkdtempSync(join(tmpdir(), 'kwadrat-bench-')), 'bare.html');
writeFileSync(barePageFile, barePage(wasm.toString('base64')));
const barePageUrl = pageUrl(barePageFile);

const browser = await launch('chromium');
try {
	const bareOpening = [];
	for (let i = 0; i <= runs; i++) {
		const { page, problems } = await guardedPage(browser, barePageUrl, { beforeLoad: watch });
		await page.goto(barePageUrl);
		await page.waitForFunction(() => window.kwadratTimes.prompt !== null);
		if (problems.length > 0)
			throw new Error(problems.join('\n'));
		if (i > 0)
			bareOpening.push(await page.evaluate(() => window.kwadratTimes.prompt));
		await page.close();
	}
	const opening = [];
	const answering = [];
	const bareFull = [];
	const bareInstance = [];
	const wasm64 = wasm.toString('base64');
	for (let i = 0; i <= runs; i++) {
		const { page, problems } = await guardedPage(browser, url, { beforeLoad: watch });
		await page.goto(url);
		await settled(page);
		const { prompt } = await page.evaluate(() => window.kwadratTimes);
		// A person reads the prompt before typing.
		await new Promise((resolve) => setTimeout(resolve, 300));
		await page.keyboard.type('1 -3 2');
		await page.keyboard.press('Enter');
		await settled(page);
		const { enters, answers } = await page.evaluate(() => window.kwadratTimes);
		// In the same browser, the same page: the bare runs.
		const full = await page.evaluate(bare, wasm64, false);
		const instanceOnly = await page.evaluate(bare, wasm64, true);
		if (problems.length > 0)
			throw new Error(problems.join('\n'));
		// The first of each is a warm-up.
		if (i > 0) {
			opening.push(prompt);
			answering.push(answers[0] - enters[0]);
			bareFull.push(full);
			bareInstance.push(instanceOnly);
		}
		await page.close();
	}
	const [bareOpen, open, answer, full, instance] =
		[bareOpening, opening, answering, bareFull, bareInstance].map(median);
	const times = (v, of) => `${(v / of).toFixed(2)}x`;
	console.log(`time (headless Chromium ${(await browser.version()).replace(/^\D*/, '')}, file://, median of ${runs}` +
		' pages; a bare run is the mean of 50)');
	console.log(`  bare run: instantiate from the bytes, run          ${ms(full)}`);
	console.log(`  bare run: instantiate the compiled module, run     ${ms(instance)}`);
	console.log(`  bare page: opening it to kwadrat's output shown    ${ms(bareOpen)}`);
	console.log(`  the page: opening it to the prompt shown           ${ms(open)}  ${times(open, full)} the bare run from` +
		` the bytes, ${times(open, bareOpen)} the bare page`);
	console.log(`  the page: Enter to the answer shown                ${ms(answer)}  ${times(answer, full)} the bare run from` +
		` the bytes, ${times(answer, instance)} the bare run of the compiled module`);
} finally {
	await browser.close();
}
