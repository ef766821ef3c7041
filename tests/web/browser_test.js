'use strict';
// The web page in a browser engine: types the dialogue with real key events
// and requires the canvases to show what the native batch tool computes
// (every picture pixel as in its PNG, every text row as its --screen), and
// checks the page around the program: its fit in the window, the keyboard
// and focus, phones, links, downloads, what it says while loading or when
// it cannot run, screen readers, its security policy, and working offline
// and as one file.
//
//   node browser_test.js SITE_FOLDER NATIVE_LANDSCAPE_RENDER [--engine chromium|firefox|webkit]
//                        [--only TEST,...] [SCREENSHOT_FOLDER]
// webkit needs an X display (DISPLAY), as WebKitGTK's browser opens a window.
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('./browser.js');
const { decodePng, readFont } = require('./decode.js');

function parseArguments(list) {
  const options = { engine: 'chromium', only: null, positional: [] };
  for (let i = 0; i < list.length; ++i) {
    if (list[i] === '--engine') options.engine = list[++i];
    else if (list[i] === '--only') options.only = list[++i].split(',');
    else options.positional.push(list[i]);
  }
  return options;
}
const options = parseArguments(process.argv.slice(2));
const [site, nativeTool, shots = fs.mkdtempSync(path.join(os.tmpdir(), 'landscape-shots-'))] = options.positional;
if (!site || !nativeTool) {
  console.error('usage: node browser_test.js SITE_FOLDER NATIVE_LANDSCAPE_RENDER [--engine chromium|firefox|webkit] ' +
                '[--only TEST,...] [SCREENSHOT_FOLDER]');
  process.exit(2);
}
const engine = options.engine;
const siteFolder = path.resolve(site);
fs.mkdirSync(shots, { recursive: true });
const font = readFont(path.join(siteFolder, 'Lat15-Terminus16.psf'));

// Seed and level answers as typed; every seed form, every level count, and
// the error stops. Chromium types them all; the other engines the first
// ones and the stops.
const pairs = [
  ['1', '7'], ['59', '6'], ['7640', '5'], ['16777217', '4'], ['545532108639E-31', '3'],
  ['&HFFFF', '2'], ['-1', '1'], ['0', '0'], ['1', '0'], ['42', '7'], ['3.14159', '5'],
  ['abc', '3'], ['&O17', '4'], ['1E3', '6'], ['-2.5', '2'], ['  12  ', '5'], ['', '1'],
  ['65535', '7'], ['.5', '3'], ['9', '8'], ['7', '15'], ['2', ''], ['5', 'x'], ['8', '3.7'],
];
const stopPairs = [['9', '8'], ['7', '15']];

// Links, as a person would get them: the answers URL-encoded.
const linkPairs = [
  ['545532108639E-31', '7'], ['&HFFFF', '5'], ['  12  ', '4'], ['+5', '3'], ['-687368592', '7'],
  ['1E3', '6'], ['&O17', '2'], ['.5', '1'], ['abc', '0'], ['65535', '7'],
];

function linkTo(url, seed, levels) {
  return `${url}#seed=${encodeURIComponent(seed)}&levels=${encodeURIComponent(levels)}`;
}

