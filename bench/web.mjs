// The page measured in headless Chromium (bench/web.sh runs it): its size
// beside the wasm's, and at 4x CPU throttling the time from opening it to the
// prompt painted and from Enter to the answer painted and to its picture
// painted, each beside a bare page that runs the same kwadrat.wasm with the
// least WASI it needs, and a bare instantiate-and-run in the same browser;
// and in Chromium and Firefox, Enter to the answer painted after many
// answers beside the first.
//
//   KWADRAT_PAGE=... KWADRAT_WASM=... KWADRAT_MODULES=... node bench/web.mjs [RUNS]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PROMPT, guardedPage, launch, pageUrl, required, settled } from '../web/test/browsers.mjs';

const pageFile = required('KWADRAT_PAGE');
const wasmFile = required('KWADRAT_WASM');
const wasm = readFileSync(wasmFile);
const runs = Number(process.argv[2] ?? 75);
const url = pageUrl(pageFile);

const median = (values) => {
	const sorted = [...values].sort((a, b) => a - b);
	return sorted[Math.floor(sorted.length / 2)];
};
const ms = (v) => `${v.toFixed(2)} ms`;

// --- size ----------------------------------------------------------------------
const html = readFileSync(pageFile, 'utf8');
const part = (pattern) => Buffer.byteLength(pattern.exec(html)?.[1] ?? '');
// The script is in the page deflated, in base64, beside the module that
// inflates and runs it.
const script = part(/<script type="module">([\s\S]*?)<\/script>/) + part(/id="page-script"[^>]*>([\s\S]*?)<\/script>/);
const style = part(/<style>([\s\S]*?)<\/style>/);
const embedded = part(/id="kwadrat-wasm"[^>]*>([\s\S]*?)<\/script>/);
const size = Buffer.byteLength(html);
console.log('size');
console.log(`  page                     ${size} bytes`);
console.log(`  kwadrat.wasm             ${wasm.length} bytes (in the page deflated, in base64: ${embedded} bytes)`);
console.log(`  script (deflated), style ${script} + ${style} bytes`);
console.log(`  the rest (markup, words, licences) ${size - script - style - embedded} bytes`);
console.log(`  page / (wasm + script + style): ${(size / (wasm.length + script + style)).toFixed(3)}`);

// --- time ----------------------------------------------------------------------

// When the page first paints the prompt, each answer and each picture, as
// a MutationObserver set before the page's own script runs sees them: the
// time the next frame begins its rendering, which paints them, and that
// frame (requestAnimationFrame's time, the same for all it paints).
// PROMPT is kwadrat's first line.
function watch(prompt) {
	const times = { prompt: null, answers: [], pictures: [], enters: [] };
	window.kwadratTimes = times;
	const painted = (list, at = list.push(null) - 1) => {
		requestAnimationFrame((frame) => { list[at] = { frame, at: performance.now() }; });
	};
	let picture = null;
	let prompted = false;
	new MutationObserver(() => {
		const log = document.getElementById('log');
		if (!log)
			return;
		if (!prompted && log.textContent.includes(prompt)) {
			prompted = true;
			requestAnimationFrame((frame) => { times.prompt = { frame, at: performance.now() }; });
		}
		if (log.querySelectorAll('.run[data-state=done]').length > times.answers.length)
			painted(times.answers);
		const svg = document.querySelector('#picture svg');
		if (picture === null)
			picture = svg;
		else if (svg !== picture) {
			picture = svg;
			painted(times.pictures);
		}
	}).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
	addEventListener('keydown', (event) => {
		if (event.key === 'Enter')
			times.enters.push(performance.now());
	}, true);
}

