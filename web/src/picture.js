// The picture of an equation that kwadrat has answered, in SVG.  Every
// marker stands where the number that kwadrat printed says and is labelled
// with its digits, so the picture cannot contradict the text; the curve is
// drawn from the coefficients as they were typed, read by kwadrat's rule,
// and only where they agree with kwadrat's echo of them.

import { carefulRoots, decimalIs, polynomial, sameRoots, slack, zero } from './arithmetic.js';
import { echoWords, lines, valueOf } from './printed.js';
import { float32, read } from './reader.js';

const SVG = 'http://www.w3.org/2000/svg';
// On a phone a little lower, so that the answer, the picture and its words
// fit the screen.
const PHONE_HEIGHT = 368;
const EMPTY_HEIGHT = 120;
const LEFT = 20;
const TOP = 16;
const BOTTOM = 262;
const LABEL_ROW = 318;
const LABEL_GAP = 30;

// A picture being drawn: its size, drawn at the width it is shown at so
// that its text keeps its size on a phone; the character's width; the view;
// and, once drawn, its curve, as { f, x, y, svg }, and whether the page's
// roots differ from kwadrat's and its roots are seen rounded.
function sheetOf(width, char, view) {
	return { width, right: width - 20, height: width < 400 ? PHONE_HEIGHT : 400, char, view, curve: null,
		differs: false, rounded: false };
}

// The coefficients as typed, as kwadrat reads them: NaN where it converts none.
function typedCoefficients(typed) {
	const values = read(typed).fields.map(float32);
	while (values.length < 3)
		values.push(NaN);
	return values;
}

// Whether a coefficient read here is the one kwadrat echoed with DECIMALS
// decimals.
function agrees(typed, printed, decimals) {
	if (Number.isNaN(typed) || Number.isNaN(printed))
		return Number.isNaN(typed) && Number.isNaN(printed);
	if (!Number.isFinite(typed) || !Number.isFinite(printed))
		return typed === printed;
	return Math.abs(typed - printed) <= 0.5001 * 10 ** -decimals + Math.abs(printed) * 1e-12;
}

// exponent where a student would not need one.
function pageNumber(v) {
	if (v === 0)
		return '0';
	const size = Math.abs(v);
	if (size < 1e-9 || size >= 1e15)
		return v.toPrecision(7).replace(/\.?0+e/, 'e');
	const decimals = Math.max(0, 6 - Math.floor(Math.log10(size)));
	return Number(v.toPrecision(7)).toFixed(decimals).replace(/(\.\d*?)0+$/, '$1').replace(/\.$/, '');
}

// V in the page's digits (an integer's all), marked as rounded where they
// are not V or V is not the value itself (EXACT).
function pageValue(v, isExact) {
	const shown = Number.isInteger(v) && Math.abs(v) < 2 ** 53 ? String(v) : pageNumber(v);
	return isExact && decimalIs(shown, v) ? shown : `≈ ${shown}`;
}

// The page's roots in words, and its discriminant; a number rounded is
// marked so.
function rootsWords(page) {
	const [[r1, i1], [r2]] = [...page.roots, page.roots[0]];
	const { discriminant: d, coefficients: [a, b, c] } = page;
	const root = (r) => pageValue(r, zero([[a, r, r], [b, r], [c]]));
	const dExact = d !== undefined && zero([[b, b], [-4n, a, c], [-1n, d]]);
	const [re, im] = [pageNumber(r1), pageNumber(-i1)];
	const pair = zero([[2n, a, r1], [b]]) && dExact && zero([[4n, a, a, i1, i1], [d]]) && decimalIs(re, r1) && decimalIs(im, -i1) ?
		'' : '≈ ';
	const value = {
		line: () => `zero w ${root(r1)}`,
		two: () => `dwa pierwiastki: ${root(r1)} i ${root(r2)}`,
		one: () => `jeden podwojny pierwiastek: ${root(r1)}`,
		complex: () => `brak pierwiastkow rzeczywistych, zespolone ${pair}${re} - ${im}i i ${pair}${re} + ${im}i`,
	}[page.kind]();
	return value + (page.kind === 'line' ? '' : ` (delta = b*b - 4*a*c ${pageValue(d, dExact).replace(/^(?!≈)/, '= ')})`);
}

// Where the page's roots differ from kwadrat's.
const pageWords = (page) => 'kwadrat liczy na liczbach float, ktore tu zaokraglaja za bardzo; ta strona, liczac ' +
	`dokladniej z wpisanych wspolczynnikow, dostaje ${rootsWords(page)}`;

// Where the numbers as typed have other roots than the floats kwadrat
// reads them as, FLOATS, and the page agrees with kwadrat on those.
function typedWords(floats, typed, page) {
	const changed = ['a', 'b', 'c'].flatMap((name, i) => (floats[i] !== typed[i] ? [`${name} = ${floats[i]}`] : []));
	const what = { complex: 'pierwiastki zespolone', two: 'dwa pierwiastki', one: 'jeden pierwiastek', line: 'jedno zero' }[page.kind];
	return `kwadrat trzyma wpisane liczby jako float, czyli ${changed.join(', ')}, i z nimi ${what} wychodza naprawde ` +
		`(ta strona dostaje to samo); z liczbami dokladnie tak jak wpisane bylyby ${rootsWords(carefulRoots(typed))}`;
}

// The end, below (SIDE -1) or above (+1), of the numbers that the printed
// root PRINTED may stand for, one digit more than printed.
function roundedFrom(printed, side) {
	const v = valueOf(printed);
	const end = v + side * slack(v);
	const scaled = side < 0 ? Math.floor(end * 1e7) : Math.ceil(end * 1e7);
	return (scaled / 1e7).toFixed(7);
}

// --- drawing ------------------------------------------------------------------

function element(name, attributes = {}, text) {
	const node = document.createElementNS(SVG, name);
	for (const [key, value] of Object.entries(attributes))
		node.setAttribute(key, String(value));
	if (text !== undefined)
		node.textContent = text;
	return node;
}

function niceStep(span, count) {
	const raw = span / count;
	const power = 10 ** Math.floor(Math.log10(raw));
	for (const factor of [1, 2, 5])
		if (factor * power >= raw)
			return factor * power;
	return 10 * power;
}

function tickText(value, step, magnitude) {
	if (value === 0)
		return '0';
	if (magnitude < 1e6 && step >= 1e-9)
		return value.toFixed(Math.max(0, -Math.floor(Math.log10(step) + 1e-9)));
	const digits = Math.min(16, Math.max(1, Math.ceil(Math.log10(magnitude / step))));
	return value.toExponential(digits).replace(/\.?0+e/, 'e');
}

// The ticks of the scale S, as { step, minor, major: [[value, text]] }: as
// many as leave ROOM(text) pixels to each one's label.
function ticks(s, room) {
	const [low, high] = [s.low, s.high];
	const pixels = Math.abs(s(high) - s(low));
	const magnitude = Math.max(Math.abs(low), Math.abs(high));
	for (let count = 8; ; count--) {
		const step = niceStep(high - low, count);
		const major = [];
		for (let k = Math.ceil(low / step); k * step <= high && major.length < 12; k++)
			major.push(k === 0 ? 0 : k * step);
		const labelled = major.map((value) => [value, tickText(value, step, magnitude)]);
		if (count === 1 || labelled.every(([, text]) => room(text) <= (step / (high - low)) * pixels)) {
			const factor = Math.round(step / 10 ** Math.floor(Math.log10(step) + 1e-9));
			return { step, minor: step / (factor === 2 ? 4 : 5), major: labelled };
		}
	}
}

