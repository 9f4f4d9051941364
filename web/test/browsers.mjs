// What the page's test and its benchmark share: Debian's browsers under
// puppeteer-core, a page that may load nothing but itself, and the case
// table of tests/dialogue.cases.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { formats } from '../src/messages.js';

export function required(name) {
	const value = process.env[name];
	if (!value) {
		console.error(`${name} is not set (see the head of ${process.argv[1]})`);
		process.exit(2);
	}
	return value;
}

// puppeteer-core from the build folder's node_modules (KWADRAT_MODULES),
// where `npm ci` put web/package-lock.json's packages.
export function puppeteer() {
	return createRequire(resolve(required('KWADRAT_MODULES'), 'kwadrat-web.cjs'))('puppeteer-core');
}

// Chromium over the DevTools protocol, Firefox over WebDriver BiDi, each
// Debian's own: nothing is downloaded.
export const browsers = {
	chromium: {
		browser: 'chrome',
		executablePath: process.env.KWADRAT_CHROMIUM || '/usr/bin/chromium',
		// Root has no user namespace for the sandbox here.
		args: process.getuid?.() === 0 ? ['--no-sandbox'] : [],
	},
	firefox: {
		browser: 'firefox',
		protocol: 'webDriverBiDi',
		executablePath: process.env.KWADRAT_FIREFOX || '/usr/bin/firefox-esr',
	},
};

export function chosenBrowsers() {
	const names = (process.env.KWADRAT_BROWSERS || 'chromium,firefox').split(',');
	for (const name of names)
		if (!(name in browsers))
			throw new Error(`KWADRAT_BROWSERS: no browser ${name} (${Object.keys(browsers)})`);
	return names;
}

export async function launch(name, options = {}) {
	return puppeteer().launch({ headless: true, ...browsers[name], ...options });
}

// A new page at URL that may request nothing but URL itself (and the data:
// URLs written in it): every other request is refused and goes on the list
// of problems, with every error on the console, page error and CSP report.
export async function guardedPage(browser, url, { beforeLoad } = {}) {
	const page = await browser.newPage();
	const problems = [];
	await page.setRequestInterception(true);
	page.on('request', (request) => {
		const asked = request.url();
		if (asked === url || asked.startsWith('data:')) {
			request.continue();
		} else {
			problems.push(`requested ${asked}`);
			request.abort();
		}
	});
	page.on('console', (message) => {
		if (['error', 'warn', 'warning', 'assert'].includes(message.type()))
			problems.push(`console ${message.type()}: ${message.text()}`);
	});
	page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
	await page.evaluateOnNewDocument(() => {
		document.addEventListener('securitypolicyviolation', (event) =>
			console.error(`CSP: ${event.violatedDirective} refused ${event.blockedURI}`));
	});
	if (beforeLoad)
		await page.evaluateOnNewDocument(beforeLoad);
	return { page, problems };
}

export const pageUrl = (file) => pathToFileURL(file).href;

// The cases of a table in the format of tests/dialogue.cases: name, what is
// typed (its escapes as printf %b reads them), where standard output goes,
// and the lines kwadrat prints.
export function readCases(file) {
	const escapes = { n: '\n', t: '\t', r: '\r', v: '\v', f: '\f', a: '\x07', b: '\b', '\\': '\\' };
	const unescape = (text) => text.replace(/\\(.)/g, (whole, c) => {
		if (!(c in escapes))
			throw new Error(`${file}: no escape ${whole} here`);
		return escapes[c];
	});
	const cases = [];
	let current = null;
	for (const line of readFileSync(file, 'utf8').split('\n')) {
		if (line.startsWith('== ')) {
			current = { name: line.slice(3), typed: '', stdin: null, stdout: null, status: 0, stderr: '', lines: [] };
			cases.push(current);
		} else if (current === null) {
			continue;
		} else if (line === '') {
			current = null;
		} else if (line.startsWith('in:')) {
			current.typed = unescape(line.replace(/^in: ?/, ''));
		} else if (line.startsWith('stdin: ')) {
			current.stdin = line.slice('stdin: '.length);
		} else if (line.startsWith('stdout: ')) {
			current.stdout = line.slice('stdout: '.length);
		} else if (line.startsWith('windows stderr: ')) {
			continue;
		} else if (line.startsWith('status: ')) {
			current.status = Number(line.slice('status: '.length));
		} else if (line.startsWith('stderr: ')) {
			current.stderr = `${line.slice('stderr: '.length)}\n`;
		} else {
			current.lines.push(line);
		}
	}
	for (const c of cases)
		c.output = c.lines.map((line) => `${line}\n`).join('');
	return cases;
}

// The log is aria-busy from a keystroke that reaches kwadrat until the page
// has shown all that kwadrat wrote for it.
export async function settled(page) {
	await page.waitForFunction(() => document.getElementById('log')?.getAttribute('aria-busy') === 'false',
		{ polling: 'mutation', timeout: 30000 });
}

export const PROMPT = formats.KWADRAT_PROMPT;