// The least WASI kwadrat.wasm needs: STDIN's bytes read, what it writes
// handed to WRITE as text, its exit thrown as EXIT, on the memory MEMORY()
// gives once it is instantiated.  The bare runs and the bare page take its
// source into the page as it is.
function leastWasi(stdin, memory, write, exit) {
	let offset = 0;
	const decoder = new TextDecoder();
	const view = () => new DataView(memory().buffer);
	return {
		fd_write(fd, iovs, count, nwritten) {
			let total = 0;
			for (let i = 0; i < count; i++) {
				const base = view().getUint32(iovs + 8 * i, true);
				const length = view().getUint32(iovs + 8 * i + 4, true);
				write(decoder.decode(new Uint8Array(memory().buffer, base, length)));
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
				new Uint8Array(memory().buffer, base, data.length).set(data);
				offset += data.length;
				total += data.length;
				if (data.length < length)
					break;
			}
			view().setUint32(nread, total, true);
			return 0;
		},
		fd_fdstat_get(fd, stat) {
			new Uint8Array(memory().buffer, stat, 24).fill(0);
			view().setUint8(stat, 2);
			return 0;
		},
		fd_seek: () => 70,
		fd_close: () => 0,
		proc_exit: () => { throw exit; },
	};
}

// kwadrat.wasm instantiated from its bytes (or, COMPILED, from the module
// compiled once) and run on "1 -3 2\n" with the least WASI it needs, each
// run to print EXPECTED: the mean milliseconds of TIMES runs, the clock here
// telling only tenths.  Run in a page, with leastWasi's source before it
// (bareIn).
async function bare(base64, compiled, expected, times = 50) {
	const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
	const stdin = new TextEncoder().encode('1 -3 2\n');
	const run = async (source) => {
		let memory;
		let written = '';
		const exit = new Error('exit');
		const wasi = leastWasi(stdin, () => memory, (text) => { written += text; }, exit);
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
		if (written !== expected)
			throw new Error(`the bare run printed ${written}, not ${expected}`);
		return took;
	};
	const source = compiled ? await WebAssembly.compile(bytes) : bytes;
	await run(source);
	let total = 0;
	for (let i = 0; i < times; i++)
		total += await run(source);
	return total / times;
}
// What the console prints for "1 -3 2": the same kwadrat.wasm under node.
const expected = execFileSync('sh', [join(dirname(fileURLToPath(import.meta.url)), '..', 'cmake', 'wasi-run.sh'), wasmFile],
	{ input: '1 -3 2\n', encoding: 'utf8' });
const bareIn = (page, base64, compiled) =>
	page.evaluate(`${leastWasi}\n(${bare})(${JSON.stringify(base64)}, ${compiled}, ${JSON.stringify(expected)})`);

// A bare page: kwadrat.wasm in base64, compiled once and run with the least
// WASI there is on nothing typed as it opens, then on each line typed and
// Enter, its output written into the page.
function barePage(base64) {
	return `<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title></head><body><div id="log"></div>
<input id="line" autofocus>
<script type="module">
${leastWasi}
const bytes = Uint8Array.from(atob(${JSON.stringify(base64)}), (c) => c.charCodeAt(0));
const module = await WebAssembly.compile(bytes);
async function run(typed) {
	let memory;
	let written = '';
	const exit = new Error('exit');
	const wasi = leastWasi(new TextEncoder().encode(typed), () => memory, (text) => { written += text; }, exit);
	const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi });
	memory = instance.exports.memory;
	try { instance.exports._start(); } catch (error) { if (error !== exit) throw error; }
	const shown = document.createElement('pre');
	shown.className = 'run';
	shown.textContent = written;
	document.getElementById('log').append(shown);
	return shown;
}
await run('');
const line = document.getElementById('line');
line.addEventListener('keydown', async (event) => {
	if (event.key === 'Enter')
		(await run(line.value + '\\n')).dataset.state = 'done';
});
</script></body></html>`;
}

const barePageFile = join(mkdtempSync(join(tmpdir(), 'kwadrat-bench-')), 'bare.html');
writeFileSync(barePageFile, barePage(wasm.toString('base64')));
const barePageUrl = pageUrl(barePageFile);

// The slower machine that a phone is: Chromium's CPU throttled fourfold.
const THROTTLING = 4;
async function throttled(page) {
	const session = await page.createCDPSession();
	await session.send('Emulation.setCPUThrottlingRate', { rate: THROTTLING });
}

