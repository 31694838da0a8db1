// Measures the browser build in headless Chromium: the transfer size gzipped, the time from
// navigation to the intro's first frame, Chromium's CPU at the intro and in the command entry
// against a blank page's, and the time from a key to its letter on the canvas.
//
//   GLOAM_WEB_BUILD=build/web GLOAM_WEB_TEST_TOOLS=build/web-test GLOAM_SOURCE_DIR=. \
//     node bench/web_measure.js [runs]
//
// Prints one line per figure. Figures only: nothing here passes or fails.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const h = require(path.join(process.env.GLOAM_SOURCE_DIR, 'tests', 'web', 'harness'));

const runs = Number(process.argv[2] || 7);

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

// The CPU time and wake-ups of a process and all its descendants: every thread's run time in
// nanoseconds (/proc/<pid>/task/<tid>/schedstat; the tick-based user and system times resolve
// only 10 ms, a tenth of a blank page's CPU over ten seconds) and its voluntary context
// switches, each one a sleep the thread woke from.
function treeUsage(rootPid) {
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
  const usage = { seconds: 0, wakeUps: 0 };
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    try {
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        try {
          usage.seconds += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e9;
          const status = fs.readFileSync(`/proc/${pid}/task/${task}/status`, 'utf8');
          usage.wakeUps += Number((status.match(/^voluntary_ctxt_switches:\s*(\d+)/m) || [0, 0])[1]);
        } catch (error) { /* the thread ended meanwhile */ }
      }
    } catch (error) { /* the process ended meanwhile */ }
    for (const child of children.get(pid) || []) stack.push(child);
  }
  return usage;
}

// The browser's share of one core and its wake-ups a second over the next seconds.
async function cpuShare(browser, seconds) {
  const pid = browser.process().pid;
  const before = treeUsage(pid);
  await h.sleep(seconds * 1000);
  const after = treeUsage(pid);
  return { share: (after.seconds - before.seconds) / seconds, wakeUps: (after.wakeUps - before.wakeUps) / seconds };
}

// In the page: performance.now() of the first animation frame whose canvas shows something in
// the intro's last row (row 7, "right?").
const watchFirstFrame = () => {
  const probe = document.createElement('canvas');
  probe.width = 48;
  probe.height = 16;
  const context = probe.getContext('2d', { willReadFrequently: true });
  const look = () => {
    const canvas = document.getElementById('screen');
    if (canvas && canvas.height === 480) {
      context.drawImage(canvas, 0, 96, 48, 16, 0, 0, 48, 16);
      const pixels = context.getImageData(0, 0, 48, 16).data;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] || pixels[i + 1] || pixels[i + 2]) {
          window.gloamFirstFrameMs = performance.now();
          return;
        }
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
};