// Room for a label across (x) and up (y) the picture.
const across = (char) => (text) => text.length * char + 10;
const up = () => 30;

// A linear map of [low, high] onto [from, to].
function scale(low, high, from, to) {
	const f = (v) => from + ((v - low) / (high - low)) * (to - from);
	f.low = low;
	f.high = high;
	f.invert = (p) => low + ((p - from) / (to - from)) * (high - low);
	return f;
}

const fixed = (v) => v.toFixed(2);
// A number the page computed, in few digits: never one of kwadrat's formats.
const short = (v) => (v === 0 ? '0' : String(Number(v.toPrecision(4))));

// A label's box, as [left, top, right, bottom], for its text at (x, y).
function box(char, text, x, y, anchor) {
	const width = text.length * char;
	const left = anchor === 'end' ? x - width : anchor === 'middle' ? x - width / 2 : x;
	return [left, y - 12, left + width, y + 4];
}

const overlap = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

class Plot {
	// TAKEN, where given, is the boxes of another plot in the same picture.
	constructor(sheet, svg, x, y, height = sheet.height, taken = []) {
		this.sheet = sheet;
		this.grid = svg.appendChild(element('g', { class: 'grid' }));
		// Leaders under the axes, the curve and the markers over them.
		this.leaders = svg.appendChild(element('g', { class: 'leaders' }));
		this.svg = svg;
		this.x = x;
		this.y = y;
		this.height = height;
		this.labels = 0;
		// The boxes of the labels placed, and the curve's points: a label is
		// put where it covers neither.
		this.taken = taken;
		this.path = [];
	}
	// A label as wide as the picture may cross an axis, never anything else.
	free(b, wide = false, overCurve = false) {
		return b[0] >= 2 && b[2] <= this.sheet.width - 2 && b[1] >= 2 && b[3] <= this.height - 2 &&
			!this.taken.some((t) => !(wide && t.axis) && overlap(t, b)) &&
			(overCurve || !this.path.some(([px, py]) => px >= b[0] - 3 && px <= b[2] + 3 && py >= b[1] - 3 && py <= b[3] + 3));
	}
	// TEXT at the first of PLACES ([x, y, anchor]) where it is free, or nowhere.
	// One longer than the picture is wide takes its whole width, squeezed,
	// and may cross an axis, as any may OVER_AXES; FORCED, it takes the
	// first place whatever is there.
	// A number on an axis goes OVER_CURVE, with a halo.  SLANTED text, in
	// italics a font may only slant, reaches past its advance on the right.
	label(group, text, places, attributes = {}, { overAxes = false, forced = false, overCurve = false, slanted = false } = {}) {
		const squeezed = text.length * this.sheet.char > this.sheet.width - 8;
		if (squeezed)
			attributes = { ...attributes, textLength: this.sheet.width - 8, lengthAdjust: 'spacingAndGlyphs' };
		if (squeezed || overAxes)
			attributes = { ...attributes, class: `${attributes.class ?? ''} wide`.trim() };
		for (const [x, y, anchor] of squeezed ? places.map(([, y]) => [4, y, 'start']) : places) {
			const b = squeezed ? [4, y - 12, this.sheet.width - 4, y + 4] : box(this.sheet.char, text, x, y, anchor);
			if (slanted && !squeezed)
				b[2] += 4;
			if (forced || this.free(b, squeezed || overAxes, overCurve)) {
				this.taken.push(b);
				group.append(element('text', { x: fixed(x), y: fixed(y), 'text-anchor': anchor, ...attributes }, text));
				return true;
			}
		}
		return false;
	}
	// The grid of the major ticks, and lighter the minor ones between.
	gridLines() {
		const [top, bottom] = [this.y(this.y.high), this.y(this.y.low)];
		for (const [s, vertical] of [[this.x, true], [this.y, false]]) {
			const { step, minor, major } = ticks(s, vertical ? across(this.sheet.char) : up);
			const from = Math.ceil(s.low / minor);
			for (let k = from; k * minor <= s.high && k - from < 200; k++) {
				const at = fixed(s(k * minor));
				const major = Math.abs(k * minor / step - Math.round(k * minor / step)) < 1e-6;
				const ends = vertical ? { x1: at, x2: at, y1: fixed(top), y2: fixed(bottom) } : { x1: LEFT, x2: this.sheet.right, y1: at, y2: at };
				this.grid.append(element('line', { ...ends, class: major ? 'major' : 'minor' }));
			}
		}
	}
	// Where 0 of the scale S is, or the edge of the picture nearer it
	// (FROM where 0 is below the scale's low, TO above its high), and
	// whether 0 is in view.
	static zero(s, from, to) {
		if (s.low <= 0 && s.high >= 0)
			return [s(0), true];
		return [s.low > 0 ? from : to, false];
	}
	// The x-axis at y = 0, or its ticks along the edge nearer it; every tick
	// labelled, over the curve, with a halo: 0 at the origin where the
	// y-axis crosses it.
	horizontalAxis(name) {
		const [top, bottom] = [this.y(this.y.high), this.y(this.y.low)];
		const [y0, inView] = Plot.zero(this.y, bottom, top);
		const crossed = this.x.low <= 0 && this.x.high >= 0 && this.y.low <= 0 && this.y.high >= 0;
		const row = y0 + 17 <= this.height - 2 ? y0 + 17 : y0 - 8;
		const axis = element('g', { class: 'axis', 'data-axis': name.toLowerCase() });
		if (inView) {
			axis.append(element('line', { x1: LEFT, x2: this.sheet.right, y1: fixed(y0), y2: fixed(y0) }));
			this.taken.push(Object.assign([LEFT, y0 - 1, this.sheet.right, y0 + 1], { axis: true }));
		}
		for (const [value, text] of ticks(this.x, across(this.sheet.char)).major) {
			const x = this.x(value);
			const tick = element('g', { class: 'tick', 'data-value': value });
			tick.append(element('line', { x1: fixed(x), x2: fixed(x), y1: fixed(y0), y2: fixed(y0 + (y0 === bottom && !inView ? -5 : 5)) }));
			if (crossed && value === 0)
				this.label(tick, '0', [[x - 5, y0 + 15, 'end'], [x + 5, y0 + 15, 'start'], [x - 5, y0 - 6, 'end']],
					{ class: 'origin' }, { overCurve: true });
			else
				// At an edge, beside its grid line, which through its first
				// character would cross a minus.
				this.label(tick, text, [row, row === y0 + 17 ? y0 - 8 : y0 + 17].flatMap((at) =>
					[[x, at, 'middle'], [x + 3, at, 'start'], [x - 3, at, 'end']]), {}, { overCurve: true });
			axis.append(tick);
		}
		// The axis's name where its numbers leave room.
		if (inView)
			this.label(axis, name, [[this.sheet.right, y0 - 6, 'end'], [this.sheet.right, y0 + 30, 'end'], [this.sheet.right - 30, y0 - 6, 'end']], { class: 'axis-name' });
		this.svg.append(axis);
	}
	// The vertical axis at x = 0, or its ticks along the edge nearer it, each
	// labelled; its 0 is the origin's, where the x-axis crosses it.
	verticalAxis(name, unit) {
		const [x0, inView] = Plot.zero(this.x, LEFT, this.sheet.right);
		const crossed = inView && this.y.low <= 0 && this.y.high >= 0;
		const axis = element('g', { class: 'axis', 'data-axis': name.toLowerCase() });
		const top = this.y(this.y.high);
		if (inView) {
			axis.append(element('line', { x1: fixed(x0), x2: fixed(x0), y1: fixed(top), y2: fixed(this.y(this.y.low)) }));
			this.taken.push(Object.assign([x0 - 1, top, x0 + 1, this.y(this.y.low)], { axis: true }));
		}
		// Out of view, its numbers along the edge nearer x = 0, inside, and
		// their ticks outside, across a dashed rule: a tick beside a number
		// would read as its sign.  Each number stands over its grid line
		// (under it where there is no room), which would strike through it.
		const inward = inView ? 0 : x0 === LEFT ? 1 : -1;
		if (!inView)
			this.grid.append(element('line', { class: 'edge', x1: fixed(x0), x2: fixed(x0), y1: fixed(top), y2: fixed(this.y(this.y.low)) }));
		const sides = inward !== 0 ? [4, 30].map((by) => [x0 + by * inward, inward > 0 ? 'start' : 'end']) :
			x0 - LEFT < 40 ? [[x0 + 8, 'start'], [x0 - 8, 'end']] : [[x0 - 8, 'end'], [x0 + 8, 'start']];
		// A grid line through a minus would make it a plus: a number that
		// starts with one moved off the grid line it would cross.
		const { char } = this.sheet;
		const uprights = ticks(this.x, across(char)).major.map(([v]) => this.x(v));
		const clear = (x, anchor, text) => {
			const left = anchor === 'end' ? x - text.length * char : x;
			const line = text.startsWith('-') && uprights.find((u) => u > left - 1 && u < left + char + 1);
			if (line === undefined || line === false)
				return x;
			return anchor === 'end' ? x - (left + char + 2 - line) : line + 3;
		};
		for (const [value, text] of ticks(this.y, up).major) {
			const y = this.y(value);
			const tick = element('g', { class: 'tick', 'data-value': value });
			tick.append(element('line', { x1: fixed(x0), x2: fixed(x0 - 5 * (inward || 1)), y1: fixed(y), y2: fixed(y) }));
			if (!(crossed && value === 0))
				this.label(tick, text + unit, [-5, 15].flatMap((dy) => sides.map(([x, anchor]) => [clear(x, anchor, text), y + dy, anchor])),
					{}, { overCurve: true });
			axis.append(tick);
		}
		if (inView)
			this.label(axis, name, [[x0 + 6, top + 10, 'start'], [x0 - 6, top + 10, 'end'], [x0 + 6, top + 24, 'start']],
				{ class: 'axis-name' });
		this.svg.append(axis);
	}
	// A point that the page computed, not kwadrat: a hollow square, AROUND
	// a root's marker where it is one, its coordinates beside it where there
	// is room.  KINDS are the vertex, the intercept or both, where they are
	// one point; returns their words for the caption.
	computed(kinds, x, y, around = false) {
		const cx = this.x(x);
		const cy = this.y(y);
		const half = around ? 8 : 4;
		const group = element('g', { class: 'computed', 'data-kind': kinds.join(' '), 'data-x': x, 'data-y': y });
		group.append(element('rect', { x: fixed(cx - half), y: fixed(cy - half), width: 2 * half, height: 2 * half,
			class: around ? 'around' : '' }));
		this.taken.push([cx - half - 1, cy - half - 1, cx + half + 1, cy + half + 1]);
		const named = kinds.map((kind) => ({ vertex: ['W', 'wierzcholek'], intercept: ['P', 'przeciecie z osia y'] })[kind]);
		const coordinates = `(${short(x)}; ${short(y)})`;
		const text = `${named.map(([letter]) => letter).join(' = ')} ${coordinates}`;
		const d = half + 5;
		const places = [[cx + d, cy - 8, 'start'], [cx - d, cy - 8, 'end'], [cx + d, cy + 16, 'start'],
			[cx - d, cy + 16, 'end'], [cx, cy - half - 8, 'middle'], [cx, cy + half + 18, 'middle'], [cx, cy - 30, 'middle'],
			[cx, cy + 40, 'middle']];
		// Over an axis, with a halo, where nothing else leaves room.
		if (!this.label(group, text, places, {}, { slanted: true }))
			this.label(group, text, places, {}, { slanted: true, overAxes: true });
		this.svg.append(group);
		return `${named.map(([letter]) => letter).join(' i ')}, ${named.map(([, name]) => name).join(' i ')} ${coordinates}`;
	}
	// The curve's points, before any label is placed.
	trace(xs, heights) {
		this.path = xs.map((x, i) => [this.x(x), this.y(heights[i])]);
	}
	curve() {
		const points = this.path.map(([x, y]) => `${fixed(x)},${fixed(y)}`);
		this.svg.append(element('polyline', { class: 'curve', points: points.join(' ') }));
	}
	// Markers at the points of PAIR ([printed, x, y]), each labelled beside
	// it: away from the imaginary axis where there is room, and where the two
	// are close, the upper one's above and the lower one's below.
	pointMarkers(pair) {
		const at = pair.map(([printed, x, y]) => [printed, this.x(x), this.y(y)]);
		for (const [, cx, cy] of at)
			this.taken.push([cx - 6, cy - 6, cx + 6, cy + 6]);
		const close = Math.abs(at[0][2] - at[1][2]) < 24 && Math.abs(at[0][1] - at[1][1]) < 16 * this.sheet.char;
		const top = this.y(this.y.high);
		const bottom = this.y(this.y.low);
		at.forEach(([printed, cx, cy], i) => {
			const up = cy < at[1 - i][2] || (cy === at[1 - i][2] && i === 0);
			const sides = cx >= this.x(0) ? [[cx + 10, 'start'], [cx - 10, 'end']] : [[cx - 10, 'end'], [cx + 10, 'start']];
			const level = sides.map(([x, anchor]) => [x, cy + 4, anchor]);
			const dy = up ? -10 : 18;
			const aside = [...sides.map(([x, anchor]) => [x, cy + dy, anchor]), [cx, cy + (up ? -12 : 22), 'middle'],
				[cx, cy + (up ? -30 : 40), 'middle']];
			// Failing those, the free row nearest, over the imaginary axis if
			// need be.
			const rows = [];
			const width = printed.length * this.sheet.char;
			const middle = Math.min(Math.max(cx, 4 + width / 2), this.sheet.width - 4 - width / 2);
			for (let y = top + 12; y < bottom - 2; y += 14)
				rows.push(...sides.map(([x, anchor]) => [x, y, anchor]), [middle, y, 'middle']);
			rows.sort((p, q) => Math.abs(p[1] - cy - dy) - Math.abs(q[1] - cy - dy));
			const group = element('g', { class: 'root', 'data-printed': printed });
			group.append(element('circle', { cx: fixed(cx), cy: fixed(cy), r: 5 }));
			const places = close ? [...aside, ...level, ...rows] : [...level, ...aside, ...rows];
			if (!this.label(group, printed, places) && !this.label(group, printed, places, {}, { overAxes: true }))
				this.label(group, printed, places, {}, { forced: true });
			this.svg.append(group);
		});
	}
	// The stretch of the x-axis that a printed root V stands for, where it is
	// seen to be one.
	stretch(v) {
		const [from, to] = [this.x(v - slack(v)), this.x(v + slack(v))];
		if (to - from < 2)
			return false;
		this.leaders.append(element('rect', { class: 'rounding', x: fixed(from), y: fixed(this.y(0) - 10),
			width: fixed(to - from), height: 20 }));
		return true;
	}
	// A root seen as a STRETCH of the axis is marked small, so as to show it.
	marker(printed, x, y = 0, stretch = false) {
		const cx = this.x(x);
		const cy = this.y(y);
		const row = LABEL_ROW + LABEL_GAP * this.labels++;
		const width = printed.length * this.sheet.char;
		// Under its marker, moved in from the picture's edges.
		let anchor = 'middle';
		let tx = cx;
		if (cx - width / 2 < 4 || cx + width / 2 > this.sheet.width - 4) {
			anchor = 'start';
			tx = Math.max(4, Math.min(cx - width / 2, this.sheet.width - 4 - width));
		}
		const label = { x: fixed(tx), y: row, 'text-anchor': anchor };
		// The longest number kwadrat prints still fits, a little narrower.
		if (width > this.sheet.width - 8)
			Object.assign(label, { x: 4, 'text-anchor': 'start', textLength: this.sheet.width - 8, lengthAdjust: 'spacingAndGlyphs' });
		this.taken.push(width > this.sheet.width - 8 ? [4, row - 12, this.sheet.width - 4, row + 4] : box(this.sheet.char, printed, tx, row, anchor));
		const group = element('g', { class: 'root', 'data-printed': printed });
		// From under the axis's tick labels, which it would strike through.
		this.leaders.append(element('line', { class: 'leader', x1: fixed(cx), x2: fixed(cx), y1: fixed(cy + 22), y2: row - 14 }));
		this.taken.push([cx - 3, cy - 6, cx + 3, row - 14]);
		group.append(element('circle', { cx: fixed(cx), cy: fixed(cy), r: stretch ? 2 : 5 }),
			element('text', label, printed));
		this.svg.append(group);
	}
}

