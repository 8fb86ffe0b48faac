// The browser version played as a player would, in headless Chromium: the page
// loads and reaches the home screen, Play opens level 1, the board shows every
// colour standing on it, level 1 is won by tapping its passengers at their points
// on the canvas, and after a reload the home screen offers level 2. Any error on
// the page's console, or any uncaught exception, fails the run.
//
// Usage: node play.cjs SITE_DIR [SHOT_DIR]   (SHOT_DIR keeps the board's screenshot)
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch, probe, waitFor} = require('./browser.cjs');

const site = path.resolve(process.argv[2] || 'build/web');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const root = path.resolve(__dirname, '..', '..');

// The passengers' colours, from the table the desktop's pictures are tested with.
function readPalette() {
	const text = fs.readFileSync(path.join(root, 'tools', 'assets', 'Palette.h'), 'utf8');
	const table = text.slice(text.indexOf('Palette{{'));
	return [...table.matchAll(/\{"(\w+)", 0x([0-9a-f]{6}),/g)].map(m => ({name: m[1], rgb: parseInt(m[2], 16)}));
}

// The colours of the passengers standing on the board at the start, not secret
// and not in a tunnel (as the desktop's picture test reads them).
function shownColours(level) {
	const record = JSON.parse(fs.readFileSync(path.join(root, 'assets', 'LevelInfo', `Level_${level}.json`), 'utf8'));
	const colours = new Set();
	for (const row of record.newCellMatrix)
		for (const cell of row.cellArray)
			if (!cell.isTunnel && cell.passengers.length && !cell.passengers[0].isSecret)
				colours.add(cell.passengers[0].color);
	return [...colours];
}

// Counts, in the page, the pixels of a PNG that show each colour lit more or
// less brightly (the colour times 0.55 to 1.5, give or take a little), and the
// picture's distinct colours: the desktop's screenshot test's measure.
async function measurePicture(page, png, rgbs) {
	return page.evaluate(async ({data, rgbs}) => {
		const image = new Image();
		image.src = 'data:image/png;base64,' + data;
		await image.decode();
		const canvas = document.createElement('canvas');
		canvas.width = image.width;
		canvas.height = image.height;
		const context = canvas.getContext('2d');
		context.drawImage(image, 0, 0);
		const pixels = context.getImageData(0, 0, image.width, image.height).data;
		const counts = rgbs.map(() => 0);
		const distinct = new Set();
		for (let i = 0; i < pixels.length; i += 4) {
			const q = [pixels[i], pixels[i + 1], pixels[i + 2]];
			if (((i / 4) % 2) === 0)
				distinct.add((q[0] << 16) | (q[1] << 8) | q[2]);
			rgbs.forEach((rgb, n) => {
				const c = [(rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255];
				const cc = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
				const k = (q[0] * c[0] + q[1] * c[1] + q[2] * c[2]) / cc;
				const d = Math.hypot(q[0] - k * c[0], q[1] - k * c[1], q[2] - k * c[2]);
				if (k > 0.55 && k < 1.5 && d < 18)
					++counts[n];
			});
		}
		return {counts, distinct: distinct.size};
	}, {data: png.toString('base64'), rgbs});
}

// Runs `setUp` on the site's origin in a fresh profile, then opens the game there;
// resolves to {page, context, home, messages} once the home screen is up.
async function openWithStored(browser, url, setUp) {
	const context = await browser.newContext({viewport: {width: 540, height: 960}});
	const page = await context.newPage();
	const messages = [];
	page.on('console', message => messages.push(`${message.type()}: ${message.text()}`));
	page.on('pageerror', error => messages.push(`uncaught: ${error.message}`));
	await page.goto(url + 'AppIcon128.png');  // the origin, without the game
	await page.evaluate(setUp);
	await page.goto(url + '?ads=off');
	const home = await waitFor(page, 'the home screen', p => p.screen === 'Home', 30);
	return {page, context, home, messages};
}

// In the page: every record of an IndexedDB database, as [key, value] pairs.
const ReadDatabase = `(name, table) => new Promise((resolve, reject) => {
	const r = indexedDB.open(name);
	r.onerror = () => reject(r.error);
	r.onsuccess = () => {
		const db = r.result;
		if (!db.objectStoreNames.contains(table)) { db.close(); resolve(null); return; }
		const tx = db.transaction(table, 'readonly');
		const keys = tx.objectStore(table).getAllKeys();
		const values = tx.objectStore(table).getAll();
		tx.oncomplete = () => { db.close(); resolve(keys.result.map((k, i) => [k, values.result[i]])); };
	};
})`;

// The store's contract (WebPrefs.h) against what a browser may hold.
async function storeChecks(browser, url, check) {
	// Damaged records: the whole store is copied aside, the readable values kept.
	{
		const {page, context, home, messages} = await openWithStored(browser, url, () => new Promise(done => {
			const r = indexedDB.open('quillrow', 1);
			r.onupgradeneeded = () => r.result.createObjectStore('values');
			r.onsuccess = () => {
				const tx = r.result.transaction('values', 'readwrite');
				tx.objectStore('values').put({t: 'i', v: 3}, 'CurrentLevel');
				tx.objectStore('values').put({t: 'i', v: 'lots'}, 'CoinCount');
				tx.objectStore('values').put(42, 'TimeToAddLife');
				tx.oncomplete = () => { r.result.close(); done(); };
			};
		}));
		const copy = await page.evaluate(`(${ReadDatabase})('quillrow-damaged-1', 'records')`);
		const kept = await page.evaluate(`(${ReadDatabase})('quillrow', 'values')`);
		const copied = copy ? Object.fromEntries(copy) : {};
		check('damaged stored values: the readable ones are carried over', home.level === 3, `level ${home.level}`);
		check('damaged stored values: the whole store is kept aside first',
			copied.CoinCount && copied.CoinCount.v === 'lots' && copied.TimeToAddLife === 42 &&
			copied.CurrentLevel && copied.CurrentLevel.v === 3, JSON.stringify(copy));
		check('damaged stored values: they leave the store and the console says where they went',
			kept && !kept.some(([k, v]) => k === 'TimeToAddLife' && v === 42) &&
			messages.some(m => m.includes('2 damaged value(s)') && m.includes('quillrow-damaged-1')),
			messages.filter(m => m.includes('quillrow')).join(' | '));
		await context.close();
	}
	// The journal: writes the database never confirmed win over what it holds and
	// reach it; a damaged journal is kept aside.
	{
		const {page, context, home} = await openWithStored(browser, url, () => new Promise(done => {
			localStorage.setItem('quillrow.unsaved', JSON.stringify({CurrentLevel: ['i', 5], Broken: ['i', 'x']}));
			const r = indexedDB.open('quillrow', 1);
			r.onupgradeneeded = () => r.result.createObjectStore('values');
			r.onsuccess = () => {
				const tx = r.result.transaction('values', 'readwrite');
				tx.objectStore('values').put({t: 'i', v: 4}, 'CurrentLevel');
				tx.oncomplete = () => { r.result.close(); done(); };
			};
		}));
		await waitFor(page, 'the journal\'s writes to be committed', p => p.unsaved === 0, 10);
		const stored = Object.fromEntries(await page.evaluate(`(${ReadDatabase})('quillrow', 'values')`));
		const journal = await page.evaluate(() => [localStorage.getItem('quillrow.unsaved'),
			localStorage.getItem('quillrow.unsaved.damaged-1')]);
		check('an unconfirmed write in the journal wins and reaches the database',
			home.level === 5 && stored.CurrentLevel && stored.CurrentLevel.v === 5, `level ${home.level}`);
		check('a damaged journal entry is kept aside and the journal empties once all is committed',
			journal[0] === null && journal[1] !== null && journal[1].includes('Broken'), JSON.stringify(journal));
		await context.close();
	}
}

// A phone-sized page at three pixels per CSS pixel: the canvas has the screen's
// own pixels (a sharp picture), and a tap still lands on what is under the finger.
async function highDensityCheck(browser, url, check) {
	const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 3,
		hasTouch: true, isMobile: true});
	const page = await context.newPage();
	await page.goto(url + '?ads=off');
	await waitFor(page, 'the home screen', p => p.screen === 'Home', 30);
	await page.waitForTimeout(200);
	const canvas = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
	check('on a high-density screen the canvas has the screen\'s own pixels',
		canvas[0] === canvas[2] * 3 && canvas[1] === canvas[3] * 3, canvas.join(' x '));
	// A home bar below: the page's safe-area insets (the probe
	// element's padding, as env(safe-area-inset-*) sets it) keep the controls clear.
	// The portrait picture leaves bars of 75 px above and below on this page, so
	// only insets deeper than them reach into it.
	const settings = 'HomeScreen.Setting_Btn_Click';
	const before = (await waitFor(page, 'the Settings button', p => p.point, 10, settings)).point;
	await page.addStyleTag({content: '#safe-area { padding: 0 0 150px 0 !important; }'});
	const after = (await waitFor(page, 'the Settings button to move', p => p.point && p.point[1] < before[1] - 20, 5,
		settings).catch(() => ({point: before}))).point;
	check('the page\'s safe-area insets keep the controls clear of the home bar', after[1] <= before[1] - 20 &&
		after[1] + 30 < 844 - 150, `Settings at y ${before[1].toFixed(0)}, then ${after[1].toFixed(0)}`);
	const play = await waitFor(page, 'the Play button', p => p.point, 10, 'HomeScreen.Play_Btn_Click');
	await page.touchscreen.tap(play.point[0], play.point[1]);
	const board = await waitFor(page, 'the board after Play', p => p.screen === 'GamePlay', 10).catch(() => null);
	check('on a high-density screen a tap on Play opens the board', board !== null);
	await context.close();
}

