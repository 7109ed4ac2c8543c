// Makes a smaller copy of a TrueType face for the web build:
//   node subset-font.mjs IN.ttf OUT.ttf CHARS   (CHARS: one hexadecimal code point a line)
// The outlines and metrics of the given characters stay byte for byte (with the parts of
// composite glyphs they use); every other glyph becomes empty with zero metrics. The glyph
// names go (post format 3), and so do the hinting programs and the tables our rasteriser
// never reads while the browser's own text does not need them either (the old kern table,
// which stb_truetype skips when GPOS kerning is there; substitutions; maths). Glyph numbers
// do not change, so the character map and the GPOS kerning stay valid as they are.
import { readFileSync, writeFileSync } from 'node:fs';

const DROP = new Set(['fpgm', 'prep', 'cvt ', 'hdmx', 'LTSH', 'VDMX', 'gasp', 'GSUB', 'MATH', 'FFTM']);

function tables(font) {
  const out = new Map();
  const n = font.readUInt16BE(4);
  for (let i = 0; i < n; i++) {
    const o = 12 + 16 * i;
    const tag = font.toString('latin1', o, o + 4);
    const at = font.readUInt32BE(o + 8), length = font.readUInt32BE(o + 12);
    out.set(tag, font.subarray(at, at + length));
  }
  return out;
}

// Code point -> glyph from the format 4 and format 12 subtables of the character map.
function characterMap(cmap) {
  const map = new Map();
  const count = cmap.readUInt16BE(2);
  for (let i = 0; i < count; i++) {
    const sub = cmap.subarray(cmap.readUInt32BE(4 + 8 * i + 4));
    const format = sub.readUInt16BE(0);
    if (format === 4) {
      const segs = sub.readUInt16BE(6) / 2;
      const ends = 14, starts = ends + segs * 2 + 2, deltas = starts + segs * 2, ranges = deltas + segs * 2;
      for (let s = 0; s < segs; s++) {
        const end = sub.readUInt16BE(ends + 2 * s), start = sub.readUInt16BE(starts + 2 * s);
        const delta = sub.readInt16BE(deltas + 2 * s), range = sub.readUInt16BE(ranges + 2 * s);
        for (let c = start; c <= end && c !== 0xffff; c++) {
          let g;
          if (range === 0) g = (c + delta) & 0xffff;
          else {
            const at = ranges + 2 * s + range + 2 * (c - start);
            g = sub.readUInt16BE(at);
            if (g !== 0) g = (g + delta) & 0xffff;
          }
          if (g !== 0) map.set(c, g);
        }
      }
    } else if (format === 12) {
      const groups = sub.readUInt32BE(12);
      for (let k = 0; k < groups; k++) {
        const o = 16 + 12 * k;
        const start = sub.readUInt32BE(o), end = sub.readUInt32BE(o + 4), first = sub.readUInt32BE(o + 8);
        for (let c = start; c <= end; c++) map.set(c, first + (c - start));
      }
    }
  }
  return map;
}

function glyphData(t) {
  const long = t.get('head').readInt16BE(50) === 1;
  const count = t.get('maxp').readUInt16BE(4);
  const loca = t.get('loca'), glyf = t.get('glyf');
  const at = (i) => (long ? loca.readUInt32BE(4 * i) : loca.readUInt16BE(2 * i) * 2);
  return Array.from({ length: count }, (_, i) => glyf.subarray(at(i), at(i + 1)));
}

// The glyphs a composite glyph is built from.
function components(data) {
  if (data.length < 10 || data.readInt16BE(0) >= 0) return [];
  const out = [];
  let o = 10, flags;
  do {
    flags = data.readUInt16BE(o);
    out.push(data.readUInt16BE(o + 2));
    o += 4 + (flags & 0x1 ? 4 : 2);
    if (flags & 0x8) o += 2;
    else if (flags & 0x40) o += 4;
    else if (flags & 0x80) o += 8;
  } while (flags & 0x20);
  return out;
}

function checksum(buf) {
  let sum = 0;
  const padded = Buffer.concat([buf, Buffer.alloc((4 - (buf.length % 4)) % 4)]);
  for (let i = 0; i < padded.length; i += 4) sum = (sum + padded.readUInt32BE(i)) >>> 0;
  return sum;
}

