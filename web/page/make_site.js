'use strict';
// Puts the site together: the page's files and the program, a service
// worker that knows them by name and by content, and the whole page in one
// file (landscape.html) that opens from the disk.
//
//   node make_site.js PAGE_FOLDER PROGRAM_FOLDER SITE_FOLDER PAGE_FILE...
// PAGE_FILEs: the page's own files in PAGE_FOLDER (the build lists them);
// its service-worker.js there is the worker's template. The site folder, a
// folder of the build's own, is replaced whole once everything is written.
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [pageFolder, programFolder, site, ...pageFiles] = process.argv.slice(2);
if (!pageFolder || !programFolder || !site || pageFiles.length === 0) {
  console.error('usage: node make_site.js PAGE_FOLDER PROGRAM_FOLDER SITE_FOLDER PAGE_FILE...');
  process.exit(2);
}

const programFiles = ['landscape-web.js', 'landscape-web.wasm'];

function read(folder, name) {
  return fs.readFileSync(path.join(folder, name));
}

function sha256(text, encoding) {
  return crypto.createHash('sha256').update(text).digest(encoding);
}

// Replaces the one occurrence of `old`; a page that no longer has it is a
// build error, not a page quietly left as it was.
function replaceOnce(text, old, replacement) {
  const at = text.indexOf(old);
  if (at < 0 || text.indexOf(old, at + old.length) >= 0) throw new Error(`index.html: expected ${old} once`);
  return text.slice(0, at) + replacement + text.slice(at + old.length);
}

// Inline text must not end its element early.
function inlineText(text, element) {
  if (new RegExp(`</${element}`, 'i').test(text)) throw new Error(`cannot inline text that holds </${element}`);
  return text;
}

// The single file: the style, the font (as a data block, which is not
// run), the program with its WebAssembly inside, and the page's script.
// Its policy allows exactly those scripts and that style, by their hashes.
function singleFile(files) {
  const style = inlineText(files['page.css'].toString('utf8'), 'style');
  const scripts = [read(programFolder, 'landscape-web-single.js').toString('utf8'), files['page.js'].toString('utf8')]
    .map((script) => inlineText(script, 'script'));
  const hash = (text) => `'sha256-${sha256(text, 'base64')}'`;
  const policy = ["default-src 'none'", `script-src ${scripts.map(hash).join(' ')} 'wasm-unsafe-eval'`,
                  `style-src ${hash(style)}`, 'img-src data: blob:', 'connect-src data:', "base-uri 'none'", "form-action 'none'"].join('; ');
  const icon = `data:image/png;base64,${files['icon-192.png'].toString('base64')}`;
  let html = files['index.html'].toString('utf8');
  html = html.replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/,
                      () => `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
  if (!html.includes(policy)) throw new Error('index.html: no Content-Security-Policy to replace');
  html = replaceOnce(html, '<link rel="icon" href="icon-192.png">\n', `<link rel="icon" href="${icon}">\n`);
  html = replaceOnce(html, '<link rel="apple-touch-icon" href="icon-192.png">\n', '');
  html = replaceOnce(html, '<link rel="manifest" href="manifest.webmanifest">\n', '');
  html = replaceOnce(html, '<link rel="stylesheet" href="page.css">', `<style>${style}</style>`);
  html = replaceOnce(html, '<script src="landscape-web.js"></script>',
                     `<script id="font" type="application/octet-stream">${files['Lat15-Terminus16.psf'].toString('base64')}</script>\n` +
                     `<script>${scripts[0]}</script>`);
  html = replaceOnce(html, '<script src="page.js"></script>', `<script>${scripts[1]}</script>`);
  return html;
}

// The service worker keeps the files of this build under a name made from
// their contents.
function serviceWorker(files) {
  const names = Object.keys(files).sort();
  const digest = crypto.createHash('sha256');
  for (const name of names) digest.update(name).update(files[name]);
  const build = digest.digest('hex').slice(0, 16);
  let script = read(pageFolder, 'service-worker.js').toString('utf8');
  script = replaceOnce(script, "'BUILD'", `'${build}'`);
  script = replaceOnce(script, "['FILES']", JSON.stringify(names));
  return script;
}

function main() {
  const files = {};
  for (const name of pageFiles) files[name] = read(pageFolder, name);
  for (const name of programFiles) files[name] = read(programFolder, name);
  const written = { ...files, 'service-worker.js': serviceWorker(files), 'landscape.html': singleFile(files) };
  const fresh = `${site}.new`;
  fs.rmSync(fresh, { recursive: true, force: true });
  fs.mkdirSync(fresh, { recursive: true });
  for (const [name, contents] of Object.entries(written)) fs.writeFileSync(path.join(fresh, name), contents);
  fs.rmSync(site, { recursive: true, force: true });
  fs.renameSync(fresh, site);
}

main();