// The settings' links: a web link opens in a new tab that cannot reach back
// (noopener); a shared text goes to the clipboard where the browser has no share
// sheet. Nothing leaves this machine: every request elsewhere gets an empty page
// from the test itself.
async function linkChecks(browser, url, check) {
	const context = await browser.newContext({viewport: {width: 540, height: 960}, hasTouch: true});
	await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: url});
	await context.route('**/*', route => route.request().url().startsWith(url) ? route.continue()
		: route.fulfill({status: 200, contentType: 'text/html', body: '<!doctype html><title>elsewhere</title>'}));
	const page = await context.newPage();
	await page.goto(url + '?ads=off');
	await waitFor(page, 'the home screen', p => p.screen === 'Home', 30);
	const tap = async name => {
		const target = await waitFor(page, name, p => p.point, 5, name);
		await page.touchscreen.tap(target.point[0], target.point[1]);
	};
	await tap('HomeScreen.Setting_Btn_Click');
	await waitFor(page, 'the settings', p => p.popups.includes('Setting'), 5);
	const tabOpened = context.waitForEvent('page', {timeout: 5000}).catch(() => null);
	await tap('SettingPopUp.Privacy_Btn_Click');
	const tab = await tabOpened;
	let opener = 'no tab';
	if (tab) {
		await tab.waitForURL(address => address.protocol === 'https:', {timeout: 5000}).catch(() => {});
		await tab.waitForLoadState('load').catch(() => {});
		opener = await tab.evaluate(() => window.opener).catch(e => 'unknown: ' + e.message);
	}
	check('a web link opens in a new tab without a way back to the game (noopener)', tab !== null && opener === null,
		tab ? `${tab.url()}, opener ${JSON.stringify(opener)}` : 'no tab opened');
	if (tab)
		await tab.close();
	const hasShareSheet = await page.evaluate(() => typeof navigator.share === 'function');
	await tap('SettingPopUp.Share_Btn_Click');
	await page.waitForTimeout(500);
	const copied = await page.evaluate(() => navigator.clipboard.readText()).catch(e => 'unreadable: ' + e.message);
	check('a shared text goes to the share sheet, else to the clipboard',
		hasShareSheet || copied.includes('Quillrow'), hasShareSheet ? 'share sheet' : JSON.stringify(copied));
	await context.close();
}

