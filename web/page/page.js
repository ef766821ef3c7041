'use strict';
// The page around the program: draws its text screen and its picture on two
// canvases, turns the browser's keys into the program's keys, types the
// answers a link carries, offers the picture's link and downloads, and says
// what is happening while the program loads or when it cannot run.
(() => {
  const cellWidth = 8;          // the font's glyphs
  const cellHeight = 16;
  const typingDelayMs = 25;     // between the keys a link types,
  const typingTimeMs = 1000;    // but a long link types in about a second
  const toldForMs = 4000;       // how long "Copied" and the like stay
  const ringWidth = 4;          // CSS pixels kept clear around a canvas for the focus ring
  const longestSeedInName = 64; // characters of each answer a file name keeps
  const longestLevelsInName = 16;

  const body = document.body;
  const screenArea = document.getElementById('screen');
  const status = document.getElementById('status');
  const textCanvas = document.getElementById('text');
  const pictureCanvas = document.getElementById('picture');
  const keyboard = document.getElementById('keyboard');
  const bar = document.getElementById('bar');
  const linkField = document.getElementById('link');
  const told = document.getElementById('told');
  const said = document.getElementById('said');
  const textContext = textCanvas.getContext('2d');
  const pictureContext = pictureCanvas.getContext('2d');

  let program = null;      // the WebAssembly module, once it runs
  let sizes = null;        // the screens' sizes, as the program has them
  let glyphs = null;       // 16 bytes of rows for each character code
  let palette = null;      // RGBA of the four picture colours
  let textColours = null;  // RGBA of the text's foreground and background
  let runNumber = 0;       // a link's typing stops when a new run starts
  let waiting = [];        // keys typed before the program runs
  let announced = [];      // each text row as the log last gave it
  let describedDisplay = null;  // the display the log last spoke of
  let enterTime = null;    // when the Enter that may start the picture came
  let titleShown = false;
  let toldTimer = null;

  // The font: a PSF (version 1) console font, 8 pixels wide, with its table
  // of Unicode code points, so that each character code finds its glyph.
  function parseFont(buffer) {
    const bytes = new Uint8Array(buffer);
    if (bytes[0] !== 0x36 || bytes[1] !== 0x04 || bytes[3] !== cellHeight) throw new Error('not an 8 x 16 PSF font');
    const count = (bytes[2] & 1) ? 512 : 256;
    const start = 4;
    const glyphOf = new Map();
    if (bytes[2] & 2) {
      let glyph = 0;
      let inSequence = false;
      for (let at = start + count * cellHeight; at + 1 < bytes.length && glyph < count; at += 2) {
        const point = bytes[at] | (bytes[at + 1] << 8);
        if (point === 0xFFFF) {
          glyph += 1;
          inSequence = false;
        } else if (point === 0xFFFE) {
          inSequence = true;
        } else if (!inSequence && !glyphOf.has(point)) {
          glyphOf.set(point, glyph);
        }
      }
    }
    const table = [];
    for (let code = 0; code < 256; ++code) {
      const glyph = glyphOf.get(code >= 32 && code <= 126 ? code : 0x3F) ?? code;
      table.push(bytes.subarray(start + glyph * cellHeight, start + (glyph + 1) * cellHeight));
    }
    return table;
  }

  // The single-file page carries the font in a data block; the site has it
  // as a file beside the page.
  function loadFont() {
    const inlined = document.getElementById('font');
    if (inlined) return Promise.resolve(Uint8Array.from(atob(inlined.textContent.trim()), (c) => c.charCodeAt(0)).buffer);
    return fetch('Lat15-Terminus16.psf').then((response) => {
      if (!response.ok) throw new Error(`the font: ${response.status} ${response.statusText}`);
      return response.arrayBuffer();
    });
  }

  function rgba(bytes, index) {
    return (255 << 24 | bytes[index + 2] << 16 | bytes[index + 1] << 8 | bytes[index]) >>> 0;
  }

  function readProgram() {
    const heap = program.HEAPU8;
    const at = program._landscape_palette();
    palette = new Uint32Array(4);
    for (let i = 0; i < 4; ++i) palette[i] = rgba(heap, at + 3 * i);
    const text = program._landscape_text_colours();
    textColours = [rgba(heap, text), rgba(heap, text + 3)];
    sizes = {
      columns: program._landscape_text_columns(),
      rows: program._landscape_text_rows(),
      pictureWidth: program._landscape_picture_width(),
      pictureHeight: program._landscape_picture_height(),
      shownHeight: program._landscape_picture_shown_height(),
    };
    textCanvas.width = sizes.columns * cellWidth;
    textCanvas.height = sizes.rows * cellHeight;
  }

  function answers() {
    const lines = [];
    for (let i = 0; i < program._landscape_answer_count(); ++i) lines.push(program.UTF8ToString(program._landscape_answer(i)));
    return lines;
  }

  // The room for the screens in CSS pixels, clear of the focus ring,
  // measured as the page is laid out now (with the bar and the hint in place).
  function room() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, screenArea.clientWidth - 2 * ringWidth);
    const height = Math.max(1, screenArea.clientHeight - 2 * ringWidth);
    return { ratio, width, height };
  }

  // Shows each of the canvas's pixels as `scale` device pixels, smoothed
  // unless the scale is whole.
  function place(canvas, scale, ratio) {
    canvas.classList.toggle('smooth', !Number.isInteger(scale));
    canvas.style.width = `${canvas.width * scale / ratio}px`;
    canvas.style.height = `${canvas.height * scale / ratio}px`;
  }

  // The largest whole scale in device pixels that fits, so that each pixel
  // is whole screen pixels: crisp. A room too small for scale 1 gets the
  // canvas shrunk to fit, smoothed, which keeps thin strokes readable.
  function fittingScale(width, height) {
    const { ratio, width: roomWidth, height: roomHeight } = room();
    const fits = Math.min(roomWidth * ratio / width, roomHeight * ratio / height);
    return { ratio, fits, whole: fits >= 1 ? Math.floor(fits) : fits };
  }

  // The text keeps whole scales too, but where the room is narrower than
  // the text at one of its pixels per CSS pixel (a phone), it fills the room
  // instead: a whole scale would leave it a fraction of the width there.
  function fitText() {
    const { ratio, fits, whole } = fittingScale(textCanvas.width, textCanvas.height);
    place(textCanvas, fits < ratio ? fits : whole, ratio);
  }

  // The text screen's character codes, row by row, where the program keeps
  // them.
  function textCodes() {
    const at = program._landscape_text();
    return program.HEAPU8.subarray(at, at + sizes.rows * sizes.columns);
  }

  function drawText(blank) {
    fitText();
    const { columns, rows } = sizes;
    const image = textContext.createImageData(textCanvas.width, textCanvas.height);
    const pixels = new Uint32Array(image.data.buffer);
    const [foreground, background] = textColours;
    pixels.fill(background);
    const codes = textCodes();
    const lineWidth = columns * cellWidth;
    if (!blank) {
      for (let row = 0; row < rows; ++row) {
        for (let column = 0; column < columns; ++column) {
          const glyph = glyphs[codes[row * columns + column]];
          const origin = row * cellHeight * lineWidth + column * cellWidth;
          for (let y = 0; y < cellHeight; ++y) {
            const bits = glyph[y];
            if (bits === 0) continue;
            for (let x = 0; x < cellWidth; ++x) {
              if (bits & (0x80 >> x)) pixels[origin + y * lineWidth + x] = foreground;
            }
          }
        }
      }
    }
    // The cursor: the cell's two lowest pixel rows, as on the display.
    const cursor = blank ? 256 + 1 : program._landscape_cursor();
    if (cursor !== 0) {
      const row = (cursor >> 8) - 1;
      const column = (cursor & 255) - 1;
      for (let y = cellHeight - 2; y < cellHeight; ++y) {
        const from = (row * cellHeight + y) * lineWidth + column * cellWidth;
        pixels.fill(foreground, from, from + cellWidth);
      }
    }
    textContext.putImageData(image, 0, 0);
  }

  // The picture's own pixels, W x H, on a canvas of that size that is never
  // shown; made once its size is known.
  let source = null;
  function pictureSource() {
    if (!source) {
      const canvas = document.createElement('canvas');
      canvas.width = sizes.pictureWidth;
      canvas.height = sizes.pictureHeight;
      const context = canvas.getContext('2d');
      const image = context.createImageData(canvas.width, canvas.height);
      source = { canvas, context, image, pixels: new Uint32Array(image.data.buffer) };
    }
    return source;
  }

  // W x H' for H' = the shown height: each pixel K wide, and output row r
  // shows picture row floor(r * H / H'K), the shape the picture has on its
  // 4:3 display. The picture goes onto its own canvas as it is; each of its
  // rows is then drawn onto the shown canvas as a strip K times as wide and
  // as many rows high as the shape gives it, without smoothing: whole
  // scales, which every browser copies pixel for pixel, and no script for
  // each pixel shown.
  function drawPicture() {
    const { pictureWidth, pictureHeight, shownHeight } = sizes;
    const { ratio, whole } = fittingScale(pictureWidth, shownHeight);
    const scale = Math.max(1, Math.floor(whole));
    const width = pictureWidth * scale;
    const height = shownHeight * scale;
    if (pictureCanvas.width !== width || pictureCanvas.height !== height) {
      pictureCanvas.width = width;
      pictureCanvas.height = height;
    }
    place(pictureCanvas, whole / scale, ratio);
    const indexes = program.HEAPU8.subarray(program._landscape_pixels(),
                                            program._landscape_pixels() + pictureWidth * pictureHeight);
    const { canvas, context, image, pixels } = pictureSource();
    for (let at = 0; at < pixels.length; ++at) pixels[at] = palette[indexes[at]];
    context.putImageData(image, 0, 0);
    pictureContext.imageSmoothingEnabled = false;
    for (let row = 0; row < pictureHeight; ++row) {
      const top = Math.ceil(row * height / pictureHeight);
      const bottom = Math.ceil((row + 1) * height / pictureHeight);
      if (bottom > top) pictureContext.drawImage(canvas, 0, row, pictureWidth, 1, 0, top, width, bottom - top);
    }
  }

  // The page itself, as the address bar has it, without a link's answers.
  function pageAddress() {
    return location.href.replace(/#.*$/, '');
  }

  function pictureLink([seed, levels]) {
    return `${pageAddress()}#seed=${encodeURIComponent(seed)}&levels=${encodeURIComponent(levels)}`;
  }

  // The address bar names the picture shown, so that the address is its link.
  function showAddress(address) {
    if (location.href === address) return;
    try {
      history.replaceState(history.state, '', address);
    } catch (error) {
      // a page whose address cannot change (a sandboxed frame) keeps its own
    }
  }

  // The text rows for screen readers: each row once it shows, and once more
  // when it is complete (the answer after its prompt); the row being typed
  // in is not read again at every key.
  function screenRows() {
    const { columns, rows } = sizes;
    const codes = textCodes();
    const lines = [];
    for (let row = 0; row < rows; ++row) {
      lines.push(String.fromCharCode(...codes.subarray(row * columns, (row + 1) * columns)).trimEnd());
    }
    return lines;
  }

  function say(...lines) {
    for (const line of lines) {
      const entry = document.createElement('div');
      entry.textContent = line;
      said.append(entry);
    }
  }

  function announceText() {
    const cursor = program._landscape_cursor();
    const typingRow = cursor === 0 ? -1 : (cursor >> 8) - 1;
    const lines = [];
    screenRows().forEach((text, row) => {
      const before = announced[row] ?? '';
      if (text === before || (row === typingRow && before !== '')) return;
      const news = before !== '' && text.startsWith(before) ? text.slice(before.length).trim() : text.trim();
      announced[row] = text;
      if (news !== '') lines.push(news);
    });
    say(...lines);
  }

  function pictureName([seed, levels]) {
    return `Landscape picture: seed "${seed}", levels "${levels}"`;
  }

  // What the picture need not wait for: the address, the picture's name and
  // what screen readers read, done once the frame is shown, for the run as
  // it stands then.
  function afterFrame(work) {
    requestAnimationFrame(() => setTimeout(work, 0));
  }

  // A display that is, or just was, a run's picture, with the answers that
  // drew it: the link, the downloads and the picture's name are its.
  function showsPicture(display, lines) {
    return lines.length >= 2 && (display === 'picture' || display === 'ended-blank');
  }

  function describe() {
    if (!program) return;
    const display = body.dataset.display;
    const lines = answers();
    if (showsPicture(display, lines)) {
      showAddress(pictureLink(lines));
      pictureCanvas.setAttribute('aria-label', pictureName(lines));
    }
    if (display !== 'ended-blank') announceText();
    if (display === describedDisplay) return;
    describedDisplay = display;
    if (display === 'picture') say(`${pictureName(lines)}. Any key ends it.`);
    if (display === 'ended-blank' || display === 'ended-text') say('The run is over: a key starts a new one.');
  }

  function show() {
    const display = program.UTF8ToString(program._landscape_display());
    body.dataset.display = display;
    const lines = answers();
    const withPicture = showsPicture(display, lines);
    // The bar first: the screens are fitted into the room it leaves.
    bar.hidden = !(withPicture || display === 'ended-text');
    for (const id of ['link', 'copy', 'png', 'mesh']) document.getElementById(id).hidden = !withPicture;
    if (withPicture) linkField.value = pictureLink(lines);
    // Under the picture the text canvas is hidden, and not drawn: whatever
    // follows the picture draws it again (blank after a key, or the text).
    if (display !== 'picture') drawText(display === 'ended-blank');
    if (display === 'picture') {
      const drawStart = performance.now();
      drawPicture();
      body.dataset.drawMs = (performance.now() - drawStart).toFixed(1);
      if (enterTime !== null) {
        const from = enterTime;
        enterTime = null;
        requestAnimationFrame(() => { body.dataset.pictureMs = (performance.now() - from).toFixed(1); });
      }
    }
    afterFrame(describe);
    // For the benchmark: the first frame with the title, and with each picture.
    if (!titleShown) {
      titleShown = true;
      requestAnimationFrame(() => { body.dataset.titleMs = performance.now().toFixed(1); });
    }
  }

  function ended() {
    return program._landscape_ended() !== 0;
  }

  function type(code, extended) {
    if (code === 13 && !extended && program._landscape_answer_count() === 1) enterTime = performance.now();
    const runStart = performance.now();
    program._landscape_type(code, extended ? 1 : 0);
    body.dataset.runMs = (performance.now() - runStart).toFixed(1);
  }

  function startRun() {
    runNumber += 1;
    announced = [];
    describedDisplay = null;
    said.replaceChildren();
    program._landscape_start();
    show();
  }

  // A key or a button starts the next run on the page itself, no longer
  // the picture's link.
  function startNewRun() {
    showAddress(pageAddress());
    startRun();
  }

  // Something the program cannot recover from: the page says so and stops.
  function fail(message) {
    program = null;
    waiting = [];
    body.dataset.display = 'failed';
    bar.hidden = true;
    status.textContent = message;
  }

  function failureMessage(error) {
    if (typeof WebAssembly !== 'object') {
      return 'This browser cannot run landscape: it has no WebAssembly. A current Firefox, Chrome, Edge or Safari runs it.';
    }
    if (location.protocol === 'file:') {
      return 'landscape could not load its program: opened from a file, this page may not read the files beside it. ' +
             'Open landscape.html instead (the whole page in one file), or serve the folder (make serve-web).';
    }
    // The module's own words about a file it could not fetch are for its
    // developers: say which file.
    const reason = error && error.message ? error.message : String(error);
    const what = /wasm/i.test(reason) ? 'landscape-web.wasm did not load' : reason.replace(/ Build with .*$/, '');
    return `landscape could not load its program (${what}). Check the connection and reload the page.`;
  }

  function press(key) {
    if (!program) {
      if (body.dataset.display === 'loading') waiting.push(key);
      return;
    }
    try {
      if (ended()) {
        startNewRun();
        return;
      }
      if (key === 'break') {
        program._landscape_break();
      } else {
        type(key[0], key[1]);
      }
      show();
    } catch (error) {
      fail(`landscape stopped unexpectedly (${error.message}). Reload the page to start again.`);
    }
  }

  // The program's key for a browser key: [code, extended], 'break' for
  // Ctrl+C, or null for keys the program does not see (Tab moves the focus,
  // as on any page).
  const extendedKeys = {
    ArrowLeft: 75, ArrowRight: 77, ArrowUp: 72, ArrowDown: 80, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  };
  const characterKeys = { Enter: 13, Backspace: 8, Escape: 27 };
  function keyOf(event) {
    if (event.ctrlKey && !event.altKey && !event.metaKey && (event.key === 'c' || event.key === 'C')) return 'break';
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    if (event.key in extendedKeys) return [extendedKeys[event.key], true];
    if (event.key in characterKeys) return [characterKeys[event.key], false];
    if (event.key.length === 1) {
      const code = event.key.charCodeAt(0);
      if (code >= 32 && code <= 126) return [code, false];
    }
    return null;
  }

  // The program has the keys while its screen has the focus (or nothing
  // has); the link field and the buttons keep theirs.
  function forTheProgram(event) {
    return event.target === keyboard || event.target === body || event.target === document.documentElement;
  }

  document.addEventListener('keydown', (event) => {
    if (!forTheProgram(event) || event.isComposing) return;
    const key = keyOf(event);
    if (key === null) return;
    event.preventDefault();
    if (event.target !== keyboard) keyboard.focus();
    press(key);
  });

  // Text that comes whole (a phone's keyboard, a paste) is typed key by
  // key; a line end is Enter.
  function typeText(text) {
    for (const character of text.replace(/\r\n?/g, '\n')) {
      const code = character.charCodeAt(0);
      if (character === '\n') press([13, false]);
      else if (code >= 32 && code <= 126) press([code, false]);
    }
  }

  // On-screen keyboards send text, not keys: the hidden field takes it in.
  // It holds one space, so that Backspace on it has something to erase.
  // While a composing keyboard builds a word, the field keeps it; what the
  // composition commits is typed once, at its end.
  function resetKeyboard() {
    keyboard.value = ' ';
    keyboard.setSelectionRange(1, 1);
  }
  function takeKeyboardText() {
    const value = keyboard.value;
    resetKeyboard();
    if (value.length === 0) press([8, false]);
    else typeText(value.slice(1));
  }
  let composing = false;
  keyboard.addEventListener('compositionstart', () => { composing = true; });
  keyboard.addEventListener('compositionend', () => {
    composing = false;
    takeKeyboardText();
  });
  keyboard.addEventListener('input', (event) => {
    if (composing || event.isComposing) return;
    takeKeyboardText();
  });
  document.addEventListener('paste', (event) => {
    if (!forTheProgram(event)) return;
    event.preventDefault();
    typeText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
  });
  screenArea.addEventListener('click', () => {
    delete body.dataset.hint;
    keyboard.focus();
  });

  // What a link types: its text as the bytes the batch tool's --seed and
  // --levels would type, each a character key: %XX is byte XX (%1B is Esc,
  // %0D Enter), anything else its UTF-8 bytes.
  function bytesOf(text) {
    const bytes = [];
    const encoder = new TextEncoder();
    for (let at = 0; at < text.length;) {
      const escape = /^%([0-9A-Fa-f]{2})/.exec(text.slice(at, at + 3));
      if (escape) {
        bytes.push(parseInt(escape[1], 16));
        at += 3;
      } else {
        const character = String.fromCodePoint(text.codePointAt(at));
        bytes.push(...encoder.encode(character));
        at += character.length;
      }
    }
    return bytes.filter((byte) => byte !== 0);  // no argument holds a zero byte
  }

  // A link's answers, or null when the address names no seed and no levels.
  function linkAnswers() {
    const found = {};
    for (const part of location.hash.replace(/^#/, '').split('&')) {
      const equals = part.indexOf('=');
      if (equals >= 0) found[part.slice(0, equals)] = part.slice(equals + 1);
    }
    if (!('seed' in found) && !('levels' in found)) return null;
    return [bytesOf(found.seed ?? ''), bytesOf(found.levels ?? '')];
  }

  function pause(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // Types each answer and Enter, one key at a time, as a person would.
  async function typeLink(link) {
    const run = runNumber;
    const keys = link.reduce((count, answer) => count + answer.length + 1, 0);
    const delay = Math.min(typingDelayMs, typingTimeMs / keys);
    for (const answer of link) {
      for (const code of [...answer, 13]) {
        await pause(delay);
        if (run !== runNumber || !program || ended()) return;
        press([code, false]);
      }
    }
  }

  // A run from the address: its link's answers typed, then the keys that
  // came while the page loaded.
  async function startFromAddress() {
    startRun();
    const link = linkAnswers();
    if (link) await typeLink(link);
    const early = waiting;
    waiting = [];
    for (const key of early) press(key);
  }
  window.addEventListener('hashchange', () => {
    if (program && linkAnswers()) startFromAddress();
  });

  function tell(message) {
    told.textContent = message;
    clearTimeout(toldTimer);
    toldTimer = setTimeout(() => { told.textContent = ''; }, toldForMs);
  }

  function save(size, name, type) {
    const blob = new Blob([downloadBytes(size)], { type });
    const address = URL.createObjectURL(blob);
    const anchor = document.createElement('a');
    anchor.href = address;
    anchor.download = name;
    anchor.click();
    setTimeout(() => URL.revokeObjectURL(address), 10000);
  }

  // Short enough for every file system and browser: a name past 255 bytes
  // makes the browser drop the download without a word.
  function fileName(extension) {
    const [seed, levels] = answers();
    const safe = (text, longest) => text.replace(/[^A-Za-z0-9.+-]/g, '_').slice(0, longest) || '_';
    return `landscape-${safe(seed, longestSeedInName)}-${safe(levels, longestLevelsInName)}.${extension}`;
  }

  // A click with the mouse or a tap gives the keys back to the program; a
  // button pressed from the keyboard keeps the focus where it is.
  function button(id, action) {
    document.getElementById(id).addEventListener('click', (event) => {
      if (!program) return;
      const leavesFocus = action();
      if (event.detail > 0 && leavesFocus !== false) keyboard.focus();
    });
  }
  button('png', () => save(program._landscape_make_png(), fileName('png'), 'image/png'));
  button('mesh', () => save(program._landscape_make_mesh(), fileName('obj'), 'model/obj'));
  button('again', () => {
    startNewRun();
    keyboard.focus();
  });
  // Without the clipboard (a page served over plain http from another
  // host) the link is selected, and keeps the focus, for the user's own copy.
  function selectLink() {
    linkField.focus();
    linkField.select();
    tell(`Selected: press ${/Mac|iP/.test(navigator.platform) ? '⌘' : 'Ctrl+'}C to copy`);
  }
  button('copy', () => {
    const link = linkField.value;
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      selectLink();
      return false;
    }
    navigator.clipboard.writeText(link).then(() => tell('Copied'), selectLink);
    return true;
  });

  window.addEventListener('resize', () => { if (program) show(); });

  // For the tests: the downloads' bytes as the buttons would save them, and
  // the text screen's codes, which the picture hides.
  function downloadBytes(size) {
    const at = program._landscape_download();
    return program.HEAPU8.slice(at, at + size);
  }
  window.landscapePage = {
    png: () => downloadBytes(program._landscape_make_png()),
    mesh: () => downloadBytes(program._landscape_make_mesh()),
    textCodes: () => textCodes().slice(),
    fileName,
  };

  // The served page keeps its own files for offline use, once it runs (the
  // worker's start would slow the first load); a page opened from a file has
  // no service worker.
  function keepForOffline() {
    if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
      navigator.serviceWorker.register('service-worker.js').catch(() => {});
    }
  }

  body.dataset.display = 'loading';
  body.dataset.hint = '';
  resetKeyboard();
  keyboard.focus();
  Promise.resolve()
    .then(() => {
      if (typeof createLandscapeModule !== 'function') throw new Error('its script did not load');
      return Promise.all([createLandscapeModule(), loadFont()]);
    })
    .then(([module, font]) => {
      glyphs = parseFont(font);
      program = module;
      readProgram();
    })
    .then(() => {
      startFromAddress();
      setTimeout(() => {
        if (program) program._landscape_warm_up();
        keepForOffline();
      }, 0);
    }, (error) => fail(failureMessage(error)));
})();