// A page at URL opened, read a moment as a person reads a prompt, and
// answered "1 -3 2" and Enter, typed as a quick typist types, a key each
// tenth of a second: the times in it, from its start, once WAIT says all are
// in.  The bare page is ready once it shows its prompt.
async function timed(browser, url, wait, bare = false) {
	const { page, problems } = await guardedPage(browser, url, { beforeLoad: `(${watch})(${JSON.stringify(PROMPT.trim())})` });
	await throttled(page);
	await page.goto(url);
	await page.waitForFunction(() => window.kwadratTimes?.prompt !== null);
	if (bare)
		await page.focus('#line');
	else
		await settled(page);
	await new Promise((resolve) => setTimeout(resolve, 300));
	await page.keyboard.type('1 -3 2', { delay: 100 });
	// Done with what the keystrokes started, as after a person's typing.
	if (!bare)
		await settled(page);
	await page.keyboard.press('Enter');
	await page.waitForFunction(wait);
	const times = await page.evaluate(() => window.kwadratTimes);
	if (problems.length > 0)
		throw new Error(problems.join('\n'));
	return { page, times };
}

// --- many answers ----------------------------------------------------------------

// When each answer of the log is done and when its frame begins and is
// rendered, as cheaply as a MutationObserver can tell, so that watching
// costs the same after many answers as after one.
function watchAnswers() {
	const times = { answers: [], enters: [], done: [], rendered: [] };
	window.kwadratTimes = times;
	const seen = new WeakSet();
	new MutationObserver((records) => {
		for (const { target } of records) {
			if (target.dataset.state !== 'done' || seen.has(target) || !target.matches('#log > .equation > .run'))
				continue;
			seen.add(target);
			const at = times.answers.push(null) - 1;
			times.done[at] = performance.now();
			requestAnimationFrame(() => {
				const frame = performance.now();
				times.answers[at] = frame;
				// A task posted in the frame's callbacks runs once its style,
				// layout and paint are done.
				const channel = new MessageChannel();
				channel.port1.onmessage = () => { times.rendered[at] = performance.now() - frame; };
				channel.port2.postMessage(null);
			});
		}
	}).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
	addEventListener('keydown', (event) => {
		if (event.key === 'Enter')
			times.enters.push(performance.now());
	}, true);
}

// ANSWERS equations answered one after another in the page in browser NAME,
// each typed as a quick typist types it: Enter to the answer painted for the
// first answers and the last, each the median of fifty.
const ANSWERS = 200;
const SAMPLE = 50;
const EQUATIONS = ['1 -3 2', '2 -5 2', '1 2 1', '1 2 5', '0 2 -4', '1 -20 99'];
async function manyAnswers(name) {
	// Firefox's clock tells whole milliseconds unless told otherwise.
	const many = await launch(name, name === 'firefox' ? { extraPrefsFirefox: { 'privacy.reduceTimerPrecision': false } } : {});
	try {
		const { page, problems } = await guardedPage(many, url, { beforeLoad: watchAnswers });
		await page.goto(url);
		await settled(page);
		for (let i = 0; i < ANSWERS; i++) {
			await page.keyboard.type(EQUATIONS[i % EQUATIONS.length], { delay: 20 });
			await settled(page);
			await page.keyboard.press('Enter');
			await page.waitForFunction((n) => window.kwadratTimes.answers.length === n && window.kwadratTimes.rendered[n - 1] !== undefined,
				{ polling: 'raf' }, i + 1);
		}
		const { answers, enters, done, rendered } = await page.evaluate(() => window.kwadratTimes);
		const elements = await page.evaluate(() => document.getElementsByTagName('*').length);
		if (problems.length > 0)
			throw new Error(problems.join('\n'));
		const took = answers.map((at, i) => at - enters[i]);
		// Without the wait for the next frame, which is most of took and
		// falls where Enter falls between two frames.
		const worked = done.map((at, i) => at - enters[i] + rendered[i]);
		return { version: await many.version(), first: took[0], early: median(took.slice(1, 1 + SAMPLE)),
			late: median(took.slice(-SAMPLE)), workedEarly: median(worked.slice(1, 1 + SAMPLE)),
			workedLate: median(worked.slice(-SAMPLE)), elements };
	} finally {
		await many.close();
	}
}