function assemble(entries) {
  const tags = [...entries.keys()].sort();
  const n = tags.length;
  let p = 1, log = 0;
  while (p * 2 <= n) { p *= 2; log++; }
  const header = Buffer.alloc(12 + 16 * n);
  header.writeUInt32BE(0x00010000, 0);
  header.writeUInt16BE(n, 4);
  header.writeUInt16BE(p * 16, 6);
  header.writeUInt16BE(log, 8);
  header.writeUInt16BE(n * 16 - p * 16, 10);
  const parts = [header];
  let offset = header.length;
  tags.forEach((tag, i) => {
    const data = entries.get(tag);
    const o = 12 + 16 * i;
    header.write(tag, o, 'latin1');
    header.writeUInt32BE(checksum(data), o + 4);
    header.writeUInt32BE(offset, o + 8);
    header.writeUInt32BE(data.length, o + 12);
    const pad = (4 - (data.length % 4)) % 4;
    parts.push(data, Buffer.alloc(pad));
    offset += data.length + pad;
  });
  const font = Buffer.concat(parts);
  const headAt = font.readUInt32BE(12 + 16 * tags.indexOf('head') + 8);
  font.writeUInt32BE((0xb1b0afba - checksum(font)) >>> 0, headAt + 8);
  return font;
}

export function subsetFont(original, codePoints) {
  const t = tables(original);
  const cmap = characterMap(t.get('cmap'));
  const glyphs = glyphData(t);
  const wanted = new Set(codePoints);
  const keep = new Set([0]);
  for (const [c, g] of cmap) if (wanted.has(c)) keep.add(g);
  for (const g of keep) for (const part of components(glyphs[g])) keep.add(part);  // a Set visits what is added

  const kept = glyphs.map((d, i) => (keep.has(i) ? d : Buffer.alloc(0)));
  const loca = Buffer.alloc(4 * (glyphs.length + 1));
  const pieces = [];
  let at = 0;
  kept.forEach((d, i) => {
    loca.writeUInt32BE(at, 4 * i);
    const pad = (4 - (d.length % 4)) % 4;
    pieces.push(d, Buffer.alloc(pad));
    at += d.length + pad;
  });
  loca.writeUInt32BE(at, 4 * glyphs.length);

  const entries = new Map();
  for (const [tag, data] of t) if (!DROP.has(tag)) entries.set(tag, Buffer.from(data));
  if (t.has('GPOS')) entries.delete('kern');
  // Metrics of the emptied glyphs: zero.
  const hmtx = entries.get('hmtx');
  const metrics = t.get('hhea').readUInt16BE(34);
  for (let g = 0; g < glyphs.length; g++) {
    if (keep.has(g)) continue;
    if (g < metrics) hmtx.writeUInt32BE(0, 4 * g);
    else hmtx.writeInt16BE(0, 4 * metrics + 2 * (g - metrics));
  }
  entries.set('glyf', Buffer.concat(pieces));
  entries.set('loca', loca);
  const head = entries.get('head');
  head.writeInt16BE(1, 50);          // long offsets
  head.writeUInt32BE(0, 8);          // checksum adjustment, set once the font is whole
  const post = Buffer.from(t.get('post').subarray(0, 32));
  post.writeUInt32BE(0x00030000, 0); // no glyph names
  entries.set('post', post);
  const font = assemble(entries);

  // The kept characters draw exactly as before: same outline, same advance and bearing.
  const after = tables(font);
  const check = glyphData(after);
  const metric = (tb, g) => (g < metrics ? tb.get('hmtx').readUInt32BE(4 * g)
    : tb.get('hmtx').readInt16BE(4 * metrics + 2 * (g - metrics)));
  for (const [c, g] of characterMap(after.get('cmap'))) {
    if (!wanted.has(c)) continue;
    if (!check[g].equals(glyphs[g]) || metric(after, g) !== metric(t, g))
      throw new Error(`subset-font: U+${c.toString(16)} changed`);
  }
  return { font, kept: keep.size, total: glyphs.length };
}

export function readCodePoints(file) {
  return readFileSync(file, 'utf8').split('\n').filter((l) => l.trim()).map((l) => parseInt(l, 16));
}

if (process.argv[1] && process.argv[1].endsWith('subset-font.mjs') && process.argv.length === 5) {
  const { font, kept, total } = subsetFont(readFileSync(process.argv[2]), readCodePoints(process.argv[4]));
  writeFileSync(process.argv[3], font);
  console.log(`${process.argv[3]}: ${kept} of ${total} glyphs, ${font.length} bytes`);
}