// In the page: from each key-down to the first animation frame whose canvas cell (row, column)
// differs from before the key.
const watchKeysAt = (row, column) => {
  const probe = document.createElement('canvas');
  probe.width = 8;
  probe.height = 16;
  const context = probe.getContext('2d', { willReadFrequently: true });
  const cell = () => {
    context.drawImage(document.getElementById('screen'), (column - 1) * 8, (row - 1) * 16, 8, 16, 0, 0, 8, 16);
    return context.getImageData(0, 0, 8, 16).data.join();
  };
  window.gloamKeyMs = [];
  window.addEventListener('keydown', (event) => {
    const before = cell();
    const start = event.timeStamp;
    const look = () => {
      if (cell() !== before) window.gloamKeyMs.push(performance.now() - start);
      else requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
};

(async () => {
  const build = h.build;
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

  const server = await h.startServer();
  const browser = await h.launchBrowser();

  const firstFrames = [];
  for (let i = 0; i < runs; i++) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1024, height: 768 });
    await page.evaluateOnNewDocument(watchFirstFrame);
    await page.goto(server.address);
    const ms = await h.waitUntil('the first frame', () => page.evaluate(() => window.gloamFirstFrameMs),
      (value) => value !== undefined);
    firstFrames.push(ms);
    await page.close();
  }
  console.log(`navigation to the intro's first frame: median ${percentile(firstFrames, 50).toFixed(0)} ms,` +
    ` min ${Math.min(...firstFrames).toFixed(0)} ms, max ${Math.max(...firstFrames).toFixed(0)} ms (${runs} loads)`);

  // The blank page and the intro in turn, so that both see the same load on the machine. The
  // first half minute after a page is opened holds the browser's own work on it (a page
  // closed before, the WebAssembly compiled again at a higher tier in the background,
  // collections): measured apart for both, and each page settled after it.
  const rounds = Math.max(3, Math.ceil(runs / 2)), settleSeconds = 30, windowSeconds = 20;
  const blank = [], intro = [], blankSettling = [], introSettling = [];
  for (let round = 0; round < rounds; round++) {
    const blankPage = await browser.newPage();
    await blankPage.setViewport({ width: 1024, height: 768 });
    await blankPage.goto('about:blank');
    blankSettling.push(await cpuShare(browser, settleSeconds));
    blank.push(await cpuShare(browser, windowSeconds));
    await blankPage.close();

    const introPage = await h.openPage(browser, server.address);
    await h.waitForScreen(introPage, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
    introSettling.push(await cpuShare(browser, settleSeconds));
    intro.push(await cpuShare(browser, windowSeconds));
    await introPage.close();
  }
  const page = await h.openPage(browser, server.address);
  await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
  await page.keyboard.press('Space');
  const turn = await h.waitForScreen(page, 'the command entry', (s) => s.rows.some((r) => r.startsWith('> ')));
  await h.sleep(2000);
  const entry = await cpuShare(browser, windowSeconds);
  const median = (values, key) => percentile(values.map((v) => v[key]), 50);
  const percent = (share) => `${(share * 100).toFixed(2)} %`;
  console.log(`Chromium CPU (all processes and threads, share of one core, ${rounds} rounds in turn,` +
    ` ${windowSeconds} s from ${settleSeconds} s after each page showed): blank page median` +
    ` ${percent(median(blank, 'share'))} (${blank.map((v) => percent(v.share)).join(', ')}),` +
    ` intro median ${percent(median(intro, 'share'))} (${intro.map((v) => percent(v.share)).join(', ')}):` +
    ` ${(median(intro, 'share') / median(blank, 'share')).toFixed(2)}x; by round` +
    ` ${intro.map((v, i) => (v.share / blank[i].share).toFixed(2) + 'x').join(', ')}`);
  console.log(`Chromium CPU in the first ${settleSeconds} s after each page showed: blank page median` +
    ` ${percent(median(blankSettling, 'share'))}, intro median ${percent(median(introSettling, 'share'))}`);
  console.log(`Chromium CPU in the command entry: ${percent(entry.share)}` +
    ` (${(entry.share / median(blank, 'share')).toFixed(0)}x the settled blank page)`);
  console.log(`Chromium wake-ups a second, settled: blank page median ${median(blank, 'wakeUps').toFixed(1)},` +
    ` intro median ${median(intro, 'wakeUps').toFixed(1)}; command entry ${entry.wakeUps.toFixed(0)}`);

  const promptRow = turn.rows.findIndex((r) => r.startsWith('> ')) + 1;
  await page.evaluate(watchKeysAt, promptRow, 3);
  const presses = Math.max(40, runs * 6);
  for (let i = 0; i < presses; i++) {
    const count = await page.evaluate(() => window.gloamKeyMs.length);
    await page.keyboard.press(i % 2 === 0 ? 'KeyX' : 'Backspace');
    await h.waitUntil('the letter', () => page.evaluate(() => window.gloamKeyMs.length), (n) => n > count,
      { timeoutMs: 10000 });
    await h.sleep(50 + (i % 5) * 13);
  }
  const keys = await page.evaluate(() => window.gloamKeyMs);
  console.log(`key to letter on the canvas: median ${percentile(keys, 50).toFixed(1)} ms,` +
    ` p95 ${percentile(keys, 95).toFixed(1)} ms (${keys.length} keys, a letter and Backspace in turn)`);
  await browser.close();
  server.stop();
})();
