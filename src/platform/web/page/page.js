// Quillrow's page: the store the game's progress lives in (QuillrowStore), the
// page's events handed to the game (QuillrowPage), and the emscripten Module
// that starts it. The game's side of each is in src/platform/web and
// src/app/web; WebPrefs.h states the store's contract.
'use strict';

// The player's progress in IndexedDB, with a journal in localStorage for the
// writes the database has not committed yet (see WebPrefs.h).
const QuillrowStore = (() => {
	const DbName = 'quillrow';
	const Table = 'values';
	const JournalKey = 'quillrow.unsaved';

	let db = null;
	const values = new Map();   // key -> {t: 'i' | 's', v}
	const pending = new Map();  // key -> number of its last write, until the database commits it
	const failed = new Set();   // keys whose last transaction failed: sent again with the next write
	const reported = new Set(); // kinds of failure already on the console
	let journal = {};           // key -> [t, v]: what the database has not confirmed
	let journalWorks = true;    // the last journal write went through
	let serial = 0;

	const isValid = (t, v) => (t === 'i' && Number.isInteger(v) && v >= -2147483648 && v <= 2147483647) ||
		(t === 's' && typeof v === 'string');
	const warn = text => console.warn('quillrow: ' + text);
	const reportOnce = (kind, text) => {
		if (!reported.has(kind)) {
			reported.add(kind);
			warn(text);
		}
	};
	const request = r => new Promise((ok, fail) => {
		r.onsuccess = () => ok(r.result);
		r.onerror = () => fail(r.error);
	});
	const committed = tx => new Promise((ok, fail) => {
		tx.oncomplete = () => ok();
		tx.onerror = () => fail(tx.error);
		tx.onabort = () => fail(tx.error || new DOMException('the transaction was aborted', 'AbortError'));
	});
	const describe = e => (e && (e.name || e.message)) || String(e);

	function saveJournal() {
		try {
			if (Object.keys(journal).length)
				localStorage.setItem(JournalKey, JSON.stringify(journal));
			else
				localStorage.removeItem(JournalKey);
			journalWorks = true;
		} catch (e) {
			journalWorks = false;
			reportOnce('journal', `the page's journal of unsaved values cannot be written (${describe(e)}); ` +
				'a value is safe only once the database has it');
		}
	}

	// The database with our table; a database of the name without it gets it added.
	async function openDatabase() {
		let version;
		for (let attempt = 0; attempt < 2; ++attempt) {
			const r = indexedDB.open(DbName, version);
			r.onupgradeneeded = () => {
				if (!r.result.objectStoreNames.contains(Table))
					r.result.createObjectStore(Table);
			};
			const opened = await request(r);
			if (opened.objectStoreNames.contains(Table))
				return opened;
			version = opened.version + 1;
			opened.close();
		}
		throw new Error('the database has no table of values');
	}

	// A copy of every record, damaged ones too, in a database of its own whose name
	// no earlier copy has.
	async function keepAside(records) {
		for (let n = 1; ; ++n) {
			const name = `${DbName}-damaged-${n}`;
			let fresh = false;
			const r = indexedDB.open(name, 1);
			r.onupgradeneeded = event => {
				fresh = event.oldVersion === 0;
				if (fresh)
					r.result.createObjectStore('records');
			};
			const copy = await request(r);
			if (!fresh) {
				copy.close();
				continue;
			}
			const tx = copy.transaction('records', 'readwrite', {durability: 'strict'});
			for (const [key, record] of records)
				tx.objectStore('records').put(record, key);
			await committed(tx);
			copy.close();
			return name;
		}
	}

	// Reads the store before the game starts: the database, then the journal over it.
	async function open() {
		let records = [];
		try {
			db = await openDatabase();
			const tx = db.transaction(Table, 'readonly');
			const [keys, stored] = await Promise.all([request(tx.objectStore(Table).getAllKeys()),
				request(tx.objectStore(Table).getAll())]);
			records = keys.map((key, i) => [key, stored[i]]);
		} catch (e) {
			if (db)
				db.close();
			db = null;
			warn(`the progress store (IndexedDB "${DbName}") cannot be opened (${describe(e)}); ` +
				"this session keeps its progress in memory and the page's journal");
		}
		const damaged = [];
		for (const [key, record] of records) {
			if (typeof key === 'string' && record && typeof record === 'object' && isValid(record.t, record.v))
				values.set(key, {t: record.t, v: record.v});
			else
				damaged.push(key);
		}
		if (db && damaged.length) {
			try {
				const copy = await keepAside(records);
				const tx = db.transaction(Table, 'readwrite', {durability: 'strict'});
				for (const key of damaged)
					tx.objectStore(Table).delete(key);
				await committed(tx);
				warn(`the progress store (IndexedDB "${DbName}") held ${damaged.length} damaged value(s), ` +
					`the first under the key ${JSON.stringify(String(damaged[0]))}; the whole store was kept in ` +
					`IndexedDB "${copy}" and the game goes on with the ${values.size} value(s) that could be read`);
			} catch (e) {
				// Nothing is deleted that was not copied: this session runs from memory.
				db.close();
				db = null;
				warn(`the progress store (IndexedDB "${DbName}") holds ${damaged.length} damaged value(s) and ` +
					`no copy of it could be made (${describe(e)}); it is left as it is and this session keeps ` +
					'its progress in memory');
			}
		}
		readJournal();
	}

	// Writes the last session made that the database never confirmed: newer than
	// what the database holds, so they win and are sent again.
	function readJournal() {
		let text = null;
		try {
			text = localStorage.getItem(JournalKey);
		} catch (e) {
			return;
		}
		if (text === null)
			return;
		let entries = null;
		try {
			entries = JSON.parse(text);
		} catch (e) {
		}
		const kept = {};
		let bad = 0;
		if (entries && typeof entries === 'object' && !Array.isArray(entries)) {
			for (const [key, entry] of Object.entries(entries)) {
				if (Array.isArray(entry) && entry.length === 2 && isValid(entry[0], entry[1]))
					kept[key] = entry;
				else
					++bad;
			}
		} else {
			bad = 1;
		}
		if (bad) {
			let n = 1;
			try {
				while (localStorage.getItem(`${JournalKey}.damaged-${n}`) !== null)
					++n;
				localStorage.setItem(`${JournalKey}.damaged-${n}`, text);
				warn(`the page's journal of unsaved values (localStorage "${JournalKey}") was damaged; it was ` +
					`kept as "${JournalKey}.damaged-${n}" and its ${Object.keys(kept).length} readable value(s) ` +
					'carried over');
			} catch (e) {
				warn(`the page's journal of unsaved values (localStorage "${JournalKey}") was damaged and no ` +
					`copy of it could be kept (${describe(e)}); its ${Object.keys(kept).length} readable ` +
					'value(s) were carried over');
			}
		}
		journal = kept;
		for (const [key, [t, v]] of Object.entries(kept))
			values.set(key, {t, v});
		saveJournal();
		write(Object.keys(kept));
	}

	// One transaction for `keys` and every key whose last transaction failed.
	function write(keys) {
		if (!keys.length)
			return;
		const batch = new Map();
		for (const key of keys) {
			pending.set(key, ++serial);
			batch.set(key, serial);
		}
		if (!db)
			return;
		for (const k of failed)
			if (pending.has(k) && !batch.has(k))
				batch.set(k, pending.get(k));
		let tx;
		try {
			tx = db.transaction(Table, 'readwrite', {durability: 'strict'});
			for (const k of batch.keys()) {
				const record = values.get(k);
				tx.objectStore(Table).put({t: record.t, v: record.v}, k);
			}
		} catch (e) {
			onFailure(batch, e);
			return;
		}
		committed(tx).then(() => {
			for (const [k, s] of batch) {
				failed.delete(k);
				if (pending.get(k) === s) {
					pending.delete(k);
					delete journal[k];
				}
			}
			saveJournal();
		}, e => onFailure(batch, e));
	}

	function onFailure(batch, e) {
		for (const k of batch.keys())
			failed.add(k);
		reportOnce(describe(e), `the progress store could not store a value (${describe(e)}); it is kept in ` +
			'memory and the journal and stored with the next write that works');
	}

	return {
		open,
		// [[key, t, v], ...] for the game's copy.
		snapshot: () => JSON.stringify([...values].map(([key, {t, v}]) => [key, t, v])),
		// The writes of one game step, [[key, t, v], ...]: one journal entry, one transaction.
		put(rows) {
			for (const [key, t, v] of rows) {
				values.set(key, {t, v});
				journal[key] = [t, v];
			}
			saveJournal();
			write(rows.map(([key]) => key));
		},
		unsaved: () => pending.size,
		// The game's writes reach the journal or the database (else they live in memory only).
		isSaving: () => journalWorks || (db !== null && failed.size === 0),
	};
})();

