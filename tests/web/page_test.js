// The page's own behaviour: the keys as the browser reports them, kept from the browser, and the
// lock state they carry; boxes answered by a key and by a click; a trap and a critical error;
// Alt+Enter's full-screen cycle; Ctrl+Break and the end; leaving the page; a host that sends no
// isolation headers; on a phone (Chromium's touch emulation), the text field a tap focuses, text
// a soft keyboard inserts without key events, and the bar of the keys a phone lacks; what
// assistive technology reads in place of the canvas (Chromium's accessibility tree), the time
// left, a box's focus and the saved transcript.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

function hits(page) {
  return page.consoleLines.filter((line) => /^(hit|read) /.test(line));
}

// Sends a key as Chromium's input would deliver it, for keys puppeteer's layout lacks.
async function rawKey(page, { key, code, keyCode, modifiers = 0 }) {
  const session = await page.createCDPSession();
  for (const type of ['rawKeyDown', 'keyUp']) {
    await session.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode,
      nativeVirtualKeyCode: keyCode, modifiers });
  }
  await session.detach();
}

async function boxShown(page) {
  return page.evaluate(() => {
    const box = document.getElementById('box');
    if (box.hidden) return null;
    const shown = (id) => !document.getElementById(id).hidden;
    return { caption: document.getElementById('box-caption').textContent,
      text: document.getElementById('box-text').textContent,
      buttons: ['box-ok', 'box-yes', 'box-no'].filter(shown) };
  });
}

function waitForBox(page) {
  return h.waitUntil('a box', () => boxShown(page), (box) => box !== null, { show: JSON.stringify });
}

// Each key: what the keys program takes from key_hit and read_key (a character alone, or 0 and
// the scan code).
const keyCases = [
  { name: 'a letter', press: ['KeyA'], lines: ['hit 97', 'read 97', 'hit -97'] },
  { name: 'Shift and a letter', press: ['Shift+KeyA'], lines: ['hit 100304', 'hit 65', 'read 65', 'hit -65', 'hit -100304'] },
  { name: 'Ctrl+letter, kept from the browser', press: ['Control+KeyW'], lines: ['hit 100306', 'hit 119', 'read 23'] },
  { name: 'Backspace, kept from the browser', press: ['Backspace'], lines: ['hit 8', 'read 8'] },
  { name: 'Tab, kept from the browser', press: ['Tab'], lines: ['hit 9', 'read 9'] },
  { name: 'F1, kept from the browser', press: ['F1'], lines: ['hit 15104', 'read 0 59'] },
  { name: 'Up', press: ['ArrowUp'], lines: ['hit 18432', 'read 0 72'] },
  { name: 'Enter on the keypad', press: ['NumpadEnter'], lines: ['hit 13', 'read 13'] },
  { name: 'Alt+letter', press: ['Alt+KeyX'], lines: ['hit 100308', 'hit 120', 'read 0 45'] },
];

// A session of Chromium's protocol for one call.
async function protocol(page, method, params) {
  const session = await page.createCDPSession();
  try {
    return await session.send(method, params);
  } finally {
    await session.detach();
  }
}

// Text as a soft keyboard or dictation inserts it: input events and no key events.
function insertText(page, text) {
  return protocol(page, 'Input.insertText', { text });
}

// A page as a touch screen shows it: a tablet's viewport at one device pixel a CSS pixel, where
// the canvas shows the frame whole and reads back as text (a phone's is smaller than the frame
// and smooth; the viewports' case below checks those).
async function touchPage(browser, address, { width = 1024, height = 768 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.consoleLines = [];
  page.on('console', (message) => page.consoleLines.push(message.text()));
  await page.goto(address);
  return page;
}

// A tap at the canvas's middle.
async function tapGame(page) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  await page.touchscreen.tap(box.x, box.y);
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);
const barNote = (page) => page.evaluate(() => document.getElementById('bar-note').textContent);

async function tapBar(page, id) {
  await page.tap('#' + id);
}

// A navigation's end as the tests take it: the document parsed (the canvas is polled after), with
// room for a loaded machine; a failure names the step.
const loaded = { waitUntil: 'domcontentloaded', timeout: 90000 };
async function navigate(step, go) {
  try {
    await go();
  } catch (error) {
    throw new Error(`${step}: ${error.message}`);
  }
}

// The page's sentence of a browser that cannot run the game, once shown.
function cannotRun(page) {
  return page.evaluate(() => !document.getElementById('cannot-run').hidden &&
    document.getElementById('cannot-run').textContent);
}

function checkSentence(line, says) {
  h.check(says.test(line) && /Firefox, Chrome, Edge and Safari/.test(line) && !/Critical Error/.test(line) &&
    line.split('. ').length === 1, line);
}

// The cases only Chromium's own protocol lets the test drive, and why.
const chromiumOnly = [
  [/^keys reach the program/, 'Ctrl+Break goes as a raw key event through Chromium\'s protocol (every engine types the ' +
    'game suite\'s keys)'],
  [/^at every viewport/, 'only Chromium\'s protocol emulates a phone\'s viewport and device pixels'],
  [/^on a touch screen|^an input method|^the bar gives/, 'only Chromium\'s protocol emulates touch and inserts text ' +
    'without key events'],
];

