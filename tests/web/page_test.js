// The page's own behaviour: the keys as the browser reports them, kept from the browser, and the
// lock state they carry; boxes answered by a key and by a click; a trap and a critical error;
// Alt+Enter's full-screen cycle; Ctrl+Break and the end; leaving the page; a host that sends no
// isolation headers.
'use strict';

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

async function pressChord(page, chord) {
  const keys = chord.split('+');
  for (const key of keys) await page.keyboard.down(key);
  for (const key of keys.reverse()) await page.keyboard.up(key);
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
        window.addEventListener('keydown', (event) => window.keptFromBrowser.push(event.defaultPrevented));
      });
      for (const c of keyCases) {
        const before = hits(page).length;
        for (const chord of c.press) await pressChord(page, chord);
        const seen = await h.waitUntil(c.name, () => hits(page).slice(before),
          (lines) => c.lines.every((line) => lines.includes(line)), { timeoutMs: 20000, show: JSON.stringify });
        h.check(c.lines.every((line) => seen.includes(line)), c.name);
      }
      const kept = await page.evaluate(() => window.keptFromBrowser);
      h.check(kept.length > 0 && kept.every(Boolean), `a key's default went to the browser: ${JSON.stringify(kept)}`);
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
      await h.waitUntil('the program going on', () => page.consoleLines, (l) => l.includes('continued'),
        { show: JSON.stringify });
      h.check((await boxShown(page)) === null, 'the box stayed');
      await page.close();
    }],

    ['an error report answered No by a click ends the program', async () => {
      const page = await programPage('e2e_lifecycle_program', 'error5');
      await waitForBox(page);
      await page.click('#box-no');
      const end = await h.waitForEnd(page);
      h.check(end.code === 0, JSON.stringify(end));
      h.check(!page.consoleLines.includes('continued'), 'the program went on after No');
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
        const now = await h.waitUntil(`mode ${mode}`, state, (s) => s.mode === mode && s.smooth === smooth &&
          s.full === (mode !== '0'), { timeoutMs: 20000, show: JSON.stringify });
        if (mode === '1') h.check(now.width === now.screenWidth && now.height === now.screenHeight, JSON.stringify(now));
        if (mode === '2') h.check(Math.abs(now.width / now.height - 4 / 3) < 0.01, JSON.stringify(now));
      }
      // The intro is still there: Alt+Enter reached neither queue.
      await h.waitForScreen(page, 'the intro after Alt+Enter', (s) => h.rowReads(s, 7, 'right?'));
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

    ['a host without the isolation headers: the service worker isolates the page', async () => {
      const bare = await h.startServer({ headers: false });
      try {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        page.consoleLines = [];
        await page.goto(bare.address);
        await h.waitUntil('isolation', () => page.evaluate(() => window.crossOriginIsolated).catch(() => false),
          (isolated) => isolated === true);
        await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, 'right?'));
        await context.close();
      } finally {
        bare.stop();
      }
    }],
  ];
  await h.runCases(cases, async () => {
    await browser.close();
    server.stop();
  });
})();