// Plot bounds: [low, high] of Xs widened by a part of their span, or around
// them where they are one point.
function around(values, part, single) {
	const low = Math.min(...values);
	const high = Math.max(...values);
	const span = high - low;
	if (span === 0) {
		const half = single(low);
		return [low - half, high + half];
	}
	return [low - span * part, high + span * part];
}

// The heights VALUES widened a little, and with 0 where the x-axis is to
// be seen (WITH_AXIS).
function verticalBounds(values, withAxis = true) {
	const [low, high] = around(withAxis ? [0, ...values] : values, 0.08, (v) => (v === 0 ? 1 : Math.abs(v) * 0.1));
	return [low, high];
}

const SAMPLES = 240;
const samples = (low, high) => Array.from({ length: SAMPLES + 1 }, (_, i) => low + ((high - low) * i) / SAMPLES);

const away = (x) => Math.max(Math.abs(x), 1);

// No narrower than a hundred of the last digits that %f prints: the roots are
// known to that, and a finer view would show them where they are not.
const LEAST_SPAN = 1e-4;
function widened([low, high]) {
	if (high - low >= LEAST_SPAN)
		return [low, high];
	const middle = low / 2 + high / 2;
	return [middle - LEAST_SPAN / 2, middle + LEAST_SPAN / 2];
}

