'use strict';
// The web page in Debian's chromium: types the dialogue with real key events
// and requires the canvases to show what the native batch tool computes:
// every picture pixel as in its PNG, every text row as its --screen.
//
//   node browser_test.js SITE_FOLDER NATIVE_LANDSCAPE_RENDER [SCREENSHOT_FOLDER]
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('./browser.js');
const { decodePng, readFont } = require('./decode.js');

const [site, nativeTool, shots = fs.mkdtempSync(path.join(os.tmpdir(), 'landscape-shots-'))] =
  process.argv.slice(2);
if (!site || !nativeTool) {
  console.error('usage: node browser_test.js SITE_FOLDER NATIVE_LANDSCAPE_RENDER [SCREENSHOT_FOLDER]');
  process.exit(2);
}
const siteFolder = path.resolve(site);
fs.mkdirSync(shots, { recursive: true });
const font = readFont(path.join(siteFolder, 'Lat15-Terminus16.psf'));

// Seed and level answers as typed; every seed form, every level count, and
// the error stops.
const pairs = [
  ['1', '7'], ['59', '6'], ['7640', '5'], ['16777217', '4'], ['545532108639E-31', '3'],
  ['&HFFFF', '2'], ['-1', '1'], ['0', '0'], ['1', '0'], ['42', '7'], ['3.14159', '5'],
  ['abc', '3'], ['&O17', '4'], ['1E3', '6'], ['-2.5', '2'], ['  12  ', '5'], ['', '1'],
  ['65535', '7'], ['.5', '3'], ['9', '8'], ['7', '15'], ['2', ''], ['5', 'x'], ['8', '3.7'],
];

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

async function open(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  page.errors = errors;
  await page.setViewport({ width: 800, height: 640 });
  await page.goto(url);
  await waitForDisplay(page, 'text', 'picture');
  return page;
}

// A run's result against the native one: the text screen as it stood when
// the picture replaced it (or at the end), and the picture.
async function checkRun(page, seed, levels, what) {
  const expected = native(seed, levels);
  const shown = await waitForDisplay(page, 'picture', 'ended-text');
  assert.strictEqual(shown, expected.png ? 'picture' : 'ended-text', `${what}: shows ${shown}`);
  const text = await readText(page);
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

const tests = {
  // Every pair typed in one page, each run started by a key after the end
  // of the one before.
  async dialogue(browser, url) {
    const page = await open(browser, url);
    for (const [index, [seed, levels]] of pairs.entries()) {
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
    for (const [seed, levels] of [['545532108639E-31', '7'], ['&HFFFF', '5'], ['  12  ', '4'], ['+5', '3']]) {
      const link = `${url}#seed=${encodeURIComponent(seed)}&levels=${encodeURIComponent(levels)}`;
      const what = `link ${link}`;
      const page = await open(browser, link);
      await checkRun(page, seed, levels, what);
      assert.strictEqual(await page.$eval('#link', (field) => field.value), link, `${what}: the link shown`);
      if (seed === '&HFFFF') await page.screenshot({ path: path.join(shots, 'link.png') });
      assert.deepStrictEqual(page.errors, []);
      await page.close();
    }
    // Markup in a link is typed as keys, never put into the page.
    const page = await open(browser, `${url}#seed=${encodeURIComponent('<b id="x">1</b>')}&levels=2`);
    await checkRun(page, '<b id="x">1</b>', '2', 'a link with markup');
    assert.strictEqual(await page.$('#x'), null, 'markup from a link became part of the page');
    await page.close();
  },

  // Backspace, Left and Esc edit the answer; the run is that of the edited
  // answers.
  async editing(browser, url) {
    const page = await open(browser, url);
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
    assert.ok((await page.$eval('#link', (field) => field.value)).endsWith('#seed=59&levels=6'));
    await page.close();
  },

  // Ctrl+C at a prompt ends the run there; the screen stays; a key starts
  // a new run.
  async breakKey(browser, url) {
    const page = await open(browser, url);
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
    assert.strictEqual(await page.$eval('#again', (button) => button.hidden), false, 'no New run button');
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
    const page = await open(browser, url);
    await page.keyboard.type('1\r7');
    // Sent at once: the q comes while the page is making the picture.
    await Promise.all([page.keyboard.press('Enter'), page.keyboard.press('q')]);
    assert.strictEqual(await waitForDisplay(page, 'ended-blank'), 'ended-blank');
    await page.close();
  },

  // A phone: a tap gives the hidden field the focus (its keyboard comes
  // up), and the text that keyboard sends is typed.
  async phone(browser, url) {
    const page = await open(browser, url);
    await page.setViewport({ width: 360, height: 640, isMobile: true, hasTouch: true });
    await waitForDisplay(page, 'text');
    await page.evaluate(() => document.activeElement.blur());
    await page.tap('#screen');
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'keyboard', 'a tap focuses the field');
    for (const character of '59') await page.keyboard.sendCharacter(character);
    await page.screenshot({ path: path.join(shots, 'phone-text.png') });
    await page.keyboard.press('Enter');
    await page.keyboard.sendCharacter('3');
    await page.keyboard.press('Enter');
    await checkRun(page, '59', '3', 'typed on a phone');
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 360, `the page is ${width} pixels wide on a 360-pixel screen`);
    await page.close();
  },

  // A smaller window gets a smaller whole scale; a resize draws again.
  async resize(browser, url) {
    const page = await open(browser, `${url}#seed=1&levels=7`);
    const expected = native('1', '7');
    await waitForDisplay(page, 'picture');
    assert.strictEqual(await checkPicture(page, expected.png, 'at 800 x 640'), 2);
    await page.setViewport({ width: 1400, height: 900 });
    await page.waitForFunction(() => document.getElementById('picture').width === 320 * 3);
    assert.strictEqual(await checkPicture(page, expected.png, 'at 1400 x 900'), 3);
    await page.screenshot({ path: path.join(shots, 'picture-scale-3.png') });
    // (A change to a phone's viewport loads the page again: the link runs again.)
    await page.setViewport({ width: 360, height: 640, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => document.body.dataset.display === 'picture' &&
                                     document.getElementById('picture').width === 320);
    assert.strictEqual(await checkPicture(page, expected.png, 'on a phone'), 1);
    await page.screenshot({ path: path.join(shots, 'phone.png') });
    await page.close();
  },
};

(async () => {
  const { server, url } = await serve(siteFolder);
  const browser = await launch();
  let failed = 0;
  for (const [name, test] of Object.entries(tests)) {
    const started = Date.now();
    try {
      await test(browser, url);
      console.log(`ok   ${name} (${Date.now() - started} ms)`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}: ${error.message}`);
    }
  }
  await browser.close();
  server.close();
  console.log(`browser test: ${pairs.length} seed/level pairs; ${failed} of ${Object.keys(tests).length} tests failed; screenshots in ${shots}`);
  process.exit(failed === 0 ? 0 : 1);
})();
