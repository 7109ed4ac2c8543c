// Packs the web build into one folder the page is served from:
//   node pack.mjs --module DIR --fonts DIR --chars-tool FILE.js --out DIR --report FILE
// copies kiv.js, kiv.wasm and the page's files, writes the two fonts cut down to the
// characters the chars tool lists (the glyph atlases' set), draws the icons, versions the page
// and the offline worker by the content hash of everything, and writes the size report
// (raw, gzip and brotli bytes of every file of the first load) to FILE.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { ICONS, drawIcon } from './icons.mjs';
import { subsetFont } from './subset-font.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, '..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) => {
  if (a.startsWith('--')) pairs.push([a.slice(2), all[i + 1]]);
  return pairs;
}, []));
for (const need of ['module', 'fonts', 'chars-tool', 'out', 'report'])
  if (!args[need]) throw new Error(`pack.mjs: --${need} is missing`);

const out = args.out;
function brotliBytes(bytes) {
  return execFileSync('brotli', ['-c', '-q', '11'], { input: bytes, maxBuffer: 1 << 26 }).length;
}
rmSync(out, { recursive: true, force: true });
mkdirSync(join(out, 'fonts'), { recursive: true });
mkdirSync(join(out, 'icons'), { recursive: true });

copyFileSync(join(args.module, 'kiv.js'), join(out, 'kiv.js'));
copyFileSync(join(args.module, 'kiv.wasm'), join(out, 'kiv.wasm'));
const chars = execFileSync(process.execPath, [args['chars-tool']], { encoding: 'utf8' })
  .split('\n').filter((l) => l.trim()).map((l) => parseInt(l, 16));
if (chars.length < 100) throw new Error(`pack.mjs: the atlas lists only ${chars.length} characters`);
const fontNotes = [];
for (const f of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) {
  const original = readFileSync(join(args.fonts, f));
  const { font, kept, total } = subsetFont(original, chars);
  writeFileSync(join(out, 'fonts', f), font);
  fontNotes.push(`${f}: ${kept} of ${total} glyphs kept (${chars.length} characters), ` +
    `${(original.length / 1024).toFixed(1)} -> ${(font.length / 1024).toFixed(1)} KiB raw, ` +
    `${(brotliBytes(original) / 1024).toFixed(1)} KiB brotli before`);
}
for (const f of ['loader.js', 'style.css', 'manifest.webmanifest']) copyFileSync(join(web, f), join(out, f));
for (const icon of ICONS) writeFileSync(join(out, 'icons', icon.file), drawIcon(icon.size, icon));

function listFiles(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? listFiles(join(dir, e.name)) : [relative(out, join(dir, e.name))]).sort();
}

// The version: a hash of every file and of the two templates, so any change makes a new one.
const pageTemplate = readFileSync(join(web, 'index.html'), 'utf8');
const workerTemplate = readFileSync(join(web, 'sw.js'), 'utf8');
const assets = listFiles(out);
const hash = createHash('sha256');
for (const f of assets) hash.update(f).update('\0').update(readFileSync(join(out, f))).update('\0');
hash.update(pageTemplate).update(workerTemplate);
const version = hash.digest('hex').slice(0, 16);

const sizes = Object.fromEntries(assets.map((f) => [f, statSync(join(out, f)).size]));
const page = pageTemplate.replaceAll('__VERSION__', version)
  .replace('__BUILD__', JSON.stringify({ version, sizes: { 'kiv.js': sizes['kiv.js'], 'kiv.wasm': sizes['kiv.wasm'],
    'fonts/DejaVuSans.ttf': sizes['fonts/DejaVuSans.ttf'], 'fonts/DejaVuSans-Bold.ttf': sizes['fonts/DejaVuSans-Bold.ttf'] } }));
writeFileSync(join(out, 'index.html'), page);

// The worker caches the page and every file under the address the page asks for.
const cached = ['./', ...assets.map((f) => `${f}?v=${version}`), ...ICONS.map((i) => `icons/${i.file}`)];
writeFileSync(join(out, 'sw.js'), workerTemplate.replace('__VERSION__', version).replace('__FILES__', JSON.stringify(cached)));

// ---- the size report
const firstLoad = ['index.html', 'style.css', 'loader.js', 'kiv.js', 'kiv.wasm', 'fonts/DejaVuSans.ttf',
  'fonts/DejaVuSans-Bold.ttf', 'manifest.webmanifest', 'sw.js', 'icons/icon-192.png'];
const brotli = (file) => brotliBytes(readFileSync(join(out, file)));
const rows = firstLoad.map((f) => {
  const bytes = readFileSync(join(out, f));
  return { f, raw: bytes.length, gz: gzipSync(bytes, { level: 9 }).length, br: brotli(f) };
});
const sum = (k) => rows.reduce((s, r) => s + r[k], 0);
const kb = (n) => (n / 1024).toFixed(1).padStart(8);
const budget = 1024 * 1024, aim = 600 * 1024;
const lines = [
  `web build ${version}: the first load (every file the page fetches before the game runs)`,
  `${'file'.padEnd(28)}${'raw KiB'.padStart(9)}${'gzip KiB'.padStart(10)}${'brotli KiB'.padStart(12)}`,
  ...rows.map((r) => `${r.f.padEnd(28)}${kb(r.raw)} ${kb(r.gz)}   ${kb(r.br)}`),
  `${'total'.padEnd(28)}${kb(sum('raw'))} ${kb(sum('gz'))}   ${kb(sum('br'))}`,
  `fonts alone (brotli): ${kb(rows.filter((r) => r.f.startsWith('fonts/')).reduce((s, r) => s + r.br, 0)).trim()} KiB`,
  ...fontNotes,
  `budget 1024 KiB brotli: ${sum('br') <= budget ? 'within' : 'OVER'} (${((sum('br') / budget) * 100).toFixed(0)}%); ` +
    `aim 600 KiB: ${sum('br') <= aim ? 'met' : `${kb(sum('br') - aim).trim()} KiB over`}`,
];
const later = assets.filter((f) => !firstLoad.includes(f));
lines.push(`the offline worker also caches ${later.join(', ')}: ` +
  `${(later.reduce((n, f) => n + sizes[f], 0) / 1024).toFixed(1)} KiB raw`);
writeFileSync(args.report, lines.join('\n') + '\n');
console.log(lines.join('\n'));
