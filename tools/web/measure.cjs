// The browser version's figures, in headless Chromium with software WebGL:
// download sizes (raw and gzip), time from page load to the game drawing and to
// the home screen, frames a second on a board at 540 x 960, memory; and, with a
// folder named, screenshots of the home screen and of a level.
//
// Usage (after make web and make test-web, which installs playwright-core):
//   NODE_PATH=build/web-test/node_modules node tools/web/measure.cjs build/web [SHOT_DIR]
// Options by environment: FPS_LEVEL (455), FPS_SECONDS (10), SHOT_LEVEL (7).
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const {serve, launch, probe, waitFor} = require('../../tests/web/browser.cjs');

const site = path.resolve(process.argv[2] || 'build/web');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const fpsLevel = Number(process.env.FPS_LEVEL || 455);
const fpsSeconds = Number(process.env.FPS_SECONDS || 10);
const shotLevel = Number(process.env.SHOT_LEVEL || 7);
const mb = bytes => (bytes / 1e6).toFixed(2) + ' MB';

function sizes() {
	let raw = 0, gzip = 0;
	for (const name of fs.readdirSync(site).sort()) {
		const data = fs.readFileSync(path.join(site, name));
		const packed = zlib.gzipSync(data, {level: 9}).length;
		raw += data.length;
		gzip += packed;
		console.log(`  ${name}: ${mb(data.length)} raw, ${mb(packed)} gzip`);
	}
	console.log(`  the whole site: ${mb(raw)} raw, ${mb(gzip)} gzip`);
}

async function newPage(browser) {
	const context = await browser.newContext({viewport: {width: 540, height: 960}, deviceScaleFactor: 1,
		hasTouch: true});
	const page = await context.newPage();
	page.on('console', message => {
		if (message.type() === 'error')
			console.log('  console error: ' + message.text());
	});
	return {context, page};
}

async function main() {
	console.log('download:');
	sizes();
	const {server, url} = await serve(site);
	const browser = await launch();
	try {
		// Load: a fresh profile each time, so nothing is cached.
		for (let run = 1; run <= 3; ++run) {
			const {context, page} = await newPage(browser);
			const start = Date.now();
			await page.goto(url + '?ads=off');
			await waitFor(page, 'the first frame', p => p.screen, 30);
			const drawing = (Date.now() - start) / 1000;
			await waitFor(page, 'the home screen', p => p.screen === 'Home', 30);
			const home = (Date.now() - start) / 1000;
			console.log(`load ${run}: the game draws after ${drawing.toFixed(2)} s, the home screen is up after ` +
				`${home.toFixed(2)} s`);
			if (run === 1 && shotDir) {
				await page.waitForTimeout(1500);
				fs.mkdirSync(shotDir, {recursive: true});
				await page.screenshot({path: path.join(shotDir, 'web-home.png')});
			}
			await context.close();
		}

		// Frames a second on a large board, counted by the page's animation frames.
		{
			const {context, page} = await newPage(browser);
			await page.goto(url + `?ads=off&level=${fpsLevel}`);
			await waitFor(page, `level ${fpsLevel}'s board`, p => p.screen === 'GamePlay' && p.passengers.length, 60);
			await page.waitForTimeout(4000);
			const frames = await page.evaluate(seconds => new Promise(resolve => {
				let count = 0;
				const end = performance.now() + seconds * 1000;
				const step = now => {
					++count;
					if (now < end)
						requestAnimationFrame(step);
					else
						resolve(count);
				};
				requestAnimationFrame(step);
			}), fpsSeconds);
			console.log(`level ${fpsLevel} at 540 x 960: ${(frames / fpsSeconds).toFixed(1)} frames a second ` +
				`over ${fpsSeconds} s`);
			const memory = await page.evaluate(() => ({
				wasm: Module.HEAP8.length,
				js: performance.memory ? performance.memory.usedJSHeapSize : 0,
			}));
			const cdp = await context.newCDPSession(page);
			await cdp.send('Performance.enable');
			const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics
				.map(m => [m.name, m.value]));
			console.log(`memory on level ${fpsLevel}: the game's wasm memory ${mb(memory.wasm)}, ` +
				`the page's JavaScript heap ${mb(metrics.JSHeapUsedSize || memory.js)} used of ` +
				`${mb(metrics.JSHeapTotalSize || 0)}`);
			await context.close();
		}

		if (shotDir) {
			const {context, page} = await newPage(browser);
			await page.goto(url + `?ads=off&level=${shotLevel}`);
			await waitFor(page, `level ${shotLevel}'s board`, p => p.screen === 'GamePlay' && p.passengers.length, 60);
			await page.waitForTimeout(3500);
			await page.screenshot({path: path.join(shotDir, `web-level-${shotLevel}.png`)});
			console.log(`screenshots in ${shotDir}`);
			await context.close();
		}
	} finally {
		await browser.close();
		server.close();
	}
}

main().catch(error => {
	console.error(error.message);
	process.exit(1);
});
