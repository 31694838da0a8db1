// The browser tests' harness: our server on 127.0.0.1, a browser of Debian's, and the page's
// canvas read back as the game's 80x30 text by canvas_reader (the project's screen decoder under
// node). Every wait polls until its condition holds. The engine is GLOAM_WEB_ENGINE's:
//   chromium  Chromium headless, through puppeteer-core (the default);
//   firefox   Firefox ESR through puppeteer-core over WebDriver BiDi, in a window on an Xvfb of
//             the harness's own (headless Firefox has no WebGL without a GPU);
//   webkit    MiniBrowser (WebKitGTK) through WebKitWebDriver, on that Xvfb, with
//             JSC_useSharedArrayBuffer=1: WebKitGTK keeps shared memory off even on an isolated
//             page, where Safari has it.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const build = process.env.GLOAM_WEB_BUILD;
const tools = process.env.GLOAM_WEB_TEST_TOOLS;
const source = process.env.GLOAM_SOURCE_DIR;
const puppeteer = require(path.join(tools, 'node_modules', 'puppeteer-core'));
const { launchWebKit } = require('./webdriver');

const engine = process.env.GLOAM_WEB_ENGINE || 'chromium';

const screenTimeoutMs = 60000;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'gloam-web-'));

// Serves the build folder (or another), with the isolation headers or (as a host that cannot
// set them) without, on a free port (or the one given); resolves to the address.
function startServer({ headers = true, folder = build, port = 0 } = {}) {
  const args = [path.join(source, 'tools', 'serve-web.py'), '--port', String(port)];
  if (!headers) args.push('--no-isolation-headers');
  args.push(folder);
  const server = spawn('python3', args, { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const match = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (match) {
        resolve({ address: match[0], port: Number(new URL(match[0]).port),
          stop: () => new Promise((done) => { server.removeAllListeners('exit'); server.on('exit', done); server.kill(); }) });
      }
    });
    server.on('exit', (code) => reject(new Error('the server ended with ' + code)));
  });
}

// An X display of the harness's own for the engines that run in a window: Xvfb picks a free
// display number and writes it to the pipe it is given.
let display = null;
function startDisplay() {
  if (display) return display;
  display = new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { stdio: ['ignore', 'ignore', 'inherit', 'pipe'] });
    let out = '';
    xvfb.stdio[3].on('data', (chunk) => {
      out += chunk;
      if (out.includes('\n')) resolve(':' + out.trim());
    });
    xvfb.on('exit', (code) => reject(new Error('Xvfb ended with ' + code)));
    process.on('exit', () => xvfb.kill());
  });
  return display;
}

// sharedMemory: false starts WebKit as WebKitGTK comes, its shared memory off.
async function launchBrowser({ sharedMemory = true } = {}) {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  if (engine === 'firefox') {
    const env = { ...process.env, DISPLAY: await startDisplay() };
    return puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: false, env,
      userDataDir: profile, protocolTimeout: 120000 });
  }
  if (engine === 'webkit') {
    const env = { ...process.env, DISPLAY: await startDisplay() };
    if (sharedMemory) env.JSC_useSharedArrayBuffer = '1';
    else delete env.JSC_useSharedArrayBuffer;
    return launchWebKit(env);
  }
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--user-data-dir=' + profile],
    protocolTimeout: 120000,
  });
}

// A page with its console kept (the test programs print there).
async function openPage(browser, address) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  if (page.on) {
    page.consoleLines = [];
    page.on('console', (message) => page.consoleLines.push(message.text()));
  }
  await page.goto(address);
  return page;
}

