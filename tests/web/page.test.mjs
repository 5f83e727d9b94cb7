// The page in Debian's Chromium, driven as a user would: fill the form, choose a file, convert,
// download, and compare the bytes with tarvelo-convert's; an error; no request leaves the site.
// Environment: TARVELO_SITE, TARVELO_CONVERT, TARVELO_DATA; TARVELO_SCREENSHOT: where to save a
// picture of the page after a conversion, and beside it (as NAME-360.png) one of the page on a
// 360-pixel screen with a long file name (none: no pictures).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const site = path.resolve(process.env.TARVELO_SITE);
const convertProgram = process.env.TARVELO_CONVERT;
const data = path.resolve(process.env.TARVELO_DATA);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

let server, origin, browser, scratch;
const requests = [];

// The site's folder over HTTP on 127.0.0.1, as `make web-serve` serves it.
function serve() {
  return new Promise((resolve) => {
    const s = http.createServer((request, response) => {
      const name = path.join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname));
      const file = name.endsWith(path.sep) ? path.join(name, 'index.html') : name;
      if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
      fs.createReadStream(file).pipe(response);
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

before(async () => {
  server = await serve();
  origin = `http://127.0.0.1:${server.address().port}`;
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvelo-page-'));
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(scratch, 'profile'),
    // Chromium will not start as root inside its sandbox; any other user keeps the sandbox.
    args: [...(process.getuid?.() === 0 ? ['--no-sandbox'] : []), '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

async function openPage() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 900 });
  page.on('request', (request) => requests.push(request.url()));
  const downloads = fs.mkdtempSync(path.join(scratch, 'downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(origin + '/');
  await page.waitForSelector('#convert:not([disabled])');
  return { page, downloads };
}

async function convert(page, file) {
  const input = await page.$('#file');
  await input.uploadFile(file);
  await page.click('#convert');
  await page.waitForSelector('#result:not([hidden])');
  await page.waitForFunction(() => document.querySelector('#resultTitle').textContent !== 'Result' &&
                                   document.querySelector('#convert').disabled === false);
}

function waitForFile(folder, name) {
  const file = path.join(folder, name);
  for (let i = 0; i < 100 && !fs.existsSync(file); ++i) spawnSync('sleep', ['0.1']);
  return fs.readFileSync(file);
}

test('a filled form converts, and the download is the bytes tarvelo-convert writes', async () => {
  const { page, downloads } = await openPage();
  // The engine's mode table names the choice.
  assert.equal(await page.$eval('#digital option[value=distinct]', (e) => e.textContent), 'RTTY-RY, PSK31-PS, HELL-HE');
  await page.type('#call', 'sp9xyz');
  await page.select('#contest', 'CQ-WW-CW');
  await page.type('#club', 'Klub Łódź');
  await page.select('#power', 'HIGH');
  await page.click('input[name=sent][value=fixed]');
  await page.type('#sentText', '14');
  await convert(page, path.join(data, 'contest_crlf.adi'));
  const summary = await page.$eval('#summary', (e) => e.textContent);
  assert.match(summary, /^The Cabrillo file is ready to download as sp9xyz\.log\.\n8 QSO lines written\./);
  assert.equal(await page.$eval('#resultTitle', (e) => e.textContent), 'Warning');
  const warnings = await page.$$eval('#warningList li', (items) => items.map((e) => e.textContent));
  assert.ok(warnings.some((w) => w.startsWith('CATEGORY-MODE is CW')));
  if (process.env.TARVELO_SCREENSHOT) await page.screenshot({ path: process.env.TARVELO_SCREENSHOT, fullPage: true });

  await page.click('#download');
  const downloaded = waitForFile(downloads, 'sp9xyz.log');
  const folder = fs.mkdtempSync(path.join(scratch, 'native-'));
  fs.copyFileSync(path.join(data, 'contest_crlf.adi'), path.join(folder, 'log.adi'));
  const native = spawnSync(convertProgram, ['-q', '-c', 'sp9xyz', '-t', 'CQ-WW-CW', '--club', 'Klub Łódź', '--power', 'HIGH',
                                            '--sent', 'fixed', '--sent-text', '14', 'log.adi'], { cwd: folder });
  assert.equal(native.status, 0);
  assert.ok(downloaded.equals(fs.readFileSync(path.join(folder, 'sp9xyz.log'))), 'the downloaded file differs');
  const preview = await page.$eval('#preview', (e) => e.value);
  // A text box holds its lines with LF alone.
  assert.equal(preview, new TextDecoder('windows-1250').decode(downloaded).replaceAll('\r\n', '\n'));
  await page.close();
});

test('an unreadable log shows the engine\'s error, and nothing to download', async () => {
  const { page } = await openPage();
  await page.type('#call', 'x1y');
  const bad = path.join(scratch, 'bad.adi');
  fs.writeFileSync(bad, 'Test log\r\n<CALL:4>W1AW<EOR>\r\n');
  await convert(page, bad);
  assert.equal(await page.$eval('#resultTitle', (e) => e.textContent), 'Error');
  assert.equal(await page.$eval('#summary', (e) => e.textContent), '<EOH> not found - no valid ADIF file!');
  assert.equal(await page.$eval('#download', (e) => e.hidden), true);
  // "all other contests" shows a field for the contest's name, and without a name nothing runs.
  const other = await page.$$eval('#contest option', (options) => options.at(-1).value);
  await page.select('#contest', other);
  assert.equal(await page.$eval('#otherContest', (e) => e.hidden), false);
  await page.click('#convert');
  await page.waitForFunction(() => document.querySelector('#summary').textContent === 'No contest name given.');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'otherContest');
  await page.close();
});

test('a contest of other parts shows a row for each, and the download is tarvelo-convert\'s', async () => {
  const { page, downloads } = await openPage();
  await page.click('#forget');
  await page.type('#call', 'w1xyz');
  await page.select('#contest', 'ARRL-SS-CW');
  assert.equal(await page.$eval('#groupSent', (e) => e.hidden), true);
  assert.equal(await page.$eval('#parts', (e) => e.hidden), false);
  const rows = await page.$$eval('#partRows input', (inputs) => inputs.map((e) => `${e.id}=${e.value}`));
  assert.deepEqual(rows, ['part-sent-nr=@STX', 'part-sent-p=', 'part-sent-ck=', 'part-sent-sec=',
                          'part-received-nr=SRX', 'part-received-p=PRECEDENCE', 'part-received-ck=CHECK',
                          'part-received-sec=ARRL_SECT|STATE|VE_PROV']);
  await page.$eval('#part-sent-nr', (e) => { e.value = 'serial'; });
  await page.type('#part-sent-p', 'A');
  await page.type('#part-sent-ck', '72');
  await page.type('#part-sent-sec', 'CT');
  await convert(page, path.join(data, 'layouts', 'records.adi'));
  await page.click('#download');
  const downloaded = waitForFile(downloads, 'w1xyz.log');
  const folder = fs.mkdtempSync(path.join(scratch, 'native-'));
  fs.copyFileSync(path.join(data, 'layouts', 'records.adi'), path.join(folder, 'log.adi'));
  const native = spawnSync(convertProgram, ['-q', '-c', 'w1xyz', '-t', 'ARRL-SS-CW', '--sent-part', 'nr=serial',
                                            '--sent-part', 'p=A', '--sent-part', 'ck=72', '--sent-part', 'sec=CT',
                                            'log.adi'], { cwd: folder });
  assert.equal(native.status, 0);
  assert.ok(downloaded.equals(fs.readFileSync(path.join(folder, 'w1xyz.log'))), 'the downloaded file differs');
  // The rows are remembered, and a layout file of one's own adds its contest.
  await page.reload();
  await page.waitForSelector('#convert:not([disabled])');
  assert.equal(await page.$eval('#contest', (e) => e.value), 'ARRL-SS-CW');
  assert.equal(await page.$eval('#part-sent-ck', (e) => e.value), '72');
  const layout = path.join(scratch, 'club.toml');
  fs.writeFileSync(layout, 'contest = [{ name = "CLUB-SPRINT" }]\nsent = [{ label = "nr", serial = true }]\n' +
                           'received = [{ label = "nr", fields = "SRX" }]\n');
  await (await page.$('#layoutFile')).uploadFile(layout);
  await page.waitForFunction(() => document.querySelector('#contest').value === 'CLUB-SPRINT');
  assert.deepEqual(await page.$$eval('#partRows input', (inputs) => inputs.map((e) => e.id)), ['part-sent-nr', 'part-received-nr']);
  await convert(page, path.join(data, 'layouts', 'records.adi'));
  assert.match(await page.$eval('#preview', (e) => e.value), /\nCONTEST: CLUB-SPRINT\n/);
  await page.click('#forget');
  await page.close();
});

test('the entries are remembered in this browser until forgotten', async () => {
  const first = await openPage();
  await first.page.click('#forget');
  await first.page.type('#call', 'dl1abc');
  await first.page.type('#soapbox', 'not kept');
  await convert(first.page, path.join(data, 'contest_lf.adi'));
  await first.page.close();
  const { page } = await openPage();
  assert.equal(await page.$eval('#call', (e) => e.value), 'dl1abc');
  assert.equal(await page.$eval('#soapbox', (e) => e.value), '');
  await page.click('#forget');
  assert.equal(await page.$eval('#call', (e) => e.value), '');
  await page.reload();
  await page.waitForSelector('#convert:not([disabled])');
  assert.equal(await page.$eval('#call', (e) => e.value), '');
  await page.close();
});

// What the form's controls hold, by name (a group of buttons by its name, a part row by its id).
function holds(page, names) {
  return page.evaluate((names) => Object.fromEntries(names.map((name) => {
    const field = document.forms.choices.elements.namedItem(name) || document.getElementById(name);
    return [name, field?.type === 'checkbox' ? field.checked : field?.value];
  })), names);
}

async function reopen(page) {
  await page.reload();
  await page.waitForSelector('#convert:not([disabled])');
}

const kStored = 'tarvelo.station';
const kLeftOut = 'Some remembered entries no longer apply and were left out.';
const kStoredFields = ['call', 'club', 'contest', 'power', 'location', 'sent', 'received', 'autoIncrease', 'soapbox',
                       'part-sent-ck', 'part-sent-p'];
// A stored entry as an older page, a renamed contest or a damaged store left it: what the form takes
// from it, field by field (every other field keeps its default), and whether the page says that some
// entries were left out.
const storedCases = [
  ['entries that fit', '{"call":"dl1abc","contest":"ARRL-SS-CW","power":"HIGH","sent":"fixed","autoIncrease":true,' +
   '"parts":{"arrl-sweepstakes/sent/ck":"72"}}',
   { call: 'dl1abc', contest: 'ARRL-SS-CW', power: 'HIGH', sent: 'fixed', autoIncrease: true, 'part-sent-ck': '72' }, false],
  ['a contest no longer in the list', '{"call":"dl1abc","contest":"NO-SUCH"}', { call: 'dl1abc' }, true],
  ['values not in their lists', '{"call":"dl1abc","power":"5W","location":"ENY - Eastern New Yo"}', { call: 'dl1abc' }, true],
  ['a button of a group that has none of that value', '{"sent":"serial","received":"field"}', { received: 'field' }, true],
  ['values of a wrong type', '{"call":7,"club":"DARC","autoIncrease":"yes","power":["HIGH"],"contest":null}',
   { club: 'DARC' }, true],
  ['part texts that are no texts', '{"contest":"ARRL-SS-CW","parts":{"arrl-sweepstakes/sent/ck":72,"arrl-sweepstakes/sent/p":"A"}}',
   { contest: 'ARRL-SS-CW', 'part-sent-p': 'A' }, true],
  ['parts that are no record', '{"call":"dl1abc","parts":"72"}', { call: 'dl1abc' }, true],
  ['fields the page does not remember', '{"call":"dl1abc","soapbox":"old","file":"C:\\\\log.adi","length":3,"item":"x",' +
   '"__proto__":{"club":"X"}}', { call: 'dl1abc' }, true],
  ['null', 'null', {}, true],
  ['{"length":3}', '{"length":3}', {}, true],
  ['a text', '"dl1abc"', {}, true],
  ['a list', '["dl1abc"]', {}, true],
  ['a number', '3', {}, true],
  ['broken JSON', '{"call":"dl1', {}, true],
];

test('a stored entry that no longer fits is left out field by field, said once, and never stops Convert', async () => {
  const { page } = await openPage();
  await page.click('#forget');
  await page.select('#contest', 'ARRL-SS-CW');  // for the part rows' defaults
  const defaults = await holds(page, kStoredFields);
  await page.click('#forget');
  const fresh = await holds(page, kStoredFields);
  for (const [name, stored, taken, leftOut] of storedCases) {
    await page.evaluate((key, text) => localStorage.setItem(key, text), kStored, stored);
    await reopen(page);
    const contest = taken.contest === 'ARRL-SS-CW' ? defaults : fresh;
    const expected = { ...contest, ...taken };
    if (!taken.contest) expected.contest = fresh.contest;
    assert.deepEqual(await holds(page, kStoredFields), expected, name);
    const notice = await page.$eval('#notice', (e) => (e.hidden ? '' : e.textContent));
    assert.equal(notice, leftOut ? kLeftOut : '', name);
    // What was left out is no longer stored: the next visit takes the same and says nothing.
    await reopen(page);
    assert.deepEqual(await holds(page, kStoredFields), expected, `${name}, again`);
    assert.equal(await page.$eval('#notice', (e) => e.hidden), true, `${name}, again`);
  }
  await page.click('#forget');
  await page.close();
});

test('while a run is in progress, neither Convert nor "Forget my entries" can be pressed', async () => {
  const { page } = await openPage();
  await page.click('#forget');
  await page.type('#call', 'dl1abc');
  await (await page.$('#file')).uploadFile(path.join(data, 'contest_lf.adi'));
  // In one task: the run's result cannot come in between.
  const during = await page.evaluate(() => {
    const button = (id) => document.getElementById(id);
    button('convert').click();
    button('forget').click();
    return { convert: button('convert').disabled, forget: button('forget').disabled, call: button('call').value };
  });
  assert.deepEqual(during, { convert: true, forget: true, call: 'dl1abc' });
  await page.waitForFunction(() => !document.querySelector('#forget').disabled);
  assert.equal(await page.$eval('#convert', (e) => e.disabled), false);
  assert.match(await page.$eval('#resultTitle', (e) => e.textContent), /^(Done|Warning)$/);
  assert.equal(await page.$eval('#call', (e) => e.value), 'dl1abc');
  await page.click('#forget');
  await page.close();
});

test('the workers run under the page\'s Content-Security-Policy: no eval, no script of a data: URL', async () => {
  const { page } = await openPage();
  const [worker] = page.workers();
  const [own, started] = await worker.evaluate(() => {
    // What each way of running code from text gives: 'ran' or the error's name.
    const tryEvaluating = () => [() => eval('1'), () => new Function('return 1')(),
                                 () => importScripts('data:text/javascript,0')].map((attempt) => {
      try {
        attempt();
        return 'ran';
      } catch (error) {
        return error.name;
      }
    });
    // In a task of the worker's own: the devtools let evaluate what the test hands in itself.
    const own = new Promise((resolve) => setTimeout(() => resolve(tryEvaluating())));
    // And in a worker that the conversion worker starts as it starts its reading worker, from a blob: URL.
    const started = new Promise((resolve) => {
      const child = new Worker(URL.createObjectURL(new Blob([`postMessage((${tryEvaluating})())`], { type: 'text/javascript' })));
      child.onmessage = ({ data }) => resolve(data);
      child.onerror = (event) => resolve([event.message]);
    });
    return Promise.all([own, started]);
  });
  assert.deepEqual(own, ['EvalError', 'EvalError', 'NetworkError']);
  assert.deepEqual(started, ['EvalError', 'EvalError', 'NetworkError']);
  await page.close();
});

// A minute's bound: a worker that is never ended would leave the test waiting for it.
test('a run that fails gives its memory back: its worker ends, and a fresh one converts the next', { timeout: 60000 }, async () => {
  const { page } = await openPage();
  await page.click('#forget');
  // The memory of a worker's module, once it has one.
  const heap = (worker) => worker.evaluate(() => new Promise(function wait(resolve) {
    if (modulePromise) modulePromise.then((module) => resolve(module.HEAPU8.length));
    else setTimeout(() => wait(resolve), 10);
  }));
  const [first] = page.workers();
  const initial = await heap(first);
  const ended = new Promise((resolve) => page.on('workerdestroyed', (worker) => worker === first && resolve()));
  const started = new Promise((resolve) => page.once('workercreated', resolve));
  // 40 MiB of a name, handed to the module with the options, before the claimed score is refused.
  await page.type('#call', 'dl1abc');
  await page.$eval('#name', (e) => { e.value = 'A'.repeat(40 << 20); });
  await page.$eval('#claimedScore', (e) => { e.value = 'many'; });
  await convert(page, path.join(data, 'contest_lf.adi'));
  assert.equal(await page.$eval('#summary', (e) => e.textContent), 'The claimed score must be digits (0 when none is claimed)!');
  await ended;
  const fresh = await started;
  assert.deepEqual(page.workers(), [fresh]);
  assert.equal(await heap(fresh), initial);
  await page.$eval('#name', (e) => { e.value = ''; });
  await page.$eval('#claimedScore', (e) => { e.value = '0'; });
  await convert(page, path.join(data, 'contest_lf.adi'));
  assert.match(await page.$eval('#resultTitle', (e) => e.textContent), /^(Done|Warning)$/);
  await page.click('#forget');
  await page.close();
});

// Whether each of `selectors` is wholly in the window and is what a tap at its centre reaches.
function reachable(page, selectors) {
  return page.evaluate((selectors) => selectors.map((selector) => {
    const box = document.querySelector(selector).getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return box.left >= 0 && box.right <= innerWidth && hit?.closest(selector) !== null;
  }), selectors);
}

test('the page fits a 360-pixel-wide screen and the same at 200 % zoom with a long file name, every control labelled', async () => {
  const { page } = await openPage();
  await page.click('#forget');
  const long = path.join(scratch, `${'tr4w_ny4i_cqww_ssb_2025_reconstructed_crlf_'.repeat(5).slice(0, 196)}.adi`);
  assert.equal(path.basename(long).length, 200);
  fs.copyFileSync(path.join(data, 'contest_crlf.adi'), long);
  await (await page.$('#file')).uploadFile(long);
  await page.type('#call', 'ki2d');
  for (const [width, scale] of [[360, 1], [640, 2]]) {  // 640 at a scale of 2: a 1280-pixel screen at 200 %
    await page.setViewport({ width, height: 740, deviceScaleFactor: scale });
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width, `${width} at ${scale}`);
    await page.$eval('#convert', (e) => e.scrollIntoView({ block: 'center' }));
    assert.deepEqual(await reachable(page, ['#convert', '#forget']), [true, true], `${width} at ${scale}`);
  }
  await page.setViewport({ width: 360, height: 740 });
  await page.tap('#convert');
  await page.waitForFunction(() => document.querySelector('#resultTitle').textContent === 'Warning');
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360, 'after the conversion');
  if (process.env.TARVELO_SCREENSHOT) {
    const top = await page.$eval('#file', (e) => e.closest('fieldset').getBoundingClientRect().top + scrollY);
    const bottom = await page.$eval('#download', (e) => e.getBoundingClientRect().bottom + scrollY);
    await page.screenshot({ path: process.env.TARVELO_SCREENSHOT.replace(/\.png$/, '-360.png'),
                            clip: { x: 0, y: top - 8, width: 360, height: bottom - top + 16 }, captureBeyondViewport: true });
  }
  // The location list as wide as its longest entry, at either width.
  for (const width of [360, 1000]) {
    await page.setViewport({ width, height: 740 });
    const [shown, whole] = await page.$eval('#location', (select) => {
      const free = select.cloneNode(true);
      free.style.cssText = 'position: absolute; width: auto; max-width: none';
      document.body.append(free);
      const widths = [select.getBoundingClientRect().width, free.getBoundingClientRect().width];
      free.remove();
      return widths;
    });
    assert.ok(shown >= whole, `the location list at ${width}: ${shown} of ${whole} pixels`);
  }
  const unlabelled = await page.$$eval('input, select, textarea', (all) => all.filter((e) => !e.labels?.length).map((e) => e.id));
  assert.deepEqual(unlabelled, []);
  await page.close();
});

// A file that is no log to convert, and what the page says of it.
const png = Buffer.from('89504e470d0a1a0a0000000d494844520000000100000001080600000001f15c4890000000d4944415478da63f8cf' +
                        'c0f01f0005000200fe0a3d9b0a0000000049454e44ae426082', 'hex');
const unconvertible = [
  ['an empty file', Buffer.alloc(0), 'The file is empty.'],
  ['a PNG picture', png, 'This is no ADIF text file.'],
  ['a UTF-16 text', Buffer.from('\ufeffTest log\r\n<EOH>\r\n<CALL:4>W1AW<EOR>\r\n', 'utf16le'), 'This is no ADIF text file.'],
  ['a text without <eoh>', Buffer.from('Test log\r\n<CALL:4>W1AW<EOR>\r\n'), '<EOH> not found - no valid ADIF file!'],
];

test('a file that is no log is told for what it is, styled as an error, with no preview', async () => {
  const { page } = await openPage();
  await page.click('#forget');
  await page.type('#call', 'x1y');
  const look = () => page.evaluate(() => {
    const result = document.getElementById('result');
    return { border: getComputedStyle(result).borderColor, title: getComputedStyle(result.querySelector('h2')).color,
             preview: document.getElementById('preview').checkVisibility(), download: document.getElementById('download').checkVisibility() };
  });
  await convert(page, path.join(data, 'contest_lf.adi'));
  const done = await look();
  assert.deepEqual([done.preview, done.download], [true, true]);
  for (const [index, [name, bytes, message]] of unconvertible.entries()) {
    const file = path.join(scratch, `unconvertible-${index}.adi`);  // a name of its own: a file chosen again is not read again
    fs.writeFileSync(file, bytes);
    await convert(page, file);
    assert.equal(await page.$eval('#resultTitle', (e) => e.textContent), 'Error', name);
    assert.equal(await page.$eval('#summary', (e) => e.textContent), message, name);
    const failed = await look();
    assert.notEqual(failed.border, done.border, name);
    assert.notEqual(failed.title, done.title, name);
    assert.deepEqual([failed.preview, failed.download], [false, false], name);
  }
  await page.close();
});

test('no request leaves the site', () => {
  assert.ok(requests.length > 0);
  for (const url of requests) assert.ok(url.startsWith(origin + '/') || url.startsWith('blob:' + origin), url);
});