// In the page, in one task so that no frame comes between: the canvas's pixels as the frames
// drawn by their changed rows left them, then as a whole draw makes them (laid out again, the
// page draws the frame whole); the rows of canvas pixels in which the two differ.
const rowsUnlikeAWholeDraw = () => {
  const canvas = document.getElementById('screen');
  const pixels = () => {
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    return context.getImageData(0, 0, copy.width, copy.height).data;
  };
  const drawn = pixels();
  gloamPage.layout();
  const whole = pixels();
  const rows = [];
  const rowBytes = canvas.width * 4;
  for (let y = 0; y < canvas.height; y++) {
    for (let i = y * rowBytes; i < (y + 1) * rowBytes; i++) {
      if (drawn[i] !== whole[i]) {
        rows.push(y);
        break;
      }
    }
  }
  return { pixels: [canvas.width, canvas.height], smooth: document.body.dataset.smooth, rows };
};

async function pressChord(page, chord) {
  const keys = chord.split('+');
  for (const key of keys) await page.keyboard.down(key);
  for (const key of keys.reverse()) await page.keyboard.up(key);
}

// The text "Save transcript" in the end's box hands to the download; follow: the download is
// made (else the link is not followed).
async function savedTranscript(page, follow = false) {
  await page.evaluate((made) => {
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => {
      blob.text().then((text) => { window.gloamSaved = text; });
      return make.call(URL, blob);
    };
    if (!made) HTMLAnchorElement.prototype.click = function () {};
  }, follow);
  await page.click('#end .save-transcript');
  return h.waitUntil('the transcript handed over', () => page.evaluate(() => window.gloamSaved),
    (t) => typeof t === 'string');
}

// What assistive technology reads of the page: the rows of the screen's text, the live region's
// entries, the text field's name and whether the canvas is out of the tree. In Chromium from
// its accessibility tree (puppeteer's snapshot, the canvas's node through the protocol); the
// other engines' drivers reach no tree, so there from the page's elements that make it.
async function accessible(page) {
  if (h.engine !== 'chromium') {
    return page.evaluate(() => {
      const texts = (id) => [...document.getElementById(id).children].map((e) => e.textContent).filter((t) => t !== '');
      const log = document.getElementById('told');
      return { screen: texts('screen-text'), log: log.getAttribute('role') === 'log' ? texts('told') : [],
        field: document.getElementById('typing').getAttribute('aria-label'),
        canvasOut: document.getElementById('screen').getAttribute('aria-hidden') === 'true', lines: [] };
    });
  }
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const lines = [];
  const find = (node, match) => (match(node) ? node : (node.children || []).map((c) => find(c, match)).find(Boolean));
  const walk = (node, depth) => {
    lines.push('  '.repeat(depth) + node.role + (node.name ? ' ' + JSON.stringify(node.name) : ''));
    for (const child of node.children || []) walk(child, depth + 1);
  };
  walk(tree, 0);
  const texts = (node) => (node ? (node.children || []).map((c) => c.name).filter(Boolean) : []);
  const screen = find(tree, (n) => n.role === 'region' && n.name === 'The game\'s screen');
  const log = find(tree, (n) => n.role === 'log');
  const field = find(tree, (n) => n.role === 'textbox');
  // The canvas's own node: in the tree but ignored, for its aria-hidden.
  const session = await page.createCDPSession();
  let canvasOut;
  try {
    const { root } = await session.send('DOM.getDocument', {});
    const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#screen' });
    const { nodes } = await session.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    canvasOut = nodes.length > 0 && nodes[0].ignored === true;
  } finally {
    await session.detach();
  }
  return { screen: texts(screen), log: texts(log), field: field && field.name, canvasOut, lines };
}

