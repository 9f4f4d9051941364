// kwadrat in a page: kwadrat.wasm, the WASI build proven in CI, embedded in
// the page and run under the six calls of WASI it imports, as a terminal runs
// it.
//
// The page keeps what has been typed to the equation at hand.  Each Enter
// runs kwadrat from its start with all of it as standard input: a read that
// wants more than has been typed, before the input is ended, stops the run,
// and of what kwadrat wrote the page shows what it had not shown yet.
// kwadrat is deterministic, so a run with more input writes the same first,
// and a run on the same input writes the same.
// Ctrl-D hands over a line without its line break, or on an empty line ends
// the input, as a terminal's end-of-file does.
import { Graph } from './picture.js';
import { inflated } from './packed.js';
import { load, read } from './reader.js';
import { foreseeSteps, stepsFor } from './steps.js';

const log = document.getElementById('log');
const form = document.getElementById('line');
const input = document.getElementById('input');
const endButton = document.getElementById('end');
const figure = document.getElementById('picture');
// The graph in the figure: all that the picture keeps.
const graph = new Graph(figure);
const tools = figure.querySelectorAll('.tools button');
const note = document.getElementById('note');
const terminal = form.parentElement;

// A typed line longer than this is shown in the transcript by its two ends
// (kwadrat gets all of it): laying out megabytes of text would freeze the page.
const SHOWN_LINE = 4096;

// --- kwadrat.wasm and the WASI it imports -------------------------------------

class MoreInputWanted extends Error {}

class Exit {
	constructor(status) {
		this.status = status;
	}
}

const SUCCESS = 0;
const BAD_DESCRIPTOR = 8;
const NOT_SEEKABLE = 70;
const CHARACTER_DEVICE = 2;
const RIGHT_TO_READ = 2n;
const RIGHT_TO_WRITE = 64n;

// An instance made at once, in the task of the keystroke, where the browser
// allows it; else when it is made.
function instantiated(module, imports) {
	try {
		return new WebAssembly.Instance(module, imports);
	} catch (error) {
		if (error instanceof RangeError)
			return WebAssembly.instantiate(module, imports);
		throw error;
	}
}

// One run of kwadrat with standard input BYTES, then end of file if ENDED,
// else a stop: what it wrote, in order, as [descriptor, bytes], and its exit
// status, or null where it stopped to wait for input.  Standard input and
// output are terminals to it, as in a console; it has no other descriptor.
async function run(module, bytes, ended) {
	const writes = [];
	let memory;
	let offset = 0;
	const view = () => new DataView(memory.buffer);
	const buffers = (iovs, count) => Array.from({ length: count }, (_, i) =>
		[view().getUint32(iovs + 8 * i, true), view().getUint32(iovs + 8 * i + 4, true)]);
	const wasi = {
		fd_write(fd, iovs, count, written) {
			if (fd !== 1 && fd !== 2)
				return BAD_DESCRIPTOR;
			let total = 0;
			for (const [address, length] of buffers(iovs, count)) {
				writes.push([fd, new Uint8Array(memory.buffer, address, length).slice()]);
				total += length;
			}
			view().setUint32(written, total, true);
			return SUCCESS;
		},
		// A read that has had bytes returns them; only one that would wait
		// stops the run.
		fd_read(fd, iovs, count, got) {
			if (fd !== 0)
				return BAD_DESCRIPTOR;
			let wanted = 0;
			let total = 0;
			for (const [address, length] of buffers(iovs, count)) {
				const data = bytes.subarray(offset, offset + length);
				new Uint8Array(memory.buffer, address, data.length).set(data);
				offset += data.length;
				wanted += length;
				total += data.length;
				if (data.length < length)
					break;
			}
			if (wanted > 0 && total === 0 && !ended)
				throw new MoreInputWanted();
			view().setUint32(got, total, true);
			return SUCCESS;
		},
		fd_fdstat_get(fd, stat) {
			if (fd > 2)
				return BAD_DESCRIPTOR;
			new Uint8Array(memory.buffer, stat, 24).fill(0);
			view().setUint8(stat, CHARACTER_DEVICE);
			view().setBigUint64(stat + 8, fd === 0 ? RIGHT_TO_READ : RIGHT_TO_WRITE, true);
			return SUCCESS;
		},
		fd_seek: () => NOT_SEEKABLE,
		fd_close: () => SUCCESS,
		proc_exit(status) {
			throw new Exit(status);
		},
	};
	const instance = await instantiated(module, { wasi_snapshot_preview1: wasi });
	memory = instance.exports.memory;
	try {
		instance.exports._start();
		return { writes, status: 0 };
	} catch (error) {
		if (error instanceof Exit)
			return { writes, status: error.status };
		if (error instanceof MoreInputWanted)
			return { writes, status: null };
		throw error;
	}
}

