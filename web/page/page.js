'use strict';
// The page around the program: draws its text screen and its picture on two
// canvases, turns the browser's keys into the program's keys, types the
// answers a link carries, and offers the picture's link and downloads.
(() => {
  const columns = 80;
  const rows = 25;
  const cellWidth = 8;
  const cellHeight = 16;
  const pictureWidth = 320;
  const pictureHeight = 200;
  const shownHeight = 240;    // the picture's height at the display's 4:3
  const maxLineLength = 255;  // the longest answer the program takes
  const typingDelayMs = 25;    // between the keys a link types
  const displays = ['text', 'picture', 'ended-blank', 'ended-text'];

  const body = document.body;
  const screenArea = document.getElementById('screen');
  const textCanvas = document.getElementById('text');
  const pictureCanvas = document.getElementById('picture');
  const keyboard = document.getElementById('keyboard');
  const bar = document.getElementById('bar');
  const linkField = document.getElementById('link');
  const textContext = textCanvas.getContext('2d');
  const pictureContext = pictureCanvas.getContext('2d');

  let program = null;      // the WebAssembly module
  let glyphs = null;       // 16 bytes of rows for each character code
  let palette = null;      // RGBA of the four picture colours
  let textColours = null;  // RGBA of the text's foreground and background
  let runNumber = 0;       // a link's typing stops when a new run starts
  let lines = [];          // the answers as the program's line editor took them
  let line = '';
  let enterTime = null;    // when the Enter that may start the picture came
  let titleShown = false;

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

  function rgba(bytes, index) {
    return (255 << 24 | bytes[index + 2] << 16 | bytes[index + 1] << 8 | bytes[index]) >>> 0;
  }

  function readColours() {
    const heap = program.HEAPU8;
    const at = program._landscape_palette();
    palette = new Uint32Array(4);
    for (let i = 0; i < 4; ++i) palette[i] = rgba(heap, at + 3 * i);
    const text = program._landscape_text_colours();
    textColours = [rgba(heap, text), rgba(heap, text + 3)];
  }

  // The largest whole scale that fits (in device pixels, so that each of
  // the canvas's pixels is whole screen pixels: crisp); a screen too small
  // for scale 1 gets the canvas shrunk to fit, smoothed, which keeps thin
  // strokes readable. Returns the whole scale.
  function fit(canvas, width, height) {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(screenArea.clientWidth * ratio / width, screenArea.clientHeight * ratio / height);
    const shown = room >= 1 ? Math.floor(room) : room;
    canvas.classList.toggle('shrunk', room < 1);
    canvas.style.width = `${width * shown / ratio}px`;
    canvas.style.height = `${height * shown / ratio}px`;
    return Math.max(1, Math.floor(room));
  }

  function drawText(blank) {
    fit(textCanvas, columns * cellWidth, rows * cellHeight);
    const image = textContext.createImageData(columns * cellWidth, rows * cellHeight);
    const pixels = new Uint32Array(image.data.buffer);
    const [foreground, background] = textColours;
    pixels.fill(background);
    const codes = program.HEAPU8.subarray(program._landscape_text(), program._landscape_text() + rows * columns);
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

  // 320K x 240K: each pixel K wide, and output row r shows picture row
  // floor(r * 200 / 240K), the shape the picture has on a 4:3 display.
  function drawPicture() {
    const scale = fit(pictureCanvas, pictureWidth, shownHeight);
    const width = pictureWidth * scale;
    const height = shownHeight * scale;
    if (pictureCanvas.width !== width || pictureCanvas.height !== height) {
      pictureCanvas.width = width;
      pictureCanvas.height = height;
    }
    const source = program.HEAPU8.subarray(program._landscape_pixels(),
                                           program._landscape_pixels() + pictureWidth * pictureHeight);
    const image = pictureContext.createImageData(width, height);
    const pixels = new Uint32Array(image.data.buffer);
    let madeRow = -1;
    for (let r = 0; r < height; ++r) {
      const sourceRow = Math.floor(r * pictureHeight / height);
      if (sourceRow === madeRow) {
        pixels.copyWithin(r * width, (r - 1) * width, r * width);
        continue;
      }
      madeRow = sourceRow;
      for (let c = 0; c < width; ++c) {
        pixels[r * width + c] = palette[source[sourceRow * pictureWidth + Math.floor(c / scale)]];
      }
    }
    pictureContext.putImageData(image, 0, 0);
  }

  function pictureLink() {
    const answers = `seed=${encodeURIComponent(lines[0])}&levels=${encodeURIComponent(lines[1])}`;
    return `${location.origin}${location.pathname}#${answers}`;
  }

  function show() {
    const display = displays[program._landscape_display()];
    body.dataset.display = display;
    // The text canvas keeps the text screen as it stood when the picture
    // replaced it.
    drawText(display === 'ended-blank');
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
    const withPicture = lines.length === 2 && (display === 'picture' || display === 'ended-blank');
    bar.hidden = !(withPicture || display === 'ended-text');
    for (const id of ['link', 'copy', 'png', 'mesh']) document.getElementById(id).hidden = !withPicture;
    if (withPicture) linkField.value = pictureLink();
    // For the benchmark: the first frame with the title, and with each picture.
    if (!titleShown) {
      titleShown = true;
      requestAnimationFrame(() => { body.dataset.titleMs = performance.now().toFixed(1); });
    }
  }

  function ended() {
    return program._landscape_end() !== 0;
  }

  // Follows the answers as the program's line editor takes them, for the
  // picture's link.
  function follow(code, extended) {
    if (lines.length >= 2) return;
    if ((extended && code === 75) || (!extended && code === 8)) {
      line = line.slice(0, -1);
    } else if (extended) {
      // no other extended key edits the line
    } else if (code >= 32 && code <= 126) {
      if (line.length < maxLineLength) line += String.fromCharCode(code);
    } else if (code === 27) {
      line = '';
    } else if (code === 13) {
      lines.push(line);
      line = '';
    }
  }

  function type(code, extended) {
    follow(code, extended);
    if (code === 13 && !extended && lines.length === 2) enterTime = performance.now();
    const runStart = performance.now();
    program._landscape_type(code, extended ? 1 : 0);
    body.dataset.runMs = (performance.now() - runStart).toFixed(1);
  }

  function startRun() {
    runNumber += 1;
    lines = [];
    line = '';
    program._landscape_start();
    show();
  }

  // The program's key for a browser key: [code, extended], 'break' for
  // Ctrl+C, or null for keys the program does not see.
  const extendedKeys = {
    ArrowLeft: 75, ArrowRight: 77, ArrowUp: 72, ArrowDown: 80, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
  };
  const characterKeys = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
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

  function press(key) {
    if (ended()) {
      startRun();
      return;
    }
    if (key === 'break') {
      program._landscape_break();
    } else {
      type(key[0], key[1]);
    }
    show();
  }

  document.addEventListener('keydown', (event) => {
    if (!program || event.target === linkField) return;
    const key = keyOf(event);
    if (key === null) return;
    event.preventDefault();
    press(key);
  });

  // On-screen keyboards send text, not keys: the hidden field takes it in.
  // It holds one space, so that Backspace on it has something to erase.
  function resetKeyboard() {
    keyboard.value = ' ';
    keyboard.setSelectionRange(1, 1);
  }
  keyboard.addEventListener('input', () => {
    if (!program) return;
    const value = keyboard.value;
    resetKeyboard();
    if (value.length === 0) {
      press([8, false]);
      return;
    }
    for (const character of value.slice(1)) {
      const code = character.charCodeAt(0);
      if (character === '\n') press([13, false]);
      else if (code >= 32 && code <= 126) press([code, false]);
    }
  });
  screenArea.addEventListener('click', () => keyboard.focus());

  // A link's answers, typed as keys, one by one, as a person would.
  function linkAnswers() {
    const answers = {};
    for (const part of location.hash.replace(/^#/, '').split('&')) {
      const equals = part.indexOf('=');
      if (equals < 0) continue;
      let value = part.slice(equals + 1);
      try {
        value = decodeURIComponent(value);
      } catch (error) {
        // not percent-encoded after all: typed as it stands
      }
      answers[part.slice(0, equals)] = value;
    }
    return 'seed' in answers || 'levels' in answers ? [answers.seed ?? '', answers.levels ?? ''] : null;
  }

  function pause(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  async function typeLink(answers) {
    const run = runNumber;
    for (const answer of answers) {
      for (const character of answer) {
        const code = character.charCodeAt(0);
        if (code < 32 || code > 126) continue;
        await pause(typingDelayMs);
        if (run !== runNumber || ended()) return;
        press([code, false]);
      }
      await pause(typingDelayMs);
      if (run !== runNumber || ended()) return;
      press([13, false]);
    }
  }

  function startFromLink() {
    startRun();
    const answers = linkAnswers();
    if (answers) typeLink(answers);
  }
  window.addEventListener('hashchange', startFromLink);

  function save(size, name, type) {
    const blob = new Blob([downloadBytes(size)], { type });
    const address = URL.createObjectURL(blob);
    const anchor = document.createElement('a');
    anchor.href = address;
    anchor.download = name;
    anchor.click();
    setTimeout(() => URL.revokeObjectURL(address), 10000);
  }

  function fileName(extension) {
    const safe = (text) => text.replace(/[^A-Za-z0-9.+-]/g, '_') || '_';
    return `landscape-${safe(lines[0])}-${safe(lines[1])}.${extension}`;
  }

  function button(id, action) {
    document.getElementById(id).addEventListener('click', () => {
      if (program) action();
      keyboard.focus();
    });
  }
  button('png', () => save(program._landscape_make_png(), fileName('png'), 'image/png'));
  button('mesh', () => save(program._landscape_make_mesh(), fileName('obj'), 'model/obj'));
  button('again', startRun);
  button('copy', () => {
    linkField.select();
    if (navigator.clipboard) navigator.clipboard.writeText(linkField.value).catch(() => {});
  });

  window.addEventListener('resize', () => { if (program) show(); });

  // For the tests: the downloads' bytes as the buttons would save them.
  function downloadBytes(size) {
    const at = program._landscape_download();
    return program.HEAPU8.slice(at, at + size);
  }
  window.landscapePage = {
    png: () => downloadBytes(program._landscape_make_png()),
    mesh: () => downloadBytes(program._landscape_make_mesh()),
  };

  Promise.all([
    createLandscapeModule(),
    fetch('Lat15-Terminus16.psf').then((response) => response.arrayBuffer()),
  ]).then(([module, font]) => {
    program = module;
    glyphs = parseFont(font);
    readColours();
    resetKeyboard();
    keyboard.focus();
    startFromLink();
    setTimeout(() => program._landscape_warm_up(), 0);
  });
})();
