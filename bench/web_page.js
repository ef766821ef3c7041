'use strict';
// The web page's figures, in Debian's chromium and firefox-esr (headless):
//  - page load to the title shown (from the start of the navigation);
//  - Enter at the levels prompt to the picture drawn, seed 1, 7 levels:
//    the first picture after a load with the keys sent at once, and typed
//    as a person would, and later ones in the same page; of the later ones
//    also the program's run for that Enter (WebAssembly) and the drawing of
//    the picture on its canvas, the rest being the wait for the next frame;
//  - what the page loads, gzipped.
// Medians of RUNS loads, each in a fresh browser context (no cache, no
// service worker), from a server on 127.0.0.1. Several site folders (a
// build before a change and after it) are measured in one run, their loads
// taking turns.
//
//   node bench/web_page.js [--engines chromium,firefox] [--runs 15] [SITE_FOLDER (build-web)]...
// (puppeteer-core comes from tests/web: npm ci there first.)
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, launch } = require(path.join(__dirname, '..', 'tests', 'web', 'browser.js'));

function parseArguments(list) {
  const options = { engines: ['chromium', 'firefox'], runs: 15, sites: [] };
  for (let i = 0; i < list.length; ++i) {
    if (list[i] === '--engines') options.engines = list[++i].split(',');
    else if (list[i] === '--runs') options.runs = Number(list[++i]);
    else options.sites.push(path.resolve(list[i]));
  }
  if (options.sites.length === 0) options.sites.push(path.resolve('build-web'));
  return options;
}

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

// One load of the page in a context of its own, and its pictures.
async function measureLoad(browser, url, figures) {
  const context = await browser.puppeteer.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  page.on('response', (response) => {
    const address = new URL(response.url());
    if (address.protocol === 'http:') figures.loaded.add(address.pathname);
  });
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.titleMs);
  figures.title.push(Number(await page.evaluate(() => document.body.dataset.titleMs)));
  figures.first.push((await picture(page)).picture);
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.display === 'text');
  figures.typed.push((await picture(page, 100)).picture);
  for (let again = 0; again < 3; ++again) figures.later.push(await picture(page));
  await context.close();
}

function gzipped(site, names) {
  let raw = 0;
  let packed = 0;
  const files = [];
  for (const name of [...names].sort()) {
    const bytes = fs.readFileSync(path.join(site, name === '/' ? 'index.html' : name));
    const size = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += size;
    files.push(`${name === '/' ? 'index.html' : name.replace(/^\//, '')} ${bytes.length} -> ${size}`);
  }
  return { raw, packed, files };
}

// The files a service worker keeps for offline use, as its list names them.
function keptFiles(site) {
  const worker = path.join(site, 'service-worker.js');
  if (!fs.existsSync(worker)) return null;
  const list = /const files = (\[[^\]]*\])/.exec(fs.readFileSync(worker, 'utf8'));
  return list ? JSON.parse(list[1]).concat(['service-worker.js']) : null;
}

function report(engine, site, figures, runs) {
  const ms = (values) => `${median(values).toFixed(1)} ms`;
  const loaded = gzipped(site, figures.loaded);
  console.log(`${engine}, ${site}:`);
  console.log(`  page load to title shown:        ${ms(figures.title)} (median of ${runs})`);
  console.log(`  Enter to picture, first picture: ${ms(figures.first)} (median of ${runs}; max ${Math.max(...figures.first).toFixed(1)})`);
  console.log(`  Enter to picture, first, typed:  ${ms(figures.typed)} (median of ${runs}; keys 100 ms apart)`);
  const laterOf = (part) => ms(figures.later.map((times) => times[part]));
  console.log(`  Enter to picture, later ones:    ${laterOf('picture')} (median of ${figures.later.length})`);
  console.log(`    the program's run for Enter:   ${laterOf('run')}`);
  console.log(`    the picture on its canvas:     ${laterOf('draw')}`);
  console.log(`  transfer, gzipped:               ${(loaded.packed / 1024).toFixed(1)} KiB (${loaded.packed} bytes; ${loaded.raw} raw)`);
  console.log(`    ${loaded.files.join('\n    ')}`);
  const kept = keptFiles(site);
  if (kept) {
    const offline = gzipped(site, kept);
    console.log(`  kept for offline use, gzipped:   ${(offline.packed / 1024).toFixed(1)} KiB (${kept.length} files; ${offline.raw} raw)`);
  }
  const single = path.join(site, 'landscape.html');
  if (fs.existsSync(single)) {
    const bytes = fs.readFileSync(single);
    console.log(`  the single file landscape.html:  ${(bytes.length / 1024).toFixed(1)} KiB, ` +
                `${(zlib.gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB gzipped`);
  }
}

(async () => {
  const { engines, runs, sites } = parseArguments(process.argv.slice(2));
  const servers = await Promise.all(sites.map((site) => serve(site)));
  for (const engine of engines) {
    const browser = await launch(engine);
    const figures = sites.map(() => ({ title: [], first: [], typed: [], later: [], loaded: new Set() }));
    for (let run = 0; run < runs; ++run) {
      for (const [index, { url }] of servers.entries()) await measureLoad(browser, url, figures[index]);
    }
    await browser.close();
    sites.forEach((site, index) => report(engine, site, figures[index], runs));
  }
  await Promise.all(servers.map(({ close }) => close()));
})();
