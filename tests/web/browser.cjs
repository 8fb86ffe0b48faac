// What the browser test and the browser figures share: the site served on
// 127.0.0.1 from a small server of the test's own, and headless Chromium (the
// system's, found on PATH or named by CHROMIUM) driven through playwright-core.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const {execFileSync} = require('child_process');
const {chromium} = require('playwright-core');

const Types = {
	'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
	'.data': 'application/octet-stream', '.png': 'image/png',
};

// Serves `dir` on 127.0.0.1 at a free port; resolves to {server, url}.
function serve(dir) {
	const server = http.createServer((request, response) => {
		const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
		const file = path.join(dir, name === '/' ? 'index.html' : name);
		if (!file.startsWith(path.resolve(dir) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
			response.writeHead(404);
			response.end();
			return;
		}
		response.writeHead(200, {'Content-Type': Types[path.extname(file)] || 'application/octet-stream',
			'Cache-Control': 'no-store'});
		fs.createReadStream(file).pipe(response);
	});
	return new Promise(resolve => server.listen(0, '127.0.0.1', () =>
		resolve({server, url: `http://127.0.0.1:${server.address().port}/`})));
}

function findChromium() {
	if (process.env.CHROMIUM)
		return process.env.CHROMIUM;
	for (const name of ['chromium', 'chromium-browser']) {
		try {
			return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
		} catch (e) {
		}
	}
	throw new Error('no chromium on PATH (install Debian\'s chromium, or name one with CHROMIUM=...)');
}

// Headless Chromium drawing WebGL in software (SwiftShader), with none of its
// own connections to the outside.
function launch() {
	return chromium.launch({
		executablePath: findChromium(),
		headless: true,
		args: ['--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
			'--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
	});
}

// The game's probe (WebApp::Probe) once the game runs; null before.
async function probe(page, pointName = '') {
	return page.evaluate(name => (typeof QuillrowPage !== 'undefined' && QuillrowPage.isRunning())
		? QuillrowPage.probe(name) : null, pointName);
}

// Polls `test` on the probe until it holds; the last probe, or an error after `seconds`.
async function waitFor(page, what, test, seconds, pointName = '') {
	const end = Date.now() + seconds * 1000;
	let last = null;
	while (Date.now() < end) {
		last = await probe(page, pointName);
		if (last && test(last))
			return last;
		await page.waitForTimeout(100);
	}
	throw new Error(`${what} did not happen within ${seconds} s (last probe: ${JSON.stringify(last)})`);
}

module.exports = {serve, launch, probe, waitFor};
