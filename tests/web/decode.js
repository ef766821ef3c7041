'use strict';
// Readers for the tests, independent of the page's own code: the PNG the
// batch tool writes (palette, any bit depth, no interlace) and the page's
// PSF font, as a map from a glyph's 16 rows to its character.
const fs = require('fs');
const zlib = require('zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

function decodePng(bytes) {
  let at = 8;
  let header = null;
  let palette = [];
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8] };
    } else if (kind === 'PLTE') {
      for (let i = 0; i < length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const { width, height, depth } = header;
  const stride = Math.ceil(width * depth / 8);
  const previous = Buffer.alloc(stride);
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i > 0 ? line[i - 1] : 0;
      const up = previous[i];
      const upLeft = i > 0 ? previous[i - 1] : 0;
      const add = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      line[i] = (line[i] + add) & 0xFF;
    }
    line.copy(previous);
    for (let x = 0; x < width; ++x) {
      const bit = x * depth;
      pixels[y * width + x] = (line[bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
    }
  }
  return { width, height, palette, pixels };
}

// PSF version 1 with a Unicode table: the printable ASCII characters' glyphs.
function readFont(file) {
  const bytes = fs.readFileSync(file);
  const count = (bytes[2] & 1) ? 512 : 256;
  const height = bytes[3];
  const glyphOf = new Map();
  let glyph = 0;
  let inSequence = false;
  for (let at = 4 + count * height; at + 1 < bytes.length && glyph < count; at += 2) {
    const point = bytes.readUInt16LE(at);
    if (point === 0xFFFF) {
      glyph += 1;
      inSequence = false;
    } else if (point === 0xFFFE) {
      inSequence = true;
    } else if (!inSequence && !glyphOf.has(point)) {
      glyphOf.set(point, glyph);
    }
  }
  const characters = new Map();
  for (let code = 32; code <= 126; ++code) {
    const index = glyphOf.get(code);
    const key = Array.from(bytes.subarray(4 + index * height, 4 + (index + 1) * height)).join(',');
    if (!characters.has(key)) characters.set(key, String.fromCharCode(code));
  }
  return { characterOf: (rows) => characters.get(rows.join(',')) };
}

module.exports = { decodePng, readFont };