// The frame the canvas shows as red, green, blue bytes.
async function captureCanvas(page) {
  const capture = await page.evaluate(() => {
    // The canvas's pixels are the device's it covers, a whole number of them for each of the
    // frame's where the page is crisp: the nearest of them gives the frame back.
    const canvas = document.getElementById('screen');
    const frame = gloamPage.frameSize() || { width: canvas.width, height: canvas.height };
    const copy = document.createElement('canvas');
    copy.width = frame.width;
    copy.height = frame.height;
    const context = copy.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(canvas, 0, 0, frame.width, frame.height);
    const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
    const rgb = new Uint8Array(copy.width * copy.height * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4) {
      rgb[j++] = rgba[i];
      rgb[j++] = rgba[i + 1];
      rgb[j++] = rgba[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return { width: copy.width, height: copy.height, rgb: btoa(text) };
  });
  return { width: capture.width, height: capture.height, rgb: Buffer.from(capture.rgb, 'base64') };
}

// The canvas as the game's text: rows (1-based: rows[0] is row 1), fg and bg as one hex digit
// per column.
async function readScreen(page) {
  const capture = await captureCanvas(page);
  const file = path.join(scratch, 'capture.rgb');
  fs.writeFileSync(file, capture.rgb);
  const out = execFileSync(process.execPath, ['--no-experimental-fetch', path.join(build, 'tests', 'web', 'canvas_reader.js'),
    file, String(capture.width), String(capture.height)], { encoding: 'utf8' });
  const rows = [], fg = [], bg = [];
  for (const line of out.split('\n')) {
    if (!line) continue;
    const [text, fore, back] = line.split('\t');
    rows.push(text);
    fg.push(fore);
    bg.push(back);
  }
  return { rows, fg, bg, dump: () => rows.map((r, i) => String(i + 1).padStart(2) + ' |' + r + '|').join('\n') };
}

// Whether row (1-based) reads text, trailing spaces aside.
function rowReads(screen, row, text) {
  return screen.rows.length >= row && screen.rows[row - 1].trimEnd() === text.trimEnd();
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// Polls until condition(value) holds for what read() gives; fails with what was last seen.
async function waitUntil(name, read, condition, { timeoutMs = screenTimeoutMs, show = (v) => String(v) } = {}) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    // A page between two loads (the service worker's reload) answers nothing: not yet.
    let readFailed = null;
    try {
      last = await read();
    } catch (error) {
      readFailed = error;
    }
    if (!readFailed && condition(last)) return last;
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${name}; last seen:\n${readFailed ? readFailed.stack : show(last)}`);
    }
    await sleep(150);
  }
}

function waitForScreen(page, name, condition, options = {}) {
  return waitUntil(name, () => readScreen(page), condition, { ...options, show: (s) => s.dump() });
}

// The end overlay's exit code once the program has ended, or null.
function endShown(page) {
  return page.evaluate(() => {
    const end = document.getElementById('end');
    return end.hidden ? null : { heading: end.querySelector('h2').textContent, code: Number(end.dataset.code),
      text: document.getElementById('end-code').textContent };
  });
}

function waitForEnd(page) {
  return waitUntil('the end of the program', () => endShown(page), (end) => end !== null);
}

// A small test runner: each case in order (a case whose third element gives a reason is skipped,
// and says why), a failure reported with its name, then after(); exits non-zero when any failed. GLOAM_WEB_CASES, a regular expression, runs only the cases
// whose names it finds.
async function runCases(allCases, after = async () => {}) {
  const only = process.env.GLOAM_WEB_CASES && new RegExp(process.env.GLOAM_WEB_CASES);
  const cases = only ? allCases.filter(([name]) => only.test(name)) : allCases;
  let failed = 0, skipped = 0;
  for (const [name, body, skip] of cases) {
    if (skip) {
      console.log(`skip ${name}: ${skip}`);
      skipped++;
      continue;
    }
    const started = Date.now();
    try {
      await body();
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      failed++;
      console.log(`FAIL ${name}: ${error.stack || error}`);
    }
  }
  await after();
  cleanUp();
  const ran = cases.length - skipped;
  console.log(`${engine}: ${failed ? `${failed} of ${ran} failed` : `all ${ran} passed`}, ${skipped} skipped`);
  process.exit(failed ? 1 : 0);
}

// A screenshot of the page into build/web-test/screenshots/ (a folder of the engine's own below
// it, but for Chromium), as name.png.
async function screenshot(page, name) {
  const folder = path.join(source, 'build', 'web-test', 'screenshots', engine === 'chromium' ? '' : engine);
  fs.mkdirSync(folder, { recursive: true });
  await page.screenshot({ path: path.join(folder, `${name}.png`) });
}

// The game's page on the fake clock (fake_clock.js runs before the page's own scripts there):
// the test moves it on with Atomics.add(window.gloamClockShift, 0, ms).
function fakeClockPage(address) {
  return address + 'fake_clock.html';
}

// Removes the harness's scratch folder (browser profiles, captures).
function cleanUp() {
  fs.rmSync(scratch, { recursive: true, force: true });
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

module.exports = { build, source, scratch, startServer, launchBrowser, openPage, captureCanvas, readScreen, rowReads, sleep,
  waitUntil, waitForScreen, endShown, waitForEnd, runCases, screenshot, fakeClockPage, cleanUp, check, screenTimeoutMs, engine };
