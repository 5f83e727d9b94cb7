// The web page's conversion of the 1M-QSO synthetic log: in the module under node and in the page in
// Debian's Chromium, beside tarvelo-convert on the same file. Prints the best of three wall times,
// their ratio to the native one, the memory the run added, and the page's download size (gzipped);
// then the record shapes that cost a reader most, in the module, beside the plain log a byte.
// usage: node bench/web.mjs BUILD_DIR SITE_DIR   (puppeteer-core from tests/web/node_modules)
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const [build, siteArgument] = process.argv.slice(2);
const site = path.resolve(siteArgument);
const require = createRequire(path.resolve('tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-web-bench-'));
const log = path.join(work, 'log.adi');
const args = ['-q', '-c', 'YU1ABC', '-t', 'CQ-WW-CW'];

fs.writeFileSync(log, execFileSync(path.join(build, 'bench/generate_log'), ['1000000'], { maxBuffer: 1 << 30 }));
const bytes = fs.statSync(log).size;

function bestOf(times, run) {
  let best = Infinity;
  for (let i = 0; i < times; ++i) best = Math.min(best, run());
  return best;
}

const native = bestOf(3, () => {
  const start = process.hrtime.bigint();
  spawnSync(path.join(build, 'cli/tarvelo-convert'), [...args, '-o', path.join(work, 'native.log'), log]);
  return Number(process.hrtime.bigint() - start) / 1e9;
});

// The module under node, reading the file in pieces as the worker does.
const createTarvelo = require(path.join(site, 'tarvelo.js'));
const module = await createTarvelo({ wasmBinary: fs.readFileSync(path.join(site, 'tarvelo.wasm')) });
const rssBefore = process.memoryUsage().rss;
let rssPeak = rssBefore;
const nodeSeconds = bestOf(3, () => {
  const fd = fs.openSync(log, 'r');
  let written = 0;
  const start = process.hrtime.bigint();
  const result = module.convert(args, (offset, length) => {
    const piece = Buffer.allocUnsafe(length);
    return piece.subarray(0, fs.readSync(fd, piece, 0, length, offset));
  }, bytes, { write: (b) => { written += b.length; }, commit() {}, discard() {} }, () => {
    rssPeak = Math.max(rssPeak, process.memoryUsage().rss);
  });
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  fs.closeSync(fd);
  if (result.outcome !== 'completed' || written === 0) throw new Error('the module did not convert the log');
  return seconds;
});

// The record shapes that cost a reader most, in the module under node: time a byte beside the plain log's.
function moduleSeconds(file) {
  const size = fs.statSync(file).size;
  return bestOf(3, () => {
    const fd = fs.openSync(file, 'r');
    const start = process.hrtime.bigint();
    module.convert(args, (offset, length) => {
      const piece = Buffer.allocUnsafe(length);
      return piece.subarray(0, fs.readSync(fd, piece, 0, length, offset));
    }, size, { write() {}, commit() {}, discard() {} }, () => {});
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    fs.closeSync(fd);
    return seconds;
  });
}
const shapes = [['lengths-past', 4], ['line-ends', 100], ['many-tags', 16], ['left-out', 16]].map(([name, mib]) => {
  const file = path.join(work, `${name}.adi`);
  fs.writeFileSync(file, execFileSync(path.join(build, 'bench/generate_log'), [String(mib), '--shape', name],
                                      { maxBuffer: 1 << 30 }));
  const bytesOfShape = fs.statSync(file).size;
  const seconds = moduleSeconds(file);
  fs.rmSync(file);
  return { name, mib, seconds, perByte: seconds / bytesOfShape };
});

// The page in Chromium: from pressing Convert to the result, and the growth of the browser's memory
// (the resident memory of all its processes, peak after against before).
function browserMemory(pid) {
  const pids = execFileSync('ps', ['-o', 'pid=', '--ppid', String(pid)]).toString().split(/\s+/).filter(Boolean);
  let kib = { rss: 0, peak: 0 };
  for (const p of [String(pid), ...pids]) {
    try {
      const status = fs.readFileSync(`/proc/${p}/status`, 'utf8');
      kib.rss += Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] || 0);
      kib.peak += Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] || 0);
    } catch {
      // a process that ended meanwhile
    }
  }
  return kib;
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const file = path.join(site, new URL(request.url, 'http://x').pathname.replace(/\/$/, '/index.html'));
  if (!fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: path.join(work, 'profile'),
  // Chromium will not start as root inside its sandbox; any other user keeps the sandbox.
  args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--no-first-run',
         '--disable-background-networking', '--disable-component-update'],
});
const page = await browser.newPage();
await page.goto(`http://127.0.0.1:${server.address().port}/`);
await page.waitForSelector('#convert:not([disabled])');
await page.type('#call', 'YU1ABC');
await page.select('#contest', 'CQ-WW-CW');
await (await page.$('#file')).uploadFile(log);
let browserSeconds = Infinity;
const before = browserMemory(browser.process().pid);
for (let i = 0; i < 3; ++i) {
  const start = Date.now();
  await page.click('#convert');
  await page.waitForFunction(() => !document.querySelector('#convert').disabled, { timeout: 300000, polling: 50 });
  browserSeconds = Math.min(browserSeconds, (Date.now() - start) / 1000);
}
const title = await page.$eval('#resultTitle', (e) => e.textContent);
const afterRun = browserMemory(browser.process().pid);
await browser.close();
server.close();

const gzipped = fs.readdirSync(site).reduce((sum, name) => sum + zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length, 0);
fs.rmSync(work, { recursive: true, force: true });

const mib = (b) => (b / 1048576).toFixed(1);
console.log(`1M QSOs (${(bytes / 1e6).toFixed(1)} MB), best of three:`);
console.log(`  tarvelo-convert      ${native.toFixed(3)} s`);
console.log(`  module under node    ${nodeSeconds.toFixed(3)} s  ${(nodeSeconds / native).toFixed(1)}x native  memory added ${mib(rssPeak - rssBefore)} MiB`);
console.log(`  page in Chromium     ${browserSeconds.toFixed(3)} s  ${(browserSeconds / native).toFixed(1)}x native  memory added ${mib((afterRun.peak - before.rss) * 1024)} MiB (result: ${title})`);
console.log(`  the page's download  ${(gzipped / 1024).toFixed(1)} KiB gzipped`);
console.log('Record shapes in the module under node, best of three (time a byte against the 1M-QSO log\'s):');
for (const shape of shapes) {
  console.log(`  ${shape.name.padEnd(14)} ${String(shape.mib).padStart(4)} MiB  ${shape.seconds.toFixed(3)} s  ` +
              `${(shape.perByte / (nodeSeconds / bytes)).toFixed(2)}x`);
}