// The page's side of the game: its size and safe area, its events, sound, links.
const QuillrowPage = (() => {
	const canvas = document.getElementById('canvas');
	const safeArea = document.getElementById('safe-area');
	const status = document.getElementById('status');
	// The address's options the page passes on, as the desktop's command line has them.
	const AddressOptions = ['ads', 'level', 'theme', 'mute', 'stats'];
	let running = false;
	let audioUnlocked = false;
	let saving = false;
	let saveAgain = false;

	function argumentsFromAddress(search) {
		const args = [];
		for (const [name, value] of new URLSearchParams(search)) {
			if (!AddressOptions.includes(name))
				continue;
			args.push('--' + name);
			if (value !== '')
				args.push(value);
		}
		return args;
	}

	function layout() {
		const box = canvas.getBoundingClientRect();
		const insets = getComputedStyle(safeArea);
		return {
			width: box.width,
			height: box.height,
			pixelRatio: window.devicePixelRatio || 1,
			top: parseFloat(insets.paddingTop) || 0,
			right: parseFloat(insets.paddingRight) || 0,
			bottom: parseFloat(insets.paddingBottom) || 0,
			left: parseFloat(insets.paddingLeft) || 0,
		};
	}

	// The sound's context (SDL's, on Web Audio): browsers start it only from a
	// player's gesture, so the first touch, click or key starts it.
	const audioContext = () => (Module.SDL2 && Module.SDL2.audioContext) || null;
	function unlockAudio() {
		audioUnlocked = true;
		resumeAudio();
	}
	function resumeAudio() {
		const context = audioContext();
		if (context && audioUnlocked && !document.hidden && context.state === 'suspended')
			context.resume().catch(() => {});
	}
	function suspendAudio() {
		const context = audioContext();
		if (context && context.state === 'running')
			context.suspend().catch(() => {});
	}

	// The save folder (reminders) goes to the browser's storage when the page hides.
	function syncSaveFolder() {
		if (!running)
			return;
		if (saving) {
			saveAgain = true;  // what changed during this pass goes with the next
			return;
		}
		saving = true;
		FS.syncfs(false, error => {
			saving = false;
			if (error)
				console.warn(`quillrow: the reminders could not be stored in the browser (${error})`);
			if (saveAgain) {
				saveAgain = false;
				syncSaveFolder();
			}
		});
	}

	function pointer(kind, event) {
		if (!running || !event.isPrimary)
			return;
		const box = canvas.getBoundingClientRect();
		Module._quillrow_web_pointer(kind, event.clientX - box.left, event.clientY - box.top);
	}

	function listen() {
		// A finger and the mouse are one pointer; a second finger is not heard.
		canvas.addEventListener('pointerdown', event => {
			unlockAudio();
			if (event.isPrimary && canvas.setPointerCapture)
				canvas.setPointerCapture(event.pointerId);
			event.preventDefault();
			pointer(0, event);
		});
		canvas.addEventListener('pointermove', event => pointer(1, event));
		canvas.addEventListener('pointerup', event => pointer(2, event));
		canvas.addEventListener('pointercancel', event => pointer(3, event));
		canvas.addEventListener('pointerleave', event => {
			if (event.pointerType === 'mouse')
				pointer(3, event);
		});
		canvas.addEventListener('contextmenu', event => event.preventDefault());
		window.addEventListener('keydown', event => {
			unlockAudio();
			if (event.key === 'Escape' && !event.repeat && running)
				Module._quillrow_web_back();
		}, true);
		// The browser's back gesture (or button) is the game's back key: the page keeps
		// one entry of its own on the history to be taken back from.
		history.pushState({quillrow: true}, '');
		window.addEventListener('popstate', () => {
			if (running)
				Module._quillrow_web_back();
			history.pushState({quillrow: true}, '');
		});
		document.addEventListener('visibilitychange', () => {
			if (!running)
				return;
			Module._quillrow_web_visible(document.hidden ? 0 : 1);
			if (document.hidden) {
				suspendAudio();
				syncSaveFolder();
			} else {
				resumeAudio();
			}
		});
		window.addEventListener('pagehide', () => {
			if (!running)
				return;
			Module._quillrow_web_visible(0);
			suspendAudio();
			syncSaveFolder();
		});
	}

	return {
		argumentsFromAddress,
		layout,
		started() {
			running = true;
			status.remove();
			listen();
			// `?reminders`: the list on the console, as `quillrow reminders` prints it.
			if (new URLSearchParams(location.search).has('reminders'))
				console.log(this.reminders());
			// A context made before any gesture starts suspended; one made after it may run.
			if (!audioUnlocked)
				suspendAudio();
		},
		failed() {
			status.textContent = 'This browser cannot run Quillrow (it needs WebGL 2).';
		},
		// The player quit: the game has ended, as a closed window would have.
		quit() {
			suspendAudio();
			syncSaveFolder();
			running = false;
			canvas.style.visibility = 'hidden';
			status.textContent = 'Quillrow has closed. Reload the page to play again.';
			document.body.appendChild(status);
		},
		openUrl(url) {
			window.open(url, '_blank', 'noopener,noreferrer');
		},
		// True when the page's share sheet took the text; false when it went to the clipboard.
		shareText(text) {
			if (navigator.share) {
				navigator.share({text}).catch(() => {});
				return true;
			}
			if (navigator.clipboard && navigator.clipboard.writeText)
				navigator.clipboard.writeText(text).catch(e =>
					console.warn(`quillrow: the text could not be put on the clipboard (${e && e.name})`));
			return false;
		},
		syncSaveFolder,
		// Where things are on the page (WebApp::Probe), for the browser test.
		probe(pointName = '') {
			const size = Module.lengthBytesUTF8(pointName) + 1;
			const name = Module._malloc(size);
			Module.stringToUTF8(pointName, name, size);
			const answer = Module._quillrow_web_probe(name);
			Module._free(name);
			const text = Module.UTF8ToString(answer);
			Module._free(answer);
			return JSON.parse(text);
		},
		isRunning: () => running,
		// The reminders the game has scheduled, as `quillrow reminders` lists them.
		reminders() {
			const answer = Module._quillrow_web_reminders();
			const text = Module.UTF8ToString(answer);
			Module._free(answer);
			return text;
		},
	};
})();

var Module = {
	canvas: document.getElementById('canvas'),
	arguments: QuillrowPage.argumentsFromAddress(location.search),
	preRun: [() => {
		// The game reads its progress and its reminders only once both are in.
		addRunDependency('quillrow-store');
		QuillrowStore.open().catch(e => console.warn('quillrow: ' + e)).finally(() =>
			removeRunDependency('quillrow-store'));
		FS.mkdir('/save');
		FS.mount(IDBFS, {}, '/save');
		addRunDependency('quillrow-save-folder');
		FS.syncfs(true, error => {
			if (error)
				console.warn(`quillrow: the reminders kept in the browser could not be read (${error})`);
			removeRunDependency('quillrow-save-folder');
		});
	}],
	print: text => console.log(text),
	// The game's messages on stderr name a fault: the page's console shows them as errors.
	printErr: text => console.error(text),
};