// kwadrat, and its reader of the coefficients for the picture and the note;
// kwadrat compiled last.
async function embeddedPrograms() {
	const [program, reading] = await Promise.all([inflated('kwadrat-wasm'), inflated('reading-wasm')]);
	const readingModule = WebAssembly.compile(reading);
	return [await WebAssembly.compile(program), await readingModule];
}

// The licences the page carries, read when they are first opened.
const licences = document.getElementById('licences');
licences.addEventListener('toggle', () => {
	const shown = licences.querySelector('pre');
	if (licences.open && shown.textContent === '')
		inflated('licences-text').then((bytes) => { shown.textContent = new TextDecoder().decode(bytes); },
			(error) => { shown.textContent = `nie udalo sie ich odczytac: ${error}`; });
});

// --- the transcript -----------------------------------------------------------

const encoder = new TextEncoder();

function span(className, text) {
	const element = document.createElement('span');
	element.className = className;
	element.textContent = text;
	return element;
}


// One equation: one run of kwadrat, shown in its own part of the log, or of
// CONTAINER, and once answered drawn by PICTURED.  Its part holds the run,
// then the page's words on it, which print with it on one sheet of paper.
class Equation {
	constructor(container = log, pictured = shownAfter) {
		this.pictured = pictured;
		this.typed = '';
		this.ended = false;
		this.shownBytes = 0;
		this.decoders = [null, new TextDecoder(), new TextDecoder()];
		this.output = '';
		this.element = document.createElement('pre');
		this.element.className = 'run';
		this.element.dataset.state = 'running';
		this.part = document.createElement('article');
		this.part.className = 'equation';
		this.part.append(this.element);
		container.append(this.part);
	}
	echo(text) {
		if (text === '')
			return;
		const line = text.endsWith('\n') ? text.slice(0, -1) : text;
		const shown = line.length <= SHOWN_LINE ? line :
			`${line.slice(0, SHOWN_LINE / 2)}[... tu pominieto ${line.length - SHOWN_LINE} znakow ...]${line.slice(-SHOWN_LINE / 2)}`;
		const element = span('typed', shown + text.slice(line.length));
		element.dataset.length = String(text.length);
		this.element.append(element);
	}
	// Shows what kwadrat wrote that is not shown yet.
	show(writes) {
		let skip = this.shownBytes;
		for (const [fd, data] of writes) {
			if (skip >= data.length) {
				skip -= data.length;
				continue;
			}
			const part = data.subarray(skip);
			skip = 0;
			this.shownBytes += part.length;
			const text = this.decoders[fd].decode(part, { stream: true });
			if (fd === 1)
				this.output += text;
			this.element.append(span(fd === 1 ? 'out' : 'err', text));
		}
	}
	async step() {
		this.element.dataset.state = 'running';
		const { writes, status } = await ranOn(this.typed, this.ended);
		this.show(writes);
		this.element.dataset.state = status === null ? 'reading' : 'done';
		if (status !== null)
			this.element.dataset.status = String(status);
		// The answer in a frame of its own, its picture and the page's
		// words on it in the next.
		if (status !== null)
			this.pictured(this.output, this.typed, this.part);
		return status !== null;
	}
}

// What the page adds to an answer once the frame that shows it is painted,
// so that the frame lays out kwadrat's answer alone: its picture, its
// steps, the picture before it kept with its own answer, the graph's
// tools.  In order, and all of it before the next answer or a print.
class Later {
	constructor() {
		this.jobs = [];
	}
	add(job) {
		this.jobs.push(job);
	}
	get pending() {
		return this.jobs.length > 0;
	}
	run() {
		for (const job of this.jobs.splice(0))
			job();
	}
}
const later = new Later();

