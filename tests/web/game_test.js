// The game played in the browser to each of its endings, on the keys a player types (the
// time-out on a fake clock), with the canvas read back as text; a screenshot of the page at each ending goes to
// build/web-test/screenshots/.
'use strict';

const fs = require('fs');
const path = require('path');
const h = require('./harness');

const screenshots = path.join(h.source, 'build', 'web-test', 'screenshots');

const intro = 'right?';
const firstTurn = 'If you are stuck just type HELP.';
// East, south, east, east, south, west, south: the first words of each scene on the way to the car.
const shortestWay = [
  ['e', 'With every step, the echo of your shoes making contact with'],
  ['s', 'In the distance, you hear a muffed cry, followed by a scream.'],
  ['e', 'The lamp posts begin to flicker. In the distance traffic lights'],
  ['e', "With your heart racing, you feel the eye's of someone or something"],
  ['s', "You have entered the parking lot. Though it's empty, you can't"],
  ['w', 'A gust of wind with the force of storm almost knocks you down. Just'],
  ['s', 'There you see your car. A sigh of relief is washed over your body.'],
];
const endings = [
  { name: 'escape', atCar: true, typed: 'use key', colour: '2',
    rows: [[1, 'You jump in your car and speed away. The mighty creature sores'],
      [2, 'up into the heavens and you think you lost it. A loud scream is'],
      [3, "heard...it's hot on your track...To be continued."]] },
  { name: 'death', atCar: true, typed: 'run', colour: '2',
    rows: [[1, 'Like that would work! It rips open your flesh and feasts upon'],
      [2, 'the life within your body...pity.']] },
  { name: 'time-out', atCar: false, typed: null, colour: '7',
    rows: [[1, 'Before you know it, the sun arises and erases the cold'],
      [2, 'dead hands of the night. But alas, you are never seen'],
      [3, 'again. A snack for what lurks in the darkness.']] },
  { name: 'quit', atCar: false, typed: 'quit', colour: '7',
    rows: [[6, '                              The Gloamfiend'], [18, firstTurn]] },
];

function showsRow(screen, text) {
  return screen.rows.some((row) => row.startsWith(text));
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// The fake clock, installed in the page before its scripts run: Date.now and performance.now,
// which the program's C library and clocks read, run on a shift kept in shared memory, in the
// page and in each worker of the program (a worker is started from a small script that takes
// the shift's memory in its first message, then loads the worker's own script). A worker that
// runs a thread never comes back to its event loop, so the shift cannot be sent later.
const fakeClock = () => {
  const shift = new Int32Array(new SharedArrayBuffer(4));
  window.gloamClockShift = shift;
  const installClock = (view) => {
    const realNow = performance.now.bind(performance), realDate = Date.now.bind(Date);
    performance.now = () => realNow() + Atomics.load(view, 0);
    Date.now = () => realDate() + Atomics.load(view, 0);
  };
  installClock(shift);
  const RealWorker = window.Worker;
  window.Worker = function (url, options) {
    const script = `self.addEventListener('message', (event) => {
        if (!(event.data && event.data.gloamClock)) return;
        event.stopImmediatePropagation();
        const view = new Int32Array(event.data.gloamClock);
        (${installClock})(view);
      }); importScripts(${JSON.stringify(new URL(url, location.href).href)});`;
    const worker = new RealWorker(URL.createObjectURL(new Blob([script], { type: 'text/javascript' })), options);
    worker.postMessage({ gloamClock: shift.buffer });
    return worker;
  };
};

// Moves the fake clock on by ten minutes and a second.
async function passTenMinutes(page) {
  await page.evaluate(() => Atomics.add(window.gloamClockShift, 0, 10 * 60 * 1000 + 1000));
}

async function playTo(browser, address, ending) {
  const page = await h.openPage(browser, address, ending.typed ? null : fakeClock);
  await h.waitForScreen(page, 'the intro', (s) => h.rowReads(s, 7, intro));
  await page.keyboard.press('Space');
  await h.waitForScreen(page, 'the first turn', (s) => showsRow(s, firstTurn));
  if (ending.atCar) {
    for (const [key, scene] of shortestWay) {
      await typeLine(page, key);
      await h.waitForScreen(page, `the scene after ${key}`, (s) => showsRow(s, scene));
    }
  }
  if (ending.typed) await typeLine(page, ending.typed);
  else await passTenMinutes(page);
  const screen = await h.waitForScreen(page, `the ${ending.name} ending`, (s) =>
    ending.rows.every(([row, text]) => h.rowReads(s, row, text)) && h.rowReads(s, 30, 'Press any key to continue'));
  h.check(screen.fg[29][0] === ending.colour, `the prompt's colour ${screen.fg[29][0]}, not ${ending.colour}`);
  h.check((await h.endShown(page)) === null, 'the program ended before its key');
  fs.mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: path.join(screenshots, `${ending.name}.png`) });
  await page.keyboard.press('Space');
  const end = await h.waitForEnd(page);
  h.check(end.heading === 'The game has ended', `the end reads "${end.heading}"`);
  h.check(end.code === 0 && end.text === 'Exit code 0', `the end shows "${end.text}"`);
  await page.screenshot({ path: path.join(screenshots, `${ending.name}-ended.png`) });
  await page.close();
}

(async () => {
  const server = await h.startServer();
  const browser = await h.launchBrowser();
  await h.runCases(endings.map((ending) => [`the game played to its ${ending.name} ending`,
    () => playTo(browser, server.address, ending)]), async () => {
    await browser.close();
    server.stop();
  });
})();
