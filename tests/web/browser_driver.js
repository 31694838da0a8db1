// The browser driver's side on node's main thread (a --pre-js of the browser's game tests): one
// browser (the harness's engine, GLOAM_WEB_ENGINE) and the page server for the whole run,
// through the browser tests' harness; a tab per game. The test's worker asks with gloamBrowser.call(request, slot) and
// sleeps on the slot until its reply is written there. Requests (one line, words by spaces):
//   start fast|real <test name>  a new tab on the game's page (fast: the page's fake clock) -> its number
//   screen <tab>                 the canvas as red, green, blue bytes -> "width height address" (malloc'ed)
//   key <tab> <name>             one key pressed and released (puppeteer's key names)
//   type <tab> <text>            the characters typed in turn
//   exit <tab>                   the exit code the page's end shows -> the code, or "none"
//   clock <tab> <ms>             the page's fake clock moved on
//   shot <tab> <ending>          a screenshot of the page at that ending (again once it has ended)
//   close <tab>
// A reply that starts with "error" is a failure, with its message.
var gloamBrowser = (function () {
  let harness = null, server = null, browser = null;
  const tabs = new Map();
  let nextTab = 1;
  let queue = Promise.resolve();

  async function open() {
    if (!harness) {
      harness = require(require('path').join(process.env.GLOAM_SOURCE_DIR, 'tests', 'web', 'harness.js'));
      process.on('exit', () => {
        if (server) server.stop();
        harness.cleanUp();
      });
    }
    if (!server) server = await harness.startServer();
    if (!browser) browser = await harness.launchBrowser();
  }

  function tab(number) {
    const found = tabs.get(number);
    if (!found) throw new Error('no tab ' + number);
    return found;
  }

  const requests = {
    async start(kind, ...name) {
      await open();
      const page = await harness.openPage(browser, kind === 'fast' ? harness.fakeClockPage(server.address) : server.address);
      page.testName = name.join(' ');
      const number = String(nextTab++);
      tabs.set(number, page);
      return number;
    },
    async screen(number) {
      const { width, height, rgb } = await harness.captureCanvas(tab(number));
      const address = _malloc(Math.max(rgb.length, 1));
      HEAPU8.set(rgb, address);
      return `${width} ${height} ${address}`;
    },
    async key(number, name) {
      // The space bar by the character it types: the name every engine's keyboard knows.
      await tab(number).keyboard.press(name === 'Space' ? ' ' : name);
      return 'ok';
    },
    async type(number, ...words) {
      await tab(number).keyboard.type(words.join(' '));
      return 'ok';
    },
    async exit(number) {
      const page = tab(number);
      const end = await harness.endShown(page);
      if (end === null) return 'none';
      if (page.ending && !page.endedShot) {
        page.endedShot = true;
        await harness.screenshot(page, `${page.ending}-ended`);
      }
      return String(end.code);
    },
    async clock(number, ms) {
      await tab(number).evaluate((by) => Atomics.add(window.gloamClockShift, 0, by), Number(ms));
      return 'ok';
    },
    async shot(number, ending) {
      const page = tab(number);
      page.ending = ending;
      await harness.screenshot(page, ending);
      return 'ok';
    },
    async close(number) {
      const page = tabs.get(number);
      tabs.delete(number);
      if (page) await page.close();
      return 'ok';
    },
  };

  function reply(slot, text) {
    const length = lengthBytesUTF8(text) + 1;
    const address = _malloc(length);
    stringToUTF8(text, address, length);
    HEAP32[(slot >> 2) + 1] = address;
    Atomics.store(HEAP32, slot >> 2, 1);
    Atomics.notify(HEAP32, slot >> 2);
  }

  function call(request, slot) {
    const [name, ...words] = UTF8ToString(request).split(' ');
    // One request at a time, in the order asked.
    queue = queue.then(async () => {
      let text;
      try {
        if (!requests[name]) throw new Error('no request ' + name);
        text = await requests[name](...words);
      } catch (error) {
        text = 'error ' + (error.stack || error);
      }
      reply(slot, text);
    });
  }

  return { call };
})();