(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser();
  const programPage = (program, arg) =>
    h.openPage(browser, `${server.address}?program=${program}` + (arg ? `&arg=${arg}` : ''));

  const cases = [
    ['keys reach the program with their PC codes, kept from the browser', async () => {
      const page = await programPage('e2e_keys_program');
      await h.waitUntil('the keys program', () => page.consoleLines.filter((l) => l.startsWith('tick')).length,
        (ticks) => ticks > 0);
      await page.evaluate(() => {
        window.keptFromBrowser = [];
        window.addEventListener('keydown', (event) => window.keptFromBrowser.push({ key: event.key,
          typed: (event.key.length === 1 && !event.ctrlKey && !event.altKey) ||
            (event.key === 'Backspace' && document.getElementById('typing').value !== ''),
          kept: event.defaultPrevented }));
      });
      for (const c of keyCases) {
        const before = hits(page).length;
        for (const chord of c.press) await pressChord(page, chord);
        const seen = await h.waitUntil(c.name, () => hits(page).slice(before),
          (lines) => c.lines.every((line) => lines.includes(line)), { timeoutMs: 20000, show: JSON.stringify });
        h.check(c.lines.every((line) => seen.includes(line)), c.name);
      }
      // What the focused text field types as well (a character, Backspace in what it holds) goes
      // on to it; a key it does not type leaves what it holds behind.
      const kept = await page.evaluate(() => window.keptFromBrowser);
      h.check(kept.length > 0 && kept.every((k) => k.kept !== k.typed), `a key's default: ${JSON.stringify(kept)}`);
      // Pause holds the program until the next key, which reaches neither queue.
      const before = hits(page).length;
      await page.keyboard.press('Pause');
      await page.keyboard.press('KeyZ');
      await h.waitUntil('Pause and its key', () => hits(page).slice(before), (l) => l.includes('hit -122'),
        { show: JSON.stringify });
      h.check(!hits(page).slice(before).includes('hit 122'), 'the key that ended the pause reached the queue');
      // Caps Lock is the lock state a key event carries (the page's own key events): switched on
      // and at once off again, each change is queued in turn.
      const beforeLock = hits(page).length;
      await page.evaluate(() => {
        for (const on of [true, false]) {
          window.dispatchEvent(new KeyboardEvent('keydown', { key: 'CapsLock', code: 'CapsLock', modifierCapsLock: on }));
        }
      });
      const locks = await h.waitUntil('Caps Lock on and off', () => hits(page).slice(beforeLock),
        (l) => l.includes('hit -100301'), { show: JSON.stringify });
      h.check(JSON.stringify(locks.filter((l) => l.includes('100301'))) === '["hit 100301","hit -100301"]',
        JSON.stringify(locks));
      // Ctrl+Break (Chromium: key Cancel, code Pause) ends the program.
      await page.keyboard.down('Control');
      await rawKey(page, { key: 'Cancel', code: 'Pause', keyCode: 3, modifiers: 2 });
      await page.keyboard.up('Control');
      const end = await h.waitForEnd(page);
      h.check(end.code === 0 && end.heading === 'The game has ended', JSON.stringify(end));
      await page.close();
    }],

    ['an error report answered Yes by a key lets the program go on', async () => {
      const page = await programPage('e2e_lifecycle_program', 'error5');
      const box = await waitForBox(page);
      h.check(box.caption === 'Unhandled Error #5', box.caption);
      h.check(box.text === 'Line:42\nIllegal function call\nContinue?', JSON.stringify(box.text));
      h.check(box.buttons.join() === 'box-yes,box-no', box.buttons.join());
      await page.keyboard.press('KeyY');
      await h.waitUntil('the box answered', () => boxShown(page), (b) => b === null, { show: JSON.stringify });
      await h.waitUntil('the program going on', () => page.consoleLines, (l) => l.includes('continued'),
        { show: JSON.stringify });
      await page.close();
    }],

    ['an error report answered No by a click ends the program', async () => {
      const page = await programPage('e2e_lifecycle_program', 'error5');
      await waitForBox(page);
      await page.click('#box-no');
      const end = await h.waitForEnd(page);
      h.check(end.code === 0, JSON.stringify(end));
      h.check(!(await page.consoleLines).includes('continued'), 'the program went on after No');
      await page.close();
    }],

    ['a critical error shows its box and ends with code 2', async () => {
      const page = await programPage('e2e_lifecycle_program', 'error502');
      const box = await waitForBox(page);
      h.check(box.caption === 'Critical Error #2' && box.text === 'Out of memory', JSON.stringify(box));
      await page.keyboard.press('Enter');
      const end = await h.waitForEnd(page);
      h.check(end.code === 2, JSON.stringify(end));
      await page.close();
    }],

    ['a division by zero traps: the critical error, then the end with code 2', async () => {
      const page = await programPage('e2e_lifecycle_program', 'divide');
      const end = await h.waitForEnd(page);
      h.check(end.code === 2, JSON.stringify(end));
      const box = await boxShown(page);
      h.check(box && box.caption === 'Critical Error' && box.text === 'Division by zero', JSON.stringify(box));
      await page.close();
    }],

    ['Alt+Enter cycles full screen stretched, kept in proportion, and back', async () => {
      const page = await h.openPage(browser, server.address);
      await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
      const state = () => page.evaluate(() => {
        const canvas = document.getElementById('screen');
        return { full: document.fullscreenElement !== null, mode: document.body.dataset.mode,
          smooth: document.body.dataset.smooth, width: canvas.clientWidth, height: canvas.clientHeight,
          screenWidth: window.innerWidth, screenHeight: window.innerHeight };
      });
      const windowed = await state();
      h.check(!windowed.full && windowed.width % 640 === 0 && windowed.width / 4 === windowed.height / 3,
        `the window's canvas is not a whole multiple of the frame: ${JSON.stringify(windowed)}`);
      // window -> stretched sharp -> stretched smooth -> kept sharp -> kept smooth -> window
      const steps = [['1', '0'], ['1', '1'], ['2', '0'], ['2', '1'], ['0', '0']];
      for (const [mode, smooth] of steps) {
        await pressChord(page, 'Alt+Enter');
        if (mode === '1') {
          // An engine that keeps the page out of full screen: the page says so and stays as it was.
          const refused = await h.waitUntil('full screen or its refusal', () => page.evaluate(() => ({
            note: document.getElementById('bar-note').textContent, full: document.fullscreenElement !== null })),
          (r) => r.full || r.note !== '', { timeoutMs: 20000, show: JSON.stringify });
          if (!refused.full) {
            h.check((await state()).mode === '0' && /full screen/.test(refused.note), JSON.stringify(refused));
            console.log(`     skipped the cycle: ${h.engine} keeps the page out of full screen, and the page says "${refused.note}"`);
            break;
          }
        }
        // Once the browser has resized the page for the mode: stretched over it, or in proportion.
        const placed = (s) => (mode === '1' ? s.width === s.screenWidth && s.height === s.screenHeight :
          mode !== '2' || (Math.abs(s.width / s.height - 4 / 3) < 0.01 && s.width <= s.screenWidth &&
            s.height <= s.screenHeight));
        await h.waitUntil(`mode ${mode}`, state, (s) => s.mode === mode && s.smooth === smooth &&
          s.full === (mode !== '0') && placed(s), { timeoutMs: 20000, show: JSON.stringify });
      }
      // The intro is still there: Alt+Enter reached neither queue.
      await h.waitForScreen(page, 'the intro after Alt+Enter', (s) => h.rowReads(s, 7, 'right?'));
      await page.close();
    }],

    ['frames drawn by their changed rows leave the canvas as a whole draw would: crisp, smooth, full screen', async () => {
      // The canvas after every key typed while the clock runs, in each placement in turn: the
      // clock's row and the typed line far below it are drawn, the rows between are not. Sampled
      // smooth, the pixels beside the rows blend them in too. Other engines than Chromium place
      // the page at one device pixel a CSS pixel only.
      const crisp = { width: 1024, height: 768, deviceScaleFactor: 1 };
      const placements = h.engine === 'chromium' ? [crisp, { width: 1280, height: 800, deviceScaleFactor: 1.5 },
        { width: 600, height: 450, deviceScaleFactor: 1 }, { ...crisp, fullScreen: 'stretched, smooth' }] :
        [{ width: 1024, height: 768 }];
      const page = await h.openPage(browser, server.address);
      await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
      await page.keyboard.press(' ');
      await h.waitForScreen(page, 'the command entry', (s) => s.rows.some((r) => r.startsWith('> ')));
      let before = null;
      for (const { fullScreen, ...viewport } of placements) {
        await page.setViewport(viewport);
        if (fullScreen) {
          await pressChord(page, 'Alt+Enter');
          await pressChord(page, 'Alt+Enter');
        }
        const name = JSON.stringify({ ...viewport, fullScreen });
        const placed = await h.waitUntil(`the canvas placed in ${name}`, () => page.evaluate(rowsUnlikeAWholeDraw),
          (seen) => (before === null || seen.pixels[0] !== before.pixels[0]) && (!fullScreen || seen.smooth === '1'),
          { show: JSON.stringify });
        before = placed;
        for (const key of ['KeyL', 'KeyO', 'KeyO', 'KeyK', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'KeyI']) {
          await page.keyboard.press(key);
          await h.sleep(120);
          const seen = await page.evaluate(rowsUnlikeAWholeDraw);
          h.check(seen.rows.length === 0, `${name}, after ${key}: canvas rows unlike a whole draw: ${JSON.stringify(seen)}`);
        }
        if (placed.smooth === '0') {
          await h.waitForScreen(page, 'the typed letter', (s) => s.rows.some((r) => r.trimEnd() === '> I'));
        }
        await page.keyboard.press('Backspace');
        console.log(`     ${name}: canvas ${placed.pixels.join('x')}, smooth ${placed.smooth}`);
      }
      await page.close();
    }],

    ['leaving the page ends the program as a close does', async () => {
      const page = await programPage('e2e_lifecycle_program', 'waits');
      await h.waitUntil('the program', () => page.evaluate(() => document.body.dataset.running), (r) => r === '1');
      await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false })));
      const end = await h.waitForEnd(page);
      h.check(end.code === 0, JSON.stringify(end));
      await page.close();
    }],

    ['at every viewport, turned, zoomed and under a soft keyboard, every cell is in view', async () => {
      const page = await browser.newPage();
      // The soft keyboard: a visual viewport the test shortens by window.gloamKeyboard pixels.
      await page.evaluateOnNewDocument(() => {
        const real = window.visualViewport;
        const view = new EventTarget();
        window.gloamKeyboard = 0;
        const sizes = { width: () => real.width, height: () => real.height - window.gloamKeyboard,
          offsetTop: () => 0, offsetLeft: () => 0, scale: () => 1 };
        for (const [name, get] of Object.entries(sizes)) Object.defineProperty(view, name, { get });
        real.addEventListener('resize', () => view.dispatchEvent(new Event('resize')));
        Object.defineProperty(window, 'visualViewport', { get: () => view });
      });
      // One page, turned and resized through them all: touch throughout (a change of touch makes
      // the emulation load the page again), so the bar shows in each.
      const tablet = { width: 1024, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
      await page.setViewport(tablet);
      await page.goto(server.address);
      await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
      await page.evaluate(() => { window.gloamSamePage = true; });
      const viewports = [
        { name: '390x844', width: 390, height: 844, ratio: 3 },
        { name: '844x390', width: 844, height: 390, ratio: 3 },
        { name: '390x844-keyboard', width: 390, height: 844, ratio: 3, keyboard: 336 },
        { name: '844x390-keyboard', width: 844, height: 390, ratio: 3, keyboard: 200 },
        { name: '320x480', width: 320, height: 480, ratio: 2 },
        { name: '768x1024', width: 768, height: 1024, ratio: 2, whole: true },
        { name: '1366x768-at-200-percent', width: 683, height: 384, ratio: 2 },
        { name: '1024x768-at-2x', width: 1024, height: 768, ratio: 2, whole: true },
        { name: '1280x800-at-1.5x', width: 1280, height: 800, ratio: 1.5, whole: true },
      ];
      const place = () => page.evaluate(() => {
        const canvas = document.getElementById('screen').getBoundingClientRect();
        const bar = document.getElementById('bar').getBoundingClientRect();
        const element = document.getElementById('screen');
        return { left: canvas.left, top: canvas.top, right: canvas.right, bottom: canvas.bottom,
          pixels: [element.width, element.height], smooth: document.body.dataset.smooth,
          bar: getComputedStyle(document.getElementById('bar')).display === 'none' ? null : bar.bottom,
          seen: window.visualViewport.height, wide: document.documentElement.scrollWidth, same: window.gloamSamePage };
      });
      for (const v of viewports) {
        await page.setViewport({ ...tablet, width: v.width, height: v.height, deviceScaleFactor: v.ratio });
        await page.evaluate((keyboard) => {
          window.gloamKeyboard = keyboard;
          window.visualViewport.dispatchEvent(new Event('resize'));
        }, v.keyboard || 0);
        const seen = v.height - (v.keyboard || 0);
        const at = await h.waitUntil(`the canvas placed in ${v.name}`, place, (p) =>
          p.left >= 0 && p.top >= 0 && p.right <= v.width + 0.01 && p.bottom <= seen + 0.01 &&
          Math.abs(p.pixels[0] - (p.right - p.left) * v.ratio) < 1 && p.pixels[0] > 0,
        { timeoutMs: 20000, show: JSON.stringify });
        h.check(at.same, `${v.name}: the page was loaded again`);
        h.check(at.wide <= v.width, `${v.name}: the page scrolls sideways (${at.wide})`);
        h.check(at.bar === null || at.bar <= seen + 0.01, `${v.name}: the bar is out of view: ${JSON.stringify(at)}`);
        h.check(at.bar !== null, `${v.name}: no bar on a touch screen`);
        // Crisp where the frame fits at 1x or more: a whole number of device pixels for each of its,
        // at least as many as the device has for a CSS pixel.
        if (v.whole) {
          h.check(at.smooth === '0' && at.pixels[0] % 640 === 0 && at.pixels[0] >= 640 * v.ratio,
            `${v.name}: ${JSON.stringify(at)}`);
        } else {
          h.check(at.smooth === '1', `${v.name}: below 1x yet not smooth: ${JSON.stringify(at)}`);
        }
        if (v.keyboard) {
          await page.evaluate((keyboard) => {
            const keys = document.createElement('div');
            keys.id = 'pretend-keyboard';
            keys.textContent = 'soft keyboard';
            keys.style.cssText = `position:fixed;left:0;right:0;bottom:0;height:${keyboard}px;background:#ccc;color:#333;` +
              'font:20px sans-serif;display:flex;align-items:center;justify-content:center;z-index:9';
            document.documentElement.appendChild(keys);
          }, v.keyboard);
        }
        await h.screenshot(page, `viewport-${v.name}`);
        await page.evaluate(() => { const keys = document.getElementById('pretend-keyboard'); if (keys) keys.remove(); });
        if (v.whole) {
          const screen = await h.readScreen(page);
          h.check(h.rowReads(screen, 7, 'right?'), `${v.name}: the canvas does not read back as the intro\n${screen.dump()}`);
        }
      }
      // Turned and zoomed through all of them, the game is where it was.
      await page.setViewport(tablet);
      await h.waitForScreen(page, 'the intro after every viewport', (s) => h.rowReads(s, 7, 'right?'));
      await page.close();
    }],

    ['on a touch screen a tap focuses the text field, and inserted text alone plays: help, its screen, the time left',
      async () => {
        const page = await touchPage(browser, server.address);
        await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
        await tapGame(page);
        await h.waitUntil('the text field focused', () => focused(page), (id) => id === 'typing');
        const field = await page.evaluate(() => {
          const f = document.getElementById('typing');
          return { label: f.getAttribute('aria-label'), capitals: f.getAttribute('autocapitalize'),
            spelling: f.spellcheck, enter: f.getAttribute('enterkeyhint'), size: getComputedStyle(f).fontSize };
        });
        h.check(field.label && field.capitals === 'none' && !field.spelling && field.enter === 'go' &&
          parseFloat(field.size) >= 16, JSON.stringify(field));
        await insertText(page, 'x');
        await h.waitForScreen(page, 'the prompt', (s) => h.rowReads(s, 22, '>'));
        await tapBar(page, 'bar-time');
        const time = await h.waitUntil('the time left', () => barNote(page), (t) => /^Time left: 9:\d\d$/.test(t));
        await insertText(page, 'help');
        await h.waitForScreen(page, 'the typed line', (s) => h.rowReads(s, 22, '> HELP'));
        await insertText(page, '\n');
        await h.waitForScreen(page, 'the help screen',
          (s) => h.rowReads(s, 1, 'HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...'));
        await h.screenshot(page, 'help-by-inserted-text');
        const left = await page.evaluate(() => document.getElementById('typing').value);
        h.check(left === '', `the field kept ${JSON.stringify(left)}`);
        console.log(`     ${time}`);
        await page.close();
      }],

    ['an input method\'s key (keyCode 229) and its inserted letter type the letter once', async () => {
      const page = await touchPage(browser, `${server.address}?program=e2e_keys_program`);
      await h.waitUntil('the keys program', () => page.consoleLines.filter((l) => l.startsWith('tick')).length,
        (ticks) => ticks > 0);
      await tapGame(page);
      await h.waitUntil('the text field focused', () => focused(page), (id) => id === 'typing');
      const before = hits(page).length;
      const ime = { key: 'Unidentified', code: '', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229 };
      await protocol(page, 'Input.dispatchKeyEvent', { type: 'rawKeyDown', ...ime });
      await insertText(page, 'k');
      await protocol(page, 'Input.dispatchKeyEvent', { type: 'keyUp', ...ime });
      // Some keyboards name the letter in the 229 key event: still the input types it.
      await protocol(page, 'Input.dispatchKeyEvent', { type: 'rawKeyDown', ...ime, key: 'm' });
      await insertText(page, 'm');
      await protocol(page, 'Input.dispatchKeyEvent', { type: 'keyUp', ...ime, key: 'm' });
      // An input method composing a word: the letters as it shows them, then the word it commits.
      await protocol(page, 'Input.imeSetComposition', { text: 'te', selectionStart: 2, selectionEnd: 2 });
      await protocol(page, 'Input.imeSetComposition', { text: 'teh', selectionStart: 3, selectionEnd: 3 });
      await protocol(page, 'Input.insertText', { text: 'the' });
      // k, m; t, e, h as composed; the commit "the" takes back "eh" and types "he".
      const expected = [107, 109, 116, 101, 104, 8, 8, 104, 101];
      const presses = () => hits(page).slice(before).filter((l) => /^hit [1-9]/.test(l)).map((l) => Number(l.slice(4)));
      await h.waitUntil('the typed keys', presses, (p) => p.length >= expected.length, { timeoutMs: 20000, show: JSON.stringify });
      await h.sleep(1000);
      h.check(JSON.stringify(presses()) === JSON.stringify(expected), `presses ${JSON.stringify(presses())}`);
      const reads = hits(page).slice(before).filter((l) => l === 'read 107').length;
      h.check(reads === 1, `read 107 ${reads} times`);
      await page.close();
    }],

    ['the bar gives a phone the keys it lacks: Enter, Pause and going on, full screen, End (twice)', async () => {
      const page = await touchPage(browser, `${server.address}?program=e2e_keys_program`);
      await h.waitUntil('the keys program', () => page.consoleLines.filter((l) => l.startsWith('tick')).length,
        (ticks) => ticks > 0);
      const shown = await page.evaluate(() => getComputedStyle(document.getElementById('bar')).display);
      h.check(shown !== 'none', 'no bar on a phone');
      let before = hits(page).length;
      await tapBar(page, 'bar-enter');
      await h.waitUntil('Enter', () => hits(page).slice(before), (l) => l.includes('hit 13') && l.includes('read 13') &&
        l.includes('hit -13'), { show: JSON.stringify });
      // Pause holds the program (its ticks stop) until the button, now "Go on", ends it.
      await tapBar(page, 'bar-pause');
      await h.waitUntil('the pause shown', () => page.evaluate(() => document.getElementById('bar-pause').textContent),
        (t) => t === 'Go on');
      const ticks = () => page.consoleLines.filter((l) => l.startsWith('tick')).length;
      const held = ticks();
      await h.sleep(1500);
      h.check(ticks() <= held + 1, 'the program ran on while paused');
      before = hits(page).length;
      await tapBar(page, 'bar-pause');
      await h.waitUntil('the program going on', ticks, (n) => n > held + 3);
      h.check(!hits(page).slice(before).some((l) => /^(hit [1-9]|read )/.test(l)), 'the key that ended the pause was read');
      // Full screen in the frame's proportions, with the bar still there, and back.
      const fullScreen = () => page.evaluate(() => ({ full: document.fullscreenElement !== null,
        mode: document.body.dataset.mode, bar: getComputedStyle(document.getElementById('bar')).display }));
      for (const [full, mode] of [[true, '2'], [false, '0']]) {
        await tapBar(page, 'bar-full');
        await h.waitUntil(`full screen ${full}`, fullScreen, (f) => f.full === full && f.mode === mode && f.bar !== 'none',
          { timeoutMs: 20000, show: JSON.stringify });
      }
      await tapBar(page, 'bar-end');
      h.check(/again/.test(await barNote(page)), 'End did not ask for a second tap');
      await h.sleep(300);
      h.check((await h.endShown(page)) === null, 'one tap on End ended the program');
      await tapBar(page, 'bar-end');
      const end = await h.waitForEnd(page);
      h.check(end.code === 0, JSON.stringify(end));
      await page.close();
    }],

    ['offline: a reload with the server stopped reaches the intro, isolated; a new build replaces the cache',
      async () => {
        // The page's files in a folder of the test's own, whose server it stops and whose build it changes.
        const folder = fs.mkdtempSync(path.join(h.scratch, 'site-'));
        for (const entry of fs.readdirSync(h.build, { withFileTypes: true })) {
          if (entry.isFile()) fs.copyFileSync(path.join(h.build, entry.name), path.join(folder, entry.name));
        }
        let site = await h.startServer({ folder });
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width: 1024, height: 768 });
        await navigate('the first visit', () => page.goto(site.address, loaded));
        await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
        const cached = () => page.evaluate(async () => ({ caches: await caches.keys(),
          controlled: Boolean(navigator.serviceWorker.controller), isolated: window.crossOriginIsolated }));
        const first = await h.waitUntil('the page cached', cached,
          (c) => c.controlled && c.caches.length === 1, { show: JSON.stringify });
        await site.stop();
        await navigate('the reload without a network', () => page.reload(loaded));
        await h.waitForScreen(page, 'the intro without a network', (s) => h.rowReads(s, 7, 'right?'));
        h.check((await cached()).isolated, 'the page loaded from the cache is not cross-origin isolated');
        await h.screenshot(page, 'offline-intro');
        // A new build on the same host: its page and its service worker's stamp change.
        const worker = path.join(folder, 'service_worker.js');
        fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const build = '[^']*'/, "const build = 'newbuild'"));
        fs.appendFileSync(path.join(folder, 'page.js'), '\n// the new build\n');
        site = await h.startServer({ folder, port: site.port });
        await navigate('the reload of the new build', () => page.reload(loaded));
        await h.waitUntil('the new build cached in place of the old', cached,
          (c) => c.caches.length === 1 && c.caches[0] === 'gloamfiend-newbuild', { show: JSON.stringify });
        await site.stop();
        await navigate('the reload of the new build without a network', () => page.reload(loaded));
        await h.waitForScreen(page, 'the intro of the new build without a network', (s) => h.rowReads(s, 7, 'right?'));
        const script = await page.evaluate(() => fetch('page.js').then((r) => r.text()));
        h.check(script.includes('// the new build'), 'the page offline is the old build');
        h.check(first.caches[0] !== 'gloamfiend-newbuild', JSON.stringify(first));
        await context.close();
      }],

    ['where shared memory or WebGL is missing the page says so in one sentence', async () => {
      const lacks = [['SharedArrayBuffer', () => { delete window.SharedArrayBuffer; }, /shared memory/],
        ['WebGL', () => {
          const real = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
          };
        }, /WebGL/]];
      // WebKitGTK is such a browser, as it comes: its shared memory off without JSC_useSharedArrayBuffer.
      if (h.engine === 'webkit') {
        const plain = await h.launchBrowser({ sharedMemory: false });
        const page = await h.openPage(plain, server.address);
        const line = await h.waitUntil('the sentence without SharedArrayBuffer', () => cannotRun(page), (t) => Boolean(t));
        checkSentence(line, /shared memory/);
        await plain.close();
        console.log('     WebGL taken away: skipped, WebKit\'s driver runs no script before the page\'s own');
        return;
      }
      for (const [name, remove, says] of lacks) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(remove);
        await page.goto(server.address);
        const line = await h.waitUntil(`the sentence without ${name}`, () => cannotRun(page), (t) => Boolean(t));
        checkSentence(line, says);
        h.check((await boxShown(page)) === null && (await h.endShown(page)) === null, 'a box or the end as well');
        await page.close();
      }
    }],

    ['the zip on a static host without the isolation headers: the service worker isolates the page', async () => {
      // The zip as a host gets it: its files at its root, index.html first.
      const folder = fs.mkdtempSync(path.join(h.scratch, 'zip-'));
      const zip = path.join(h.build, 'gloamfiend-web.zip');
      const names = execFileSync('python3', ['-c', 'import sys, zipfile; print("\\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))',
        zip], { encoding: 'utf8' }).trim().split('\n');
      h.check(names[0] === 'index.html' && names.every((name) => !name.includes('/')), names.join(' '));
      execFileSync('python3', ['-m', 'zipfile', '-e', zip, folder]);
      const bare = await h.startServer({ headers: false, folder });
      try {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.goto(bare.address);
        await h.waitUntil('isolation', () => page.evaluate(() => window.crossOriginIsolated).catch(() => false),
          (isolated) => isolated === true);
        await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
        await context.close();
      } finally {
        bare.stop();
      }
    }],

    ['what assistive technology reads: the intro, the screen after HELP told in the live region, nothing told ' +
      'idle at the prompt or as letters are typed', async () => {
      const page = await h.openPage(browser, server.address);
      const last = (a) => a.log[a.log.length - 1] || '';
      const intro = await h.waitUntil('the intro in the screen\'s text and the live region', () => accessible(page),
        (a) => a.screen.includes('right?') && last(a).endsWith('right?'), { show: JSON.stringify });
      h.check(intro.canvasOut, 'the canvas is in the accessibility tree');
      h.check(/^Type to the game/.test(intro.field || ''), `the text field's name: ${intro.field}`);
      h.check((await focused(page)) === 'typing', `the focus is on ${await focused(page)}, not the text field`);
      if (intro.lines.length) console.log('     the tree at the intro:\n' + intro.lines.map((l) => '       ' + l).join('\n'));
      await page.keyboard.press('Enter');
      await h.waitUntil('the first prompt told', () => accessible(page), (a) => /\[\d+:\d\d left\] >$/.test(last(a)),
        { show: JSON.stringify });
      // Idle for 3 s the clock runs: the live region tells nothing new, and the clock's row of the
      // screen's text changes once a second at most.
      const told = [], clockRows = [];
      const changes = (seen) => seen.filter((v, i) => i > 0 && v !== seen[i - 1]).length;
      for (const end = Date.now() + 3000; Date.now() < end; await h.sleep(200)) {
        const a = await accessible(page);
        told.push(JSON.stringify(a.log));
        clockRows.push(a.screen.find((row) => /^\s*\d+:[ \d]\d\.\d{3}$/.test(row)));
      }
      console.log(`     idle 3 s: the live region changed ${changes(told)} times, the clock's row ${changes(clockRows)} ` +
        `times in ${told.length} looks`);
      h.check(changes(told) <= 1, `the live region changed ${changes(told)} times idle: ${told.join('\n')}`);
      h.check(changes(clockRows) <= 4, `the clock's row changed ${changes(clockRows)} times in 3 s`);
      // Typed a key at a time, a slip taken back: the field holds the line (a screen reader echoes
      // it), the game takes each key once, and nothing is told.
      for (const key of ['h', 'e', 'l', 'x', 'Backspace', 'p']) {
        await page.keyboard.press(key);
        await h.sleep(250);
      }
      await h.waitForScreen(page, 'the typed line', (s) => h.rowReads(s, 22, '> HELP'));
      const typed = await accessible(page);
      h.check(JSON.stringify(typed.log) === told[told.length - 1], `a typed letter was told: ${JSON.stringify(typed.log)}`);
      const line = await page.evaluate(() => document.getElementById('typing').value);
      h.check(line === 'help', `the text field holds ${JSON.stringify(line)}`);
      await page.keyboard.press('Enter');
      const help = await h.waitUntil('HELP\'s screen told', () => accessible(page),
        (a) => last(a).startsWith('HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...'), { show: JSON.stringify });
      h.check(help.screen[0] === 'HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...', JSON.stringify(help.screen));
      const after = await page.evaluate(() => document.getElementById('typing').value);
      h.check(after === '', `the text field kept ${JSON.stringify(after)} after Enter`);
      if (help.lines.length) console.log('     the tree after HELP:\n' + help.lines.map((l) => '       ' + l).join('\n'));
      await page.close();
    }],

    ['F2 says the time left without ending a wait: before the clock runs, at the prompt, on the help screen', async () => {
      const page = await h.openPage(browser, server.address);
      await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
      const help = 'HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...';
      const steps = [
        ['at the intro', async () => {}, /^The clock starts at the first command prompt\.$/, (s) => h.rowReads(s, 7, 'right?')],
        ['at the prompt', async () => {
          await page.keyboard.press('Enter');
          await h.waitForScreen(page, 'the prompt', (s) => h.rowReads(s, 22, '>'));
        }, /^Time left: 9:\d\d$/, (s) => h.rowReads(s, 22, '>')],
        ['on the help screen, counted on', async () => {
          await page.keyboard.type('help');
          await page.keyboard.press('Enter');
          await h.waitForScreen(page, 'the help screen', (s) => h.rowReads(s, 1, help));
        }, /^Time left: 9:\d\d$/, (s) => h.rowReads(s, 1, help)],
      ];
      for (const [where, go, says, stays] of steps) {
        await go();
        await page.evaluate(() => { document.getElementById('bar-note').textContent = ''; });
        await page.keyboard.press('F2');
        const note = await h.waitUntil(`the time left ${where}`, () => barNote(page), (t) => t !== '');
        h.check(says.test(note), `${where}: ${note}`);
        await h.sleep(500);
        const screen = await h.readScreen(page);
        h.check(stays(screen), `${where}: F2 reached the game\n${screen.dump()}`);
        console.log(`     ${where}: ${note}`);
      }
      await page.close();
    }],

    ['a box takes the focus on its first button; Tab goes to No, and Enter presses it; the transcript has it', async () => {
      const page = await programPage('e2e_lifecycle_program', 'error5');
      await waitForBox(page);
      const at = () => page.evaluate(() => {
        const e = document.activeElement;
        const dialog = e && e.closest('[role="alertdialog"]');
        return { id: e && e.id, dialog: dialog && dialog.getAttribute('aria-modal') };
      });
      const first = await h.waitUntil('the focus in the box', at, (f) => f.id === 'box-yes', { show: JSON.stringify });
      h.check(first.dialog === 'true', JSON.stringify(first));
      if (h.engine === 'chromium') {
        const tree = await page.accessibility.snapshot({ interestingOnly: true });
        const find = (n, match) => (match(n) ? n : (n.children || []).map((c) => find(c, match)).find(Boolean));
        const dialog = find(tree, (n) => n.role === 'alertdialog');
        h.check(dialog && dialog.name === 'Unhandled Error #5' && /Illegal function call/.test(dialog.description || ''),
          JSON.stringify(dialog));
        h.check(find(dialog, (n) => n.focused) && find(dialog, (n) => n.focused).name === 'Yes', JSON.stringify(dialog));
      }
      await page.keyboard.press('Tab');
      await h.waitUntil('No focused', at, (f) => f.id === 'box-no', { show: JSON.stringify });
      await page.keyboard.press('Enter');
      const end = await h.waitForEnd(page);
      h.check(end.code === 0 && !(await page.consoleLines).includes('continued'), 'Enter on No did not answer No');
      // The transcript has the box and its answer, written as the program ended.
      const text = await savedTranscript(page);
      h.check(text.includes('Unhandled Error #5\nLine:42\nIllegal function call\nContinue?\n[Y or N, then Enter] N\n'),
        JSON.stringify(text));
      await page.close();
    }],

    ['Save transcript, at the end of a game: the plain lines with each command after its prompt', async () => {
      const page = await h.openPage(browser, server.address);
      const help = 'HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...';
      await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
      const steps = [
        [['Enter'], 'the prompt', (s) => h.rowReads(s, 22, '>')],
        [['help', 'Enter'], 'the help screen', (s) => h.rowReads(s, 1, help)],
        [['Space', 'Space'], 'the prompt after help', (s) => h.rowReads(s, 22, '>')],
        [['quit', 'Enter'], 'the last prompt', (s) => h.rowReads(s, 30, 'Press any key to continue')],
      ];
      for (const [keys, name, shows] of steps) {
        for (const key of keys) {
          if (key === 'Enter' || key === 'Space') await page.keyboard.press(key === 'Space' ? ' ' : key);
          else await page.keyboard.type(key);
          // Each key of help's two waits answers its own.
          if (key === 'Space') await h.sleep(500);
        }
        await h.waitForScreen(page, name, shows);
      }
      // The last screen told before its key ends the game.
      await h.sleep(1000);
      await page.keyboard.press('Enter');
      await h.waitForEnd(page);
      // The text the page hands to the download; in Chromium the downloaded file too. The other
      // engines' downloads would go to a folder of their own choosing, so there the link is not followed.
      const folder = fs.mkdtempSync(path.join(h.scratch, 'downloads-'));
      if (h.engine === 'chromium') {
        await browser.defaultBrowserContext().setDownloadBehavior({ policy: 'allow', downloadPath: folder });
      }
      const text = await savedTranscript(page, h.engine === 'chromium');
      if (h.engine === 'chromium') {
        const file = path.join(folder, 'gloamfiend-transcript.txt');
        const saved = await h.waitUntil('the downloaded file', () => fs.readFileSync(file, 'utf8'), (t) => t === text,
          { show: (t) => String(t) });
        h.check(saved === text, 'the file is not the text');
      }
      const lines = text.split('\n');
      const commands = lines.map((l) => /^\[(\d+):\d\d left\] > (.*)$/.exec(l)).filter(Boolean);
      h.check(lines.includes('right?') && lines.includes(help) && lines.includes('Press any key to continue'), text);
      h.check(JSON.stringify(commands.map((m) => m[2])) === '["help","quit"]' &&
        commands.every((m) => m[1] === '9' || m[1] === '10'), text);
      h.check(!lines.some((l) => /\d:[ \d]\d\.\d{3}/.test(l)), `a clock's digits: ${text}`);
      console.log(`     the transcript, ${lines.length} lines:\n` + lines.map((l) => '       |' + l).join('\n'));
      await page.close();
    }],
  ];
  const skips = (name) => (h.engine === 'chromium' ? null : (chromiumOnly.find(([match]) => match.test(name)) || [])[1]);
  await h.runCases(cases.map(([name, body]) => [name, body, skips(name)]), async () => {
    await browser.close();
    server.stop();
  });
})();