for (const name of ['chromium', 'firefox']) {
	const { version, first, early, late, workedEarly, workedLate, elements } = await manyAnswers(name);
	console.log(`many answers (${version}, not throttled, ${ANSWERS} answers, ${SAMPLE} a median; ${elements} elements after)`);
	console.log(`  Enter to the answer painted, the first answer      ${ms(first)}`);
	console.log(`  the median of answers 2 to ${SAMPLE + 1}                     ${ms(early)}`);
	console.log(`  the median of the last ${SAMPLE}                         ${ms(late)}  ${(late / early).toFixed(2)}x answers 2 to ${SAMPLE + 1}`);
	console.log(`  the page's own, Enter to its run done and that frame rendered, not waiting for the frame:`);
	console.log(`  the median of answers 2 to ${SAMPLE + 1}                     ${ms(workedEarly)}`);
	console.log(`  the median of the last ${SAMPLE}                         ${ms(workedLate)}  ${(workedLate / workedEarly).toFixed(2)}x answers 2 to ${SAMPLE + 1}`);
}

const browser = await launch('chromium');
try {
	const bareOpening = [];
	const bareAnswering = [];
	const opening = [];
	const answering = [];
	const picturing = [];
	let together = 0;
	const bareFull = [];
	const bareInstance = [];
	const wasm64 = wasm.toString('base64');
	// The bare page and the page in turn, so that what else the machine does
	// weighs on both alike.
	for (let i = 0; i <= runs; i++) {
		const barely = await timed(browser, barePageUrl, () => window.kwadratTimes.answers[0]?.at !== undefined, true);
		await barely.page.close();
		const { page, times } = await timed(browser, url, () => window.kwadratTimes.pictures[0]?.at !== undefined &&
			window.kwadratTimes.answers[0]?.at !== undefined);
		// In the same browser, the same page: the bare runs.
		const full = await bareIn(page, wasm64, false);
		const instanceOnly = await bareIn(page, wasm64, true);
		// The first of each is a warm-up.
		if (i > 0) {
			bareOpening.push(barely.times.prompt.at);
			bareAnswering.push(barely.times.answers[0].at - barely.times.enters[0]);
			opening.push(times.prompt.at);
			answering.push(times.answers[0].at - times.enters[0]);
			picturing.push(times.pictures[0].at - times.enters[0]);
			together += times.pictures[0].frame === times.answers[0].frame;
			bareFull.push(full);
			bareInstance.push(instanceOnly);
		}
		await page.close();
	}
	const [bareOpen, bareAnswer, open, answer, picture, full, instance] =
		[bareOpening, bareAnswering, opening, answering, picturing, bareFull, bareInstance].map(median);
	const times = (v, of) => `${(v / of).toFixed(2)}x`;
	console.log(`time (headless Chromium ${(await browser.version()).replace(/^\D*/, '')}, CPU throttled ${THROTTLING}x,` +
		` file://, median of ${runs} pages; painted is the rendering of the frame it is first in; a bare run is the mean of 50)`);
	console.log(`  bare run: instantiate from the bytes, run          ${ms(full)}`);
	console.log(`  bare run: instantiate the compiled module, run     ${ms(instance)}`);
	console.log(`  bare page: opening it to kwadrat's prompt painted  ${ms(bareOpen)}`);
	console.log(`  bare page: Enter to the answer painted             ${ms(bareAnswer)}`);
	console.log(`  the page: opening it to the prompt painted         ${ms(open)}  ${times(open, bareOpen)} the bare page`);
	console.log(`  the page: Enter to the answer painted              ${ms(answer)}  ${times(answer, bareAnswer)} the bare page,` +
		` ${times(answer, full)} the bare run from the bytes`);
	console.log(`  the page: Enter to the picture painted             ${ms(picture)}  in the answer's frame in ${together} of ${runs}`);
} finally {
	await browser.close();
}