// SVG of SHEET cut at its foot.
function footed(svg, sheet) {
	if (sheet.foot < Number(svg.getAttribute('height'))) {
		svg.setAttribute('viewBox', `0 0 ${sheet.width} ${sheet.foot}`);
		svg.setAttribute('height', sheet.foot);
	}
}

// The light grid, both axes and the curve of PLOT, traced.
function graph(plot) {
	plot.gridLines();
	plot.curve();
	plot.horizontalAxis('x');
	plot.verticalAxis('y', '');
}

// Where the curve crosses the axis this many pixels from a printed root, the
// root is seen to be rounded.
const TRUE_TO = 1;

// The distance from (X, Y) to the polyline PATH.
export function distance(path, x, y) {
	let least = Infinity;
	for (let i = 1; i < path.length; i++) {
		const [[x1, y1], [x2, y2]] = [path[i - 1], path[i]];
		const [dx, dy] = [x2 - x1, y2 - y1];
		const t = Math.min(1, Math.max(0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy || 1)));
		least = Math.min(least, Math.hypot(x1 + t * dx - x, y1 + t * dy - y));
	}
	return least;
}

// The graph of the coefficients as typed over the printed ROOTS (for a
// complex pair none, and the parabola where it is twice its vertex's
// height, which is not 0), each root marked with its digits, the
// curve where it keeps to them, the vertex and the y-intercept that the page
// computes; its plot ends at BOTTOM, its labels no lower than HEIGHT (the sheet's).  Returns the outcome, the words
// said with WORDS, and the plot, whose curve is drawn where plot.drawn.
function graphOf(sheet, svg, outcome, roots, coefficients, words, bottom = BOTTOM, height = sheet.height, printedPairs = null) {
	const xs = roots.map(valueOf);
	let f = null;
	const [a, b, c] = coefficients ?? [];
	if (coefficients && coefficients.every(Number.isFinite)) {
		f = (x) => polynomial([outcome === 'line' ? 0 : a, b, c], x);
		if (outcome === 'two')
			xs.push(-b / (2 * a));
		if (outcome === 'complex') {
			const vertex = -b / (2 * a);
			const half = Math.sqrt(Math.abs(f(vertex) / a));
			xs.push(...(Number.isFinite(half) ? [vertex - half, vertex + half] : [vertex]));
		}
		if (xs.length === 0)
			xs.push(0);
		// The y-axis too, where that does not crowd the roots.
		const span = Math.max(...xs) - Math.min(...xs);
		const nearest = Math.min(...xs.map(Math.abs));
		if (nearest <= 2 * span || (span === 0 && nearest <= 4))
			xs.push(0);
		// A double root's view shows both arms about it.
		if (outcome === 'one')
			xs.push(...xs.map((v) => 2 * xs[0] - v));
	} else if (coefficients) {
		words += ': wspolczynnik nieskonczony, wiec krzywej nie rysuje, tylko zero';
	} else {
		words += ': krzywej nie rysuje, bo nie odczytalem wspolczynnikow tak jak kwadrat';
	}
	const [low, high] = sheet.view ?? widened(around(xs, 0.25, away));
	const x = scale(low, high, LEFT, sheet.right);
	const along = f ? samples(low, high) : [];
	let heights = f ? along.map(f) : [];
	if (!heights.every(Number.isFinite))
		return ['unplottable', `${words}, ale liczby sa poza tym, co da sie narysowac`, null];
	// A zoomed view shows the roots in it.
	const shownRoots = roots.filter((root) => valueOf(root) >= low && valueOf(root) <= high);
	// The whole view shows the x-axis, where the roots are; a zoomed one is
	// fitted to the curve in it, with the axis where a root is in view.
	const y = scale(...verticalBounds(heights, !sheet.view || shownRoots.length > 0 || !f), bottom, TOP);
	// What the page makes of the coefficients, beside what kwadrat printed:
	// where the two differ by more than kwadrat's digits and its binary32
	// can hold, the words give the page's.
	const page = f && carefulRoots(outcome === 'line' ? [0, b, c] : [a, b, c]);
	const printed = printedPairs ?? roots.flatMap((root) => Array(outcome === 'one' ? 2 : 1).fill([valueOf(root), 0]));
	const differs = Boolean(page) && !sameRoots(printed, page.roots, outcome === 'complex' ? 5e-3 : 5e-7);
	if (differs)
		words += `; ${pageWords(page)}`;
	const asTyped = coefficients?.asTyped && carefulRoots(coefficients.asTyped);
	if (!differs && page && asTyped && (asTyped.kind === 'complex') !== (page.kind === 'complex'))
		words += `; ${typedWords(coefficients, coefficients.asTyped, page)}`;
	// At a zoom finer than kwadrat's six decimals its roots are seen to be
	// rounded: each is shown as the stretch of the axis it stands for.
	const seenRounded = shownRoots.filter((root) => {
		const p = valueOf(root);
		const r = page?.roots.map(([re]) => re).reduce((q, re) => (Math.abs(re - p) < Math.abs(q - p) ? re : q));
		return Math.abs(x(r) - x(p)) >= TRUE_TO;
	});
	const rounded = Boolean(page) && !differs && seenRounded.length > 0;
	if (rounded) {
		const stretches = seenRounded.map((root) => `${root} to liczba miedzy ${roundedFrom(root, -1)} a ${roundedFrom(root, 1)}`);
		words += `; w tym przyblizeniu widac, ze kwadrat zaokragla pierwiastki do 6 cyfr po kropce: ` +
			`${[...new Set(stretches)].join(', ')} (pasek na osi x), a krzywa przecina os w tym pasku`;
	}
	const plot = new Plot(sheet, svg, x, y, height);
	plot.drawn = f !== null;
	plot.differs = differs;
	if (!f) {
		if (roots.length > 0)
			plot.horizontalAxis('x');
		for (const root of shownRoots)
			plot.marker(root, valueOf(root));
		return [outcome, words, plot];
	}
	plot.trace(along, heights);
	graph(plot);
	const vertex = outcome !== 'line' && a !== 0 ? [-b / (2 * a)] : null;
	vertex?.push(f(vertex[0]));
	// What reading the graph goes to: the roots as printed, the vertex.
	sheet.curve = { f, x, y, svg, taken: plot.taken, roots: roots.map((root) => [root, valueOf(root)]), vertex: vertex?.[0] ?? null };
	Object.assign(sheet, { differs, rounded });
	for (const root of shownRoots)
		plot.marker(root, valueOf(root), 0, plot.stretch(valueOf(root)));
	// The vertex and the y-intercept, where they are in view and stand apart
	// from the roots' markers; a double root's vertex around its marker, and
	// one square for both where they coincide.
	const close = (p, q) => Math.hypot(x(p[0]) - x(q[0]), y(p[1]) - y(q[1])) <= 12;
	const marked = roots.map((root) => [valueOf(root), 0]);
	const inView = (px, py) => px >= low && px <= high && py >= y.low && py <= y.high;
	const intercept = [0, f(0)];
	const both = vertex !== null && close(vertex, intercept);
	const computed = [];
	if (vertex && inView(...vertex) && (outcome === 'one' || !marked.some((m) => close(m, vertex))))
		computed.push(plot.computed(both ? ['vertex', 'intercept'] : ['vertex'], ...vertex, outcome === 'one'));
	if (!both && inView(...intercept) && ![...marked, ...(vertex ? [vertex] : [])].some((m) => close(m, intercept)))
		computed.push(plot.computed(['intercept'], ...intercept));
	// The axes' numbers over every marker and label: none hides one.
	svg.append(...svg.querySelectorAll('.axis'));
	// As tall as its roots' labels need: a phone's picture, and a kept one.
	if (height === sheet.height) {
		sheet.foot = LABEL_ROW + 20 + LABEL_GAP * Math.max(plot.labels - 1, 0);
		if (sheet.height === PHONE_HEIGHT)
			footed(svg, sheet);
	}
	if (computed.length > 0)
		words += `; ${computed.join(' i ')} policzyla ta strona z wpisanych wspolczynnikow, nie kwadrat`;
	return [outcome, words, plot];
}

