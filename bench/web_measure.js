// Measures the browser build in headless Chromium: the transfer size gzipped, the time from
// navigation to the intro's first frame and where it goes, Chromium's CPU at the intro against a
// blank page's and in the command entry against the reference page's, and the time from a key
// to its letter on the canvas.
//
//   GLOAM_WEB_BUILD=$PWD/build/web GLOAM_WEB_TEST_TOOLS=$PWD/build/web-test GLOAM_SOURCE_DIR=$PWD \
//     node bench/web_measure.js [runs] [parts]
//
// parts, a comma-separated list, picks what is measured: transfer, start, still, typing, keys
// (all of them unless given). Prints one line per figure. Figures only: nothing here passes or
// fails. Pinned to two cores (taskset -c 2,3 node ...), it measures as on a 2-core machine.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require(path.join(path.resolve(process.env.GLOAM_SOURCE_DIR), 'tests', 'web', 'harness'));

const runs = Number(process.argv[2] || 7);
const parts = new Set((process.argv[3] || 'transfer,start,still,typing,keys').split(','));

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}
const median = (values) => percentile(values, 50);

// Every thread of a process and its descendants: its run time in nanoseconds
// (/proc/<pid>/task/<tid>/schedstat; the tick-based user and system times resolve only 10 ms,
// a tenth of a blank page's CPU over ten seconds) and its voluntary context switches, each one a
// sleep the thread woke from; by "pid/tid".
function treeTasks(rootPid) {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch (error) { /* gone meanwhile */ }
  }
  const tasks = new Map();
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        try {
          const seconds = Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
          const status = fs.readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
          const wakeUps = Number((status.match(/^voluntary_ctxt_switches:\s*(\d+)/m) || [0, 0])[1]);
          tasks.set(`${pid}/${task}`, { seconds, wakeUps });
        } catch (error) { /* the thread ended meanwhile */ }
      }
    } catch (error) { /* the process ended meanwhile */ }
    for (const child of children.get(pid) || []) stack.push(child);
  }
  return tasks;
}

// The browser's share of one core and its wake-ups a second over the next seconds: what every
// thread alive at the end did since the start (all of it for a thread that began meanwhile), so
// that a process ending meanwhile (a page closed before) takes nothing away.
async function cpuShare(browser, seconds) {
  const pid = browser.process().pid;
  const before = treeTasks(pid);
  await h.sleep(seconds * 1000);
  const after = treeTasks(pid);
  let used = 0, wakeUps = 0;
  for (const [task, now] of after) {
    const then = before.get(task) || { seconds: 0, wakeUps: 0 };
    used += now.seconds - then.seconds;
    wakeUps += now.wakeUps - then.wakeUps;
  }
  return { share: used / seconds, wakeUps: wakeUps / seconds };
}

// In the page, before its scripts: performance.now() of the steps of its start in
// window.gloamStart (the program's script run, its WebAssembly instantiated, its workers loaded
// and the runtime started, the canvas at the frame's size), and of the first animation frame
// whose canvas shows something in the intro's last row (row 7, "right?"): first. An animation
// frame's time is taken as its callback starts, before the probe reads the canvas back.
const watchStart = () => {
  const times = window.gloamStart = {};
  const note = (step) => { if (times[step] === undefined) times[step] = performance.now(); };
  const instantiate = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = function (...args) {
    note('wasm fetched');
    return instantiate.apply(this, args).then((result) => { note('wasm instantiated'); return result; });
  };
  // The page sets Module, then the program's script sets it again to itself.
  let module;
  Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (value) => {
    module = value;
    if (module.gloamWatched) {
      note('program script');
      return;
    }
    module.gloamWatched = true;
    note('page script');
    module.onRuntimeInitialized = () => note('runtime started');
  } });
  const look = () => {
    const frameTime = performance.now();
    const canvas = document.getElementById('screen');
    if (canvas && canvas.height === 480) {
      note('canvas at 640x480');
      const pixels = window.gloamReadCanvas(canvas, 7, 1, 6);
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] || pixels[i + 1] || pixels[i + 2]) {
          times.first = frameTime;
          return;
        }
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

