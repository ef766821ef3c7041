'use strict';
// The web page's figures, in Debian's chromium (headless):
//  - page load to the title shown (from the start of the navigation);
//  - Enter at the levels prompt to the picture drawn, seed 1, 7 levels:
//    the first picture after a load with the keys sent at once, and typed
//    as a person would, and later ones in the same page; of the later ones
//    also the program's run for that Enter (WebAssembly) and the drawing of
//    the picture on its canvas, the rest being the wait for the next frame;
//  - what the page loads, gzipped.
// Medians of RUNS loads, the cache off, from a server on 127.0.0.1.
//
//   node bench/web_page.js [SITE_FOLDER (build-web)] [RUNS (15)]
// (puppeteer-core comes from tests/web: npm ci there first.)
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, launch } = require(path.join(__dirname, '..', 'tests', 'web', 'browser.js'));

const site = path.resolve(process.argv[2] || 'build-web');
const runs = Number(process.argv[3] || 15);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// delay: between keys, 0 for keys sent at once, 100 for a person typing.
async function picture(page, delay = 0) {
  await page.keyboard.type('1', { delay });
  await page.keyboard.press('Enter', { delay });
  await page.keyboard.type('7', { delay });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.display === 'picture' && document.body.dataset.pictureMs);
  const ms = await page.evaluate(() => {
    const { pictureMs, runMs, drawMs } = document.body.dataset;
    delete document.body.dataset.pictureMs;
    return { picture: Number(pictureMs), run: Number(runMs), draw: Number(drawMs) };
  });
  await page.keyboard.press('Enter');  // ends the run
  await page.keyboard.press('Enter');  // starts the next
  await page.waitForFunction(() => document.body.dataset.display === 'text');
  return ms;
}

(async () => {
  const { server, url } = await serve(site);
  const browser = await launch();
  const title = [];
  const first = [];
  const typed = [];
  const later = [];
  const loaded = new Set();
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setCacheEnabled(false);
    await page.setViewport({ width: 1024, height: 768 });
    page.on('response', (response) => loaded.add(new URL(response.url()).pathname));
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.titleMs);
    title.push(Number(await page.evaluate(() => document.body.dataset.titleMs)));
    first.push((await picture(page)).picture);
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.display === 'text');
    typed.push((await picture(page, 100)).picture);
    for (let again = 0; again < 3; ++again) later.push(await picture(page));
    await page.close();
  }
  await browser.close();
  server.close();

  let raw = 0;
  let gzipped = 0;
  const files = [];
  for (const name of [...loaded].sort()) {
    const file = path.join(site, name === '/' ? 'index.html' : name);
    const bytes = fs.readFileSync(file);
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    files.push(`${path.basename(file)} ${bytes.length} -> ${packed}`);
  }
  console.log(`page load to title shown:        ${median(title).toFixed(1)} ms (median of ${runs})`);
  console.log(`Enter to picture, first picture: ${median(first).toFixed(1)} ms (median of ${runs}; max ${Math.max(...first).toFixed(1)})`);
  console.log(`Enter to picture, first, typed:  ${median(typed).toFixed(1)} ms (median of ${runs}; keys 100 ms apart)`);
  const laterOf = (part) => median(later.map((ms) => ms[part])).toFixed(1);
  console.log(`Enter to picture, later ones:    ${laterOf('picture')} ms (median of ${later.length})`);
  console.log(`  the program's run for Enter:   ${laterOf('run')} ms`);
  console.log(`  the picture on its canvas:     ${laterOf('draw')} ms`);
  console.log(`transfer, gzipped:               ${(gzipped / 1024).toFixed(1)} KiB (${gzipped} bytes; ${raw} raw)`);
  console.log(`  ${files.join('\n  ')}`);
})();