// The complex plane from TOP to BOTTOM of the picture, the pair PAIR
// ([printed, re, im]) marked on it, clear of the labels TAKEN.
function complexPlane(sheet, svg, pair, top, bottom, taken) {
	const re = pair.map(([, r]) => r);
	const im = pair.map(([, , i]) => Math.abs(i));
	const reach = Math.max(Math.max(...re, 0) - Math.min(...re, 0), 2 * Math.max(...im)) || 2;
	const centre = (Math.max(...re, 0) + Math.min(...re, 0)) / 2;
	// One scale for both axes.
	const half = (reach * 1.3) / 2;
	const perPixel = Math.max((2 * half) / (sheet.right - LEFT), (2 * half) / (bottom - top));
	const halfX = (perPixel * (sheet.right - LEFT)) / 2;
	const halfY = (perPixel * (bottom - top)) / 2;
	const plot = new Plot(sheet, svg, scale(centre - halfX, centre + halfX, LEFT, sheet.right),
		scale(-halfY, halfY, bottom, top), Number(svg.getAttribute('height')), taken);
	// The pair's labels, as wide as the picture maybe, before the axes'
	// numbers, which may be left out; the markers over the axes.
	const [x0, y0] = [plot.x(0), plot.y(0)];
	plot.taken.push(Object.assign([LEFT, y0 - 1, sheet.right, y0 + 1], { axis: true }),
		Object.assign([x0 - 1, top, x0 + 1, bottom], { axis: true }));
	plot.pointMarkers(pair);
	plot.horizontalAxis('Re');
	plot.verticalAxis('Im', 'i');
	svg.append(...svg.querySelectorAll('.root'));
}

// The complex case's parabola, small, above its plane, in a picture no
// taller than the others: on a phone the answer, the picture and its words
// fit the screen.
const PARABOLA_BOTTOM = 116;
const PLANE_TOP = 146;
const COMPLEX_SHORTER = 80;

