// The page in real browsers, Debian's Chromium and Firefox ESR, opened from
// file:// (and once from a web server on 127.0.0.1) with every network
// request refused and failing the test: every case of tests/dialogue.cases
// typed key by key as a person types it into a terminal (Enter for each line
// break, Ctrl-D where the input ends without one), its transcript against the
// console's, its picture against the printed roots, a screenshot of each
// outcome at desktop and phone width, and the wasm the page runs against the
// build's kwadrat.wasm.
//
//   node --test-concurrency=1 web/test/page.test.mjs   with, in the environment:
//   KWADRAT_PAGE       the page, kwadrat-VERSION-web.html
//   KWADRAT_WASM       the build's kwadrat.wasm, its THIRD-PARTY-NOTICES beside it
//   KWADRAT_MODULES    the node_modules that `npm ci` made of web/package-lock.json
//   KWADRAT_SHOTS      the folder for the screenshots
//   KWADRAT_BROWSERS   chromium,firefox unless given
//
// (.ci/web.sh sets them for a build folder.)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { basename, dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import {
	PROMPT, chosenBrowsers, guardedPage, launch, pageUrl, readCases, required, settled,
} from './browsers.mjs';
import { noticeOf } from '../../release/notices.mjs';
import { distance } from '../src/picture.js';
import { formats } from '../src/messages.js';
import { lines as printedLines } from '../src/printed.js';

const top = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageFile = required('KWADRAT_PAGE');
const wasmFile = required('KWADRAT_WASM');
const shots = required('KWADRAT_SHOTS');
mkdirSync(shots, { recursive: true });
const url = pageUrl(pageFile);
const wasm = readFileSync(wasmFile);
const cases = readCases(join(top, 'tests', 'dialogue.cases'));

const DESKTOP = { width: 1200, height: 640 };
// Not isMobile, which Chromium takes only with a reload of the page.
const PHONE = { width: 390, height: 844 };

// The console: the build's kwadrat.wasm under node, as CTest runs it.
function consoleRun(typed) {
	const run = spawnSync('sh', [join(top, 'cmake', 'wasi-run.sh'), wasmFile], {
		input: typed, maxBuffer: 1 << 26, encoding: 'latin1',
	});
	assert.equal(run.status, 0, run.stderr);
	return run.stdout;
}

// --- what kwadrat printed, read by the page's own patterns ----------------------

function printedRoots(output) {
	let m;
	if (printedLines.none.test(output))
		return { outcome: 'none', roots: [] };
	if ((m = printedLines.complex.exec(output)))
		return { outcome: 'complex', roots: [`${m[1]}+${m[2]}i`, `${m[3]}+${m[4]}i`], parts: [[m[1], m[2]], [m[3], m[4]]] };
	for (const outcome of ['two', 'one', 'line'])
		if ((m = printedLines[outcome].exec(output)))
			return { outcome, roots: m.slice(1), parts: m.slice(1).map((root) => [root]) };
	throw new Error(`no outcome in ${output}`);
}
const drawable = (printed) => !/inf|nan/.test(printed);

// --- the page ----------------------------------------------------------------

// The bytes the page hands to WebAssembly, kept for the test to read.
function keepCompiled() {
	const kept = (bytes) => {
		window.kwadratCompiled = new Uint8Array(bytes instanceof ArrayBuffer ? bytes : bytes.buffer.slice(0));
	};
	for (const name of ['compile', 'instantiate', 'validate']) {
		const original = WebAssembly[name];
		WebAssembly[name] = function (bytes, ...rest) {
			if (!(bytes instanceof WebAssembly.Module))
				kept(bytes);
			return original.call(this, bytes, ...rest);
		};
	}
	const Module = WebAssembly.Module;
	WebAssembly.Module = function (bytes) {
		kept(bytes);
		return new Module(bytes);
	};
	WebAssembly.Module.prototype = Module.prototype;
	Object.assign(WebAssembly.Module, Module);
}

async function opened(browser, viewport = DESKTOP) {
	const guarded = await guardedPage(browser, url, { beforeLoad: keepCompiled });
	await guarded.page.setViewport(viewport);
	await guarded.page.goto(url);
	await settled(guarded.page);
	return guarded;
}

const transcript = (page) => page.evaluate(() => [...document.querySelectorAll('#log .run')].map((run) => ({
	state: run.dataset.state,
	status: run.dataset.status,
	text: run.textContent,
	output: [...run.querySelectorAll('.out, .err')].map((s) => s.textContent).join(''),
	errors: [...run.querySelectorAll('.err')].map((s) => s.textContent).join(''),
	typed: [...run.querySelectorAll('.typed')].map((s) => s.textContent),
})));

// Presses KEYS, each a key or MODIFIER+KEY (Control+ArrowRight), in turn.
async function pressKeys(page, keys) {
	for (const key of keys) {
		const [modifier, pressed] = key.length > 1 && key.includes('+') ? key.split('+') : [null, key];
		if (modifier)
			await page.keyboard.down(modifier);
		await page.keyboard.press(pressed);
		if (modifier)
			await page.keyboard.up(modifier);
	}
}

// Types TEXT as a person types it into a terminal: a key for each character
// (a tab pasted, as the Tab key moves on in a page), Enter for each line
// break; the input ends with Ctrl-D, which first hands over a last line that
// has no line break.  Returns the pieces kwadrat was handed.
async function typeIn(page, text, { endWith = 'keys' } = {}) {
	const pieces = [];
	const lines = text.split('\n');
	const last = lines.pop();
	const key = async (line) => {
		for (const c of line) {
			if (c === '\t')
				await page.keyboard.sendCharacter(c);
			else
				await page.keyboard.type(c);
		}
	};
	for (const line of lines) {
		await key(line);
		await page.keyboard.press('Enter');
		await settled(page);
		pieces.push(`${line}\n`);
	}
	const endOfFile = async () => {
		if (endWith === 'button') {
			await page.click('#end');
		} else {
			await page.keyboard.down('Control');
			await page.keyboard.press('d');
			await page.keyboard.up('Control');
		}
		await settled(page);
	};
	if (last !== '') {
		await key(last);
		await endOfFile();
		pieces.push(last);
	}
	const [run] = await transcript(page);
	if (run.state !== 'done')
		await endOfFile();
	return pieces;
}

// The markers of the picture against the numbers printed, through the axes'
// ticks: each marker is labelled with the digits, and stands where they say.
async function checkPicture(page, expected) {
	const { outcome, roots, parts } = printedRoots(expected);
	// A complex pair is marked on its plane, under the parabola.
	const [across, up] = outcome === 'complex' ? ['re', 'im'] : ['x', 'y'];
	const picture = await page.evaluate((across, up) => {
		const figure = document.getElementById('picture');
		const ticks = (axis) => [...figure.querySelectorAll(`[data-axis=${axis}] .tick`)].map((tick) => {
			const line = tick.querySelector('line');
			return { value: Number(tick.dataset.value), x: Number(line.getAttribute('x1')), y: Number(line.getAttribute('y1')) };
		});
		const axisAt = (name) => {
			const axis = figure.querySelector(`[data-axis=${name}] > line`);
			return axis && Number(axis.getAttribute('y1'));
		};
		return {
			outcome: figure.dataset.outcome,
			differs: figure.dataset.differs,
			words: figure.querySelector('figcaption').textContent,
			curves: figure.querySelectorAll('.curve').length,
			curve: [...figure.querySelectorAll('.curve')].map((c) => c.getAttribute('points'))[0] ?? null,
			xTicks: ticks(across),
			yTicks: ticks(up),
			xAxisAt: axisAt(across),
			curveAxisAt: axisAt('x'),
			markers: [...figure.querySelectorAll('.root')].map((root) => ({
				printed: root.dataset.printed,
				label: root.querySelector('text').textContent,
				cx: Number(root.querySelector('circle').getAttribute('cx')),
				cy: Number(root.querySelector('circle').getAttribute('cy')),
			})),
		};
	}, across, up);
	const plotted = roots.every(drawable);
	assert.equal(picture.outcome, outcome === 'none' || plotted ? outcome : 'unplottable', picture.words);
	for (const root of roots)
		assert.ok(picture.words.includes(root), `the picture's words "${picture.words}" leave out ${root}`);
	// 0 = 0 holds for every x; c = 0 with c not 0 for none.
	if (outcome === 'none') {
		const c = printedLines.echo.exec(expected)[3];
		assert.match(picture.words, Number(c) === 0 ? /kazde x jest rozwiazaniem/ : /zadne x nie jest rozwiazaniem/);
	}
	if (outcome === 'none' || !plotted) {
		assert.deepEqual(picture.markers, [], 'markers where none may be');
		if (outcome === 'none' && picture.curve) {
			// y = c: level.
			const heights = new Set(picture.curve.split(' ').map((p) => p.split(',')[1]));
			assert.equal(heights.size, 1, `y = c drawn as ${picture.curve.slice(0, 80)}`);
		} else if (picture.differs === 'yes') {
			// Roots that cannot be marked: the curve alone, and the page's.
			assert.equal(picture.curves, 1);
			assert.match(picture.words, /ta strona, liczac dokladniej z wpisanych wspolczynnikow, dostaje .*\d/);
		} else {
			assert.equal(picture.curves, 0, picture.words);
		}
		return outcome === 'none' ? 'none' : 'unplottable';
	}
	assert.deepEqual(picture.markers.map((m) => m.printed), roots);
	assert.deepEqual(picture.markers.map((m) => m.label), roots);
	// Two ticks give the map from numbers to the picture.
	const position = (ticks, key, value) => {
		assert.ok(ticks.length >= 2, `fewer than two ticks: ${JSON.stringify(ticks)}`);
		const [p, q] = [ticks[0], ticks[ticks.length - 1]];
		return p[key] + ((value - p.value) * (q[key] - p[key])) / (q.value - p.value);
	};
	picture.markers.forEach((marker, i) => {
		const [re, im] = parts[i].map(Number);
		const x = position(picture.xTicks, 'x', re);
		assert.ok(Math.abs(marker.cx - x) < 0.6, `${roots[i]} is marked at x ${marker.cx}, its ticks say ${x}`);
		const y = outcome === 'complex' && im !== 0 ?
			position(picture.yTicks, 'y', im) : picture.xAxisAt;
		assert.ok(Math.abs(marker.cy - y) < 0.6, `${roots[i]} is marked at y ${marker.cy}, the axes say ${y}`);
	});
	assert.ok(picture.curves <= 1);
	// The curve, where there is one, keeps to the printed roots to a pixel:
	// through each marker, across its axis nowhere else (a complex pair's
	// parabola nowhere at all); or the words say how the page's roots differ
	// from kwadrat's, and give them.
	if (picture.differs === 'yes') {
		assert.match(picture.words, /ta strona, liczac dokladniej z wpisanych wspolczynnikow, dostaje .*\d/);
		assert.equal(picture.curves, 1, picture.words);
	} else if (picture.curve) {
		const points = picture.curve.split(' ').map((p) => p.split(',').map(Number));
		const axis = picture.curveAxisAt;
		const marks = outcome === 'complex' ? [] : picture.markers.map((marker) => marker.cx);
		for (const marker of outcome === 'complex' ? [] : picture.markers)
			assert.ok(distance(points, marker.cx, axis) <= 1.05, `the curve passes ${distance(points, marker.cx, axis)} px from ${marker.printed}`);
		// From one point off the axis to the next on its other side, where
		// the points between (if any) are on it, to within their rounding.
		let last = null;
		for (const [x, y] of points) {
			if (y === axis)
				continue;
			if (last && (last[1] - axis) * (y - axis) < 0)
				assert.ok(marks.some((m) => m >= last[0] - 1.05 && m <= x + 1.05),
					`the curve crosses the axis between x ${last[0]} and ${x}, the roots are marked at ${marks}: ${picture.words}`);
			last = [x, y];
		}
	}
	return outcome;
}

async function noOverflow(page) {
	const { scroll, width } = await page.evaluate(() => ({
		scroll: document.documentElement.scrollWidth, width: window.innerWidth,
	}));
	assert.ok(scroll <= width, `the page is ${scroll} px wide in a ${width} px window`);
}

// The names of the custom sections of the wasm module BYTES.
function customSections(bytes) {
	const names = [];
	let at = 8;
	const leb = () => {
		let value = 0;
		for (let shift = 0; ; shift += 7) {
			const byte = bytes[at++];
			value += (byte & 0x7f) * 2 ** shift;
			if (byte < 0x80)
				return value;
		}
	};
	while (at < bytes.length) {
		const id = bytes[at++];
		const size = leb();
		const end = at + size;
		if (id === 0) {
			const length = leb();
			names.push(bytes.subarray(at, at + length).toString('utf8'));
		}
		at = end;
	}
	return names;
}

