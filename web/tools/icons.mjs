// Draws the game's emblem (the splash's warm disc with its gold ring and the name "kiv")
// as PNG icons for the web app manifest and the home screen. Our own rasteriser: every pixel
// is sampled 4 x 4 times against the shapes, written as an RGBA PNG.
import { deflateSync } from 'node:zlib';

const BACKGROUND = [0x1d, 0x2b, 0x53];
const DISC = [0xff, 0x8a, 0x3d];
const RING = [0xff, 0xc5, 0x3d];
const INK = [0xff, 0xff, 0xff];

// The letters as strokes in disc units (radius 1, y down), half width STROKE.
const STROKE = 0.095;
const LETTERS = [
  [[-0.50, -0.42], [-0.50, 0.34]],                      // k: stem
  [[-0.22, -0.12], [-0.50, 0.13]],                      //    arm
  [[-0.40, 0.04], [-0.20, 0.34]],                       //    leg
  [[0.00, -0.10], [0.00, 0.34]],                        // i: stem
  [[0.20, -0.10], [0.36, 0.34]], [[0.36, 0.34], [0.52, -0.10]],  // v
];
const DOT = [0.00, -0.33, 0.085];                       // the i's dot: x, y, radius

function segmentDistance(px, py, [[ax, ay], [bx, by]]) {
  const dx = bx - ax, dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The colour at a point of the icon, in icon units (0..1 across).
function shade(x, y, discRadius) {
  const dx = (x - 0.5) / discRadius, dy = (y - 0.5) / discRadius;
  const r = Math.hypot(dx, dy);
  if (r > 1) return BACKGROUND;
  // The letters run from -0.42 to 0.34: moved down a little to sit in the middle.
  const cx = dx, cy = dy - 0.04;
  if (r > 0.91) return RING;  // the splash: an 18 px ring on a 420 px disc
  if (Math.hypot(cx - DOT[0], cy - DOT[1]) <= DOT[2]) return INK;
  for (const s of LETTERS) if (segmentDistance(cx, cy, s) <= STROKE) return INK;
  return DISC;
}

function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < bytes.length; n++) {
    c = (crc ^ bytes[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

export function encodePng(width, height, rgba) {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    raw[y * (width * 4 + 1)] = 0;  // no filter
    rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// One square icon. A maskable icon keeps the disc inside the central safe circle.
export function drawIcon(size, { maskable = false } = {}) {
  const discRadius = maskable ? 0.36 : 0.44;
  const rgba = Buffer.alloc(size * size * 4);
  const n = 4;
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0;
      for (let sy = 0; sy < n; sy++) {
        for (let sx = 0; sx < n; sx++) {
          const c = shade((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size, discRadius);
          r += c[0]; g += c[1]; b += c[2];
        }
      }
      const i = (py * size + px) * 4;
      rgba[i] = Math.round(r / (n * n));
      rgba[i + 1] = Math.round(g / (n * n));
      rgba[i + 2] = Math.round(b / (n * n));
      rgba[i + 3] = 255;
    }
  }
  return encodePng(size, size, rgba);
}

// The icons the page and its manifest name.
export const ICONS = [
  { file: 'icon-180.png', size: 180 },
  { file: 'icon-192.png', size: 192 },
  { file: 'icon-512.png', size: 512 },
  { file: 'icon-maskable-512.png', size: 512, maskable: true },
];