// The picture of the outcome; returns the outcome and the words said with it.
function picture(sheet, svg, output, typed) {
	const echoed = lines.echo.exec(output);
	const read = typedCoefficients(typed);
	const coefficients = echoed && [1, 2, 3].every((i) => agrees(read[i - 1], valueOf(echoed[i]), i < 3 ? 2 : 6)) ?
		read : null;
	// The numbers as typed, where they are plain decimals: each rounded once
	// to binary64, closer to what a student meant than kwadrat's floats.
	const decimals = typed.trim().split(/\s+/).slice(0, 3);
	if (coefficients && decimals.length === 3 &&
	    decimals.every((t, i) => /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t) && Math.fround(Number(t)) === read[i]))
		coefficients.asTyped = decimals.map(Number);
	const finite = (...printed) => printed.every((p) => Number.isFinite(valueOf(p)));
	const meaning = { inf: 'inf to nieskonczonosc', '-inf': '-inf to minus nieskonczonosc', nan: 'nan to nie liczba' };
	const unprintable = (...printed) => {
		const words = [...new Set(printed.join(' ').match(/-?inf|nan/g))].map((word) => meaning[word]);
		return `kwadrat wypisal ${printed.join(' i ')}: ${words.join(', ')}, nie ma tego gdzie zaznaczyc`;
	};
	// Roots that cannot be marked: the curve alone, where there is one, and
	// the page's roots beside what kwadrat printed.
	const unplottable = (outcome, printed, pairs) => {
		const words = unprintable(...printed);
		if (!coefficients?.every(Number.isFinite))
			return ['unplottable', `${words}, wiec nic tu nie rysuje`];
		const [, said, plot] = graphOf(sheet, svg, outcome, [], coefficients, `${words}; rysuje sama krzywa`, BOTTOM, sheet.height,
			outcome === 'one' ? [...pairs, ...pairs] : pairs);
		// Finite coefficients draw their curve, unless it overflows.
		if (!plot)
			return ['unplottable', `${words}, wiec nic tu nie rysuje`];
		return ['unplottable', said];
	};
	let match;
	if (lines.none.test(output)) {
		// What is left is c = 0: true for every x where c is 0, for none else.
		const c = coefficients?.[2] ?? valueOf(echoed?.[3] ?? 'nan');
		const words = c === 0 ? 'a, b i c sa zerami: zostaje 0 = 0, a to prawda dla kazdego x, wiec kazde x jest rozwiazaniem' :
			`a i b sa zerami: zostaje ${echoed?.[3] ?? 'c'} = 0, a to nieprawda, wiec zadne x nie jest rozwiazaniem`;
		if (!Number.isFinite(c))
			return ['none', words];
		// y = c, the graph of what is left.
		const [low, high] = sheet.view ?? [-5, 5];
		const plot = new Plot(sheet, svg, scale(low, high, LEFT, sheet.right), scale(...verticalBounds([c]), BOTTOM, TOP));
		const along = samples(low, high);
		plot.trace(along, along.map(() => c));
		graph(plot);
		sheet.curve = { f: () => c, x: plot.x, y: plot.y, svg, taken: plot.taken, roots: [], vertex: null };
		const point = plot.computed(['intercept'], 0, c);
		return ['none', `${words}; wykres to prosta y = ${echoed[3]}, ${c === 0 ? 'cala os x' : 'rownolegla do osi x'}` +
			`; ${point} policzyla ta strona z wpisanego c, nie kwadrat`];
	} else if ((match = lines.complex.exec(output))) {
		const [, r1, i1, r2, i2] = match;
		const printed = [`${r1}+${i1}i`, `${r2}+${i2}i`];
		if (!finite(r1, i1, r2, i2))
			return unplottable('complex', printed, [[r1, i1], [r2, i2]].map((parts) => parts.map(valueOf)));
		const pair = [[printed[0], valueOf(r1), valueOf(i1)], [printed[1], valueOf(r2), valueOf(i2)]];
		// The parabola, where it keeps off the x-axis; the plane under it.
		const [, words, plot] = graphOf(sheet, svg, 'complex', [], coefficients,
			`pierwiastki zespolone, sprzezone: ${printed.join(' i ')}`, PARABOLA_BOTTOM, PLANE_TOP - 4,
			pair.map(([, re, im]) => [re, im]));
		if (plot?.drawn) {
			const height = sheet.height - COMPLEX_SHORTER;
			svg.setAttribute('viewBox', `0 0 ${sheet.width} ${height}`);
			svg.setAttribute('height', height);
			complexPlane(sheet, svg, pair, PLANE_TOP, height - TOP, plot.taken);
			return ['complex', `${words}${plot.differs ? '' : '; parabola nie siega osi x'}; pod nia plaszczyzna zespolona`];
		}
		// The plane alone.
		svg.replaceChildren();
		sheet.curve = null;
		complexPlane(sheet, svg, pair, TOP, sheet.height - TOP, []);
		return ['complex', `${words}; pierwiastki na plaszczyznie zespolonej`];
	}

	let roots;
	let words;
	let outcome;
	if ((match = lines.two.exec(output))) {
		roots = [match[1], match[2]];
		outcome = 'two';
		words = `parabola przecina os x w dwoch punktach: ${roots[0]} i ${roots[1]}`;
	} else if ((match = lines.one.exec(output))) {
		roots = [match[1]];
		outcome = 'one';
		words = `parabola dotyka osi x w jednym punkcie: ${roots[0]}`;
	} else if ((match = lines.line.exec(output))) {
		roots = [match[1]];
		outcome = 'line';
		words = `prosta przecina os x w punkcie ${roots[0]}`;
	} else {
		return ['unplottable', 'kwadrat nie powiedzial, gdzie sa pierwiastki: nie ma czego narysowac'];
	}
	if (!finite(...roots))
		return unplottable(outcome, roots, roots.map((root) => [valueOf(root), 0]));
	return graphOf(sheet, svg, outcome, roots, coefficients, words).slice(0, 2);
}

// The width of a picture for a figure WIDTH wide.
const sheetWidth = (width) => Math.round(Math.min(640, Math.max(300, width - 2)));

// The point read moves in round steps of about this part of the view, so
// that it lands on round numbers, and on the roots and vertex keys go to.
const STEPS = 40;
// A kept picture: its width, and its text larger by KEPT_TEXT (page.css).
const KEPT_WIDTH = 576;
const KEPT_TEXT = 4 / 3;
// The table of values: this many rows each side of its middle.
const ROWS = 4;

// V to the digits that a pixel of PER_PIXEL tells apart, and no more.
function toPixel(v, perPixel) {
	if (v === 0 || !(perPixel > 0))
		return short(v);
	const decimals = Math.ceil(-Math.log10(perPixel));
	if (Math.abs(v) < 1e15 && decimals <= 12)
		return v.toFixed(Math.max(0, decimals));
	const significant = Math.min(17, Math.max(2, Math.ceil(Math.log10(Math.abs(v) / perPixel)) + 1));
	return v.toPrecision(significant);
}

const perPixel = (s) => Math.abs((s.high - s.low) / (s(s.high) - s(s.low)));

// The point of CURVE at AT, each coordinate to the digits a pixel tells apart.
const pointDigits = ({ f, x, y }, at) => [toPixel(at, perPixel(x)), toPixel(f(at), perPixel(y))];

// A number of the table of values: exact where a float of a round step is not.
const tabled = (v) => String(Number(v.toPrecision(10)));

// The graph of a figure of the page, all it keeps: the width of a label's
// character (monospace) as the browser draws it there, once measured; the
// figure's width as last laid out; the view, its x-range zoomed to (null for
// the whole); the x of the point read on the curve (null for none), kept
// where the user put it even out of view; the picture shown, as composed
// makes it, and the one foreseen.
export class Graph {
	constructor(figure, { char = 7.3, measured = false, shownWidth = 0 } = {}) {
		Object.assign(this, { figure, char, measured, shownWidth, view: null, reading: null, shown: null, foreseen: null });
	}

	// The browser's width of a label's character, measured in the picture
	// shown: a layout of the page, best done while it is idle.
	measure() {
		this.shownWidth = this.figure.clientWidth;
		const svg = this.figure.querySelector('svg');
		const probe = svg.appendChild(element('text', {}, '0'.repeat(20)));
		const width = probe.getComputedTextLength() / 20;
		probe.remove();
		if (width > 0) {
			this.char = width;
			this.measured = true;
		}
	}

	get width() {
		return sheetWidth(this.shownWidth || this.figure.clientWidth || 602);
	}

	// The curve of the picture shown, where there is one.
	get curve() {
		return this.shown?.curve ?? null;
	}