// In the page: window.gloamReadCanvas(canvas, row, column, columns), the pixels of the text cells
// of row (from 1) and the columns from column on, on the game's canvas, through the game's own
// WebGL context (the one getContext gives again once the game made it): a read of just those
// pixels, where a copy of the canvas into a 2D canvas costs about 3 ms under SwiftShader, long
// enough to hold back the game's next draw.
const defineCanvasReader = () => {
  window.gloamReadCanvas = (canvas, row, column, columns) => {
    const gl = canvas.getContext('webgl');
    const scale = canvas.height / 480;
    const width = Math.round(8 * columns * scale), height = Math.round(16 * scale);
    const pixels = new Uint8Array(width * height * 4);
    gl.readPixels(Math.round((column - 1) * 8 * scale), canvas.height - Math.round(row * 16 * scale), width, height,
      gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    return pixels;
  };
};

// In the page: from each key-down of X or Backspace, by its time stamp, to the first animation
// frame whose canvas cell window.gloamKeyCell ({ row, column }) shows the key's work (X lit,
// Backspace dark again), its time taken as its callback starts. Nothing is read at the key
// itself, so the game takes it as it would unwatched.
const watchKeys = () => {
  const lit = () => window.gloamReadCanvas(document.getElementById('screen'), window.gloamKeyCell.row,
    window.gloamKeyCell.column, 1).some((value, i) => i % 4 !== 3 && value !== 0);
  window.gloamKeyMs = [];
  window.addEventListener('keydown', (event) => {
    if (event.code !== 'KeyX' && event.code !== 'Backspace') return;
    const start = event.timeStamp, letter = event.code === 'KeyX';
    const look = () => {
      const frameTime = performance.now();
      if (lit() === letter) window.gloamKeyMs.push(frameTime - start);
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
};

async function newPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  return page;
}

// The game's page at its command entry, the prompt's row found.
async function openCommandEntry(browser, address) {
  const page = await h.openPage(browser, address);
  await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
  await page.keyboard.press('Space');
  const turn = await h.waitForScreen(page, 'the command entry', (s) => s.rows.some((r) => r.startsWith('> ')));
  return { page, promptRow: turn.rows.findIndex((r) => r.startsWith('> ')) + 1 };
}

function measureTransfer(build) {
  // Every file of the page, as the zip holds them (the service worker caches the same).
  const worker = fs.readFileSync(path.join(build, 'service_worker.js'), 'utf8');
  const pageFiles = [...JSON.parse(worker.match(/const pageFiles = (\[[^\]]*\])/)[1].replace(/'/g, '"')), 'service_worker.js'];
  let raw = 0, gzipped = 0;
  for (const file of pageFiles) {
    const bytes = fs.readFileSync(path.join(build, file));
    raw += bytes.length;
    gzipped += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  const wasm = fs.statSync(path.join(build, 'gloamfiend.wasm')).size;
  const js = fs.statSync(path.join(build, 'gloamfiend.js')).size;
  console.log(`transfer: ${(raw / 1024).toFixed(0)} KB, gzipped ${(gzipped / 1024).toFixed(0)} KB` +
    ` (wasm ${(wasm / 1024).toFixed(0)} KB, program JS ${(js / 1024).toFixed(0)} KB, page files ${pageFiles.length})`);
}

// Loads of the page, one after another in one browser: the first registers the service worker,
// which then serves the others.
async function measureStart(browser, address) {
  const loads = [];
  for (let i = 0; i < runs; i++) {
    const page = await newPage(browser);
    await page.evaluateOnNewDocument(defineCanvasReader);
    await page.evaluateOnNewDocument(watchStart);
    await page.goto(address);
    await h.waitUntil('the first frame', () => page.evaluate(() => window.gloamStart.first), (value) => value !== undefined);
    loads.push(await page.evaluate(() => {
      const document = performance.getEntriesByType('navigation')[0];
      return { ...window.gloamStart, 'page parsed': document.domInteractive };
    }));
    await page.close();
  }
  const firsts = loads.map((load) => load.first);
  console.log(`navigation to the intro's first frame: median ${median(firsts).toFixed(0)} ms,` +
    ` min ${Math.min(...firsts).toFixed(0)} ms, max ${Math.max(...firsts).toFixed(0)} ms (${runs} loads:` +
    ` ${firsts.map((ms) => ms.toFixed(0)).join(', ')}; the first registers the service worker)`);
  const steps = Object.keys(loads[0]).filter((step) => step !== 'first').sort((a, b) => loads[0][a] - loads[0][b]);
  console.log(`  where it goes, median ms from navigation: ${[...steps, 'first']
    .map((step) => `${step} ${median(loads.map((load) => load[step] ?? NaN)).toFixed(0)}`).join(', ')}`);
}

// The blank page and the intro in turn, so that both see the same load on the machine. The
// first half minute after a page is opened holds the browser's own work on it (a page closed
// before, the WebAssembly compiled again at a higher tier in the background, collections):
// measured apart for both, and each page settled after it.
async function measureStill(browser, address) {
  const rounds = Math.max(3, Math.ceil(runs / 2)), settleSeconds = 30, windowSeconds = 20;
  const blank = [], intro = [], blankSettling = [], introSettling = [];
  for (let round = 0; round < rounds; round++) {
    const blankPage = await newPage(browser);
    await blankPage.goto('about:blank');
    blankSettling.push(await cpuShare(browser, settleSeconds));
    blank.push(await cpuShare(browser, windowSeconds));
    await blankPage.close();

    const introPage = await h.openPage(browser, address);
    await h.waitForScreen(introPage, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
    introSettling.push(await cpuShare(browser, settleSeconds));
    intro.push(await cpuShare(browser, windowSeconds));
    await introPage.close();
  }
  const share = (values) => median(values.map((v) => v.share));
  const wakeUps = (values) => median(values.map((v) => v.wakeUps));
  console.log(`Chromium CPU (all processes and threads, share of one core, ${rounds} rounds in turn,` +
    ` ${windowSeconds} s from ${settleSeconds} s after each page showed): blank page median` +
    ` ${percent(share(blank))} (${blank.map((v) => percent(v.share)).join(', ')}),` +
    ` intro median ${percent(share(intro))} (${intro.map((v) => percent(v.share)).join(', ')}):` +
    ` ${(share(intro) / share(blank)).toFixed(2)}x; by round` +
    ` ${intro.map((v, i) => (v.share / blank[i].share).toFixed(2) + 'x').join(', ')}`);
  console.log(`Chromium CPU in the first ${settleSeconds} s after each page showed: blank page median` +
    ` ${percent(share(blankSettling))}, intro median ${percent(share(introSettling))}`);
  console.log(`Chromium wake-ups a second, settled: blank page median ${wakeUps(blank).toFixed(1)},` +
    ` intro median ${wakeUps(intro).toFixed(1)}`);
}

const percent = (share) => `${(share * 100).toFixed(2)} %`;

// The command entry and the reference page (bench/reference/web_presenter.html: one 16-pixel
// row uploaded and drawn 30 times a second) in turn, each alone in the browser.
async function measureTyping(browser, address, referenceAddress) {
  const rounds = Math.max(3, Math.ceil(runs / 2)), settleSeconds = 5, windowSeconds = 20;
  const reference = [], entry = [];
  for (let round = 0; round < rounds; round++) {
    const referencePage = await newPage(browser);
    await referencePage.goto(referenceAddress);
    await h.waitUntil('the reference drawing', () => referencePage.evaluate(() => window.referenceFrames), (n) => n > 0);
    await h.sleep(settleSeconds * 1000);
    reference.push(await cpuShare(browser, windowSeconds));
    await referencePage.close();
    await h.sleep(2000);

    const { page } = await openCommandEntry(browser, address);
    await h.sleep(settleSeconds * 1000);
    entry.push(await cpuShare(browser, windowSeconds));
    await page.close();
    await h.sleep(2000);
  }
  const share = (values) => median(values.map((v) => v.share));
  const wakeUps = (values) => median(values.map((v) => v.wakeUps));
  console.log(`Chromium CPU in the command entry (the clock's row new 30 times a second), ${rounds} rounds of` +
    ` ${windowSeconds} s in turn with the reference page: command entry median ${percent(share(entry))}` +
    ` (${entry.map((v) => percent(v.share)).join(', ')}), reference median ${percent(share(reference))}` +
    ` (${reference.map((v) => percent(v.share)).join(', ')}): ${(share(entry) / share(reference)).toFixed(2)}x;` +
    ` by round ${entry.map((v, i) => (v.share / reference[i].share).toFixed(2) + 'x').join(', ')}`);
  console.log(`Chromium wake-ups a second: command entry median ${wakeUps(entry).toFixed(0)},` +
    ` reference median ${wakeUps(reference).toFixed(0)}`);
}

// Keys typed over several turns, each after the help screen: a command entry that follows a
// screen waiting for a key starts its passes afresh, at that key, so each turn's passes fall at a
// moment of their own against the browser's animation frames (a command entry that follows
// another at once keeps its passes' times).
async function measureKeys(browser, address) {
  const { page } = await openCommandEntry(browser, address);
  await page.evaluate(defineCanvasReader);
  await page.evaluate(watchKeys);
  const turns = Math.max(20, runs), keysPerTurn = 6;
  let pressed = 0;
  for (let turn = 0; turn < turns; turn++) {
    const screen = await h.waitForScreen(page, 'the command entry', (s) => s.rows.some((r) => r.trimEnd() === '>'));
    await page.evaluate((row) => { window.gloamKeyCell = { row, column: 3 }; },
      screen.rows.findIndex((r) => r.trimEnd() === '>') + 1);
    for (let i = 0; i < keysPerTurn; i++) {
      const count = await page.evaluate(() => window.gloamKeyMs.length);
      await page.keyboard.press(i % 2 === 0 ? 'KeyX' : 'Backspace');
      await h.waitUntil('the letter', () => page.evaluate(() => window.gloamKeyMs.length), (n) => n > count,
        { timeoutMs: 10000 });
      // A pause that spreads the keys evenly over the game's passes and the browser's frames:
      // from 50 ms to two passes more, in steps of the golden ratio.
      await h.sleep(50 + ((++pressed * 0.6180339887) % 1) * 67);
    }
    // The line is empty again: HELP, and a key to leave its screen.
    await page.keyboard.press('KeyH');
    await page.keyboard.press('Enter');
    await h.waitForScreen(page, 'the help screen', (s) => s.rows[0].startsWith('HERE ARE SOME BASIC COMMANDS'));
    // The help screen takes two keys: the first is dropped.
    await h.sleep(100 + turn * 17);
    await page.keyboard.press(' ');
    await h.sleep(150);
    await page.keyboard.press(' ');
  }
  const keys = await page.evaluate(() => window.gloamKeyMs);
  console.log(`key to letter on the canvas: median ${percentile(keys, 50).toFixed(1)} ms,` +
    ` p95 ${percentile(keys, 95).toFixed(1)} ms, max ${Math.max(...keys).toFixed(1)} ms` +
    ` (${keys.length} keys over ${turns} turns, a letter and Backspace in turn, the help screen between turns)`);
  await page.close();
}

(async () => {
  if (parts.has('transfer')) measureTransfer(h.build);
  const server = await h.startServer();
  const referenceServer = await h.startServer({ folder: path.join(h.source, 'bench', 'reference') });
  let browser = null;
  try {
    browser = await h.launchBrowser();
    if (parts.has('start')) await measureStart(browser, server.address);
    if (parts.has('still')) await measureStill(browser, server.address);
    if (parts.has('typing')) await measureTyping(browser, server.address, referenceServer.address + 'web_presenter.html');
    if (parts.has('keys')) await measureKeys(browser, server.address);
  } finally {
    if (browser) await browser.close();
    await server.stop();
    await referenceServer.stop();
    h.cleanUp();
  }
})().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
