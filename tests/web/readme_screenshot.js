'use strict';
// README's picture of the web page: seed 1, 7 levels from a link, in a
// 1000 x 640 window.
//
//   node tests/web/readme_screenshot.js SITE_FOLDER OUTPUT.png
const path = require('path');
const { serve, launch } = require('./browser.js');

(async () => {
  const [site, output] = process.argv.slice(2);
  const { server, url } = await serve(path.resolve(site));
  const browser = await launch();
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 640 });
  await page.goto(`${url}#seed=1&levels=7`);
  await page.waitForFunction(() => document.body.dataset.display === 'picture');
  // The link as a visitor would see it, not the test server's address.
  await page.$eval('#link', (field) => { field.value = field.value.replace(/^http:\/\/[^/]+\//, 'https://example.org/landscape/'); });
  await page.screenshot({ path: output });
  await browser.close();
  server.close();
})();