// The picture of the answer in PART in the figure; the picture there before
// it, as it was left, kept small with its answer's words (those of its
// whole view) after its own answer, so that scrolling back, or paper, shows
// each answer with its graph and what the page said of it.
const caption = figure.querySelector('figcaption');
let drawnFor = null;
function shownAfter(output, typed, part) {
	later.run();
	later.add(() => {
		const before = drawnFor;
		const keeping = before && graph.keeping();
		graph.draw(output, typed);
		drawnFor = { part, words: caption.textContent };
		part.append(stepsFor(typed, output) ?? '');
		if (before)
			before.part.append(keptFigure(before.words, keeping()));
		graph.equip();
	});
}

// A picture's PARTS kept with WORDS.
function keptFigure(words, parts) {
	const kept = document.createElement('figure');
	kept.className = 'kept';
	// Text of the transcript, to be read there; no news to announce.
	kept.setAttribute('aria-live', 'off');
	const said = document.createElement('figcaption');
	said.textContent = words;
	kept.append(...parts, said);
	return kept;
}

// On paper the newest answer has its picture, as it is shown, and its words
// in its own part too, so that they keep to one sheet.
let printed = null;
addEventListener('beforeprint', () => {
	later.run();
	if (drawnFor) {
		printed = keptFigure(caption.textContent, graph.kept());
		drawnFor.part.append(printed);
	}
});
addEventListener('afterprint', () => {
	printed?.remove();
	printed = null;
});

let program;
// kwadrat prints the same for the same input, so two runs are kept: its run
// on nothing typed, before the end of the input, which is the same for every
// equation (its prompt, then a wait for input), and its run on what Enter
// would hand it, made while the line was typed.
let greeting = null;
let foreseenRun = null;

// kwadrat's run on TYPED, then end of file if ENDED, else a stop.
async function ranOn(typed, ended) {
	if (ended)
		return run(program, encoder.encode(typed), true);
	if (typed === '')
		return greeting ??= await run(program, encoder.encode(typed), false);
	if (foreseenRun?.typed === typed)
		return foreseenRun.result;
	return run(program, encoder.encode(typed), false);
}

let equation;
// What is typed is handled in order, one thing after another.
let pending = Promise.resolve();

function broken(error) {
	const element = equation ? equation.element : log.appendChild(document.createElement('pre'));
	element.append(span('notice', `\n[blad tej strony, nie kwadratu: ${error}]\n`));
	element.dataset.state = 'broken';
	for (const control of [...form.elements, ...tools])
		control.disabled = true;
	figure.hidden = true;
}

// The log is aria-busy while kwadrat runs on what was typed, until the frame
// that shows what it wrote.
let waiting = 0;
function handle(action) {
	waiting++;
	log.setAttribute('aria-busy', 'true');
	pending = pending.then(action).catch(broken).finally(() => {
		waiting--;
		shown();
		noted();
		foreseeLine();
	});
}

// In the frame that lays out what kwadrat wrote, where reading the layout
// costs no layout of its own: the log scrolled to its end, and the answer
// and picture of ANSWERED, if any, brought into view; once that frame is
// painted, what the page adds later, and the same again from where the
// page stood, where it added any.  The log is busy until then.
let frame = 0;
let again = false;
let answered = null;
function shown() {
	if (frame !== 0) {
		again = true;
		return;
	}
	frame = requestAnimationFrame(() => {
		const run = answered;
		const from = window.scrollY;
		scrolled();
		setTimeout(() => {
			// Scrolled as if all had been laid out in that frame.
			if (later.pending) {
				try {
					later.run();
				} catch (error) {
					broken(error);
				}
				window.scrollTo(window.scrollX, from);
				scrolled();
			}
			frame = 0;
			if (answered === run)
				answered = null;
			if (again) {
				again = false;
				shown();
			} else if (waiting === 0) {
				log.setAttribute('aria-busy', 'false');
			}
		});
	});
}

function scrolled() {
	log.scrollTop = log.scrollHeight;
	if (answered !== null)
		inView(answered);
}

async function next() {
	equation = new Equation();
	while (await equation.step())
		equation = new Equation();
}