	// The picture of OUTPUT for TYPED in VIEW, WIDTH wide, made but not
	// shown: its SVG, the caption's words and what reading the graph needs of
	// it.
	composed(output, typed, view, width = this.width, char = this.char) {
		if (!this.measured)
			this.measure();
		const sheet = sheetOf(width, char, view);
		const svg = element('svg', {
			viewBox: `0 0 ${sheet.width} ${sheet.height}`,
			width: sheet.width,
			height: sheet.height,
			// The caption says what the picture shows, and names the figure.
			'aria-hidden': 'true',
		});
		const [outcome, words] = picture(sheet, svg, output, typed);
		const echoed = lines.echo.exec(output);
		if (svg.querySelector('line, polyline, circle') === null) {
			svg.setAttribute('viewBox', `0 0 ${sheet.width} ${EMPTY_HEIGHT}`);
			svg.setAttribute('height', EMPTY_HEIGHT);
			svg.append(element('text', { x: sheet.width / 2, y: EMPTY_HEIGHT / 2 + 5, 'text-anchor': 'middle', class: 'nothing' },
				'nic do narysowania'));
		}
		const caption = (echoed ? `${echoed[0].slice(echoWords.length)} = 0: ` : '') + words;
		return { output, typed, sheet, svg, caption, outcome, curve: sheet.curve };
	}

	// MADE shown, and the point read marked on it.
	show(made) {
		const { figure } = this;
		this.shown = made;
		if (made.svg.isConnected) {
			figure.querySelector('svg').remove();
			made.svg.removeAttribute('class');
		} else {
			figure.querySelector('svg').replaceWith(made.svg);
		}
		// A live region: rewritten where its words change alone.
		const caption = figure.querySelector('figcaption');
		if (caption.textContent !== made.caption)
			caption.textContent = made.caption;
		figure.dataset.outcome = made.outcome;
		figure.dataset.width = String(made.sheet.width);
		figure.dataset.differs = made.sheet.differs ? 'yes' : 'no';
		figure.dataset.rounded = made.sheet.rounded ? 'yes' : 'no';
		const { curve } = made;
		if (curve) {
			figure.dataset.view = `${curve.x.low} ${curve.x.high}`;
			if (this.reading !== null)
				this.mark();
		}
	}

	// The tools for the picture shown: the graph may be read, by keys, the
	// trace and the table, where there is a curve.
	equip() {
		const { figure, curve } = this;
		figure.dataset.curve = curve ? 'yes' : 'no';
		figure.querySelector('[role=group]').tabIndex = curve ? 0 : -1;
		for (const control of figure.querySelectorAll('.tools button, .trace input, .trace button'))
			control.disabled = !curve;
		this.tabulate();
	}

	// The picture shown drawn again, in its view.
	redraw() {
		this.show(this.composed(this.shown.output, this.shown.typed, this.view));
		this.equip();
	}

	// The point read marked where it is in view, its coordinates beside it
	// as the readout says them, where they hide no other label.
	mark() {
		const { curve: { f, x, y, svg, taken }, sheet } = this.shown;
		const { reading } = this;
		const [cx, cy] = [x(reading), y(f(reading))];
		if (!(reading >= x.low && reading <= x.high) || !Number.isFinite(cy) || cy < 0 || cy > Number(svg.getAttribute('height')))
			return;
		svg.append(element('circle', { class: 'reading', cx: fixed(cx), cy: fixed(cy), r: 4 }));
		const text = `(${pointDigits(this.shown.curve, reading).join('; ')})`;
		const place = [[cx + 8, cy - 10, 'start'], [cx - 8, cy - 10, 'end'], [cx + 8, cy + 18, 'start'], [cx - 8, cy + 18, 'end']]
			.find(([px, py, anchor]) => {
				const b = box(sheet.char, text, px, py, anchor);
				return b[0] >= 2 && b[2] <= sheet.width - 2 && b[1] >= 2 && b[3] <= svg.height.baseVal.value - 2 &&
					!taken.some((t) => !t.axis && overlap(t, b));
			});
		if (place)
			svg.append(element('text', { class: 'reading-label', x: fixed(place[0]), y: fixed(place[1]), 'text-anchor': place[2] }, text));
	}

	// The readout: the view and the point read, each a live region of the
	// graph's own, each said where it changed.
	say(which, words) {
		const output = this.figure.querySelector(`.readout [data-says=${which}]`);
		if (output.textContent !== words)
			output.textContent = words;
		output.parentElement.hidden = words === '';
	}

	sayPoint() {
		const [px, py] = pointDigits(this.curve, this.reading);
		this.say('point', `x = ${px}, y = ${py}`);
	}

	// The view's x and y ranges, and the roots in it.
	sayView() {
		const { x, y, roots } = this.curve;
		const range = (s) => `${toPixel(s.low, perPixel(s))} do ${toPixel(s.high, perPixel(s))}`;
		const seen = roots.filter(([, v]) => v >= x.low && v <= x.high).map(([printed]) => printed);
		const which = seen.length === 0 ? (roots.length > 0 ? 'bez pierwiastkow' : '') :
			`${seen.length === 1 ? 'pierwiastek' : 'pierwiastki'} ${seen.join(' i ')}`;
		this.say('view', `x od ${range(x)}, y od ${range(y)}${which && `; ${which}`}`);
	}

	// The view moved by BY, its span kept.
	moved(by) {
		const { low, high } = this.curve.x;
		this.view = [low + by, high + by];
	}

	// The point read at X, the view moved to show it where it is out of view.
	readTo(x) {
		const curve = this.curve;
		if (!curve || !Number.isFinite(x))
			return;
		const { low, high } = curve.x;
		if (x < low || x > high)
			this.moved(x - (low + high) / 2);
		const panned = x < low || x > high;
		this.reading = x;
		this.redraw();
		if (panned)
			this.sayView();
		this.sayPoint();
	}

	// The point read moved by STEPS round steps, the view with it where the
	// point would leave it or where PANNING.
	step(steps, panning = false) {
		const curve = this.curve;
		if (!curve)
			return;
		const { low, high } = curve.x;
		const unit = niceStep(high - low, STEPS);
		const from = this.reading !== null && this.reading >= low && this.reading <= high ?
			this.reading : Math.round((low + high) / 2 / unit) * unit;
		// From a point off the steps, the first step is to the next one on them.
		const k = steps > 0 ? Math.floor(from / unit + 1e-6) : Math.ceil(from / unit - 1e-6);
		const to = Number(((k + steps) * unit).toPrecision(15));
		const panned = panning || to < low || to > high;
		if (panned)
			this.moved(panning ? to - from : to < low ? to - low : to - high);
		this.reading = to;
		this.redraw();
		if (panned)
			this.sayView();
		this.sayPoint();
	}

	// The point read to the next root (KIND 'root', after the one read), the
	// vertex ('vertex') or the y-intercept ('intercept'), where there is one.
	jump(kind) {
		const curve = this.curve;
		if (!curve)
			return;
		const roots = curve.roots.map(([, v]) => v).filter(Number.isFinite).sort((p, q) => p - q);
		const at = {
			root: () => roots.find((v) => this.reading === null || v > this.reading + 1e-12) ?? roots[0],
			vertex: () => curve.vertex,
			intercept: () => (Number.isFinite(curve.f(0)) ? 0 : null),
		}[kind]();
		if (at !== null && at !== undefined)
			this.readTo(at);
	}

	// The x in the picture of CLIENT_X, a pointer's.
	pointed(clientX) {
		const { curve, sheet } = this.shown;
		const box = curve.svg.getBoundingClientRect();
		return curve.x.invert(((clientX - box.left) / box.width) * sheet.width);
	}