// The licences the page carries: kwadrat's, then the build's notice of the
// code of others in kwadrat.wasm, beside it, byte for byte.
const notices = readFileSync(join(dirname(wasmFile), 'THIRD-PARTY-NOTICES'));
const version = /^kwadrat-(.+)-web\.html$/.exec(basename(pageFile))[1];
const licences = Buffer.concat([
	Buffer.from(`kwadrat ${version}:\n${readFileSync(join(top, 'LICENSE'), 'utf8').trim()}\n\n`), notices]);

test('the page is at most 80 kB, and its licences inflate to the notice byte for byte', () => {
	const html = readFileSync(pageFile);
	assert.ok(html.length <= 80 * 1024, `the page is ${html.length} bytes`);
	assert.ok(noticeOf(pageFile)?.equals(licences), 'the page holds other licences');
});

test('the page ships kwadrat.wasm without debug sections or names', () => {
	const sections = customSections(wasm);
	assert.deepEqual(sections.filter((name) => name === 'name' || name.startsWith('.debug')), [],
		`custom sections: ${sections}`);
});

for (const name of chosenBrowsers()) {
	describe(name, { concurrency: false }, () => {
		let browser;
		const shot = new Set();
		before(async () => {
			browser = await launch(name);
			console.log(`${name}: ${await browser.version()}`);
		});
		after(async () => {
			await browser?.close();
		});

		test('opens from file:// with the prompt first, the input focused', async () => {
			const { page, problems } = await opened(browser);
			const runs = await transcript(page);
			assert.equal(runs.length, 1);
			assert.equal(runs[0].text, PROMPT);
			assert.equal(runs[0].state, 'reading');
			assert.equal(await page.evaluate(() => document.activeElement.id), 'input');
			assert.equal(await page.evaluate(() => document.documentElement.lang), 'pl');
			assert.equal(await page.evaluate(() => document.querySelectorAll('[role=log]').length), 1);
			await page.screenshot({ path: join(shots, `${name}-prompt-desktop.png`) });
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('runs the very kwadrat.wasm of the build', async () => {
			const html = readFileSync(pageFile, 'utf8');
			const [, embedded] = /<script type="application\/octet-stream" id="kwadrat-wasm"[^>]*>([^<]*)<\/script>/.exec(html);
			assert.ok(inflateSync(Buffer.from(embedded, 'base64')).equals(wasm), 'the page holds other bytes');
			const { page, problems } = await opened(browser);
			const compiled = await page.evaluate(() => {
				const bytes = window.kwadratCompiled;
				let text = '';
				for (let i = 0; i < bytes.length; i += 8192)
					text += String.fromCharCode(...bytes.subarray(i, i + 8192));
				return btoa(text);
			});
			assert.ok(Buffer.from(compiled, 'base64').equals(wasm), 'the page compiled other bytes than kwadrat.wasm');
			// The licences, shown from the keyboard.
			await page.focus('#licences summary');
			await page.keyboard.press('Enter');
			await page.waitForFunction(() => document.querySelector('#licences pre').textContent !== '', { timeout: 5000 });
			assert.equal(await page.$eval('#licences pre', (shown) => shown.textContent), licences.toString('utf8'));
			assert.deepEqual(problems, []);
			await page.close();
		});

		for (const c of cases) {
			const skip = c.stdin ? `a page has no ${c.stdin} standard input (the console's case alone)`
				: c.stdout ? `a page has no ${c.stdout} standard output (the console's case alone)` : false;
			test(`dialogue: ${c.name}`, { skip }, async () => {
				const { page, problems } = await opened(browser);
				const pieces = await typeIn(page, c.typed);
				const runs = await transcript(page);
				const [run] = runs;
				assert.equal(run.state, 'done');
				assert.equal(run.status, String(c.status));
				// Lines typed aside, the console's output exactly.
				assert.equal(run.output, c.output);
				assert.equal(run.errors, c.stderr);
				// With them, a terminal's transcript: the prompt, what was
				// typed, then the answer once the numbers are read.
				assert.deepEqual(run.typed, pieces);
				assert.equal(run.text, PROMPT + pieces.join('') + c.output.slice(PROMPT.length));
				// The next equation is offered.
				assert.equal(runs.length, 2);
				assert.equal(runs[1].text, PROMPT);
				assert.equal(runs[1].state, 'reading');
				const outcome = await checkPicture(page, c.output);
				if (!shot.has(outcome))
					await page.screenshot({ path: join(shots, `${name}-${outcome}-desktop.png`) });
				// At phone width the picture is drawn again, to that width.
				await page.setViewport(PHONE);
				await page.waitForFunction(() => Number(document.getElementById('picture').dataset.width ?? 0) < 400,
					{ timeout: 5000 });
				assert.equal(await checkPicture(page, c.output), outcome);
				await noOverflow(page);
				if (!shot.has(outcome))
					await page.screenshot({ path: join(shots, `${name}-${outcome}-phone.png`), fullPage: true });
				shot.add(outcome);
				assert.deepEqual(problems, []);
				await page.close();
			});
		}

		// Numbers far from the table's, and other spellings of them: the
		// console's output, and a picture true to it.
		const odd = ['1e5 -3 2', '0x1.8p1 1 -1', '+1 -3 +2', '1,5 2 3', 'infinity 1 1', '1 1e-45 -1e-45',
			'2 1e-7 -1e-14', '-1e-39 1e-39 1e-39', '1 0 -1e30', '1e-30 1 0', '1 -2000000 1', '1e-20 1 1e-20',
			'1 0 -1e-12', '1e30 1e30 -1e30', '0 1e-39 1', '0 1e30 1', '1 1 0.25000001', '3.4e38 -3.4e38 1'];
		// One after another in one page, as a student tries them: each
		// answer and picture is the equation's own, whatever came before.
		test(`odd numbers: ${odd.join(', ')}`, async () => {
			const { page, problems } = await opened(browser);
			for (const [i, typed] of odd.entries()) {
				await typeIn(page, `${typed}\n`);
				const runs = await transcript(page);
				assert.equal(runs.length, i + 2, typed);
				const expected = consoleRun(`${typed}\n`);
				assert.equal(runs[i].output, expected, typed);
				await checkPicture(page, expected);
			}
			assert.deepEqual(problems, []);
			await page.close();
		});

		// Where kwadrat's binary32 textbook formulas lose a root, or its case,
		// the caption gives the page's own roots as the page's; where the
		// floats kwadrat reads the numbers as have other roots than the
		// numbers as typed, it says that; elsewhere neither. kwadrat's output
		// is the console's all the same.
		test('honest about rounding: the page\'s own roots where kwadrat\'s differ, and nowhere else', async () => {
			const { page, problems } = await opened(browser);
			const told = /ta strona, liczac dokladniej|wpisane bylyby/;
			const table = [
				// A number rounded is marked so: 1e12 - 4 is no 1000000000000.
				['1 1e6 1', /dostaje dwa pierwiastki: ≈ -1000000 i ≈ -0\.000001 \(delta = b\*b - 4\*a\*c = 999999999996\)/],
				['1 1e4 1', /dostaje dwa pierwiastki: ≈ -10000 i ≈ -0\.0001 \(delta = b\*b - 4\*a\*c = 99999996\)/],
				['-1e-39 1e-39 1e-39', /dostaje dwa pierwiastki: ≈ -0\.618034 i ≈ 1\.618034 \(delta = b\*b - 4\*a\*c ≈ 5\.000002e-78\)/],
				['1e38 1 1', /dostaje brak pierwiastkow rzeczywistych, zespolone ≈ -5e-39 - 1e-19i i ≈ -5e-39 \+ 1e-19i \(delta = b\*b - 4\*a\*c ≈ -4e\+38\)/],
				['1 -2.0001 1.0001', /jako float, czyli b = -2\.00009989\d*, c = 1\.00010001\d*, .*tak jak wpisane bylyby dwa pierwiastki: ≈ 1 i ≈ 1\.0001 \(delta/],
				['1 -3 2', null], ['1 2 5', null], ['3 -7 1', null], ['1 0 -2', null], ['1 2 1', null], ['0 2 -4', null],
			];
			for (const [i, [typed, words]] of table.entries()) {
				await typeIn(page, `${typed}\n`);
				const runs = await transcript(page);
				assert.equal(runs[i].output, consoleRun(`${typed}\n`), typed);
				const caption = await page.$eval('#picture-words', (element) => element.textContent);
				if (words)
					assert.match(caption, words, typed);
				else
					assert.doesNotMatch(caption, told, typed);
				assert.equal(await page.$$eval('#graph > svg .curve', (curves) => curves.length), 1, `${typed}: ${caption}`);
			}
			assert.deepEqual(problems, []);
			await page.close();
		});

		// From a static web server on this machine, which counts what it is
		// asked for: the page, once, and nothing else (no icon either).
		test('opens from a static web server, which is asked for the page alone', async () => {
			const asked = [];
			const server = createServer((request, response) => {
				asked.push(request.url);
				if (request.url === '/kwadrat.html') {
					response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
					response.end(readFileSync(pageFile));
				} else {
					response.writeHead(404);
					response.end();
				}
			});
			await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
			try {
				const served = `http://127.0.0.1:${server.address().port}/kwadrat.html`;
				const { page, problems } = await guardedPage(browser, served);
				await page.setViewport(DESKTOP);
				await page.goto(served);
				await settled(page);
				await typeIn(page, '1 -3 2\n');
				const [run] = await transcript(page);
				assert.equal(run.output, consoleRun('1 -3 2\n'));
				assert.equal(await checkPicture(page, run.output), 'two');
				// A moment for anything the browser would ask for after the load.
				await new Promise((resolve) => setTimeout(resolve, 500));
				assert.deepEqual(problems, []);
				await page.close();
			} finally {
				server.close();
			}
			assert.deepEqual(asked, ['/kwadrat.html']);
		});

		test('answers as soon as the three numbers are read, line by line', async () => {
			const { page, problems } = await opened(browser);
			await page.keyboard.type('1');
			await page.keyboard.press('Enter');
			await settled(page);
			let [run] = await transcript(page);
			assert.equal(run.text, `${PROMPT}1\n`);
			assert.equal(run.state, 'reading');
			await page.keyboard.type('-3 2');
			await page.keyboard.press('Enter');
			await settled(page);
			[run] = await transcript(page);
			assert.equal(run.state, 'done');
			assert.equal(run.text, `${PROMPT}1\n-3 2\n${consoleRun('1\n-3 2\n').slice(PROMPT.length)}`);
			assert.deepEqual(problems, []);
			await page.close();
		});

		// While a line is typed its picture is made unseen; Enter shows the
		// picture of what kwadrat then printed, which is the one drawn anew.
		test('the picture made while a line is typed is unseen, and Enter shows the one its answer draws', async () => {
			const { page, problems } = await opened(browser);
			await page.keyboard.type('1 -3 2');
			await page.waitForFunction(() => document.querySelector('#graph svg.foreseen'), { timeout: 5000 });
			assert.deepEqual(await page.evaluate(() => [document.getElementById('picture').dataset.outcome,
				getComputedStyle(document.querySelector('#graph svg.foreseen')).opacity]), ['waiting', '0']);
			// The line changed and Enter pressed before the page could make the
			// new line's picture: the picture is the new line's.
			await page.$eval('#input', (input) => {
				input.value = '1 -3 1';
				input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
			});
			await settled(page);
			const [run] = await transcript(page);
			assert.equal(run.output, consoleRun('1 -3 1\n'));
			assert.equal(await checkPicture(page, run.output), 'two');
			const shown = await page.$$eval('#graph svg', (svgs) => svgs.map((svg) => svg.outerHTML));
			assert.equal(shown.length, 1);
			await page.click('#whole');
			assert.equal(await page.$eval('#graph svg', (svg) => svg.outerHTML), shown[0]);
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('the visible control ends the input, as Ctrl-D does', async () => {
			const { page, problems } = await opened(browser);
			const pieces = await typeIn(page, '0 0', { endWith: 'button' });
			assert.deepEqual(pieces, ['0 0']);
			const [run] = await transcript(page);
			assert.equal(run.output, consoleRun('0 0'));
			assert.equal(await page.evaluate(() => document.activeElement.id), 'input');
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('keyboard alone: Tab reaches Enter and the control, each works from the keyboard', async () => {
			const { page, problems } = await opened(browser);
			await page.keyboard.type('1 2 5');
			await page.keyboard.press('Tab');
			assert.equal(await page.evaluate(() => document.activeElement.type), 'submit');
			await page.keyboard.press('Enter');
			await settled(page);
			let [run, next] = await transcript(page);
			assert.equal(run.output, consoleRun('1 2 5\n'));
			await page.focus('#input');
			await page.keyboard.press('Tab');
			await page.keyboard.press('Tab');
			assert.equal(await page.evaluate(() => document.activeElement.id), 'end');
			await page.keyboard.press('Enter');
			await settled(page);
			[run, next] = await transcript(page);
			assert.equal(next.output, consoleRun(''));
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('a paste of several lines is several Enters', async () => {
			const { page, problems } = await opened(browser);
			await paste(page, { text: '1\n-3\n2\nreszta' });
			await settled(page);
			const [run, next] = await transcript(page);
			assert.equal(run.text, `${PROMPT}1\n-3\n2\n${consoleRun('1\n-3\n2\n').slice(PROMPT.length)}`);
			assert.equal(next.text, PROMPT);
			assert.equal(await page.$eval('#input', (input) => input.value), 'reszta');
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('a paste of two whole lines answers both: the second after the first answer, as typed after its prompt', async () => {
			const { page, problems } = await opened(browser);
			await paste(page, { text: '1 -3 2\n1 2 1\n' });
			await settled(page);
			const runs = await transcript(page);
			assert.equal(runs.length, 3);
			assert.equal(runs[0].text, `${PROMPT}1 -3 2\n${consoleRun('1 -3 2\n').slice(PROMPT.length)}`);
			assert.equal(runs[1].text, `${PROMPT}1 2 1\n${consoleRun('1 2 1\n').slice(PROMPT.length)}`);
			assert.equal(runs[2].text, PROMPT);
			assert.equal(await page.$eval('#input', (input) => input.value), '');
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('focus returns to the line after either button', async () => {
			const { page, problems } = await opened(browser);
			await page.keyboard.type('1 -3');
			await page.click('#line button[type=submit]');
			await settled(page);
			assert.equal(await page.evaluate(() => document.activeElement.id), 'input');
			// The space ends the number: kwadrat answers without waiting for more.
			await page.keyboard.type('2 ');
			await page.click('#end');
			await settled(page);
			assert.equal(await page.evaluate(() => document.activeElement.id), 'input');
			const [run] = await transcript(page);
			assert.equal(run.output, consoleRun('1 -3\n2 '));
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('Ctrl-D ends the input wherever the focus is', async () => {
			for (const where of ['#end', '#line button[type=submit]', '#log']) {
				const { page, problems } = await opened(browser);
				await page.keyboard.type('1 2');
				await page.focus(where);
				for (let i = 0; i < 2; i++) {
					await page.keyboard.down('Control');
					await page.keyboard.press('d');
					await page.keyboard.up('Control');
					await settled(page);
				}
				const [run] = await transcript(page);
				assert.equal(run.state, 'done', where);
				assert.equal(run.output, consoleRun('1 2'), where);
				assert.equal(await page.evaluate(() => document.activeElement.id), 'input');
				assert.deepEqual(problems, []);
				await page.close();
			}
		});

		test('Tab and Shift-Tab move on through the page and back, as on any page', async () => {
			const { page, problems } = await opened(browser);
			const focused = () => page.evaluate(() => {
				const element = document.activeElement;
				return element.id || element.getAttribute('type') || element.tagName.toLowerCase();
			});
			const steps = [];
			for (const key of ['Tab', 'Tab', 'Tab']) {
				await page.keyboard.press(key);
				steps.push(await focused());
			}
			assert.deepEqual(steps.slice(0, 2), ['submit', 'end']);
			assert.ok(!['input', 'submit', 'end'].includes(steps[2]), `Tab from the last control went to ${steps[2]}`);
			const back = [];
			await page.focus('#end');
			for (let i = 0; i < 3; i++) {
				await page.keyboard.down('Shift');
				await page.keyboard.press('Tab');
				await page.keyboard.up('Shift');
				back.push(await focused());
			}
			assert.deepEqual(back, ['submit', 'input', 'log']);
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('before Enter, a note under the line says where kwadrat would stop reading; kwadrat gets the line as typed', async () => {
			const { page, problems } = await opened(browser);
			const note = () => page.$eval('#note', (element) => element.textContent);
			assert.equal(await note(), '');
			assert.match(await page.$eval('#input', (input) => input.getAttribute('aria-describedby')), /\bnote\b/);
			// Said after a pause in typing, not while the line is typed.
			const paused = () => page.waitForFunction(() => document.getElementById('note').textContent !== '', { timeout: 5000 });
			await page.keyboard.type('1,5 2 1');
			assert.equal(await note(), '');
			await paused();
			assert.match(await note(), /przeczyta 1 i stanie na ",5 2 1": b i c beda nan \(ulamki pisz z kropka/);
			await page.keyboard.press('Enter');
			await settled(page);
			const [run] = await transcript(page);
			assert.equal(run.output, consoleRun('1,5 2 1\n'));
			assert.equal(await note(), '');
			await page.keyboard.type('2x^2 3x 1');
			await paused();
			assert.match(await note(), /przeczyta 2 i stanie na "x\^2 3x 1".*bez x/);
			await page.keyboard.press('Backspace');
			for (let i = 0; i < 8; i++)
				await page.keyboard.press('Backspace');
			await page.keyboard.type('2 3');
			assert.equal(await note(), '');
			// A line typed on through a stop that is no mistake once typed.
			for (const c of ' 1e') {
				await page.keyboard.type(c);
				assert.equal(await note(), '');
			}
			await page.keyboard.type('5');
			await new Promise((resolve) => setTimeout(resolve, 1200));
			assert.equal(await note(), '');
			assert.deepEqual(problems, []);
			await page.close();
		});

		// A line of megabytes, pasted: kwadrat reads what it reads of it, and
		// the page neither freezes nor lays out megabytes of text.
		const huge = [
			['3 MB of blanks before the numbers', { blank: 3_000_000, then: '1 -3 2' }],
			['a number of 2 million digits', { text: '1', zeros: 2_000_000, then: ' 1 1' }],
			['a word of 4 MB', { word: 4_000_000 }],
		];
		for (const [what, recipe] of huge) {
			test(`a pasted line of megabytes: ${what}`, async () => {
				const { page, problems } = await opened(browser);
				const started = Date.now();
				await paste(page, recipe);
				await page.keyboard.press('Enter');
				await settled(page);
				const took = Date.now() - started;
				const typed = `${' '.repeat(recipe.blank ?? 0)}${recipe.text ?? ''}${'0'.repeat(recipe.zeros ?? 0)}` +
					`${'x'.repeat(recipe.word ?? 0)}${recipe.then ?? ''}\n`;
				const [run] = await transcript(page);
				assert.equal(run.state, 'done');
				assert.equal(run.output, consoleRun(typed));
				assert.ok(run.typed[0].length < 10000, 'the whole line was laid out');
				assert.ok(took < 20000, `took ${took} ms`);
				assert.equal(await page.evaluate(() => 6 * 7), 42);
				await noOverflow(page);
				assert.deepEqual(problems, []);
				await page.close();
			});
		}

		// Printed to PDF after more equations than the transcript's box shows:
		// every run's words on paper, in order, with the picture and its
		// caption after them, and nothing of the form.
		test('prints the whole transcript and its picture, without the form', async () => {
			const { page, problems } = await opened(browser);
			const typed = [...OUTCOMES, ...OUTCOMES.slice(0, 3)];
			for (const line of typed) {
				await page.keyboard.type(line);
				await page.keyboard.press('Enter');
				await settled(page);
			}
			const runs = await transcript(page);
			// Each answer but the last, whose picture is the figure's, has its
			// own picture kept after it, with its roots' labels.
			const kept = await page.evaluate(() => [...document.querySelectorAll('#log .run')].map((run) => {
				const next = run.parentElement.querySelector('.run ~ .kept > svg');
				return next ? [...next.querySelectorAll('.root text')].map((t) => t.textContent) : null;
			}));
			assert.deepEqual(kept.map((labels) => labels !== null), runs.map((_, i) => i < runs.length - 2));
			const pdf = join(shots, `${name}-printed.pdf`);
			await page.pdf({ path: pdf, format: 'A4' });
			const pages = Number(/^Pages:\s+(\d+)$/m.exec(pdfTool('pdfinfo', pdf))[1]);
			const words = (text) => text.split(/\s+/).filter(Boolean).join(' ');
			const printed = Array.from({ length: pages }, (_, i) =>
				words(pdfTool('pdftotext', '-f', String(i + 1), '-l', String(i + 1), pdf, '-')));
			const all = printed.join(' ');
			let from = 0;
			for (const [i, run] of runs.entries()) {
				const at = all.indexOf(words(run.text), from);
				assert.ok(at >= 0, `the printed page lacks, or misplaces, ${JSON.stringify(run.text)}`);
				from = at + words(run.text).length;
				for (const label of kept[i] ?? [])
					assert.ok(all.indexOf(label, from) >= 0, `the picture of ${JSON.stringify(run.text)} is not printed after it`);
			}
			const caption = words(await page.$eval('#picture-words', (element) => element.textContent));
			assert.ok(all.lastIndexOf(caption) > all.lastIndexOf(words(formats.KWADRAT_CLOSING)), 'the picture is printed before the transcript ends');
			for (const form of ['twoja linia', 'koniec wejscia', 'wpisz a b c'])
				assert.ok(!all.includes(form), `"${form}" printed`);
			// Nine equations, each with its picture at the size it was drawn
			// at (its numbers at 8 pt), and no answer on a page of its own.
			assert.ok(pages < typed.length, `${pages} pages`);
			assert.deepEqual(problems, []);
			await page.close();
		});

		// The graph: the vertex and the y-intercept where the page's own
		// binary64 says, through the ticks of both axes, and every label inside
		// the picture, clear of every other label and of the curve, at a
		// narrow phone's width, a phone's and a desktop's.
		test('the graph: vertex and y-intercept where they are, no label over another, the curve, or the edge', async () => {
			const inputs = [['1 -3 2', 1, -3, 2], ['-1 0 4', -1, 0, 4], ['2 1 -1', 2, 1, -1], ['1 2 1', 1, 2, 1],
				['0 2 -4', 0, 2, -4], ['0 0 5', 0, 0, 5], ['3 -7 1', 3, -7, 1], ['1 -2000 1000000', 1, -2000, 1e6],
				// A complex pair's parabola, near conjugates, numbers as wide
				// as the picture and wider, a near double root.
				...['1 2 5', '1 -2000 1000001', '1e-45 0 3e38', '1e-45 1e-3 3e38', '1e-45 0 -1.6e32',
					'1.4836 0.0237376 0.0000949503920'].map((typed) => [typed, ...typed.split(' ').map(Math.fround)])];
			const printed = new Map(inputs.map(([typed]) => [typed, consoleRun(`${typed}\n`)]));
			// One page a width, each equation after the one before.
			for (const width of [320, 390, 1280]) {
				const { page, problems } = await opened(browser, { width, height: 900 });
				for (const [typed, a, b, c] of inputs) {
					await typeIn(page, `${typed}\n`);
					await checkPicture(page, printed.get(typed));
					const drawn = await page.evaluate(() => {
						const svg = document.querySelector('#picture svg');
						const ticks = (axis) => [...svg.querySelectorAll(`[data-axis=${axis}] .tick`)].map((tick) => {
							const line = tick.querySelector('line');
							return { value: Number(tick.dataset.value), x: Number(line.getAttribute('x1')), y: Number(line.getAttribute('y1')) };
						});
						const [, , w, h] = svg.getAttribute('viewBox').split(' ').map(Number);
						return {
							size: [w, h],
							xTicks: ticks('x'),
							yTicks: ticks('y'),
							labels: [...svg.querySelectorAll('text')].map((t) => {
								const b = t.getBBox();
								return { text: t.textContent, box: [b.x, b.y, b.x + b.width, b.y + b.height], tick: t.closest('.tick') !== null };
							}),
							// Each tick's label, and the origin's 0.
							unlabelled: [...svg.querySelectorAll('.tick')].filter((tick) => tick.querySelector('text') === null)
								.map((tick) => `${tick.parentElement.dataset.axis} ${tick.dataset.value}`),
							origin: svg.querySelector('.origin')?.textContent ?? null,
							outcome: document.getElementById('picture').dataset.outcome,
							curve: (svg.querySelector('.curve')?.getAttribute('points') ?? '').split(' ').filter(Boolean).map((p) => p.split(',').map(Number)),
							computed: [...svg.querySelectorAll('.computed')].map((g) => {
								const r = g.querySelector('rect');
								return { kinds: g.dataset.kind.split(' '), x: Number(r.getAttribute('x')) + Number(r.getAttribute('width')) / 2,
									y: Number(r.getAttribute('y')) + Number(r.getAttribute('height')) / 2,
									label: g.querySelector('text')?.textContent ?? null };
							}),
						};
					});
					const where = `${typed} at ${width} px`;
					const [w, h] = drawn.size;
					// Every major tick labelled, on both axes; 0 where the axes
					// cross by the origin's label. A complex pair's plane gives
					// way to its pair's labels.
					if (drawn.outcome !== 'complex') {
						assert.deepEqual(drawn.unlabelled.filter((t) => !(t.endsWith(' 0') && drawn.origin === '0')), [], `${where}: ticks unlabelled`);
						assert.ok(drawn.xTicks.length >= 2 && drawn.yTicks.length >= 2, `${where}: ${drawn.xTicks.length} and ${drawn.yTicks.length} ticks`);
					}
					for (const { text, box, tick } of drawn.labels) {
						assert.ok(box[0] >= 0 && box[1] >= 0 && box[2] <= w && box[3] <= h, `${where}: "${text}" at ${box} is outside ${w}x${h}`);
						// A number on an axis is drawn over the curve, with a halo.
						assert.ok(tick || !drawn.curve.some(([x, y]) => x > box[0] + 1 && x < box[2] - 1 && y > box[1] + 1 && y < box[3] - 1),
							`${where}: the curve runs over "${text}"`);
					}
					drawn.labels.forEach((one, i) => drawn.labels.slice(i + 1).forEach((other) => {
						const [p, q] = [one.box, other.box];
						assert.ok(!(p[0] < q[2] - 1 && q[0] < p[2] - 1 && p[1] < q[3] - 1 && q[1] < p[3] - 1),
							`${where}: "${one.text}" and "${other.text}" overlap`);
					}));
					const position = (ticks, key, value) => {
						const [p, q] = [ticks[0], ticks[ticks.length - 1]];
						return p[key] + ((value - p.value) * (q[key] - p[key])) / (q.value - p.value);
					};
					const expected = [];
					if (a !== 0)
						expected.push(['vertex', -b / (2 * a), c - (b * b) / (4 * a)]);
					if (b !== 0 || a !== 0 || c !== 0)
						expected.push(['intercept', 0, c]);
					// A square for both where they are one point, named by both.
					for (const point of drawn.computed) {
						for (const kind of point.kinds) {
							const found = expected.find(([which]) => which === kind);
							assert.ok(found, `${where}: a ${kind} drawn`);
							const [, x, y] = found;
							assert.ok(Math.abs(point.x - position(drawn.xTicks, 'x', x)) < 0.6, `${where}: the ${kind} at x ${point.x}`);
							assert.ok(Math.abs(point.y - position(drawn.yTicks, 'y', y)) < 0.6, `${where}: the ${kind} at y ${point.y}, ticks ${JSON.stringify(drawn.yTicks)}`);
						}
						if (point.label !== null)
							assert.match(point.label, new RegExp(`^${point.kinds.map((kind) => ({ vertex: 'W', intercept: 'P' })[kind]).join(' = ')} \\(`));
					}
					// At 320 px a label may find no room: the caption has it.
					if (typed === '1 -3 2' && width >= 390)
						assert.deepEqual(drawn.computed.map((p) => p.label), ['W (1.5; -0.25)', 'P (0; 2)']);
					if (typed === '-1 0 4')
						assert.deepEqual(drawn.computed.map((p) => [p.kinds, p.label ?? 'W = P (0; 4)']), [[['vertex', 'intercept'], 'W = P (0; 4)']]);
					if (typed === '0 0 5')
						assert.equal(drawn.computed.length, 1);
				}
				assert.deepEqual(problems, []);
				await page.close();
			}
		});

		// Reading the graph: the point the arrow keys, a pointer and a touch
		// put on the curve, said as the page's own; the view zoomed by the
		// buttons, the keys, the wheel and a pinch, and back.
		test('reading the graph: keys, pointer and touch move the point on the curve; buttons, wheel and pinch zoom', async () => {
			const { page, problems } = await opened(browser);
			await typeIn(page, '1 -3 2\n');
			const state = () => page.evaluate(() => {
				const words = document.querySelector('#reading [data-says=point]').textContent;
				const viewWords = document.querySelector('#reading [data-says=view]').textContent;
				const label = document.querySelector('#reading [data-says=point]').parentElement.textContent;
				const point = document.querySelector('#picture circle.reading');
				const ticks = (axis) => [...document.querySelectorAll(`#picture [data-axis=${axis}] .tick`)].map((tick) => {
					const line = tick.querySelector('line');
					return { value: Number(tick.dataset.value), x: Number(line.getAttribute('x1')), y: Number(line.getAttribute('y1')) };
				});
				const m = /x = (\S+), y = (\S+)$/.exec(words);
				return {
					words,
					viewWords,
					label,
					read: m && [Number(m[1]), Number(m[2])],
					// Half a unit of each one's last digit shown.
					halfUnits: m && [m[1], m[2]].map((t) => 0.5 * 10 ** -(/\.(\d+)/.exec(t)?.[1].length ?? 0)),
					point: point && [Number(point.getAttribute('cx')), Number(point.getAttribute('cy'))],
					view: document.getElementById('picture').dataset.view.split(' ').map(Number),
					xTicks: ticks('x'),
					yTicks: ticks('y'),
				};
			});
			const span = ({ view }) => view[1] - view[0];
			// The point where its words say, on y = x^2 - 3x + 2, through the ticks.
			const onCurve = (s, what) => {
				assert.ok(s.read, `${what}: no point read in "${s.words}"`);
				assert.match(s.label, /^punkt krzywej \(liczy go ta strona, nie kwadrat\): x = /);
				const [x, y] = s.read;
				const [ux, uy] = s.halfUnits;
				assert.ok(Math.abs(y - (x * x - 3 * x + 2)) <= uy + (Math.abs(2 * x - 3) + ux) * ux + 1e-12, `${what}: (${x}, ${y})`);
				const position = (ticks, key, value) => {
					const [p, q] = [ticks[0], ticks[ticks.length - 1]];
					return p[key] + ((value - p.value) * (q[key] - p[key])) / (q.value - p.value);
				};
				assert.ok(Math.abs(s.point[0] - position(s.xTicks, 'x', x)) < 1.5, `${what}: marked at ${s.point}`);
				assert.ok(Math.abs(s.point[1] - position(s.yTicks, 'y', y)) < 1.5, `${what}: marked at ${s.point}`);
			};
			const whole = await state();
			assert.equal(whole.point, null);
			// From the keyboard: Tab reaches the graph after the line's controls.
			await page.focus('#end');
			const reached = [];
			for (let i = 0; i < 8 && !reached.includes('graph'); i++) {
				await page.keyboard.press('Tab');
				reached.push(await page.evaluate(() => document.activeElement.id));
			}
			assert.deepEqual(reached.slice(-5), ['zoom-in', 'zoom-out', 'whole', 'projector', 'graph']);
			await page.keyboard.press('ArrowRight');
			const first = await state();
			onCurve(first, 'ArrowRight');
			await page.keyboard.press('ArrowRight');
			const second = await state();
			onCurve(second, 'ArrowRight twice');
			assert.ok(second.read[0] > first.read[0]);
			await page.keyboard.press('ArrowLeft');
			assert.deepEqual((await state()).read, first.read);
			// The buttons, and the keys, zoom about the point read and back.
			await page.click('#zoom-in');
			const closer = await state();
			assert.ok(Math.abs(span(closer) - span(whole) / 2) < 1e-9 * span(whole), `zoomed in to ${closer.view}`);
			// The readout says what changed: the view, the point read not again.
			assert.match(closer.viewWords, /^x od \S+ do \S+, y od \S+ do \S+(; .+)?$/);
			assert.match(closer.words, /^x = \S+, y = \S+$/);
			onCurve(closer, 'zoomed in');
			await page.click('#zoom-out');
			await page.click('#zoom-out');
			assert.ok(Math.abs(span(await state()) - 2 * span(whole)) < 1e-9 * span(whole));
			await page.click('#whole');
			assert.deepEqual((await state()).view, whole.view);
			await page.focus('#graph');
			// The graph's Tab stop is described by the caption.
			assert.equal(await page.$eval('#graph', (graph) => graph.getAttribute('aria-describedby')), 'picture-words');
			await page.keyboard.press('+');
			const keyed = await state();
			assert.ok(span(keyed) < span(whole));
			// A step of the point says the point, not the view again.
			await page.keyboard.press('ArrowRight');
			const stepped = await state();
			assert.equal(stepped.viewWords, keyed.viewWords);
			assert.notEqual(stepped.words, keyed.words);
			await page.keyboard.press('0');
			assert.deepEqual((await state()).view, whole.view);
			// The wheel, over the graph.
			const box = await page.$eval('#graph svg', (svg) => {
				const b = svg.getBoundingClientRect();
				return { left: b.left, top: b.top, width: b.width, height: b.height };
			});
			await page.mouse.move(box.left + box.width * 0.3, box.top + box.height / 2);
			const pointed = await state();
			onCurve(pointed, 'the mouse');
			await page.mouse.wheel({ deltaY: -100 });
			assert.ok(span(await state()) < span(whole), 'the wheel did not zoom in');
			await page.click('#whole');
			// A touch, then a pinch of two fingers, as pointer events.
			const touch = (type, id, x) => page.evaluate((type, id, x, y) => {
				document.getElementById('graph').dispatchEvent(new PointerEvent(type, {
					pointerId: id, pointerType: 'touch', isPrimary: id === 1, clientX: x, clientY: y, bubbles: true,
				}));
			}, type, id, x, box.top + box.height / 2);
			const at = (part) => box.left + box.width * part;
			await touch('pointerdown', 1, at(0.7));
			await touch('pointerup', 1, at(0.7));
			const touched = await state();
			onCurve(touched, 'a touch');
			assert.ok(touched.read[0] > pointed.read[0]);
			await touch('pointerdown', 1, at(0.45));
			await touch('pointerdown', 2, at(0.55));
			await touch('pointermove', 1, at(0.3));
			await touch('pointermove', 2, at(0.7));
			await touch('pointerup', 1, at(0.3));
			await touch('pointerup', 2, at(0.7));
			assert.ok(span(await state()) < span(whole) / 2, `pinched to ${(await state()).view}`);
			// A drag, of the mouse or of one finger, moves the view as far as
			// it went, and reads no point.
			await page.click('#whole');
			const before = await state();
			const perPixel = span(before) / (box.width * (1 - 40 / 600));
			await page.mouse.move(at(0.5), box.top + box.height / 2);
			await page.mouse.down();
			await page.mouse.move(at(0.3), box.top + box.height / 2, { steps: 5 });
			await page.mouse.up();
			const dragged = await state();
			assert.ok(Math.abs(span(dragged) - span(before)) < 1e-9 * span(before));
			assert.ok(Math.abs(dragged.view[0] - before.view[0] - 0.2 * box.width * perPixel) < 2 * perPixel,
				`dragged from ${before.view} to ${dragged.view}`);
			await touch('pointerdown', 3, at(0.3));
			await touch('pointermove', 3, at(0.4));
			await touch('pointermove', 3, at(0.6));
			await touch('pointerup', 3, at(0.6));
			const swiped = await state();
			assert.ok(Math.abs(swiped.view[0] - dragged.view[0] + 0.3 * box.width * perPixel) < 2 * perPixel,
				`swiped from ${dragged.view} to ${swiped.view}`);
			assert.equal(swiped.words, dragged.words, 'a swipe read a point');
			assert.deepEqual(problems, []);
			await page.close();
		});

		// Zoomed in at a printed root as far as the view goes: the curve stays,
		// every tool works, and a root that the six printed decimals round is
		// shown as the stretch of the axis it stands for; zoom out and the
		// whole view come back from there, by the buttons and the keys.
		test('no dead end: zoomed in at a printed root, the curve stays and every tool works', async () => {
			const { page, problems } = await opened(browser);
			const state = () => page.evaluate(() => {
				const figure = document.getElementById('picture');
				return {
					view: figure.dataset.view.split(' ').map(Number),
					curves: figure.querySelectorAll('#graph > svg .curve').length,
					stretches: figure.querySelectorAll('#graph > svg .rounding').length,
					disabled: [...figure.querySelectorAll('.tools button')].filter((b) => b.disabled).map((b) => b.id),
					tabIndex: document.getElementById('graph').tabIndex,
					rounded: figure.dataset.rounded,
					differs: figure.dataset.differs,
					words: figure.querySelector('figcaption').textContent,
				};
			});
			const span = ({ view }) => view[1] - view[0];
			for (const [typed, printed, expected] of [
				['1 0 -2', '1.414214', { rounded: 'yes', differs: 'no', words: /1\.414214 to liczba miedzy 1\.414213\d a 1\.414214\d/ }],
				['1 1e6 1', '-0.001024', { differs: 'yes', words: /dostaje dwa pierwiastki: ≈ -1000000 i ≈ -0\.000001\b/ }],
			]) {
				await typeIn(page, `${typed}\n`);
				const whole = await state();
				for (let i = 0; i < 60 && span(await state()) > 1.01e-4; i++) {
					// The pointer on the root's marker, then the button.
					const at = await page.evaluate((printed) => {
						const circle = document.querySelector(`#graph > svg .root[data-printed="${printed}"] circle`);
						const b = circle.getBoundingClientRect();
						return [b.left + b.width / 2, b.top + b.height / 2];
					}, printed);
					await page.mouse.move(...at);
					await page.click('#zoom-in');
					const zoomed = await state();
					assert.equal(zoomed.curves, 1, `${typed}, zoomed ${i + 1} times: no curve (${zoomed.words})`);
					assert.deepEqual(zoomed.disabled, [], `${typed}, zoomed ${i + 1} times`);
					assert.equal(zoomed.tabIndex, 0);
				}
				const deep = await state();
				assert.ok(span(deep) < 1.01e-4, `${typed}: zoomed to ${deep.view}`);
				assert.ok(deep.view[0] < Number(printed) && Number(printed) < deep.view[1], `${typed}: ${printed} out of ${deep.view}`);
				for (const [key, value] of Object.entries(expected))
					(value instanceof RegExp ? assert.match : assert.equal)(deep[key], value, `${typed}: ${deep.words}`);
				if (expected.rounded === 'yes')
					assert.ok(deep.stretches >= 1, `${typed}: no stretch of the axis drawn`);
				await page.screenshot({ path: join(shots, `${name}-zoomed-${typed.replaceAll(' ', '_')}.png`) });
				await page.click('#zoom-out');
				assert.ok(Math.abs(span(await state()) - 2 * span(deep)) < 1e-6 * span(deep), `${typed}: zoom out`);
				await page.click('#whole');
				assert.deepEqual((await state()).view, whole.view);
				await page.click('#zoom-in');
				await page.focus('#graph');
				await page.keyboard.press('-');
				await page.keyboard.press('-');
				assert.ok(span(await state()) > span(whole), `${typed}: the - key`);
				await page.keyboard.press('0');
				assert.deepEqual((await state()).view, whole.view, `${typed}: the 0 key`);
				await page.focus('#input');
			}
			assert.deepEqual(problems, []);
			await page.close();
		});

		// On a small phone, 320x640, where the answer and its picture do
		// not fit together: the picture whole, its roots' labels with it, and
		// the answer's last lines above it; on a touch screen every control
		// at least 44 px square.
		test('on a 320 px phone the roots\' labels are in view after Enter, and a finger\'s targets are 44 px', async () => {
			const { page, problems } = await opened(browser, { width: 320, height: 640, hasTouch: true });
			for (const line of ['1 -3 2', '1 -2000 1000000', '2 1 -1']) {
				await page.keyboard.type(line);
				await page.keyboard.press('Enter');
				await settled(page);
				const seen = await page.evaluate(() => {
					const runs = [...document.querySelectorAll('#log .run')];
					const answer = runs[runs.length - 2].querySelectorAll('.out');
					const last = answer[answer.length - 1].getBoundingClientRect();
					return {
						labels: [...document.querySelectorAll('#graph > svg .root text')].map((t) => {
							const b = t.getBoundingClientRect();
							return [t.textContent, b.top, b.bottom];
						}),
						end: [last.top, last.bottom],
						height: window.innerHeight,
					};
				});
				assert.ok(seen.labels.length > 0, line);
				for (const [text, top, bottom] of seen.labels)
					assert.ok(top > -1 && bottom < seen.height + 1, `after "${line}" the label ${text} is at ${top}..${bottom} of ${seen.height} px`);
				assert.ok(seen.end[0] > -1 && seen.end[1] < seen.height + 1, `after "${line}" the answer's end is at ${seen.end}`);
			}
			await page.screenshot({ path: join(shots, `${name}-two-320.png`) });
			const coarse = await page.evaluate(() => matchMedia('(pointer: coarse)').matches);
			if (name === 'chromium')
				assert.ok(coarse, 'a touch screen emulated is no coarse pointer');
			if (coarse) {
				const small = await page.$$eval('button, input', (controls) => controls.filter((c) => c.offsetParent !== null)
					.map((c) => [c.id || c.textContent, c.getBoundingClientRect()]).filter(([, b]) => b.width < 44 || b.height < 44)
					.map(([what, b]) => `${what} ${b.width}x${b.height}`));
				assert.deepEqual(small, []);
			}
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('on a phone the answer and its picture are in view after each Enter', async () => {
			const { page, problems } = await opened(browser, PHONE);
			for (const line of ['1 -3 2', '1 2 5', '0 2 -4', '1 2 1']) {
				await page.keyboard.type(line);
				await page.keyboard.press('Enter');
				await settled(page);
				const seen = await page.evaluate(() => {
					const runs = [...document.querySelectorAll('#log .run')];
					const answer = runs[runs.length - 2].getBoundingClientRect();
					const picture = document.getElementById('picture').getBoundingClientRect();
					return { answer: [answer.top, answer.bottom], picture: [picture.top, picture.bottom], height: window.innerHeight };
				});
				for (const what of ['answer', 'picture'])
					// Within a pixel: scrolling moves by whole device pixels.
					assert.ok(seen[what][0] > -1 && seen[what][1] < seen.height + 1, `after "${line}" the ${what} is at ${seen[what]} of ${seen.height} px`);
			}
			assert.deepEqual(problems, []);
			await page.close();
		});

		// What a page offers, and says, where it cannot run kwadrat.
		const offered = (page) => page.evaluate(() => ({
			enabled: [...document.querySelectorAll('input, button')].filter((control) => !control.disabled).length,
			pictureShown: !document.getElementById('picture').hidden,
			text: document.body.innerText,
		}));

		test('without WebAssembly the page says so and offers no control', async () => {
			const { page, problems } = await guardedPage(browser, url, { beforeLoad: () => { delete globalThis.WebAssembly; } });
			await page.goto(url);
			await settled(page);
			const { enabled, pictureShown, text } = await offered(page);
			assert.equal(enabled, 0);
			assert.equal(pictureShown, false);
			assert.match(text, /nie ma WebAssembly/);
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('without JavaScript the page says so and offers no control', { skip: name === 'firefox' && 'puppeteer turns off JavaScript in Chromium alone' }, async () => {
			const { page, problems } = await guardedPage(browser, url);
			await page.setJavaScriptEnabled(false);
			await page.goto(url, { waitUntil: 'load' });
			const { enabled, pictureShown, text } = await offered(page);
			assert.equal(enabled, 0);
			assert.equal(pictureShown, false);
			assert.match(text, /potrzebuje JavaScriptu/);
			assert.deepEqual(problems, []);
			await page.close();
		});

		// axe-core in the page, in each colour scheme, at a desktop's and a
		// phone's width, before anything is typed and after each outcome.
		for (const scheme of ['light', 'dark', 'forced']) {
			test(`axe-core: no violation of WCAG 2.2 AA or best practice, text at 7:1, ${scheme} colours, before input and after each outcome`, async () => {
				const schemed = name === 'firefox' && scheme !== 'light' ?
					await launch(name, { extraPrefsFirefox: firefoxSchemes[scheme] }) : browser;
				try {
					for (const viewport of [{ width: 1280, height: 800 }, PHONE]) {
						const guarded = await guardedPage(schemed, url);
						const { page, problems } = guarded;
						if (name === 'chromium')
							await chromiumScheme(page, scheme);
						await page.setViewport(viewport);
						await page.goto(url);
						await settled(page);
						assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), scheme === 'forced');
						assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark');
						const found = [];
						for (const typed of ['', ...OUTCOMES]) {
							if (typed !== '') {
								await page.keyboard.type(typed);
								await page.keyboard.press('Enter');
								await settled(page);
							}
							found.push(...(await axeViolations(page)).map((v) => `${viewport.width} px, after "${typed}": ${v}`));
							// In forced colours the picture takes the system's.
							if (scheme === 'forced' && typed === '1 -3 2') {
								const colours = await page.evaluate(() => {
									const probe = document.body.appendChild(document.createElement('span'));
									const system = (name) => {
										probe.style.color = name;
										return getComputedStyle(probe).color;
									};
									const svg = document.querySelector('#graph > svg');
									const style = (selector, property) => getComputedStyle(svg.querySelector(selector))[property];
									const found = {
										curve: [style('.curve', 'stroke'), system('Highlight')],
										text: [style('.tick text', 'fill'), system('CanvasText')],
										marker: [style('.root circle', 'fill'), system('LinkText')],
									};
									probe.remove();
									return found;
								});
								for (const [what, [drawn, system]] of Object.entries(colours))
									assert.equal(drawn, system, `${viewport.width} px: the ${what} in forced colours`);
							}
						}
						assert.deepEqual(found, []);
						assert.deepEqual(problems, []);
						await page.close();
					}
				} finally {
					if (schemed !== browser)
						await schemed.close();
				}
			});
		}

		// --- each answer keeps its words ---------------------------------------

		// After the next Enter an answer's picture is kept in its part of
		// the transcript with the caption it was drawn with, as text, and
		// what kwadrat's floats round too much there stays said beside it.
		test('each answer keeps its words: after the next Enter its caption is text of the transcript, with its picture', async () => {
			const { page, problems } = await opened(browser);
			const table = [
				['1 1000000 1', /dostaje dwa pierwiastki: \u2248 -1000000 i \u2248 -0\.000001 \(delta = b\*b - 4\*a\*c = 999999999996\)/],
				['1 0 -2', /parabola przecina os x w dwoch punktach: -1\.414214 i 1\.414214; W i P, wierzcholek i przeciecie z osia y \(0; -2\)/],
				['1 2 5', /pierwiastki zespolone, sprzezone: -1\.00\+-2\.00i i -1\.00\+2\.00i/],
				['0 0 5', /zadne x nie jest rozwiazaniem/],
				['nan 1 1', /nan to nie liczba/],
				['1 -3 2', /W, wierzcholek \(1\.5; -0\.25\) i P, przeciecie z osia y \(0; 2\)/],
			];
			const shown = [];
			for (const [i, [typed, words]] of table.entries()) {
				await typeIn(page, `${typed}\n`);
				shown.push(await page.$eval('#picture-words', (caption) => caption.textContent));
				assert.match(shown[i], words, typed);
				const parts = await page.evaluate(() => [...document.querySelectorAll('#log > .equation')].map((part) => {
					const kept = part.querySelector(':scope > .kept');
					return kept && {
						words: kept.querySelector('figcaption').textContent,
						live: kept.getAttribute('aria-live'),
						svg: kept.querySelector('svg')?.getAttribute('aria-hidden') ?? null,
						// The words follow the answer and its steps, its picture
						// with them.
						order: [...part.children].map((child) => child.className || child.tagName.toLowerCase()),
					};
				}));
				assert.equal(parts.length, i + 2, typed);
				assert.deepEqual(parts.slice(i), [null, null], `${typed}: the newest answer's words are the figure's`);
				parts.slice(0, i).forEach((kept, j) => {
					assert.deepEqual(kept, { words: shown[j], live: 'off', svg: 'true', order: ['run', 'steps', 'kept'] }, `${table[j][0]} after ${typed}`);
				});
			}
			// Scrolled back, the first answer's words with it.
			await page.evaluate(() => document.querySelector('#log .kept').scrollIntoView());
			await page.screenshot({ path: join(shots, `${name}-words-kept.png`) });
			assert.deepEqual(problems, []);
			await page.close();
		});

		// A line that kwadrat reads otherwise than a student means: at Enter
		// what to type instead stays after the answer, in view on a phone,
		// and after the next answer too.  kwadrat gets the line as typed.
		test('a line read otherwise than meant keeps its note after its answer, in view on a 360 px phone', async () => {
			const { page, problems } = await opened(browser, { width: 360, height: 640, hasTouch: true });
			const table = [
				['1,5 -2 0,5', /^kwadrat przeczytal 1 i stanal na ",5 -2 0,5": b i c sa nan \(ulamki pisz z kropka: 1\.5 -2 0\.5\)$/],
				['1/3 1 -1', /^kwadrat przeczytal 1 i stanal na "\/3 1 -1": b i c sa nan \(ulamek zwykly wpisz jako dziesietny: 0\.333333 1 -1\)$/],
				['-1/2 0 2', /^kwadrat przeczytal -1 i stanal na "\/2 0 2": b i c sa nan \(ulamek zwykly wpisz jako dziesietny: -0\.5 0 2\)$/],
				['1/0 1 1', /^kwadrat przeczytal 1 i stanal na "\/0 1 1": b i c sa nan \(ulamek zwykly wpisz jako dziesietny\)$/],
				['2 \u22123 1', /^kwadrat przeczytal 2 i stanal na "\u22123 1": b i c sa nan \(minus to zwykly znak -: 2 -3 1\)$/],
				['2x^2+3x+1', /^kwadrat przeczytal 2 i stanal na "x\^2\+3x\+1": b i c sa nan \(wpisz same wspolczynniki a b c, bez x i \^: 2 3 1\)$/],
				['x^2 - 3x', /^kwadrat nie przeczytal tu liczby: stanal na "x\^2 - 3x", wiec a, b i c sa nan \(wpisz same wspolczynniki a b c, bez x i \^: 1 -3 0\)$/],
				['x', /^kwadrat nie przeczytal tu liczby: stanal na "x", wiec a, b i c sa nan \(wpisz same wspolczynniki a b c, bez x i \^\)$/],
				['1 2 3 4,5', null],
				['1 -3 2', null],
			];
			const advice = () => page.evaluate(() => [...document.querySelectorAll('#log > .equation')].map((part) => {
				const said = part.querySelector(':scope > .run + .advice');
				if (!said)
					return null;
				const box = said.getBoundingClientRect();
				const log = document.getElementById('log').getBoundingClientRect();
				return { text: said.textContent, box: [box.top, box.bottom], log: [log.top, log.bottom], height: window.innerHeight };
			}));
			for (const [i, [typed, words]] of table.entries()) {
				await typeIn(page, `${typed}\n`);
				const [run] = (await transcript(page)).slice(-2);
				assert.equal(run.output, consoleRun(`${typed}\n`), typed);
				assert.equal(await page.$eval('#note', (note) => note.textContent), '', typed);
				const said = await advice();
				table.slice(0, i + 1).forEach(([earlier, expected], j) => {
					if (expected === null) {
						assert.equal(said[j], null, earlier);
						return;
					}
					assert.match(said[j]?.text ?? '', expected, `${earlier}, after ${typed}`);
				});
				if (words) {
					const { box, log, height } = said[i];
					assert.ok(box[0] >= Math.max(log[0], 0) - 1 && box[1] <= Math.min(log[1], height) + 1,
						`${typed}: the note at ${box}, the transcript at ${log}, the window ${height} px`);
				}
				if (i === 0)
					await page.screenshot({ path: join(shots, `${name}-words-comma-360.png`) });
			}
			assert.deepEqual(problems, []);
			await page.close();
		});

		// What live regions say, as a screen reader hears it: the text added
		// under the nearest element that sets how it is announced (aria-live,
		// or a role that implies it), unless that says off.
		const listen = (page) => page.evaluate(() => {
			window.announced = [];
			const implied = { log: 'polite', status: 'polite', alert: 'assertive' };
			const politeness = (node) => {
				for (let e = node.nodeType === 1 ? node : node.parentElement; e; e = e.parentElement) {
					if (e.getAttribute('aria-hidden') === 'true')
						return 'off';
					const live = e.getAttribute('aria-live') ?? implied[e.getAttribute('role')] ?? (e.tagName === 'OUTPUT' ? 'polite' : null);
					if (live)
						return live;
				}
				return 'off';
			};
			new MutationObserver((records) => {
				for (const record of records)
					for (const node of record.type === 'characterData' ? [record.target] : record.addedNodes)
						if (politeness(node) !== 'off' && node.textContent !== '')
							window.announced.push(node.textContent);
			}).observe(document.body, { subtree: true, childList: true, characterData: true });
		});
		const heard = (page) => page.evaluate(() => window.announced.splice(0).join(''));
		const count = (text, part) => text.split(part).length - 1;

		test('at Enter the roots are said once, by kwadrat\'s answer; earlier words and unchanged text are not said again', async () => {
			const { page, problems } = await opened(browser);
			await listen(page);
			for (const typed of ['1 -3 2', '1 2 1', '1 1000000 1', '0 2 -4', '1 2 5', '1 -3 2']) {
				await typeIn(page, `${typed}\n`);
				const said = await heard(page);
				const { roots } = printedRoots(consoleRun(`${typed}\n`));
				const [run] = (await transcript(page)).slice(-2);
				for (const root of roots.flatMap((root) => root.split(/\+(?=[\d-]+\.\d+i$)/)))
					assert.equal(count(said, root), count(run.output, root), `${typed}: ${root} said ${count(said, root)} times in ${JSON.stringify(said)}`);
				assert.ok(said.includes(run.output.slice(PROMPT.length)), `${typed}: kwadrat's answer is not said in ${JSON.stringify(said)}`);
				// No caption, this answer's or an earlier one's.
				assert.doesNotMatch(said, /policzyla ta strona|parabola|prosta/, typed);
			}
			// The point read moved, by keys and pointer: the caption is not
			// written again.
			await page.evaluate(() => {
				window.captionWrites = 0;
				new MutationObserver((records) => { window.captionWrites += records.length; })
					.observe(document.getElementById('picture-words'), { subtree: true, childList: true, characterData: true });
			});
			await page.focus('#graph');
			for (let i = 0; i < 10; i++)
				await page.keyboard.press(i % 2 ? 'ArrowLeft' : 'ArrowRight');
			const box = await page.$eval('#graph svg', (svg) => {
				const b = svg.getBoundingClientRect();
				return [b.left, b.top, b.width, b.height];
			});
			for (let i = 0; i < 10; i++)
				await page.mouse.move(box[0] + box[2] * (0.2 + i / 20), box[1] + box[3] / 2);
			assert.equal(await page.evaluate(() => window.captionWrites), 0);
			assert.doesNotMatch(await heard(page), /policzyla ta strona|parabola/);
			assert.deepEqual(problems, []);
			await page.close();
		});

		// On a 360 px phone, after Enter: the newest picture whole and the
		// first lines of its words.
		test('on a 360 px phone the newest picture and the first lines of its words are in view after Enter', async () => {
			const { page, problems } = await opened(browser, { width: 360, height: 640, hasTouch: true });
			for (const typed of ['1 -3 2', '1 1000000 1', '1,5 -2 0,5', '1 2 5', '-1 0 4']) {
				await typeIn(page, `${typed}\n`);
				const seen = await page.evaluate(() => {
					const drawing = document.getElementById('graph').getBoundingClientRect();
					const caption = document.getElementById('picture-words');
					const words = caption.getBoundingClientRect();
					return { drawing: [drawing.top, drawing.bottom], words: [words.top, words.top + 2 * parseFloat(getComputedStyle(caption).lineHeight)], height: window.innerHeight };
				});
				for (const what of ['drawing', 'words'])
					assert.ok(seen[what][0] > -1 && seen[what][1] < seen.height + 1, `after "${typed}" the ${what} is at ${seen[what]} of ${seen.height} px`);
			}
			await page.screenshot({ path: join(shots, `${name}-words-newest-360.png`) });
			assert.deepEqual(problems, []);
			await page.close();
		});

		// Printed from a phone's window and a desktop's: each answer on one
		// sheet with its words and its picture (the newest with the figure's).
		test('printed, an answer, its words and its picture keep to one page, at a phone\'s width and a desktop\'s', async () => {
			const typed = ['1 -3 2', '1,5 -2 0,5', '1 1000000 1', '2 -5 2', '1 2 5', '1 -6 9', '-1 0 4'];
			for (const width of [360, 1280]) {
				const { page, problems } = await opened(browser, { width, height: 800 });
				for (const line of typed)
					await typeIn(page, `${line}\n`);
				const answers = await page.evaluate((echo) => [...document.querySelectorAll('#log > .equation')].slice(0, -1).map((part, i, all) => ({
					echo: part.querySelector('.run').textContent.split('\n').find((line) => new RegExp(echo).test(line)),
					advice: part.querySelector('.advice')?.textContent ?? null,
					words: (i === all.length - 1 ? document.getElementById('picture-words') : part.querySelector('.kept figcaption')).textContent,
				})), printedLines.echo.source);
				const pdf = join(shots, `${name}-words-printed-${width}.pdf`);
				await page.pdf({ path: pdf, format: 'A4' });
				const pages = Number(/^Pages:\s+(\d+)$/m.exec(pdfTool('pdfinfo', pdf))[1]);
				const words = (text) => text.split(/\s+/).filter(Boolean).join(' ');
				const printed = Array.from({ length: pages }, (_, i) =>
					words(pdfTool('pdftotext', '-f', String(i + 1), '-l', String(i + 1), pdf, '-')));
				const on = (text) => printed.findIndex((sheet) => sheet.includes(words(text).slice(0, 60)));
				for (const answer of answers) {
					const sheet = on(answer.echo);
					assert.ok(sheet >= 0, `${width} px: "${answer.echo}" not printed`);
					for (const part of [answer.advice, answer.words].filter(Boolean))
						assert.equal(on(part), sheet, `${width} px: "${part.slice(0, 60)}" printed apart from "${answer.echo}"`);
				}
				if (width === 360)
					spawnSync('pdftoppm', ['-png', '-r', '50', pdf, join(shots, `${name}-words-printed-360`)]);
				assert.deepEqual(problems, []);
				await page.close();
			}
		});

		test('light and dark colour schemes', async () => {
			const { page, problems } = await opened(browser);
			const background = (p) => p.evaluate(() => getComputedStyle(document.body).backgroundColor);
			const light = await background(page);
			await page.close();
			// Firefox under puppeteer emulates no colour scheme: one started
			// with its preference for dark pages.
			const darkBrowser = name === 'firefox' ?
				await launch(name, { extraPrefsFirefox: { 'layout.css.prefers-color-scheme.content-override': 0 } }) : browser;
			try {
				const dark = await opened(darkBrowser);
				if (name !== 'firefox')
					await dark.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
				await dark.page.keyboard.type('1 -3 2');
				await dark.page.keyboard.press('Enter');
				await settled(dark.page);
				const colour = await background(dark.page);
				const luminance = (rgb) => rgb.match(/\d+/g).slice(0, 3).map(Number).reduce((sum, v) => sum + v, 0);
				assert.ok(luminance(colour) < luminance(light) / 2, `dark ${colour}, light ${light}`);
				await dark.page.screenshot({ path: join(shots, `${name}-two-dark.png`) });
				assert.deepEqual([...problems, ...dark.problems], []);
				await dark.page.close();
			} finally {
				if (darkBrowser !== browser)
					await darkBrowser.close();
			}
		});
	});
}

// --- the graph read without mistakes ------------------------------------------
// Its numbers never beside a line that reads as their sign, nor under a
// marker or label; keys that go to the roots, the vertex and the intercept
// and pan at the edge; the x typed, and a table of values; zoom and pinch
// that keep the x under the pointer and the fingers; announcements of what
// changed; the projector's view; kept pictures printed large.

// The picture shown, read through its ticks, and the readout's words.
const graphShown = (page) => page.evaluate(() => {
	const figure = document.getElementById('picture');
	const svg = figure.querySelector('#graph > svg');
	const all = [...svg.querySelectorAll('*')];
	const box = (element) => {
		const b = element.getBBox();
		return [b.x, b.y, b.x + b.width, b.y + b.height];
	};
	const ticks = (axis) => [...svg.querySelectorAll(`[data-axis=${axis}] .tick`)].map((tick) => {
		const line = tick.querySelector('line');
		return { value: Number(tick.dataset.value), x: Number(line.getAttribute('x1')), y: Number(line.getAttribute('y1')) };
	});
	const screen = svg.getBoundingClientRect();
	return {
		view: figure.dataset.view.split(' ').map(Number),
		width: Number(svg.getAttribute('viewBox').split(' ')[2]),
		xTicks: ticks('x'),
		numbers: [...svg.querySelectorAll('.tick text')].map((t) => ({ text: t.textContent, box: box(t), order: all.indexOf(t),
			axis: t.closest('.axis').dataset.axis })),
		// Level lines, the ticks' and the grid's, as [from, to, y, minor].
		level: [...svg.querySelectorAll('line')].filter((l) => l.getAttribute('y1') === l.getAttribute('y2'))
			.map((l) => [...[l.getAttribute('x1'), l.getAttribute('x2')].map(Number).sort((p, q) => p - q), Number(l.getAttribute('y1')),
				l.classList.contains('minor')]),
		// Upright lines, the ticks' and the grid's, as [x, from, to, minor].
		upright: [...svg.querySelectorAll('line')].filter((l) => l.getAttribute('x1') === l.getAttribute('x2'))
			.map((l) => [Number(l.getAttribute('x1')), ...[l.getAttribute('y1'), l.getAttribute('y2')].map(Number).sort((p, q) => p - q),
				l.classList.contains('minor')]),
		// What may be drawn over a number: markers, points and labels.
		drawn: all.filter((e) => e.matches('circle, rect, text') && !e.closest('.tick'))
			.map((e) => ({ what: `${e.tagName} ${e.getAttribute('class') ?? e.parentElement.getAttribute('class')}`, box: box(e), order: all.indexOf(e) })),
		curveAt: all.indexOf(svg.querySelector('.curve')),
		computed: [...svg.querySelectorAll('.computed')].map((g) => [g.dataset.kind, g.querySelector('text')?.textContent ?? null]),
		edge: svg.querySelector('.edge') !== null,
		point: document.querySelector('#reading [data-says=point]').textContent,
		viewWords: document.querySelector('#reading [data-says=view]').textContent,
		screen: { left: screen.left, top: screen.top, width: screen.width, height: screen.height },
	};
});

// The x at a client's X in the picture SHOWN, through its ticks.
function xAt(shown, clientX) {
	const at = ((clientX - shown.screen.left) / shown.screen.width) * shown.width;
	const [p, q] = [shown.xTicks[0], shown.xTicks[shown.xTicks.length - 1]];
	return p.value + ((at - p.x) * (q.value - p.value)) / (q.x - p.x);
}

// The point said by the readout, and half a unit of each one's last digit.
function pointSaid(shown) {
	const m = /^x = (\S+), y = (\S+)$/.exec(shown.point);
	assert.ok(m, `no point in "${shown.point}"`);
	return { x: Number(m[1]), y: Number(m[2]), half: [m[1], m[2]].map((t) => 0.5 * 10 ** -(/\.(\d+)/.exec(t)?.[1].length ?? 0)) };
}

// A level line that would read as a number's sign, ending just before it,
// or strike it through; the faint lines of the finer grid run under the
// numbers' halos.
const striking = (number, [from, to, y, minor]) => {
	const [left, top, right, bottom] = number.box;
	return y > top + 2 && y < bottom - 2 && ((to >= left - 6 && to <= left + 2 && from < left - 1) || (!minor && from < right && to > left));
};

function checkNumbers(shown, where) {
	for (const number of shown.numbers.filter((n) => n.axis === 'y')) {
		const line = shown.level.find((l) => striking(number, l));
		assert.equal(line, undefined, `${where}: the line ${line} stands at the number ${number.text} (${number.box})`);
	}
	// A vertical line through a minus makes it a plus.
	for (const number of shown.numbers.filter((n) => n.text.startsWith('-'))) {
		const [left, top, right, bottom] = number.box;
		// The minus's stroke, the middle of its character's cell.
		const cell = (right - left) / number.text.length;
		const minus = [left + 0.2 * cell, left + 0.8 * cell];
		const line = shown.upright.find(([x, from, to, minor]) => !minor && x > minus[0] && x < minus[1] && from < bottom && to > top);
		assert.equal(line, undefined, `${where}: the line ${line} crosses the minus of ${number.text} (${number.box})`);
	}
	for (const number of shown.numbers) {
		assert.ok(number.order > shown.curveAt, `${where}: the curve is drawn over ${number.text}`);
		const over = shown.drawn.find((d) => d.order > number.order && overlapping(d.box, number.box));
		assert.equal(over, undefined, `${where}: ${over?.what} hides the number ${number.text}`);
	}
}
const overlapping = (p, q) => p[0] < q[2] - 1 && q[0] < p[2] - 1 && p[1] < q[3] - 1 && q[1] < p[3] - 1;

for (const name of chosenBrowsers()) {
	describe(`${name}: the graph read without mistakes`, { concurrency: false }, () => {
		let browser;
		before(async () => {
			browser = await launch(name);
		});
		after(async () => {
			await browser?.close();
		});

		test('no number beside a line that reads as its sign, or under a marker, a label or the curve; x = 0 out of view at an edge', async () => {
			// [typed, keys on the graph after it, whether x = 0 is out of view]
			const cases = [
				['1 -20 99', [], true],
				['1 20 99', [], true],
				['1 -3 2', [], false],
				['1 -2000 1000000', [], true],
				['1 -3 2', ['z', 'z', '+', '+', '+'], true],
				['1 -3 2', ['w', 'ArrowRight', 'ArrowRight', 'ArrowRight'], false],
				['2 -5 2', ['p', 'Control+ArrowRight', 'Control+ArrowRight', 'Control+ArrowRight', 'Control+ArrowRight'], false],
				['-1 0 4', ['-'], false],
			];
			for (const width of [390, 1280]) {
				const { page, problems } = await opened(browser, { width, height: 900 });
				for (const [typed, keys, away] of cases) {
					await typeIn(page, `${typed}\n`);
					await page.focus('#graph');
					for (const key of keys) {
						const [modifier, pressed] = key.includes('+') && key.length > 1 ? key.split('+') : [null, key];
						if (modifier)
							await page.keyboard.down(modifier);
						await page.keyboard.press(pressed);
						if (modifier)
							await page.keyboard.up(modifier);
					}
					const shown = await graphShown(page);
					const where = `${typed} ${keys.join(' ')} at ${width} px`;
					checkNumbers(shown, where);
					assert.equal(shown.edge, away && !(shown.view[0] <= 0 && shown.view[1] >= 0), `${where}: the edge, view ${shown.view}`);
					if (typed === '1 -20 99' && keys.length === 0)
						await page.screenshot({ path: join(shots, `${name}-off-axis-${width}.png`) });
					await page.focus('#input');
				}
				assert.deepEqual(problems, []);
				await page.close();
			}
		});

		test('a double root\'s vertex named, both arms in view; W and P named where they coincide', async () => {
			// [typed, the squares' kinds and labels, the x the view is about];
			// a label may find no room at a phone's width, and W = P under the
			// curve's top at none: the caption names them.
			const cases = [
				['1 -6 9', [['vertex', 'W (3; 0)'], ['intercept', 'P (0; 9)']], 3],
				['1 2 1', [['vertex', 'W (-1; 0)'], ['intercept', 'P (0; 1)']], -1],
				['-1 0 4', [['vertex intercept', 'W = P (0; 4)']], 0],
				['2 -8 8', [['vertex', 'W (2; 0)'], ['intercept', 'P (0; 8)']], 2],
			];
			for (const width of [390, 1280]) {
				const { page, problems } = await opened(browser, { width, height: 900 });
				for (const [typed, computed, about] of cases) {
					await typeIn(page, `${typed}\n`);
					const shown = await graphShown(page);
					const roomless = width < 1280 || typed === '-1 0 4';
					assert.deepEqual(shown.computed.map(([kinds, label], i) => [kinds, roomless ? label ?? computed[i]?.[1] : label]), computed,
						`${typed} at ${width} px`);
					const [low, high] = shown.view;
					assert.ok(Math.abs((low + high) / 2 - about) < 0.01 * (high - low), `${typed} at ${width} px: the view ${shown.view}`);
					const caption = await page.$eval('#picture-words', (c) => c.textContent);
					for (const [kinds] of computed)
						for (const kind of kinds.split(' '))
							assert.match(caption, { vertex: /W\b[^;]*wierzcholek/, intercept: /P\b[^;]*przeciecie z osia y/ }[kind], caption);
					if (typed === '1 -6 9')
						await page.screenshot({ path: join(shots, `${name}-double-root-${width}.png`) });
				}
				assert.deepEqual(problems, []);
				await page.close();
			}
		});

		test('keys go to each root, the vertex and the intercept, step by round numbers and pan at the edge; an x typed', async () => {
			const { page, problems } = await opened(browser);
			const press = async (keys) => {
				await page.focus('#graph');
				await pressKeys(page, keys);
				return graphShown(page);
			};
			const onCurve = (shown, [a, b, c], where) => {
				const { x, y, half: [hx, hy] } = pointSaid(shown);
				assert.ok(Math.abs(y - (a * x * x + b * x + c)) <= hy + (Math.abs(2 * a * x + b) + hx) * hx, `${where}: ${shown.point}`);
				return x;
			};
			// [typed, keys, the x read]
			const cases = [
				['2 -5 2', ['z'], 0.5], ['2 -5 2', ['z', 'z'], 2], ['2 -5 2', ['z', 'z', 'z'], 0.5],
				['2 -5 2', ['w'], 1.25], ['2 -5 2', ['p'], 0], ['2 -5 2', ['p', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowRight'], 0.5],
				['1 -6 9', ['w'], 3], ['1 -6 9', ['z'], 3], ['1 -6 9', ['p', ...Array(6).fill('ArrowRight')], 3],
				['-1 0 4', ['p'], 0], ['-1 0 4', ['z'], -2], ['-1 0 4', ['z', 'z'], 2], ['0 2 -4', ['z'], 2], ['0 2 -4', ['p'], 0],
			];
			for (const [typed, keys, x] of cases) {
				await page.focus('#input');
				await typeIn(page, `${typed}\n`);
				const shown = await press(keys);
				const read = onCurve(shown, typed.split(' ').map(Number), `${typed} ${keys}`);
				assert.ok(Math.abs(read - x) < 1e-9, `${typed} ${keys}: read ${shown.point}, not x = ${x}`);
			}
			// Past the edge the view goes with the point, its span kept; with
			// Ctrl always, by the point's step.
			await page.focus('#input');
			await typeIn(page, '1 -3 2\n');
			const whole = await graphShown(page);
			const span = (shown) => shown.view[1] - shown.view[0];
			const far = await press(['w', ...Array(5).fill('Shift+ArrowRight')]);
			const farX = onCurve(far, [1, -3, 2], 'Shift+ArrowRight');
			assert.ok(farX > whole.view[1] && far.view[0] <= farX && farX <= far.view[1], `read ${farX} in ${far.view}, from ${whole.view}`);
			assert.ok(Math.abs(span(far) - span(whole)) < 1e-9 * span(whole));
			const panned = await press(['Control+ArrowRight']);
			const pannedX = onCurve(panned, [1, -3, 2], 'Ctrl+ArrowRight');
			assert.ok(Math.abs(panned.view[0] - far.view[0] - (pannedX - farX)) < 1e-9 && pannedX > farX, `${far.view} to ${panned.view}`);
			const back = await press(['Control+ArrowLeft']);
			assert.deepEqual(back.view, far.view);
			// The x typed, in view and out of it.
			const trace = async (typed) => {
				await page.$eval('#trace-x', (field) => { field.value = ''; });
				await page.focus('#trace-x');
				await page.keyboard.type(typed);
			};
			for (const [typed, x] of [['1.5', 1.5], ['40', 40], ['-0,5', -0.5]]) {
				await trace(typed);
				await page.keyboard.press('Enter');
				const traced = await graphShown(page);
				assert.equal(onCurve(traced, [1, -3, 2], `x = ${typed}`), x);
				assert.ok(traced.view[0] <= x && x <= traced.view[1], `x = ${typed} out of ${traced.view}`);
				assert.equal(await page.$eval('#trace-x', (field) => field.getAttribute('aria-invalid')), 'false');
			}
			await trace('abc');
			await page.keyboard.press('Enter');
			assert.equal(await page.$eval('#trace-x', (field) => field.getAttribute('aria-invalid')), 'true');
			// The keys' names in the graph's description and in the page's help.
			const [label, help] = await page.evaluate(() => [document.getElementById('graph').getAttribute('aria-label'),
				document.getElementById('hint').textContent]);
			for (const words of [/\bz\b.*pierwiastk/, /\bw\b.*wierzcholk/, /\bp\b.*przeciecia z osia y/])
				for (const text of [label, help])
					assert.match(text, words);
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('a table of values around the vertex, its step round, kept with its answer', async () => {
			const { page, problems } = await opened(browser);
			// [typed, the middle x, f]
			const cases = [['2 -5 2', 1.25, (x) => 2 * x * x - 5 * x + 2], ['1 -6 9', 3, (x) => x * x - 6 * x + 9],
				['0 2 -4', 2, (x) => 2 * x - 4], ['1 -2000 1000000', 1000, (x) => (x - 1000) ** 2]];
			const table = () => page.$$eval('.values tbody tr', (rows) => rows.map((row) => [...row.cells].map((c) => Number(c.textContent))));
			for (const [i, [typed, middle, f]] of cases.entries()) {
				await page.focus('#input');
				await typeIn(page, `${typed}\n`);
				if (i === 0) {
					await page.click('.values summary');
					await page.waitForFunction(() => document.querySelectorAll('.values tbody tr').length > 0);
				}
				const rows = await table();
				assert.equal(rows.length, 9, typed);
				assert.equal(rows[4][0], middle, `${typed}: ${rows}`);
				const step = rows[1][0] - rows[0][0];
				const { view } = await graphShown(page);
				const power = 10 ** Math.floor(Math.log10(step) + 1e-9);
				assert.ok([1, 2, 5, 10].some((m) => Math.abs(step - m * power) < 1e-9 * step), `${typed}: a step of ${step}`);
				assert.ok(8 * step <= (view[1] - view[0]) * (1 + 1e-12) && 8 * step > (view[1] - view[0]) / 2.5,
					`${typed}: a step of ${step} in ${view}`);
				for (const [x, y] of rows) {
					assert.ok(Math.abs(x - middle - step * Math.round((x - middle) / step)) < 1e-9 * Math.max(1, Math.abs(x)), `${typed}: ${x}`);
					assert.ok(Math.abs(y - f(x)) <= 1e-6 * Math.max(1, Math.abs(f(x))), `${typed}: (${x}, ${y})`);
				}
			}
			// Each answer's table kept after it with its picture.
			const kept = await page.evaluate(() => [...document.querySelectorAll('#log > .equation')].map((part) => {
				const picture = part.querySelector(':scope > .kept > svg');
				const table = picture?.nextElementSibling;
				return table?.tagName === 'TABLE' ? table.querySelectorAll('tbody tr').length : null;
			}));
			assert.deepEqual(kept.slice(0, 3), [9, 9, 9]);
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('the wheel and a pinch keep the x under the pointer and the fingers; the point read stays', async () => {
			const { page, problems } = await opened(browser);
			await typeIn(page, '1 -3 2\n');
			const whole = await graphShown(page);
			const { left, top, width, height } = whole.screen;
			const at = (part) => left + width * part;
			const middle = top + height / 3;
			// Each zoom: the x under each client x the same before and after.
			const kept = (before, after, clients, what) => {
				for (const client of clients) {
					const [was, is] = [xAt(before, client), xAt(after, client)];
					const pixel = (after.view[1] - after.view[0]) / width;
					assert.ok(Math.abs(was - is) < 1.5 * pixel, `${what}: ${was} under ${client} went to ${is}`);
				}
			};
			for (const [client, deltaY] of [[0.3, -100], [0.8, -100], [0.15, 100], [0.6, -100]]) {
				await page.mouse.move(at(client), middle);
				const before = await graphShown(page);
				await page.mouse.wheel({ deltaY });
				const after = await graphShown(page);
				assert.notDeepEqual(after.view, before.view);
				kept(before, after, [at(client)], `the wheel at ${client}`);
			}
			await page.click('#whole');
			const touch = (type, id, x) => page.evaluate((type, id, x, y) => {
				document.getElementById('graph').dispatchEvent(new PointerEvent(type, {
					pointerId: id, pointerType: 'touch', isPrimary: id === 1, clientX: x, clientY: y, bubbles: true,
				}));
			}, type, id, x, middle);
			await touch('pointerdown', 1, at(0.7));
			await touch('pointerup', 1, at(0.7));
			const read = pointSaid(await graphShown(page));
			// [fingers from, fingers to]
			for (const [from, to] of [[[0.4, 0.6], [0.3, 0.7]], [[0.2, 0.5], [0.25, 0.9]], [[0.3, 0.7], [0.45, 0.55]], [[0.5, 0.6], [0.3, 0.4]]]) {
				const before = await graphShown(page);
				await touch('pointerdown', 1, at(from[0]));
				await touch('pointerdown', 2, at(from[1]));
				for (const step of [0.5, 1]) {
					await touch('pointermove', 1, at(from[0] + (to[0] - from[0]) * step));
					await touch('pointermove', 2, at(from[1] + (to[1] - from[1]) * step));
				}
				const after = await graphShown(page);
				await touch('pointerup', 1, at(to[0]));
				await touch('pointerup', 2, at(to[1]));
				assert.ok(Math.abs(xAt(before, at(from[0])) - xAt(after, at(to[0]))) < 1.5 * (after.view[1] - after.view[0]) / width &&
					Math.abs(xAt(before, at(from[1])) - xAt(after, at(to[1]))) < 1.5 * (after.view[1] - after.view[0]) / width,
				`pinched ${from} to ${to}: ${before.view} to ${after.view}`);
				const still = await graphShown(page);
				if (still.point !== '') {
					const now = pointSaid(still);
					assert.ok(Math.abs(now.x - read.x) <= now.half[0] + read.half[0], `the point read went from ${read.x} to ${now.x}`);
				}
			}
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('a step of the point is said alone, the caption untouched; the view says its y range and its roots', async () => {
			const { page, problems } = await opened(browser);
			await typeIn(page, '1 -3 2\n');
			await page.focus('#graph');
			await page.evaluate(() => {
				window.rewrites = { caption: 0, view: 0, point: 0 };
				for (const [which, element] of [['caption', document.getElementById('picture-words')],
					['view', document.querySelector('[data-says=view]')], ['point', document.querySelector('[data-says=point]')]])
					new MutationObserver((records) => { window.rewrites[which] += records.length > 0; })
						.observe(element, { childList: true, characterData: true, subtree: true });
			});
			for (let i = 0; i < 10; i++) {
				await page.keyboard.press('ArrowRight');
				await page.evaluate(() => new Promise(requestAnimationFrame));
			}
			assert.deepEqual(await page.evaluate(() => window.rewrites), { caption: 0, view: 0, point: 10 });
			// [keys, the view's roots said, and not]
			for (const [keys, said, unsaid] of [[['+', '+', '+', '+'], null, null], [['0', 'p', 'z', '+', '+', '+'], /pierwiastek 1\.000000$/, /2\.000000/],
				[['0', 'p', 'z', 'z', '+', '+', '+'], /pierwiastek 2\.000000$/, /1\.000000/], [['0', '-'], /pierwiastki 1\.000000 i 2\.000000$/, null],
				[['0', 'p', '+', '+', '+', '+'], /bez pierwiastkow$/, null]]) {
				await pressKeys(page, keys);
				const { viewWords } = await graphShown(page);
				assert.match(viewWords, /^x od -?[\d.]+ do -?[\d.]+, y od -?[\d.]+ do -?[\d.]+/, keys.join(' '));
				if (said)
					assert.match(viewWords, said, keys.join(' '));
				if (unsaid)
					assert.doesNotMatch(viewWords, unsaid, keys.join(' '));
			}
			assert.deepEqual(problems, []);
			await page.close();
		});

		test('the projector\'s view: the graph over the window, its numbers grown with it, and back', async () => {
			for (const viewport of [{ width: 1920, height: 1080 }, { width: 1280, height: 720 }]) {
				const { page, problems } = await opened(browser, viewport);
				await typeIn(page, '1 -3 2\n');
				const sizes = () => page.evaluate(() => {
					const svg = document.querySelector('#graph > svg');
					const b = svg.getBoundingClientRect();
					const number = svg.querySelector('.tick text').getBoundingClientRect();
					const figure = document.getElementById('picture').getBoundingClientRect();
					return { svg: [b.width, b.height], number: number.height, figure: [figure.width, figure.height], window: innerWidth,
						pressed: document.getElementById('projector').getAttribute('aria-pressed') };
				});
				const small = await sizes();
				await page.click('#projector');
				await page.waitForFunction(() => document.getElementById('picture').classList.contains('projector'));
				await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
				const large = await sizes();
				const grown = large.svg[1] / small.svg[1];
				// The window, or the screen where the browser gives it.
				assert.ok(large.figure[0] >= large.window * 0.95, `the figure ${large.figure} in ${large.window}`);
				assert.ok(grown >= 1.5, `the picture grew ${small.svg} to ${large.svg}`);
				assert.ok(large.number / small.number >= grown * 0.9, `its numbers grew ${small.number} to ${large.number}`);
				assert.equal(large.pressed, 'true');
				await page.screenshot({ path: join(shots, `${name}-projector-${viewport.width}.png`) });
				checkNumbers(await graphShown(page), 'the projector\'s view');
				await page.keyboard.press('Escape');
				await page.waitForFunction(() => !document.getElementById('picture').classList.contains('projector'));
				await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
				const back = await sizes();
				assert.deepEqual(back.svg.map(Math.round), small.svg.map(Math.round));
				assert.equal(back.pressed, 'false');
				assert.deepEqual(problems, []);
				await page.close();
			}
		});

		test('kept pictures print half again as wide as on screen at least, their numbers at 8 pt or more', async () => {
			for (const width of [360, 1280]) {
				const { page, problems } = await opened(browser, { width, height: 800 });
				for (const typed of ['1 -3 2', '1 -6 9', '1 2 5', '0 2 -4', '1 -20 99'])
					await typeIn(page, `${typed}\n`);
				const measured = () => page.evaluate(() => [...document.querySelectorAll('#log .kept > svg')].map((svg) => {
					const scale = svg.getBoundingClientRect().width / Number(svg.getAttribute('viewBox').split(' ')[2]);
					const sizes = [...svg.querySelectorAll('text')].map((t) => parseFloat(getComputedStyle(t).fontSize) * scale);
					return { width: svg.getBoundingClientRect().width, smallest: Math.min(...sizes) };
				}));
				const screen = await measured();
				// As wide as A4, the style's print rules in force (Firefox under
				// puppeteer emulates no print media).
				await page.setViewport({ width: 794, height: 1123 });
				const printing = (on) => page.evaluate((on) => {
					const [sheet] = document.styleSheets;
					const rules = [...sheet.cssRules].filter((rule) => rule.media?.mediaText === 'print').flatMap((rule) => [...rule.cssRules]);
					window.printRules ??= rules.length;
					for (const rule of rules.map((r) => r.cssText))
						if (on)
							sheet.insertRule(rule, sheet.cssRules.length);
					for (let i = 0; !on && i < window.printRules; i++)
						sheet.deleteRule(sheet.cssRules.length - 1);
				}, on);
				await printing(true);
				const printed = await measured();
				await printing(false);
				assert.equal(printed.length, 4);
				printed.forEach(({ width: wide, smallest }, i) => {
					assert.ok(wide >= 1.5 * screen[i].width, `kept picture ${i} printed ${wide} px wide, ${screen[i].width} on screen`);
					// 8 pt is 8/72 of an inch, 96 px.
					assert.ok(smallest >= (8 * 96) / 72, `kept picture ${i}: a number at ${(smallest * 72) / 96} pt`);
				});
				const pdf = join(shots, `${name}-kept-${width}.pdf`);
				await page.pdf({ path: pdf, format: 'A4' });
				assert.deepEqual(problems, []);
				await page.close();
			}
		});
	});
}

// Poppler's pdfinfo or pdftotext on a PDF; what it prints.
function pdfTool(tool, ...args) {
	const run = spawnSync(tool, args, { encoding: 'utf8' });
	assert.equal(run.error, undefined, `${tool}: ${run.error} (Debian's poppler-utils)`);
	assert.equal(run.status, 0, run.stderr);
	return run.stdout;
}

// An input of each outcome: two roots, one, a line, a complex pair, no
// equation, a root that cannot be drawn.
const OUTCOMES = ['1 -3 2', '1 2 1', '0 2 -4', '1 2 5', '0 0 5', 'nan 1 1'];

// Firefox under puppeteer emulates no media feature: a browser started with
// the preference.
const firefoxSchemes = {
	dark: { 'layout.css.prefers-color-scheme.content-override': 0 },
	forced: { 'browser.display.document_color_use': 2 },
};

async function chromiumScheme(page, scheme) {
	const session = await page.createCDPSession();
	await session.send('Emulation.setEmulatedMedia', {
		features: [
			{ name: 'prefers-color-scheme', value: scheme === 'dark' ? 'dark' : 'light' },
			{ name: 'forced-colors', value: scheme === 'forced' ? 'active' : 'none' },
		],
	});
}

const axeSource = readFileSync(join(required('KWADRAT_MODULES'), 'axe-core', 'axe.min.js'), 'utf8');

// axe-core's findings on the page as it stands: every rule of WCAG 2.0 to
// 2.2 at A and AA, the best practices, and text contrast at AAA's 7:1.
async function axeViolations(page) {
	await page.evaluate(axeSource);
	return page.evaluate(async () => {
		const { violations } = await window.axe.run(document, {
			runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
			rules: { 'color-contrast-enhanced': { enabled: true } },
		});
		return violations.map((v) => `${v.id}: ${v.nodes.map((n) => `${n.target.join(' ')} (${n.failureSummary})`).join('; ')}`);
	});
}

// A paste into the line, as a person pastes: TEXT, or a recipe of megabytes
// made in the page rather than sent over the wire, put on the clipboard, then
// Ctrl-V in the line.
async function paste(page, recipe) {
	await page.click('#input');
	await page.evaluate(({ blank = 0, text = '', zeros = 0, word = 0, then = '' }) =>
		navigator.clipboard.writeText(' '.repeat(blank) + text + '0'.repeat(zeros) + 'x'.repeat(word) + then), recipe);
	await page.keyboard.down('Control');
	await page.keyboard.press('v');
	await page.keyboard.up('Control');
}