// What the native build computes for one pair.
function native(seed, levels) {
  const png = path.join(os.tmpdir(), `landscape-native-${process.pid}.png`);
  fs.rmSync(png, { force: true });
  let screen;
  try {
    screen = execFileSync(nativeTool, ['--seed', seed, '--levels', levels, '--screen', '--png', png],
                          { encoding: 'latin1', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (failure) {
    screen = failure.stdout;  // an error stop: status 1, the screen all the same
  }
  const picture = fs.existsSync(png) ? fs.readFileSync(png) : null;
  fs.rmSync(png, { force: true });
  return { rows: screen.split('\n').slice(0, 25), png: picture };
}

// A canvas's RGBA pixels, carried out of the page as base64.
async function readCanvas(page, id) {
  const { width, height, base64 } = await page.evaluate((canvasId) => {
    const canvas = document.getElementById(canvasId);
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let binary = '';
    for (let at = 0; at < data.length; at += 0x8000) {
      binary += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
  }, id);
  const buffer = Buffer.from(base64, 'base64');
  return { width, height, bytes: new Uint8Array(buffer.buffer.slice(buffer.byteOffset, buffer.byteOffset + buffer.length)) };
}

// The text canvas read back as 25 rows of characters (trailing blanks
// dropped) and the cursor cell, or null when none is shown.
async function readText(page) {
  const { width, bytes } = await readCanvas(page, 'text');
  const data = new Uint32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
  const background = data[0];
  const rows = [];
  let cursor = null;
  for (let row = 0; row < 25; ++row) {
    let text = '';
    for (let column = 0; column < 80; ++column) {
      const bits = [];
      for (let y = 0; y < 16; ++y) {
        let byte = 0;
        for (let x = 0; x < 8; ++x) {
          const pixel = data[(row * 16 + y) * width + column * 8 + x];
          if (pixel !== background) byte |= 0x80 >> x;
        }
        bits.push(byte);
      }
      let character = font.characterOf(bits);
      if (character === undefined) {
        // The cursor: the cell's two lowest pixel rows lit.
        assert.strictEqual(bits[14] & bits[15], 0xFF, `row ${row + 1} column ${column + 1}: no character`);
        assert.strictEqual(cursor, null, 'two cursors');
        cursor = [row + 1, column + 1];
        character = font.characterOf(bits.slice(0, 14).concat([0, 0]));
        assert.notStrictEqual(character, undefined, `row ${row + 1} column ${column + 1}: no character under the cursor`);
      }
      text += character;
    }
    rows.push(text.replace(/ +$/, ''));
  }
  return { rows, cursor };
}

// The text screen as the program holds it, for the picture, which hides
// the text canvas: 25 rows of the characters the font shows (trailing
// blanks dropped), as readText reads them.
async function heldText(page) {
  const codes = await page.evaluate(() => Array.from(window.landscapePage.textCodes()));
  const rows = [];
  for (let row = 0; row < 25; ++row) {
    const line = codes.slice(row * 80, (row + 1) * 80);
    assert.ok(line.every((code) => code >= 32 && code <= 126), `row ${row + 1}: a character the font does not show`);
    rows.push(String.fromCharCode(...line).replace(/ +$/, ''));
  }
  return { rows };
}

// Every pixel of the picture canvas against the native PNG: 320K x 240K,
// output row r from picture row floor(r * 200 / 240K).
async function checkPicture(page, png, what) {
  const expected = decodePng(png);
  const { width, height, bytes: data } = await readCanvas(page, 'picture');
  const scale = width / 320;
  assert.ok(Number.isInteger(scale) && height === 240 * scale, `${what}: a ${width} x ${height} picture`);
  let wrong = 0;
  for (let r = 0; r < height; ++r) {
    const sourceRow = Math.floor(r * 200 / height);
    for (let c = 0; c < width; ++c) {
      const colour = expected.palette[expected.pixels[sourceRow * 320 + Math.floor(c / scale)]];
      const at = 4 * (r * width + c);
      if (data[at] !== colour[0] || data[at + 1] !== colour[1] || data[at + 2] !== colour[2] || data[at + 3] !== 255) {
        wrong += 1;
      }
    }
  }
  assert.strictEqual(wrong, 0, `${what}: ${wrong} picture pixels differ`);
  return scale;
}

async function display(page) {
  return page.evaluate(() => document.body.dataset.display);
}

async function waitForDisplay(page, ...names) {
  await page.waitForFunction((wanted) => wanted.includes(document.body.dataset.display), { timeout: 10000 }, names);
  return display(page);
}

async function typeLine(page, text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

function pause(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// A page of the given size (density and touch where the engine has them)
// opened at `url`, before anything else has sized it.
async function openPage(browser, url, { width = 800, height = 640, density = 1, phone = false, wait = true } = {}) {
  const page = await browser.newPage();
  page.on?.('requestfailed', (request) => {
    if (!request.url().startsWith('data:')) page.errors.push(`request failed: ${request.url()}`);
  });
  await page.setViewport({ width, height, deviceScaleFactor: density, isMobile: phone, hasTouch: phone });
  await page.goto(url);
  if (wait) await waitForDisplay(page, 'text', 'picture', 'ended-text');
  return page;
}

// A run's result against the native one: the text screen as it stood when
// the picture replaced it (or at the end), and the picture.
async function checkRun(page, seed, levels, what) {
  const expected = native(seed, levels);
  const shown = await waitForDisplay(page, 'picture', 'ended-text');
  assert.strictEqual(shown, expected.png ? 'picture' : 'ended-text', `${what}: shows ${shown}`);
  const text = shown === 'picture' ? await heldText(page) : await readText(page);
  assert.deepStrictEqual(text.rows, expected.rows, `${what}: text rows`);
  if (expected.png) {
    await checkPicture(page, expected.png, what);
    const png = Buffer.from(await page.evaluate(() => Array.from(window.landscapePage.png())));
    assert.ok(png.equals(expected.png), `${what}: the PNG download differs from landscape-render --png`);
  }
  return expected;
}

// The OBJ download against landscape-render --mesh.
async function checkMesh(page, seed, levels, what) {
  const expected = execFileSync(nativeTool, ['--seed', seed, '--levels', levels, '--mesh', '-'],
                                { encoding: 'latin1', maxBuffer: 1 << 26 });
  const mesh = await page.evaluate(() => new TextDecoder('latin1').decode(window.landscapePage.mesh()));
  assert.ok(mesh === expected, `${what}: the OBJ download differs from landscape-render --mesh`);
}

async function pressAnyKeyForNewRun(page) {
  await page.keyboard.press('Enter');
  assert.strictEqual(await waitForDisplay(page, 'text'), 'text');
  const text = await readText(page);
  assert.strictEqual(text.rows[3].trim(), 'VELMORANTHIQUESCARDIX', 'a new run starts on the title');
}

// Where an element lies in the viewport, in CSS pixels, and how many
// device pixels each of its canvas pixels takes.
async function layoutOf(page, id) {
  return page.evaluate((elementId) => {
    const element = document.getElementById(elementId);
    const box = element.getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, visible: box.width > 0,
             viewportWidth: window.innerWidth, viewportHeight: window.innerHeight,
             scale: element.width ? box.width * window.devicePixelRatio / element.width : null };
  }, id);
}

function assertInside(box, what) {
  const slack = 0.01;
  assert.ok(box.visible, `${what}: not shown`);
  assert.ok(box.left >= -slack && box.top >= -slack && box.right <= box.viewportWidth + slack &&
            box.bottom <= box.viewportHeight + slack,
            `${what}: ${JSON.stringify(box)} reaches outside the ${box.viewportWidth} x ${box.viewportHeight} viewport`);
}

function assertWholeScale(box, what) {
  assert.ok(Math.abs(box.scale - Math.round(box.scale)) < 0.01 && Math.round(box.scale) >= 1,
            `${what}: each canvas pixel takes ${box.scale} device pixels, not a whole number`);
}

// The bar lies below the screen and leaves it whole.
async function checkBarBelow(page, box, what) {
  const bar = await layoutOf(page, 'bar');
  assertInside(bar, `${what}: the bar`);
  assert.ok(bar.top >= box.bottom - 0.01, `${what}: the bar (top ${bar.top}) covers the screen (bottom ${box.bottom})`);
}

// Engines that give a page a device pixel density and touch of its own.
const emulatesDevices = engine === 'chromium' || engine === 'firefox';

const tests = {
  // Every pair typed in one page, each run started by a key after the end
  // of the one before.
  async dialogue(browser, url) {
    const page = await openPage(browser, url);
    const typed = engine === 'chromium' ? pairs : pairs.slice(0, 4).concat(stopPairs);
    for (const [index, [seed, levels]] of typed.entries()) {
      const what = `seed ${JSON.stringify(seed)} levels ${JSON.stringify(levels)}`;
      await typeLine(page, seed);
      await typeLine(page, levels);
      const expected = await checkRun(page, seed, levels, what);
      if (index < 3 || index === 9) await checkMesh(page, seed, levels, what);
      if (index < 2) await page.screenshot({ path: path.join(shots, `dialogue-${index}.png`) });
      if (expected.png) {
        // Any key ends the picture: a blank screen, the cursor at the top left.
        await page.keyboard.press('x');
        assert.strictEqual(await waitForDisplay(page, 'ended-blank'), 'ended-blank');
        const blank = await readText(page);
        assert.deepStrictEqual(blank.cursor, [1, 1], `${what}: the cursor after the end`);
        assert.ok(blank.rows.every((row) => row === ''), `${what}: the screen after the end is blank`);
      } else {
        await page.screenshot({ path: path.join(shots, `stop-${index}.png`) });
      }
      await pressAnyKeyForNewRun(page);
    }
    assert.deepStrictEqual(page.errors, []);
    await page.close();
  },

  // A link types both answers and shows the picture; the page shows the
  // picture's link, which gives the same picture again.
  async links(browser, url) {
    for (const [seed, levels] of linkPairs) {
      const link = linkTo(url, seed, levels);
      const what = `link ${link}`;
      const page = await openPage(browser, link);
      await checkRun(page, seed, levels, what);
      assert.strictEqual(await page.evaluate(() => document.getElementById('link').value), link, `${what}: the link shown`);
      if (seed === '&HFFFF') await page.screenshot({ path: path.join(shots, 'link.png') });
      assert.deepStrictEqual(page.errors, []);
      await page.close();
    }
    // Markup in a link is typed as keys, never put into the page.
    const page = await openPage(browser, linkTo(url, '<b id="x">1</b>', '2'));
    await checkRun(page, '<b id="x">1</b>', '2', 'a link with markup');
    assert.strictEqual(await page.evaluate(() => document.getElementById('x')), null,
                       'markup from a link became part of the page');
    await page.close();
  },

  // A link types what the batch tool's arguments type: %1B is Esc; the
  // query and path of the page stay in the link; the address bar shows a
  // typed run's link; a hash that names no seed leaves the run alone.
  async addressBar(browser, url) {
    let page = await openPage(browser, `${url}?from=mail#seed=12%1B34&levels=3`);
    await checkRun(page, '12\x1b34', '3', 'a link with Esc in its seed');
    assert.strictEqual(await page.evaluate(() => document.getElementById('link').value),
                       `${url}?from=mail#seed=34&levels=3`, 'the link shown keeps the query and has the answer as edited');
    await page.evaluate(() => { location.hash = 'top'; });
    await pause(300);
    assert.strictEqual(await display(page), 'picture', '#top restarted the run');
    await page.close();

    page = await openPage(browser, url);
    const entries = await page.evaluate(() => history.length);
    await typeLine(page, '59');
    await typeLine(page, '6');
    await checkRun(page, '59', '6', 'a typed run');
    const address = `${url}#seed=59&levels=6`;
    await page.waitForFunction((wanted) => location.href === wanted, { timeout: 2000 }, address)
      .catch(() => {});
    assert.strictEqual(await page.evaluate(() => location.href), address, 'the address after a typed run');
    assert.strictEqual(await page.evaluate(() => history.length), entries, 'the address was pushed, not replaced');
    await page.keyboard.press('x');
    await pressAnyKeyForNewRun(page);
    assert.strictEqual(await page.evaluate(() => location.href), url, 'a new run still names the old picture');
    await page.close();
  },

  // Backspace, Left and Esc edit the answer; the run is that of the edited
  // answers.
  async editing(browser, url) {
    const page = await openPage(browser, url);
    await page.keyboard.type('123');
    await page.keyboard.press('Escape');
    await page.keyboard.type('5990');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Enter');
    await page.keyboard.type('66');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    await checkRun(page, '59', '6', 'edited answers');
    assert.ok((await page.evaluate(() => document.getElementById('link').value)).endsWith('#seed=59&levels=6'));
    await page.close();
  },

  // Ctrl+C at a prompt ends the run there; the screen stays; a key starts
  // a new run.
  async breakKey(browser, url) {
    const page = await openPage(browser, url);
    await page.keyboard.type('12');
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    assert.strictEqual(await waitForDisplay(page, 'ended-text'), 'ended-text');
    const text = await readText(page);
    const expected = native('12', '8').rows.slice(0, 11).concat(new Array(14).fill(''));
    assert.deepStrictEqual(text.rows, expected, 'the screen after Ctrl+C');
    assert.deepStrictEqual(text.cursor, [11, 23], 'the cursor after Ctrl+C');
    await page.screenshot({ path: path.join(shots, 'break.png') });
    assert.strictEqual(await page.evaluate(() => document.getElementById('again').hidden), false, 'no New run button');
    await page.click('#again');
    assert.strictEqual(await waitForDisplay(page, 'text'), 'text');
    await typeLine(page, '7640');
    await typeLine(page, '5');
    await checkRun(page, '7640', '5', 'a run after the break');
    await page.close();
  },

  // Keys typed while the picture is being made count, in order: the key
  // after the levels ends the run once the picture was shown.
  async typedAhead(browser, url) {
    const page = await openPage(browser, url);
    await page.keyboard.type('1\r7');
    // Sent at once: the q comes while the page is making the picture.
    // (WebDriver takes one action at a time: there the two keys are one.)
    if (engine === 'webkit') await page.keyboard.type('\rq');
    else await Promise.all([page.keyboard.press('Enter'), page.keyboard.press('q')]);
    assert.strictEqual(await waitForDisplay(page, 'ended-blank'), 'ended-blank');
    await page.close();
  },

  // The first picture, and the text of an error stop, whole inside the
  // window with the bar below them, each canvas pixel whole device pixels.
  async wholePicture(browser, url) {
    const windows = [[1280, 720, 1], [1000, 500, 1], [800, 540, 1], [1280, 800, 1.5], [1366, 810, 1], [1920, 1080, 2]]
      .filter(([, , density]) => emulatesDevices || density === 1);
    for (const [width, height, density] of windows) {
      const what = `${width} x ${height} at density ${density}`;
      let page = await openPage(browser, linkTo(url, '-687368592', '7'), { width, height, density });
      await waitForDisplay(page, 'picture');
      const picture = await layoutOf(page, 'picture');
      assertInside(picture, `${what}: the picture`);
      assertWholeScale(picture, `${what}: the picture`);
      await checkBarBelow(page, picture, what);
      if (width === 1280 && height === 720) await page.screenshot({ path: path.join(shots, 'picture-1280x720.png') });
      await page.close();

      page = await openPage(browser, linkTo(url, '9', '8'), { width, height, density });
      await waitForDisplay(page, 'ended-text');
      const text = await layoutOf(page, 'text');
      assertInside(text, `${what}: the text`);
      assertWholeScale(text, `${what}: the text`);
      await checkBarBelow(page, text, `${what}, the text`);
      if (width === 1366) await page.screenshot({ path: path.join(shots, 'error-stop-1366x810.png') });
      await page.close();
    }
  },

  // A smaller window gets a smaller whole scale; a resize draws again.
  async resize(browser, url) {
    const page = await openPage(browser, linkTo(url, '1', '7'));
    const expected = native('1', '7');
    await waitForDisplay(page, 'picture');
    assert.strictEqual(await checkPicture(page, expected.png, 'at 800 x 640'), 2);
    await page.setViewport({ width: 1400, height: 900 });
    await page.waitForFunction(() => document.getElementById('picture').width === 320 * 3);
    assert.strictEqual(await checkPicture(page, expected.png, 'at 1400 x 900'), 3);
    await page.screenshot({ path: path.join(shots, 'picture-scale-3.png') });
    await page.close();
  },

  // The keys are the program's while its screen has the focus, which it has
  // on load; Tab and Shift+Tab move the focus to the link and the buttons
  // and back, with a ring to show where it is; Enter and Space there press
  // the button.
  async keyboardFocus(browser, url) {
    const page = await openPage(browser, url);
    const focused = () => page.evaluate(() => document.activeElement.id);
    const ring = () => page.evaluate(() => {
      const element = document.activeElement === document.getElementById('keyboard')
        ? document.getElementById('screen') : document.activeElement;
      const style = getComputedStyle(element);
      return style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 1;
    });
    assert.strictEqual(await focused(), 'keyboard', 'the screen has no focus on load');
    assert.ok(await ring(), 'no ring around the screen that has the focus');
    await typeLine(page, '1');
    await typeLine(page, '5');
    await waitForDisplay(page, 'picture');
    const order = [];
    for (let step = 0; step < 5; ++step) {
      await page.keyboard.press('Tab');
      order.push(await focused());
      assert.ok(await ring(), `no focus ring on ${order[order.length - 1]}`);
    }
    assert.deepStrictEqual(order, ['link', 'copy', 'png', 'mesh', 'again'], 'the order Tab goes through');
    assert.strictEqual(await display(page), 'picture', 'Tab ended the picture');
    await page.keyboard.down('Shift');
    for (let step = 0; step < 5; ++step) await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.strictEqual(await focused(), 'keyboard', 'Shift+Tab does not lead back to the screen');
    assert.strictEqual(await display(page), 'picture');
    // Enter on Copy link presses it, and the picture stays.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('told').textContent !== '');
    assert.strictEqual(await display(page), 'picture', 'Enter on a button went to the program');
    // Space on New run presses it: a new run, its keys the program's.
    await page.evaluate(() => document.getElementById('again').focus());
    await page.keyboard.press(' ');
    assert.strictEqual(await waitForDisplay(page, 'text'), 'text');
    assert.strictEqual(await focused(), 'keyboard', 'after New run the screen has no focus');
    await typeLine(page, '7640');
    await typeLine(page, '5');
    await checkRun(page, '7640', '5', 'a run after New run');
    await page.close();
  },

  // Text that a phone's keyboard composes is typed once, as committed; a
  // pasted line end is Enter.
  async phoneKeyboard(browser, url) {
    const page = await openPage(browser, url);
    // A composing keyboard: "5", then "59", committed as "59". The events
    // come in the order Firefox and Chromium send them.
    for (const inputAfterEnd of [false, true]) {
      await page.evaluate((afterEnd) => {
        const field = document.getElementById('keyboard');
        const input = (composing) => field.dispatchEvent(new InputEvent('input', {
          isComposing: composing, inputType: 'insertCompositionText', bubbles: true }));
        field.dispatchEvent(new CompositionEvent('compositionstart', { data: '', bubbles: true }));
        for (const text of ['5', '59']) {
          field.value = ` ${text}`;
          field.dispatchEvent(new CompositionEvent('compositionupdate', { data: text, bubbles: true }));
          input(true);
        }
        if (!afterEnd) input(true);
        field.dispatchEvent(new CompositionEvent('compositionend', { data: '59', bubbles: true }));
        if (afterEnd) input(false);
      }, inputAfterEnd);
      const text = await readText(page);
      assert.strictEqual(text.rows[10], 'Random Number Seed? 59', `a composition ${inputAfterEnd ? 'ending before' : 'ending after'} its input`);
      await page.keyboard.press('Escape');
    }
    // Chromium's own input method, as a phone's keyboard drives it.
    if (engine === 'chromium') {
      const session = await page.createCDPSession();
      await session.send('Input.imeSetComposition', { text: '5', selectionStart: 1, selectionEnd: 1 });
      await session.send('Input.imeSetComposition', { text: '59', selectionStart: 2, selectionEnd: 2 });
      await session.send('Input.insertText', { text: '59' });
      assert.strictEqual((await readText(page)).rows[10], 'Random Number Seed? 59', "Chromium's input method");
      await page.keyboard.press('Escape');
      await session.detach();
    }
    // A paste of two lines answers both prompts. (Firefox makes the event's
    // data from dataType and data, the others take a DataTransfer.)
    await page.evaluate(() => {
      const text = '31\r\n4\n';
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.getElementById('keyboard').dispatchEvent(new ClipboardEvent('paste', {
        clipboardData: data, dataType: 'text/plain', data: text, bubbles: true, cancelable: true }));
    });
    await checkRun(page, '31', '4', 'pasted answers');
    await page.close();
  },

  // A phone: the text fills the narrow screen, a hint says to tap, a tap
  // gives the hidden field the focus (its keyboard comes up), and the text
  // that keyboard sends is typed.
  async phoneScreen(browser, url) {
    const page = await openPage(browser, url, { width: 360, height: 640, density: 3, phone: true });
    const text = await layoutOf(page, 'text');
    assertInside(text, 'the text on a phone');
    assert.ok(text.right - text.left >= 0.9 * 360, `the text is ${text.right - text.left} of 360 pixels wide`);
    const hint = () => page.evaluate(() => getComputedStyle(document.getElementById('hint')).display !== 'none');
    if (engine === 'chromium') assert.ok(await hint(), 'no hint to tap for the keyboard');
    await page.screenshot({ path: path.join(shots, 'phone-text.png') });
    await page.evaluate(() => document.activeElement.blur());
    if (engine === 'chromium') await page.tap('#screen');
    else await page.click('#screen');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'keyboard', 'a tap focuses the field');
    assert.ok(!(await hint()), 'the hint stays after the tap');
    if (engine === 'chromium') {
      for (const character of '59') await page.keyboard.sendCharacter(character);
    } else {
      await page.keyboard.type('59');
    }
    await page.keyboard.press('Enter');
    await page.keyboard.type('3');
    await page.keyboard.press('Enter');
    await checkRun(page, '59', '3', 'typed on a phone');
    const picture = await layoutOf(page, 'picture');
    assertInside(picture, 'the picture on a phone');
    assertWholeScale(picture, 'the picture on a phone');
    await page.screenshot({ path: path.join(shots, 'phone-picture.png') });
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} pixels wide on a 360-pixel screen`);
    await page.close();
  },

  // "Loading" until the program runs, keys typed meanwhile typed then; a
  // clear message when it cannot start: its file missing, or the page
  // opened from the disk.
  async sayWhatHappens(browser, url) {
    const slow = await serve(siteFolder, { slow: { 'landscape-web.wasm': 800 } });
    let page = await openPage(browser, slow.url, { wait: false });
    await page.waitForFunction(() => document.getElementById('status').offsetHeight > 0);
    assert.match(await page.evaluate(() => document.getElementById('status').textContent), /Loading/);
    assert.strictEqual(await display(page), 'loading', 'the program ran before its file came');
    await typeLine(page, '1');
    await typeLine(page, '7');
    assert.strictEqual(await display(page), 'loading', 'the program ran before the keys were typed');
    await checkRun(page, '1', '7', 'keys typed while loading');
    await page.close();
    await slow.close();

    const broken = await serve(siteFolder, { missing: ['landscape-web.wasm'] });
    page = await openPage(browser, broken.url, { wait: false });
    await waitForDisplay(page, 'failed');
    const message = await page.evaluate(() => document.getElementById('status').innerText);
    assert.match(message, /could not load its program .*reload/i, 'the message for a missing program');
    await page.screenshot({ path: path.join(shots, 'failed-load.png') });
    await page.close();
    await broken.close();

    // Firefox lets a page from the disk read the files beside it; the
    // others do not, and the page says what to do.
    page = await openPage(browser, `file://${path.join(siteFolder, 'index.html')}`, { wait: false });
    if (await waitForDisplay(page, 'failed', 'text') === 'failed') {
      assert.match(await page.evaluate(() => document.getElementById('status').innerText), /landscape\.html/,
                   'the message for the page opened from a file');
    } else {
      assert.strictEqual(engine, 'firefox', 'the page opened from a file ran');
    }
    await page.close();

    if (engine === 'chromium') {
      page = await browser.newPage();
      await page.setJavaScriptEnabled(false);
      await page.goto(url);
      const shown = await page.evaluate(() => document.body.innerText);
      await page.setJavaScriptEnabled(true);
      assert.match(shown, /allow JavaScript/, 'no word for a browser without JavaScript');
      assert.doesNotMatch(shown, /Loading/, 'without JavaScript the page says it is loading');
      await page.close();
    }
  },

  // The text for screen readers: the prompts, the answers and the stop line
  // in a live region, not the screen again at every key; the picture named
  // by its seed and levels.
  async screenReaders(browser, url) {
    const page = await openPage(browser, url);
    // The page reads the screen out once the frame is shown.
    const said = async () => {
      await pause(100);
      return page.evaluate(() => {
        const region = document.getElementById('said');
        return { live: region.getAttribute('aria-live'), lines: Array.from(region.children, (line) => line.textContent) };
      });
    };
    const before = await said();
    assert.strictEqual(before.live, 'polite');
    assert.ok(before.lines.includes('Random Number Seed?'), `no prompt in ${JSON.stringify(before.lines)}`);
    await page.keyboard.type('12345');
    assert.deepStrictEqual((await said()).lines, before.lines, 'each key typed was read out');
    await page.keyboard.press('Enter');
    await typeLine(page, '8');
    await waitForDisplay(page, 'ended-text');
    const after = (await said()).lines;
    // (A prompt answered before the page read it out comes with its answer.)
    for (const text of ['12345', 'NUMBER OF LEVELS?', 'Error 9  at pgm-ctr: 0']) {
      assert.ok(after.some((line) => line.includes(text)), `"${text}" not in ${JSON.stringify(after)}`);
    }
    await page.keyboard.press('Enter');
    await typeLine(page, '59');
    await typeLine(page, '3');
    await waitForDisplay(page, 'picture');
    await said();
    const name = await page.evaluate(() => document.getElementById('picture').getAttribute('aria-label'));
    assert.match(name, /seed "59", levels "3"/, `the picture's text alternative: ${name}`);
    await page.close();
  },

  // "Copy link" says it copied; without the clipboard the link is
  // selected and keeps the focus, so that Ctrl+C copies it and does not
  // end the picture. A long seed's downloads keep a name short enough to be
  // saved.
  async copyAndDownload(browser, url) {
    const link = linkTo(url, '1', '4');
    let page = await openPage(browser, link);
    await waitForDisplay(page, 'picture');
    await page.evaluate(() => {
      Object.defineProperty(navigator, 'clipboard', { configurable: true, value: {
        writeText: (text) => { window.copied = text; return Promise.resolve(); } } });
    });
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('told').textContent === 'Copied');
    assert.strictEqual(await page.evaluate(() => window.copied), link, 'the link copied');
    await page.close();

    page = await openPage(browser, link);
    await waitForDisplay(page, 'picture');
    await page.evaluate(() => { Object.defineProperty(navigator, 'clipboard', { configurable: true, value: undefined }); });
    await page.click('#copy');
    const selection = await page.evaluate(() => {
      const field = document.activeElement;
      return [field.id, field.selectionStart, field.selectionEnd, field.value.length];
    });
    assert.deepStrictEqual(selection, ['link', 0, link.length, link.length], 'the link is not selected with the focus');
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    await pause(200);
    assert.strictEqual(await display(page), 'picture', "the user's Ctrl+C ended the picture");
    await page.close();

    if (engine !== 'chromium') return;
    const seed = '7'.repeat(240);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'landscape-downloads-'));
    page = await openPage(browser, linkTo(url, seed, '3'));
    await checkRun(page, seed, '3', 'a 240-character seed');
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#png');
    let saved = [];
    for (let tries = 0; tries < 50 && !saved.some((name) => name.endsWith('.png')); ++tries) {
      await pause(100);
      saved = fs.readdirSync(folder);
    }
    const png = saved.find((name) => name.endsWith('.png'));
    assert.ok(png, `no PNG saved for a 240-character seed (${saved.join(', ')})`);
    assert.ok(Buffer.byteLength(png) <= 255);
    assert.ok(fs.readFileSync(path.join(folder, png)).equals(native(seed, '3').png), 'the saved PNG differs');
    fs.rmSync(folder, { recursive: true, force: true });
    await page.close();
  },

  // The page's policy lets only its own scripts and WebAssembly run: no
  // inline script or style in it, nothing blocked in a whole run, and a
  // script slipped into the page does not run.
  async securityPolicy(browser, url) {
    const page = await openPage(browser, linkTo(url, '1', '3'));
    await page.evaluate(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (event) => window.violations.push(event.violatedDirective));
    });
    await checkRun(page, '1', '3', 'under the policy');
    const source = await page.evaluate(async () => {
      const parsed = new DOMParser().parseFromString(await (await fetch(location.pathname)).text(), 'text/html');
      return {
        policy: parsed.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? '',
        inline: parsed.querySelectorAll('script:not([src]), style, [style]').length,
        handlers: Array.from(parsed.querySelectorAll('*')).filter((e) => Array.from(e.attributes).some((a) => a.name.startsWith('on'))).length,
      };
    });
    assert.match(source.policy, /script-src 'self' 'wasm-unsafe-eval'/, `the policy: ${source.policy}`);
    assert.deepStrictEqual([source.inline, source.handlers], [0, 0], 'inline script or style in the page');
    const slipped = await page.evaluate(async () => {
      document.body.insertAdjacentHTML('beforeend', '<img src="data:," onerror="window.ran = 1" onload="window.ran = 1">');
      const script = document.createElement('script');
      script.textContent = 'window.ran = 2';
      document.body.append(script);
      await new Promise((resolve) => setTimeout(resolve, 200));
      let evaluated = false;
      try {
        evaluated = window.eval('true');
      } catch (error) {
        // refused, as it should be
      }
      return { ran: window.ran ?? null, evaluated, violations: window.violations };
    });
    assert.deepStrictEqual([slipped.ran, slipped.evaluated], [null, false], 'a script slipped into the page ran');
    assert.ok(slipped.violations.length >= 2, 'the refused scripts were not reported as violations');
    await page.close();
  },

  // The page in one file, copied alone to a folder and opened from the
  // disk, runs as the site does, under a policy that names its scripts by
  // their hashes, and asks nothing of any network.
  async singleFile(browser) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'landscape-kept-'));
    fs.copyFileSync(path.join(siteFolder, 'landscape.html'), path.join(folder, 'landscape.html'));
    const fileUrl = `file://${path.join(folder, 'landscape.html')}`;
    const page = await browser.newPage();
    const asked = [];
    const blocked = [];
    if (page.on) {
      page.on('request', (request) => asked.push(request.url()));
      page.on('console', (message) => { if (/Content.Security.Policy/i.test(message.text())) blocked.push(message.text()); });
    }
    await page.setViewport({ width: 1000, height: 640 });
    await page.goto(linkTo(fileUrl, '59', '6'));
    await checkRun(page, '59', '6', 'the single file');
    await page.screenshot({ path: path.join(shots, 'single-file.png') });
    assert.deepStrictEqual(asked.filter((address) => !/^(data|blob):/.test(address) && !address.startsWith(fileUrl)), [],
                           'the single file asked for more');
    assert.deepStrictEqual(blocked, [], 'the single file broke its own policy');
    await page.close();
    fs.rmSync(folder, { recursive: true, force: true });
  },

  // The served page can be installed, and opens again with its server gone.
  async servedOffline(browser) {
    const served = await serve(siteFolder);
    const page = await openPage(browser, served.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installabilityErrors, [], 'the page cannot be added to a home screen');
    await served.close();
    await page.goto(linkTo(served.url, '1', '7'));
    await checkRun(page, '1', '7', 'the served page offline');
    await page.screenshot({ path: path.join(shots, 'offline-reload.png') });
    await page.close();
  },
};

// What each engine runs: only Chromium tells whether a page can be
// installed, and WebKit's driver emulates no phone.
const skipped = {
  chromium: [],
  firefox: ['servedOffline'],
  webkit: ['servedOffline', 'phoneScreen'],
};

(async () => {
  const { server, url } = await serve(siteFolder);
  const browser = await launch(engine);
  let failed = 0;
  let ran = 0;
  const started = Date.now();
  for (const [name, test] of Object.entries(tests)) {
    if (skipped[engine].includes(name) || (options.only && !options.only.includes(name))) continue;
    const testStarted = Date.now();
    ran += 1;
    try {
      await test(browser, url);
      console.log(`ok   ${name} (${Date.now() - testStarted} ms)`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}: ${error.message}`);
    }
  }
  await browser.close();
  server.close();
  console.log(`browser test in ${engine}: ${ran} tests in ${((Date.now() - started) / 1000).toFixed(1)} s; ` +
              `screenshots in ${shots}`);
  console.log(`${ran - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})();