	// The point read where the pointer, or a touch, is.
	readAt(clientX) {
		if (!this.curve)
			return;
		this.reading = this.pointed(clientX);
		this.redraw();
		this.sayPoint();
	}

	// The view at hand, where a picture can be read: for a drag or a pinch
	// to start from.
	viewShown() {
		const curve = this.curve;
		return curve ? [curve.x.low, curve.x.high] : null;
	}

	// The view FROM moved with a drag of DX pixels of the screen.
	pan(from, dx) {
		const curve = this.curve;
		if (!curve || !from)
			return;
		const { sheet } = this.shown;
		const box = curve.svg.getBoundingClientRect();
		const [low, high] = from;
		const by = ((dx / box.width) * sheet.width * (high - low)) / (sheet.right - LEFT);
		this.viewed([low - by, high - by]);
	}

	// VIEW shown, or the whole where it is no view.
	viewed(view) {
		this.view = view === null || !view.every(Number.isFinite) ? null : widened(view);
		this.redraw();
		if (!this.curve)
			return;
		this.sayView();
		if (this.reading !== null)
			this.sayPoint();
	}

	// The view zoomed by FACTOR (below 1 in, above out) about the pointer at
	// CLIENT_X, or the point read, or the middle: the x there stays where it
	// is. FACTOR null, the whole view.
	zoom(factor, clientX = null) {
		const curve = this.curve;
		if (!curve)
			return;
		if (factor === null) {
			this.viewed(null);
			return;
		}
		const { low, high } = curve.x;
		const about = clientX !== null ? this.pointed(clientX) : this.reading ?? (low + high) / 2;
		const span = Math.max((high - low) * factor, LEAST_SPAN);
		const part = (about - low) / (high - low);
		this.viewed([about - span * part, about + span * (1 - part)]);
	}

	// The view FROM pinched: the x under each finger, at FROM_X (clients'
	// x), kept under it at TO_X.
	pinch(from, fromX, toX) {
		const curve = this.curve;
		if (!curve || !from || toX[0] === toX[1] || fromX[0] === fromX[1])
			return;
		const { sheet } = this.shown;
		const box = curve.svg.getBoundingClientRect();
		const at = (clientX) => ((clientX - box.left) / box.width) * sheet.width;
		const x = scale(from[0], from[1], LEFT, sheet.right);
		const [v0, v1] = fromX.map((c) => x.invert(at(c)));
		const [p0, p1] = toX.map(at);
		const span = Math.max(((v1 - v0) / (p1 - p0)) * (sheet.right - LEFT), LEAST_SPAN);
		const low = v0 - ((p0 - LEFT) / (sheet.right - LEFT)) * span;
		this.viewed([low, low + span]);
	}

	// The table of values, where it is open: around the vertex (the zero of
	// a line), a round step that fits the view.
	tabulate() {
		const values = this.figure.querySelector('.values');
		if (!values?.open)
			return;
		const curve = this.curve;
		const body = values.querySelector('tbody');
		if (!curve) {
			body.replaceChildren();
			return;
		}
		const { f, x, roots, vertex } = curve;
		// The greatest of 1, 2 and 5 times a power of 10 by which the table
		// stays in the view.
		const raw = (x.high - x.low) / (2 * ROWS);
		const power = 10 ** Math.floor(Math.log10(raw));
		const unit = [5, 2, 1].map((factor) => factor * power).find((step) => step <= raw * (1 + 1e-12)) ?? power;
		const middle = vertex ?? roots[0]?.[1] ?? 0;
		// Numbers alone, made here: no markup but the table's.
		body.innerHTML = Array.from({ length: 2 * ROWS + 1 }, (_, i) => middle + (i - ROWS) * unit)
			.map((at) => `<tr><td>${tabled(at)}</td><td>${tabled(f(at))}</td></tr>`).join('');
	}

	// The picture SHOWN in VIEW drawn again light, to be kept with its
	// answer: without its finer grid, its text larger (class kept), so that
	// printed small its numbers are still 8 pt, and as tall as its labels
	// need.
	light(shown, view) {
		const made = this.composed(shown.output, shown.typed, view, KEPT_WIDTH, this.char * KEPT_TEXT);
		made.svg.classList.add('kept');
		for (const part of made.svg.querySelectorAll('.grid .minor'))
			part.remove();
		if (made.sheet.foot)
			footed(made.svg, made.sheet);
		return made.svg;
	}

	// The table of values as it is left, where it is open.
	keptTable() {
		const values = this.figure.querySelector('.values');
		return values.open ? [values.querySelector('table').cloneNode(true)] : [];
	}

	// The picture shown, as it was left, to be kept with its answer, and
	// the table of values where it is open; once the answer is painted, the
	// picture drawn light.
	kept() {
		const svg = this.figure.querySelector('#graph > svg').cloneNode(true);
		const { shown, view } = this;
		if (shown)
			requestAnimationFrame(() => setTimeout(() => svg.replaceWith(this.light(shown, view))));
		return [svg, ...this.keptTable()];
	}

	// The same, as it is now, made light where it is called: for an answer
	// that keeps it only once the next answer is painted.
	keeping() {
		const { shown, view } = this;
		const svg = shown ? null : this.figure.querySelector('#graph > svg').cloneNode(true);
		const table = this.keptTable();
		return () => [shown ? this.light(shown, view) : svg, ...table];
	}

	// The picture of OUTPUT for TYPED drawn in COPY, a copy of the figure
	// that is not the page's, in a graph of its own that has this one's
	// measures.
	rehearse(copy, output, typed) {
		const rehearsed = new Graph(copy, this);
		rehearsed.show(rehearsed.composed(output, typed, null));
		rehearsed.equip();
	}

	// Makes the picture of OUTPUT for TYPED, as draw would show it, and lays
	// it out in the figure unseen: if draw is then asked for the same at the
	// same width, it shows that at once, with no layout to wait for.
	foresee(output, typed) {
		try {
			const made = this.composed(output, typed, null);
			made.svg.classList.add('foreseen');
			if (this.foreseen)
				this.foreseen.svg.replaceWith(made.svg);
			else
				this.figure.querySelector('svg').after(made.svg);
			this.foreseen = made;
		} catch {
			this.foreseen?.svg.remove();
			this.foreseen = null;
		}
	}

	// Draws the picture of what kwadrat printed (OUTPUT) for what was typed
	// (TYPED), in the whole view; its tools follow with equip().
	draw(output, typed) {
		const { figure } = this;
		this.view = null;
		this.reading = null;
		this.say('view', '');
		this.say('point', '');
		const made = this.foreseen;
		this.foreseen = null;
		try {
			if (made && made.output === output && made.typed === typed && made.sheet.width === this.width) {
				this.show(made);
			} else {
				made?.svg.remove();
				this.show(this.composed(output, typed, null));
			}
		} catch (error) {
			// The transcript goes on whatever happens here.
			figure.dataset.outcome = 'failed';
			figure.querySelector('figcaption').textContent = `wykresu nie udalo sie narysowac: ${error}`;
			this.shown = null;
		}
	}

	// The picture drawn again whenever the figure changes width, from now on.
	fit() {
		if (typeof ResizeObserver !== 'function')
			return;
		new ResizeObserver(() => {
			this.shownWidth = this.figure.clientWidth;
			if (this.shown && String(this.width) !== this.figure.dataset.width)
				this.redraw();
		}).observe(this.figure);
	}
}
