'use strict';
// What the browser test and the benchmark share: a static server for the
// site folder on 127.0.0.1, and the three browser engines behind one small
// page interface. Debian's chromium and firefox-esr are driven by
// puppeteer-core; WebKitGTK (the engine of Safari) by classic WebDriver
// through Debian's webkit2gtk-driver, under the X display in DISPLAY (with
// xdotool to give its window the focus).
const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const net = require('net');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.psf': 'application/octet-stream',
  '.txt': 'text/plain',
};

// Serves the folder's files, and nothing outside it. `missing` names files
// answered 404 as if they were not there; `slow` gives files that are sent
// only after so many milliseconds. close() also ends open connections: the
// site is gone, as for a browser that is offline.
function serve(folder, { missing = [], slow = {} } = {}) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder + path.sep) || missing.includes(path.basename(file)) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const send = () => {
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      response.end(fs.readFileSync(file));
    };
    const delay = slow[path.basename(file)];
    if (delay) setTimeout(send, delay);
    else send();
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const close = () => new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      });
      resolve({ server, close, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

function findProgram(...names) {
  return execFileSync('sh', ['-c', names.map((name) => `command -v ${name}`).join(' || ')], { encoding: 'utf8' }).trim();
}

// Chromium or Firefox through puppeteer. One tab serves every page in
// turn (a new tab costs more than the page's load); a page closed goes to
// about:blank, so that the next one is loaded afresh, not reached by a
// change of its hash. Each page has the errors it raised.
async function launchPuppeteer(engine) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `landscape-${engine}-`));
  let options;
  if (engine === 'chromium') {
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    options = { executablePath: findProgram('chromium', 'chromium-browser'), headless: true, args };
  } else {
    options = { browser: 'firefox', executablePath: findProgram('firefox-esr', 'firefox'), headless: true,
                userDataDir: profile };
  }
  const browser = await puppeteer.launch(options);
  let tab = null;
  return {
    engine,
    puppeteer: browser,
    async newPage() {
      if (!tab) {
        tab = await browser.newPage();
        tab.engine = engine;
        tab.on('pageerror', (error) => tab.errors.push(error.message));
        // A viewport set again as it is costs Firefox a resize.
        const setViewport = tab.setViewport.bind(tab);
        let viewport = null;
        tab.setViewport = async (wanted) => {
          if (JSON.stringify(wanted) === viewport) return;
          await setViewport(wanted);
          viewport = JSON.stringify(wanted);
        };
        tab.close = () => tab.goto('about:blank');
      }
      tab.errors = [];
      tab.removeAllListeners('request');
      tab.removeAllListeners('console');
      tab.removeAllListeners('requestfailed');
      return tab;
    },
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function waitForDriver(port, driver) {
  for (let tries = 0; tries < 100; ++tries) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended with status ${driver.exitCode}`);
    try {
      const response = await fetch(`http://127.0.0.1:${port}/status`);
      if (response.ok) return;
    } catch (error) {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('WebKitWebDriver did not start');
}

// WebDriver's codes for the keys the tests press by name.
function webDriverKeys() {
  const { Key } = require('selenium-webdriver');
  return {
    Enter: Key.ENTER, Backspace: Key.BACK_SPACE, Escape: Key.ESCAPE, Tab: Key.TAB, Shift: Key.SHIFT,
    Control: Key.CONTROL, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, '\r': Key.ENTER,
  };
}

// A page in WebKitGTK's MiniBrowser, with the part of puppeteer's page that
// the tests use. The browser has one window; a new page is that window.
class WebDriverPage {
  constructor(driver) {
    this.driver = driver;
    this.engine = 'webkit';
    this.errors = [];  // WebDriver does not report the page's errors
    const keys = webDriverKeys();
    const perform = (steps) => {
      let actions = driver.actions({ async: true });
      for (const [kind, key] of steps) actions = kind === 'down' ? actions.keyDown(keys[key] ?? key) : actions.keyUp(keys[key] ?? key);
      return actions.perform();
    };
    this.keyboard = {
      type: (text) => perform([...text].flatMap((key) => [['down', key], ['up', key]])),
      press: (key) => perform([['down', key], ['up', key]]),
      down: (key) => perform([['down', key]]),
      up: (key) => perform([['up', key]]),
    };
  }

  // The window is sized so that its page gets the width and height asked
  // for: MiniBrowser's toolbar takes part of the window.
  async setViewport({ width, height }) {
    const window = this.driver.manage().window();
    await window.setRect({ width, height });
    const [innerWidth, innerHeight] = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
    if (innerWidth !== width || innerHeight !== height) {
      await window.setRect({ width: 2 * width - innerWidth, height: 2 * height - innerHeight });
    }
    // With no window manager on the display, a resized window loses the
    // keyboard focus: the page would no longer match :focus.
    execFileSync('xdotool', ['search', '--onlyvisible', '--class', 'MiniBrowser', 'windowfocus', '--sync']);
  }

  goto(url) {
    return this.driver.get(url);
  }

  reload() {
    return this.driver.navigate().refresh();
  }

  evaluate(fn, ...args) {
    return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args);
  }

  async waitForFunction(fn, { timeout = 10000 } = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      const result = await this.evaluate(fn, ...args);
      if (result) return result;
      if (Date.now() > until) throw new Error(`waiting failed: ${timeout} ms exceeded`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  async click(selector) {
    const { By } = require('selenium-webdriver');
    await this.driver.findElement(By.css(selector)).click();
  }

  async screenshot({ path: file }) {
    fs.writeFileSync(file, Buffer.from(await this.driver.takeScreenshot(), 'base64'));
  }

  close() {
    return this.driver.get('about:blank');
  }
}

async function launchWebKit() {
  const { Builder } = require('selenium-webdriver');
  const port = await freePort();
  const driver = spawn(findProgram('WebKitWebDriver'), [`--port=${port}`], { stdio: 'ignore' });
  try {
    await waitForDriver(port, driver);
    const miniBrowser = execFileSync('sh', ['-c', 'ls /usr/lib/*/webkit2gtk-4.*/MiniBrowser | head -n 1'], { encoding: 'utf8' }).trim();
    const session = await new Builder().usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({ browserName: 'MiniBrowser',
                          'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } })
      .build();
    const page = new WebDriverPage(session);
    return {
      engine: 'webkit',
      newPage: async () => page,
      async close() {
        try {
          await session.quit();
        } finally {
          driver.kill();
        }
      },
    };
  } catch (error) {
    driver.kill();
    throw error;
  }
}

// engine: chromium, firefox or webkit.
function launch(engine = 'chromium') {
  if (engine === 'webkit') return launchWebKit();
  if (engine === 'chromium' || engine === 'firefox') return launchPuppeteer(engine);
  throw new Error(`unknown browser engine ${engine}: chromium, firefox or webkit`);
}

module.exports = { serve, launch };
