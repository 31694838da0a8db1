// A WebDriver client for WebKit (Debian's WebKitWebDriver driving MiniBrowser), with the few
// calls the browser tests make, shaped as the pages puppeteer gives for the other engines:
// goto, reload, evaluate, click, keyboard.press/type/down/up, setViewport, screenshot, close,
// and browser contexts. Each page is a WebDriver session of its own (a MiniBrowser window), since
// the driver runs one window per session.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// The WebDriver key values of the keys the tests press by name (puppeteer's names).
const keyValues = {
  Enter: '\uE007', Backspace: '\uE003', Space: ' ', Tab: '\uE004', Escape: '\uE00C', ArrowUp: '\uE013',
  ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Pause: '\uE00B', F2: '\uE032',
};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// One WebDriver command over HTTP (node's own http: the test programs run node without fetch).
function request(base, method, path, body, timeoutMs = 120000) {
  const data = body === undefined ? '' : JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const sent = http.request(base + path, { method, timeout: timeoutMs,
      headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(data) } }, (response) => {
      let text = '';
      response.setEncoding('utf8');
      response.on('data', (chunk) => { text += chunk; });
      response.on('end', () => {
        let reply;
        try {
          reply = JSON.parse(text);
        } catch (error) {
          reject(new Error(`WebDriver ${method} ${path}: ${text}`));
          return;
        }
        if (response.statusCode >= 400) reject(new Error(`WebDriver ${method} ${path}: ${JSON.stringify(reply.value)}`));
        else resolve(reply.value);
      });
    });
    sent.on('timeout', () => sent.destroy(new Error(`WebDriver ${method} ${path}: no answer`)));
    sent.on('error', reject);
    sent.end(data);
  });
}

// A key's actions: its value down, then up.
function keyActions(values) {
  const actions = [];
  for (const value of values) actions.push({ type: 'keyDown', value }, { type: 'keyUp', value });
  return actions;
}

class WebKitPage {
  constructor(base, session) {
    this.base = base;
    this.session = session;
    const send = (actions) => this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    const value = (name) => keyValues[name] || (name.startsWith('Key') ? name.slice(3).toLowerCase() : name);
    this.keyboard = {
      press: (name) => send(keyActions([value(name)])),
      type: (text) => send(keyActions([...text])),
      down: (name) => send([{ type: 'keyDown', value: value(name) }]),
      up: (name) => send([{ type: 'keyUp', value: value(name) }]),
    };
  }

  call(method, path, body) {
    return request(this.base, method, `/session/${this.session}${path}`, body);
  }

  // The driver hands on no console: the page keeps what it writes there from its load on (the
  // program's output reaches the page's console.log), and consoleLines reads it, as a promise.
  async goto(url) {
    await this.call('POST', '/url', { url });
    await this.evaluate(() => {
      window.gloamConsole = [];
      const log = console.log.bind(console);
      console.log = (...words) => {
        window.gloamConsole.push(words.join(' '));
        log(...words);
      };
    });
  }

  get consoleLines() {
    return this.evaluate(() => window.gloamConsole || []);
  }

  reload() {
    return this.call('POST', '/refresh', {});
  }

  // A click on the element the selector finds.
  async click(selector) {
    const found = await this.call('POST', '/element', { using: 'css selector', value: selector });
    await this.call('POST', `/element/${Object.values(found)[0]}/click`, {});
  }

  // fn runs in the page with args; a promise it returns is awaited.
  evaluate(fn, ...args) {
    return this.call('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }

  async setViewport({ width, height }) {
    await this.call('POST', '/window/rect', { width, height });
  }

  async screenshot({ path }) {
    const png = await this.call('GET', '/screenshot');
    fs.writeFileSync(path, Buffer.from(png, 'base64'));
  }

  async close() {
    await request(this.base, 'DELETE', `/session/${this.session}`).catch(() => {});
  }
}

// Starts WebKitWebDriver on a free port, in a process group of its own with the MiniBrowser it
// starts; resolves to its address and a way to end the group.
async function startDriver(env) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore', detached: true });
  const end = () => {
    try {
      process.kill(-driver.pid, 'SIGKILL');
    } catch (error) {
      // Gone already.
    }
  };
  process.on('exit', end);
  const base = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 30000;
  for (;;) {
    try {
      const status = await request(base, 'GET', '/status');
      if (status.ready !== false) break;
    } catch (error) {
      if (Date.now() > deadline) {
        end();
        throw new Error('WebKitWebDriver did not start: ' + error);
      }
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  return { base, end };
}

// How long a new session may take (MiniBrowser's start) before the driver is given up for a
// new one, and how many drivers are tried: on a loaded machine a MiniBrowser now and then never
// answers its driver, which then waits for ever.
const sessionMs = 60000;
const driverTries = 3;

// WebKitWebDriver's pages run MiniBrowser in the display of the environment. env: the driver's
// (and so the browser's) environment.
async function launchWebKit(env) {
  let driver = await startDriver(env);
  // The driver runs one session at a time: a page not closed (a failed test's) goes first.
  let open = null;
  const newPage = async () => {
    if (open) await open.close();
    open = null;
    for (let tries = 1; ; ++tries) {
      try {
        const created = await request(driver.base, 'POST', '/session', {
          capabilities: { alwaysMatch: { browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } },
        }, sessionMs);
        open = new WebKitPage(driver.base, created.sessionId);
        return open;
      } catch (error) {
        if (tries >= driverTries) throw error;
        console.error(`${error.message}; a new WebKitWebDriver (try ${tries + 1} of ${driverTries})`);
        driver.end();
        driver = await startDriver(env);
      }
    }
  };
  return {
    newPage,
    // Each page is a browser of its own already, with its own storage.
    async createBrowserContext() {
      const pages = [];
      return {
        async newPage() {
          const page = await newPage();
          pages.push(page);
          return page;
        },
        async close() {
          for (const page of pages) await page.close();
        },
      };
    },
    async close() {
      driver.end();
    },
  };
}

module.exports = { launchWebKit, miniBrowser };