// The answer, from its first line, and its picture with the first lines of
// its words, in the part of the page that is seen (above a phone's on-screen
// keyboard too); where both do not fit, the whole picture, its roots' labels
// at its foot, and its words' first lines, with the answer's end above it,
// else the answer from its start.
function inView(run) {
	const seen = window.visualViewport ?? { offsetTop: 0, height: window.innerHeight };
	const answer = run.getBoundingClientRect();
	const picture = figure.getBoundingClientRect();
	const drawing = graphArea.getBoundingClientRect();
	const line = (element) => parseFloat(getComputedStyle(element).lineHeight);
	// The picture's words from their first lines on; the rest may go on below.
	const words = caption.getBoundingClientRect();
	const firstLines = Math.min(words.bottom, words.top + 2 * line(caption));
	const top = Math.min(Math.max(answer.top, log.getBoundingClientRect().top), picture.top);
	const [seenTop, seenBottom] = [seen.offsetTop, seen.offsetTop + seen.height];
	for (const bottom of [Math.max(answer.bottom, picture.bottom), Math.max(answer.bottom, firstLines)]) {
		if (bottom - top <= seen.height) {
			const by = bottom > seenBottom ? bottom - seenBottom : Math.min(top - seenTop, 0);
			if (by !== 0)
				window.scrollBy(0, by);
			return;
		}
	}
	// The drawing with its words' first lines, else alone, under the
	// answer's last line.
	for (const bottom of [firstLines, drawing.bottom]) {
		const up = drawing.top < seenTop ? bottom - seenBottom : Math.max(bottom - seenBottom, 0);
		if (answer.bottom - line(run) - up >= seenTop) {
			window.scrollBy(0, up);
			return;
		}
	}
	window.scrollBy(0, top - seenTop);
}

// Runs kwadrat on what is typed; once it answers, the next equation.
async function stepped() {
	const run = equation.element;
	if (await equation.step()) {
		await next();
		terminal.classList.add('answered');
		answered = run;
	}
}

// Hands TEXT (lines with their line breaks, or a line without one) to kwadrat;
// where kwadrat reads it otherwise than meant, what to type instead is kept
// after its answer.
function type(text) {
	handle(async () => {
		const { part, typed } = equation;
		const advice = misread(typed, text.replace(/\n$/, ''), true);
		equation.echo(text);
		equation.typed += text;
		await stepped();
		// Right after the answer, before whatever else the page says of it.
		if (advice !== '')
			part.firstChild.after(Object.assign(document.createElement('p'), { className: 'advice', textContent: advice }));
	});
}

function endInput() {
	handle(async () => {
		equation.ended = true;
		await stepped();
	});
}

// Ctrl-D: the line as it stands without a line break, or on an empty line
// the end of the input.
function endOfFile() {
	const line = input.value;
	input.value = '';
	if (line === '')
		endInput();
	else
		type(line);
}