async function main() {
	const {server, url} = await serve(site);
	const browser = await launch();
	const results = [];
	const errors = [];
	const check = (name, ok, detail = '') => {
		results.push(ok);
		console.log(`${ok ? 'ok' : 'FAILED'} - ${name}${detail ? ': ' + detail : ''}`);
	};
	try {
		const context = await browser.newContext({viewport: {width: 540, height: 960}, deviceScaleFactor: 1,
			hasTouch: true});
		const watch = tab => {
			tab.on('console', message => {
				if (message.type() === 'error')
					errors.push(`console: ${message.text()}`);
			});
			tab.on('pageerror', error => errors.push(`uncaught: ${error.message}`));
			tab.on('requestfailed', request => errors.push(`request failed: ${request.url()}`));
		};
		let page = await context.newPage();
		watch(page);

		// The simulated ads stay off, so that no card of theirs covers what is tapped.
		const address = url + '?ads=off';
		const loaded = Date.now();
		await page.goto(address);
		const home = await waitFor(page, 'the home screen', p => p.screen === 'Home', 30);
		check('the page reaches the home screen', true, `${((Date.now() - loaded) / 1000).toFixed(2)} s`);
		check('a new player starts on level 1', home.level === 1, `level ${home.level}`);

		const soundState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext
			? Module.SDL2.audioContext.state : 'none');
		const silentBefore = await soundState();
		const play = await waitFor(page, 'the Play button', p => p.point, 10, 'HomeScreen.Play_Btn_Click');
		await page.touchscreen.tap(play.point[0], play.point[1]);
		await page.waitForTimeout(300);
		const soundAfter = await soundState();
		check('sound starts with the first touch', silentBefore === 'suspended' && soundAfter === 'running',
			`${silentBefore}, then ${soundAfter}`);
		let board = await waitFor(page, 'level 1\'s board', p => p.screen === 'GamePlay' && p.passengers.length > 0 &&
			p.boatColor !== undefined, 20);
		// The boats sail in before the first tap counts.
		await page.waitForTimeout(3000);

		const shot = await page.screenshot();
		if (shotDir) {
			fs.mkdirSync(shotDir, {recursive: true});
			fs.writeFileSync(path.join(shotDir, 'web-level-1.png'), shot);
		}
		const palette = readPalette();
		const colours = shownColours(1);
		const picture = await measurePicture(page, shot, colours.map(c => palette[c].rgb));
		check('the board is drawn (not blank)', picture.distinct > 200, `${picture.distinct} colours`);
		colours.forEach((colour, n) => check(`the ${palette[colour].name} passengers show on the board`,
			picture.counts[n] >= 15, `${picture.counts[n]} pixels`));

		// Tap passengers of the docked boat's colour (any other when none is free),
		// each once its walk has room, until the level is won.
		const end = Date.now() + 60000;
		const tapped = new Map();
		let won = false;
		while (Date.now() < end) {
			board = await probe(page);
			if (board.popups.includes('LevelComplete')) {
				won = true;
				break;
			}
			const standing = board.passengers.filter(p => (tapped.get(`${p.x},${p.y}`) || 0) < 3);
			const next = standing.find(p => p.color === board.boatColor) || standing[0];
			if (next) {
				const cell = `${next.x},${next.y}`;
				tapped.set(cell, (tapped.get(cell) || 0) + 1);
				await page.touchscreen.tap(next.point[0], next.point[1]);
			}
			await page.waitForTimeout(1300);
		}
		check('level 1 is won by tapping its passengers', won, won ? '' : `last probe ${JSON.stringify(board)}`);

		// The tab is closed at once, whether or not the browser has answered the
		// writes yet, and the game opened again in a new one: nothing is lost.
		await page.close();
		page = await context.newPage();
		watch(page);
		await page.goto(address);
		let again = await waitFor(page, 'the home screen in a new tab', p => p.screen === 'Home', 30);
		check('after the tab is closed the player is on level 2', again.level === 2, `level ${again.level}`);
		await page.reload();
		again = await waitFor(page, 'the home screen after the reload', p => p.screen === 'Home', 30);
		check('and after a reload too', again.level === 2, `level ${again.level}`);

		// Escape is the back key (at home it offers to quit); the browser's back
		// gesture is one too (here it closes the offer).
		await page.keyboard.press('Escape');
		await waitFor(page, 'the quit offer after Escape', p => p.popups.includes('Quit'), 5);
		await page.evaluate(() => history.back());
		const back = await waitFor(page, 'the quit offer to close on the browser\'s back', p => !p.popups.includes('Quit'), 5);
		check('Escape and the browser\'s back gesture are the back key', !back.popups.includes('Quit'));

		// The page going hidden pauses the game, which schedules its reminders; they
		// are stored and are there after a reload.
		await page.evaluate(() => {
			Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
			document.dispatchEvent(new Event('visibilitychange'));
		});
		await page.waitForTimeout(1500);
		const soundHidden = await soundState();
		check('the sound stops while the page is hidden', soundHidden === 'suspended', soundHidden);
		await page.reload();
		await waitFor(page, 'the home screen after hiding', p => p.screen === 'Home', 30);
		const reminders = await page.evaluate(() => {
			try {
				return JSON.parse(new TextDecoder().decode(FS.readFile('/save/reminders.json')));
			} catch (e) {
				return String(e);
			}
		});
		const kept = reminders && Array.isArray(reminders.reminders) ? reminders.reminders.length : 0;
		check('the reminders a hidden page schedules are kept', kept > 0, JSON.stringify(reminders).slice(0, 200));
		const listed = await page.evaluate(() => QuillrowPage.reminders());
		check('the kept reminders are listed as on the desktop', listed.split('\n').filter(l => l.trim()).length >= kept,
			JSON.stringify(listed.slice(0, 160)));

		// A page cannot close itself: the quit offer's "Yes" ends the game and the page says so.
		await page.keyboard.press('Escape');
		const yes = await waitFor(page, 'the quit offer\'s Yes', p => p.popups.includes('Quit') && p.point, 5,
			'QuitPopUp.Yes_Btn_Click');
		await page.touchscreen.tap(yes.point[0], yes.point[1]);
		await page.waitForFunction(() => !QuillrowPage.isRunning(), null, {timeout: 5000}).catch(() => {});
		const closed = await page.evaluate(() => [QuillrowPage.isRunning(), document.body.innerText]);
		check('the quit offer\'s "Yes" ends the game and the page says so',
			!closed[0] && closed[1].includes('Reload the page to play again'), JSON.stringify(closed));
		check('the page\'s console shows no error', errors.length === 0, errors.slice(0, 5).join(' | '));
		await context.close();

		await storeChecks(browser, url, check);
		await highDensityCheck(browser, url, check);
		await linkChecks(browser, url, check);
	} catch (error) {
		check('the run ends', false, error.message);
		if (errors.length)
			console.log('console errors: ' + errors.slice(0, 5).join(' | '));
	} finally {
		await browser.close();
		server.close();
	}
	const failed = results.filter(ok => !ok).length;
	console.log(`web: ${results.length - failed} passed, ${failed} failed`);
	process.exit(failed ? 1 : 0);
}

main();