// Why kwadrat stops where a student did not mean it to, by what it stops at.
const reasons = [
	[/^,/, 'ulamki pisz z kropka'],
	[/^\//, 'ulamek zwykly wpisz jako dziesietny'],
	[/^[\u2212\u2012-\u2014]/, 'minus to zwykly znak -'],
	[/^[xX^*]/, 'wpisz same wspolczynniki a b c, bez x i ^'],
];

// LINE as a student meant it, which kwadrat reads whole after TYPED: with
// decimal points, fractions as decimals, a hyphen for a minus and, for a
// polynomial of two or more terms, its coefficients alone; null where none
// such reads whole.
function meant(typed, line) {
	let fixed = line.replace(/[\u2212\u2012-\u2014]/g, '-').replace(/(\d),(\d)/g, '$1.$2')
		.replace(/(\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)/g, (fraction, p, q) => (Number(q) === 0 ? fraction : String(Number((p / q).toFixed(6)))));
	const terms = [...fixed.matchAll(/([+-]?)\s*(\d+(?:\.\d+)?|\.\d+)?\s*\*?\s*(x\s*\^\s*2|x\u00b2|x)?/gi)]
		.filter(([whole]) => whole.trim() !== '');
	if (/x/i.test(fixed) && terms.length > 1 && terms.every(([, , number, power]) => number || power) &&
	    terms.map(([whole]) => whole).join('').replace(/\s/g, '') === fixed.replace(/\s/g, '')) {
		const by = [0, 0, 0];
		for (const [, sign, number, power] of terms)
			by[power ? (/2/.test(power) ? 0 : 1) : 2] += (sign === '-' ? -1 : 1) * Number(number ?? 1);
		fixed = by.join(' ');
	}
	const { fields, stop } = read(`${typed}${fixed}\n`);
	return stop === null && fields.length === 3 ? fixed.trim() : null;
}

// What kwadrat makes of LINE typed after TYPED where it stops reading before
// its three numbers, and what to type instead; AFTER Enter, in the past
// tense.  '' where it reads them.
function misread(typed, line, after) {
	const text = `${typed}${line}\n`;
	const { fields, stop } = read(text);
	if (stop === null)
		return '';
	const rest = text.slice(stop).split('\n')[0];
	const shown = rest.length > 24 ? `${rest.slice(0, 24)}...` : rest;
	const [reads, stops, lost] = after ? ['przeczytal', 'stanal', ['a, b i c sa', 'b i c sa', 'c jest']] :
		['przeczyta', 'stanie', ['a, b i c beda', 'b i c beda', 'c bedzie']];
	let words = fields.length === 0 ?
		`kwadrat nie ${reads} tu liczby: ${stops} na "${shown}", wiec ${lost[0]} nan` :
		`kwadrat ${reads} ${text.slice(0, stop).trim().split(/\s+/).join(' ')} i ${stops} na "${shown}": ${lost[fields.length]} nan`;
	const reason = reasons.find(([pattern]) => pattern.test(rest));
	const instead = meant(typed, line);
	if (reason || instead)
		words += ` (${reason?.[1] ?? 'wpisz'}${instead ? `: ${instead}` : ''})`;
	return words;
}

// What kwadrat would make of the line if Enter were pressed now, where it
// would stop reading before its three numbers: said under the line, and
// nothing of it changes what kwadrat gets.  PAUSING, it is said after a
// pause in typing, unless it is that all is well.
const NOTE_PAUSE = 800;
let noting = 0;
function noted(pausing = false) {
	const line = input.value;
	const words = line !== '' && equation ? misread(equation.typed, line, false) : '';
	clearTimeout(noting);
	// A note that says the line is wrong waits for a pause in typing: a
	// line still being typed (`1e`, `3.5 -`) is no mistake yet.
	if (words !== '' && pausing) {
		noting = setTimeout(() => {
			if (input.value === line)
				say(words);
		}, NOTE_PAUSE);
		return;
	}
	say(words);
}

function say(words) {
	if (note.textContent !== words)
		note.textContent = words;
}

// A focus() lays the page out first, even where it has the focus already.
function toLine() {
	if (document.activeElement !== input)
		input.focus();
}

function enter() {
	const line = input.value;
	input.value = '';
	type(`${line}\n`);
	toLine();
}

form.addEventListener('submit', (event) => {
	event.preventDefault();
	enter();
});

// Enter on the line is taken as it is pressed, not after the click and
// submit that the form's implicit submission dispatches first; an Enter that
// ends a composition is the composition's.
input.addEventListener('keydown', (event) => {
	if (event.key === 'Enter' && !event.isComposing && !event.ctrlKey && !event.altKey && !event.metaKey) {
		event.preventDefault();
		enter();
	}
});

// While a line is typed, between keystrokes: kwadrat run on what Enter would
// hand it, and the picture of its answer made where it is not seen, so that
// Enter, where it hands kwadrat just that, shows both at once.
// (An idle callback would not do: a throttled browser ran none between keys.)
let foreseeing = null;
function foreseeLine() {
	if (foreseeing !== null || !program || input.value === '')
		return;
	foreseeing = setTimeout(async () => {
		foreseeing = null;
		const typed = `${equation.typed}${input.value}\n`;
		const result = await run(program, encoder.encode(typed), false);
		foreseenRun = { typed, result };
		const { writes, status } = result;
		if (status === null)
			return;
		const decoder = new TextDecoder();
		const output = writes.filter(([fd]) => fd === 1).map(([, data]) => decoder.decode(data, { stream: true })).join('');
		graph.foresee(output, typed);
		foreseeSteps(typed, output);
	});
}

input.addEventListener('input', () => {
	noted(true);
	foreseeLine();
});

// Ctrl-D wherever the focus is, as the button beside the line says.
document.addEventListener('keydown', (event) => {
	if (event.ctrlKey && !event.altKey && !event.metaKey && !event.isComposing &&
	    (event.key === 'd' || event.key === 'D' || event.code === 'KeyD')) {
		event.preventDefault();
		endOfFile();
		toLine();
	}
});

endButton.addEventListener('click', () => {
	endOfFile();
	toLine();
});

// A paste goes in as it is, whatever its length; each line break in it is an
// Enter, as in a terminal, and a line after an answer goes to the next
// equation, as if typed after its prompt.
input.addEventListener('paste', (event) => {
	const text = event.clipboardData?.getData('text/plain');
	if (text === undefined || text === '')
		return;
	event.preventDefault();
	const lines = text.replace(/\r\n?/g, '\n').split('\n');
	const last = lines.pop();
	const start = input.selectionStart ?? input.value.length;
	const end = input.selectionEnd ?? start;
	if (lines.length === 0) {
		input.setRangeText(last, start, end, 'end');
		noted();
		return;
	}
	const before = input.value.slice(0, start);
	const after = input.value.slice(end);
	input.value = last + after;
	input.setSelectionRange(last.length, last.length);
	lines[0] = before + lines[0];
	for (const line of lines)
		type(`${line}\n`);
});

// --- reading the graph --------------------------------------------------------

const graphArea = document.getElementById('graph');
const ZOOM = 0.5;
document.getElementById('zoom-in').addEventListener('click', () => graph.zoom(ZOOM));
document.getElementById('zoom-out').addEventListener('click', () => graph.zoom(1 / ZOOM));
document.getElementById('whole').addEventListener('click', () => graph.zoom(null));
graphArea.addEventListener('keydown', (event) => {
	const by = event.shiftKey ? 10 : 1;
	// Ctrl moves the view with the point; without it the view moves once
	// the point reaches its edge.
	const arrows = { ArrowLeft: () => graph.step(-by, event.ctrlKey), ArrowRight: () => graph.step(by, event.ctrlKey) };
	const action = arrows[event.key] ?? (!event.ctrlKey && {
		'+': () => graph.zoom(ZOOM),
		'=': () => graph.zoom(ZOOM),
		'-': () => graph.zoom(1 / ZOOM),
		0: () => graph.zoom(null),
		z: () => graph.jump('root'),
		w: () => graph.jump('vertex'),
		p: () => graph.jump('intercept'),
	}[event.key.toLowerCase()]);
	if (action && !event.altKey && !event.metaKey) {
		event.preventDefault();
		action();
	}
});
graphArea.addEventListener('wheel', (event) => {
	event.preventDefault();
	graph.zoom(event.deltaY < 0 ? 0.8 : 1.25, event.clientX);
}, { passive: false });
// One pointer, a mouse's or a finger's, dragged, moves the view; a mouse
// over the graph, or a tap, reads the curve where it is; two fingers pinch
// the view, the x under each kept under it.
const pointers = new Map();
const DRAG = 4;
let drag = null;
let pinch = null;
const fingers = () => [...pointers.values()].map((event) => event.clientX);
graphArea.addEventListener('pointerdown', (event) => {
	pointers.set(event.pointerId, event);
	drag = pointers.size === 1 ? { id: event.pointerId, x: event.clientX, from: graph.viewShown(), moved: false } : null;
	pinch = pointers.size === 2 ? { from: graph.viewShown(), at: fingers() } : null;
	try {
		graphArea.setPointerCapture(event.pointerId);
	} catch {
		// A pointer the browser does not know of (one made by a script).
	}
});
graphArea.addEventListener('pointermove', (event) => {
	if (pinch && pointers.has(event.pointerId)) {
		pointers.set(event.pointerId, event);
		graph.pinch(pinch.from, pinch.at, fingers());
	} else if (drag?.id === event.pointerId) {
		if (drag.moved || Math.abs(event.clientX - drag.x) > DRAG) {
			drag.moved = true;
			graph.pan(drag.from, event.clientX - drag.x);
		}
	} else if (pointers.size === 0 && event.pointerType === 'mouse') {
		graph.readAt(event.clientX);
	}
});
graphArea.addEventListener('pointerup', (event) => {
	if (drag?.id === event.pointerId && !drag.moved)
		graph.readAt(event.clientX);
});
for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
	graphArea.addEventListener(type, (event) => {
		pointers.delete(event.pointerId);
		if (drag?.id === event.pointerId)
			drag = null;
		if (pointers.size < 2)
			pinch = null;
	});

// The trace: an x typed, its point read.
const trace = figure.querySelector('.trace');
trace.addEventListener('submit', (event) => {
	event.preventDefault();
	const field = trace.elements[0];
	const x = field.value.trim() === '' ? NaN : Number(field.value.trim().replace(',', '.').replace('\u2212', '-'));
	field.setAttribute('aria-invalid', String(!Number.isFinite(x)));
	graph.readTo(x);
});
figure.querySelector('.values').addEventListener('toggle', () => graph.tabulate());

// The projector's view: the graph over the whole window, and the whole
// screen where the browser allows it; its labels grow with it.
const projector = document.getElementById('projector');
function project(on) {
	figure.classList.toggle('projector', on);
	projector.setAttribute('aria-pressed', String(on));
	if (on)
		document.documentElement.requestFullscreen?.().catch(() => {});
	else if (document.fullscreenElement)
		document.exitFullscreen().catch(() => {});
}
projector.addEventListener('click', () => project(!figure.classList.contains('projector')));
document.addEventListener('fullscreenchange', () => {
	if (!document.fullscreenElement)
		project(false);
});
figure.addEventListener('keydown', (event) => {
	if (event.key === 'Escape' && figure.classList.contains('projector'))
		project(false);
});

// Browsers compile a function when it is first called, and find and shape
// a font when text is first laid out in it: once the prompt is shown, an
// equation of each outcome is typed, answered and drawn while the page is
// idle, in the same code, into copies of the transcript and the figure that
// are laid out once where nothing is seen, so that what is typed is
// answered by compiled code and shown in fonts at hand.
function warmUp() {
	graph.measure();
	const rehearsal = document.createElement('div');
	rehearsal.className = 'rehearsal';
	// As wide as the figure, so that its pictures' text is scaled as there.
	rehearsal.style.width = `${figure.getBoundingClientRect().width}px`;
	document.body.append(rehearsal);
	const font = getComputedStyle(log).font;
	const runs = ['1 -3 2\n', '1 2 1\n', '1 2 5\n', '0 2 -4\n', '0 0 5\n', 'nan inf -0x1p3\n'].map((typed) => {
		const copy = figure.cloneNode(true);
		copy.querySelector('.foreseen')?.remove();
		for (const part of [copy, ...copy.querySelectorAll('[id]')])
			part.removeAttribute('id');
		const rehearsed = new Equation(rehearsal, (output) => {
			graph.rehearse(copy, output, typed);
			rehearsed.element.after(Object.assign(stepsFor(typed, output), { open: true }));
		});
		rehearsal.append(copy);
		rehearsed.element.style.font = font;
		rehearsed.echo(typed);
		rehearsed.typed = typed;
		rehearsed.ended = true;
		return rehearsed.step().catch(() => {});
	});
	// Gone once a frame has laid it out.
	Promise.all(runs).then(() => requestAnimationFrame(() => setTimeout(() => rehearsal.remove())));
}

// The controls and the picture are there once kwadrat runs: without
// WebAssembly, or without this script, nothing offers what cannot be done.
handle(async () => {
	if (typeof WebAssembly !== 'object')
		throw new Error('ta przegladarka nie ma WebAssembly, a kwadrat dziala w niej jako WebAssembly');
	let readingModule;
	[program, readingModule] = await embeddedPrograms();
	load(readingModule);
	await next();
	// The graph's tools once there is a graph.
	for (const control of form.elements)
		control.disabled = false;
	figure.hidden = false;
	graph.fit();
	input.focus();
	(window.requestIdleCallback ?? setTimeout)(warmUp);
});
