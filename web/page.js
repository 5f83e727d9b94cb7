// The page: the choices as tarvelo-convert's options, the file to the worker, the result shown.
'use strict';

const kStored = 'tarvelo.station';  // the station's entries in this browser's local storage
const kTextProbe = 8 << 10;  // the bytes at a file's start that tell a text from other data
const $ = (id) => document.getElementById(id);
const form = $('choices');
const site = new URL('.', location.href).href;  // the folder of the site's files
let worker = null;  // the conversion worker
let workerStarted = null;  // settles once `worker` is the one to talk to
let lists = null;
let chosenFile = null;
let downloadUrl = null;
let layoutFile = null;  // a layout file of the user's, { name, text }, whose contests the list offers
let partTexts = {};     // what the part rows held, by layout, side and label ("naqp/sent/name")

// --- Lists and presets -------------------------------------------------------------------------

function fill(select, values, label = (v) => v || '(none)', value = (v) => v) {
  select.replaceChildren(...values.map((v) => new Option(label(v), value(v))));
}

function contestEntry() {
  return lists.contests[$('contest').selectedIndex];
}

// What choosing a contest sets, as the window sets it: band, mode, exchange fields, the name field.
function applyContest() {
  const contest = contestEntry();
  if (contest.band) $('band').value = contest.band;
  if (contest.mode) $('mode').value = contest.mode;
  if (contest.sentField) {
    form.elements.sent.value = 'field';
    $('sentField').value = contest.sentField;
  }
  if (contest.receivedField) {
    form.elements.received.value = 'field';
    $('receivedField').value = contest.receivedField;
  }
  showDependent();
}

function showDependent() {
  const contest = contestEntry();
  for (const element of document.querySelectorAll('.other')) element.hidden = !contest.asksName;
  for (const element of document.querySelectorAll('.second')) element.hidden = !contest.secondField;
  for (const element of document.querySelectorAll('.transmitterRow')) element.hidden = !contest.transmitter;
  for (const element of document.querySelectorAll('.locatorRow')) element.hidden = !contest.gridLocator;
  showParts(contest);
}

// A row for each part of a contest whose line has other parts than report and exchange, in place
// of the group boxes; what the rows held is kept for the next time the layout is chosen.
function partKey(contest, side, label) {
  return `${contest.layout}/${side}/${label}`;
}

function keepParts() {
  for (const input of $('partRows').querySelectorAll('input')) partTexts[input.dataset.key] = input.value;
}

function showParts(contest) {
  keepParts();
  const parts = !contest.exchangeGroups;
  $('groupSent').hidden = parts;
  $('groupReceived').hidden = parts;
  $('parts').hidden = !parts;
  const rows = [];
  if (parts) {
    for (const [side, list, caption] of [['sent', contest.sentParts, 'Sent'], ['received', contest.receivedParts, 'Received']]) {
      for (const part of list) {
        const id = `part-${side}-${part.label}`;
        const label = document.createElement('label');
        label.htmlFor = id;
        label.textContent = `${caption} ${part.label} (${decoder.decode(part.name)})`;
        const input = document.createElement('input');
        input.id = id;
        input.dataset.key = partKey(contest, side, part.label);
        input.dataset.side = side;
        input.dataset.label = part.label;
        input.spellcheck = false;
        const kept = partTexts[input.dataset.key];
        input.value = kept !== undefined ? kept : decoder.decode(part.source);
        rows.push(label, input);
      }
    }
  }
  $('partRows').replaceChildren(...rows);
}

const decoder = new TextDecoder('windows-1250');

// Reads a layout file of the user's: its contests stand in the list before "all other contests".
function readLayout(file) {
  if (!file) return;
  file.text().then((text) => {
    layoutFile = { name: file.name, text };
    post({ type: 'layout', name: file.name, text });
  });
}

function takeLayout({ contests, message }) {
  if (message) {
    show({ outcome: 'refused', message });
    layoutFile = null;
    $('layoutFile').value = '';
    return;
  }
  const fromFile = contests.map((c) => ({ ...readable(c), fromFile: true }));
  const named = new Set(fromFile.map((c) => c.name));
  const others = lists.contests.filter((c) => !c.fromFile && !named.has(c.name) && !c.asksName);
  lists.contests = [...others, ...fromFile, lists.contests.find((c) => c.asksName)];
  fill($('contest'), lists.contests, (c) => c.name, (c) => c.name);
  $('contest').value = fromFile[0].name;
  applyContest();
  status(`The layout file ${quoted(layoutFile.name)} gives the contests: ${fromFile.map((c) => c.name).join(', ')}.`);
}

// A contest as the engine gives it, its name and layout id (bytes) as text.
function readable(contest) {
  return { ...contest, name: decoder.decode(contest.name), layout: decoder.decode(contest.layout) };
}

function quoted(name) {
  return `"${name}"`;
}

function fillLists(received) {
  lists = { ...received, contests: received.contests.map(readable) };
  fill($('contest'), lists.contests, (c) => c.name, (c) => c.name);
  for (const name of ['operator', 'band', 'mode', 'power', 'assisted', 'transmitter', 'station', 'time', 'overlay']) {
    fill($(name), lists[name]);
  }
  fill($('location'), lists.location, (entry) => entry, (entry) => entry.split(' ')[0]);
  $('digital').querySelector('option[value="distinct"]').textContent = lists.distinctModes;
  const defaults = { operator: 'SINGLE-OP', band: 'ALL', mode: 'CW', power: 'LOW', assisted: 'ASSISTED',
                     transmitter: 'ONE', station: 'FIXED', time: '', overlay: '', location: 'DX' };
  for (const [name, value] of Object.entries(defaults)) $(name).value = value;
  restore();
  showDependent();
}

// --- The command line of a run -----------------------------------------------------------------

function args() {
  const value = (id) => $(id).value;
  const list = ['-c', value('call')];
  const contest = contestEntry();
  list.push('-t', contest.asksName ? value('otherContest') : contest.name);
  if (contest.fromFile) list.push('--layout', layoutFile.name);
  list.push('--claimed-score', value('claimedScore').trim() || '0');
  for (const [option, id] of [['--club', 'club'], ['--name', 'name'], ['--operators', 'operators'], ['--email', 'email']]) {
    if (value(id)) list.push(option, value(id));
  }
  for (const id of ['address1', 'address2', 'address3']) if (value(id)) list.push('--address', value(id));
  for (const line of value('soapbox').split(/\r?\n/)) if (line.trim()) list.push('--soapbox', line);
  for (const name of ['operator', 'band', 'mode', 'power', 'assisted', 'transmitter', 'station', 'time', 'overlay', 'location']) {
    list.push('--' + name, value(name));
  }
  const sent = form.elements.sent.value;
  list.push('--sent', sent);
  if (sent === 'fixed' || $('autoIncrease').checked) {
    if (value('sentText')) list.push('--sent-text', value('sentText'));
    if ($('autoIncrease').checked) list.push('--auto-increase');
  }
  if (sent === 'field') list.push('--sent-field', value('sentField'));
  const received = form.elements.received.value;
  list.push('--received', received);
  if (received === 'field') list.push('--received-field', value('receivedField'));
  if (contest.secondField && value('secondField')) list.push('--second-field', value('secondField'));
  if ($('stateAsSrx').checked) list.push('--state-as-srx');
  list.push('--digital', value('digital'), '--serial-format', value('serialFormat'));
  for (const input of $('partRows').querySelectorAll('input')) {
    list.push(input.dataset.side === 'sent' ? '--sent-part' : '--received-part', `${input.dataset.label}=${input.value}`);
  }
  if (contest.transmitter && value('transmitterField').trim()) list.push('--transmitter-field', value('transmitterField').trim());
  if (contest.gridLocator && value('gridLocator').trim()) list.push('--grid-locator', value('gridLocator').trim());
  for (const [option, id] of [['--from', 'from'], ['--to', 'to'], ['--contest-id', 'contestId']]) {
    if (value(id).trim()) list.push(option, value(id).trim());
  }
  return list;
}

// --- What is remembered ------------------------------------------------------------------------

// How a remembered control's value is read and set, and which stored values it takes.
const kinds = {
  checkbox: { read: (e) => e.checked, fits: (e, v) => typeof v === 'boolean', write: (e, v) => { e.checked = v; } },
  radio: { read: (group) => group.value, fits: (group, v) => typeof v === 'string' && [...group].some((r) => r.value === v),
           write: (group, v) => { group.value = v; } },
  select: { read: (e) => e.value, fits: (e, v) => typeof v === 'string' && [...e.options].some((o) => o.value === v),
            write: (e, v) => { e.value = v; } },
  text: { read: (e) => e.value, fits: (e, v) => typeof v === 'string', write: (e, v) => { e.value = v; } },
};

// The remembered controls by name, each with its kind: every named control of the form but the file
// choosers and those marked data-forget, a group of radio buttons as one.
function remembered() {
  const fields = new Map();
  for (const element of form.elements) {
    if (!element.name || element.type === 'file' || element.hasAttribute('data-forget') || fields.has(element.name)) continue;
    const radio = element.type === 'radio';
    fields.set(element.name, {
      control: radio ? form.elements.namedItem(element.name) : element,
      kind: kinds[radio ? 'radio' : element.type === 'checkbox' ? 'checkbox' : element.tagName === 'SELECT' ? 'select' : 'text'],
    });
  }
  return fields;
}

const isRecord = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);

function entries() {
  keepParts();
  const kept = { parts: partTexts };
  for (const [name, { control, kind }] of remembered()) kept[name] = kind.read(control);
  // A layout file is not remembered, nor its contests.
  if (contestEntry().fromFile) delete kept.contest;
  return kept;
}

function store(kept) {
  try {
    localStorage.setItem(kStored, JSON.stringify(kept));
  } catch {
    // a browser that keeps nothing still converts
  }
}

// Takes each stored entry that still fits its control (a contest of the list, a value of its list,
// text for a text field, true or false for a box) and leaves out each one that does not, saying once
// that some were left out; the stored entries are then what was taken.
function restore() {
  let text;
  try {
    text = localStorage.getItem(kStored);
  } catch {
    return;  // a browser that keeps nothing
  }
  if (text === null) return;
  let stored;
  try {
    stored = JSON.parse(text);
  } catch {
    stored = undefined;
  }
  const taken = {};
  let leftOut = !isRecord(stored);
  const fields = remembered();
  for (const [name, value] of Object.entries(isRecord(stored) ? stored : {})) {
    if (name === 'parts' && isRecord(value)) {
      const texts = Object.entries(value).filter(([, part]) => typeof part === 'string');
      leftOut ||= texts.length < Object.keys(value).length;
      partTexts = Object.fromEntries(texts);
      taken.parts = partTexts;
      continue;
    }
    const field = fields.get(name);
    if (field?.kind.fits(field.control, value)) {
      field.kind.write(field.control, value);
      taken[name] = value;
    } else {
      leftOut = true;
    }
  }
  if (leftOut) {
    store(taken);
    status('Some remembered entries no longer apply and were left out.');
  }
}

function forget() {
  try {
    localStorage.removeItem(kStored);
  } catch {
    // nothing was kept
  }
  partTexts = {};
  $('partRows').replaceChildren();
  form.reset();
  fillLists(lists);
  status('Your entries are forgotten in this browser.');
}

// --- A run ---------------------------------------------------------------------------------------

// A notice about the page itself (not a run's result), below the buttons.
function status(text) {
  $('notice').textContent = text;
  $('notice').hidden = false;
}

// While a run is in progress neither Convert nor "Forget my entries" can be pressed: a second run
// would start beside the first, and forgetting would change the choices under it.
function setRunning(on) {
  $('convert').disabled = on;
  $('forget').disabled = on;
  $('progress').hidden = !on;
  $('progress').value = 0;
}

function choose(file) {
  chosenFile = file;
  $('fileName').textContent = file ? `${file.name} (${file.size.toLocaleString()} bytes)` : '';
}

// The engine's summary starts by naming the file where it was saved; here it waits to be downloaded.
function summaryOf(result) {
  const lines = result.summary.replace(/\n+$/, '').split('\n');
  const [saved, name] = lines;
  if (saved === 'Cabrillo file is saved as:' && name === result.fileName) {
    lines.splice(0, 2, `The Cabrillo file is ready to download as ${result.fileName}.`);
  }
  return lines.join('\n');
}

function show(result) {
  const failed = result.outcome !== 'completed';
  $('result').hidden = false;
  $('result').classList.toggle('failed', failed);
  $('warnings').hidden = true;
  $('download').hidden = true;
  $('previewBox').hidden = failed;
  $('preview').value = '';
  if (failed) {
    $('resultTitle').textContent = 'Error';
    $('summary').textContent = result.message;
    $('summary').focus();
    return;
  }
  $('resultTitle').textContent = result.warnings.length ? 'Warning' : 'Done';
  $('summary').textContent = summaryOf(result);
  $('warningList').replaceChildren(...result.warnings.map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
  $('warnings').hidden = result.warnings.length === 0;
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = URL.createObjectURL(result.file);
  const link = $('download');
  link.href = downloadUrl;
  link.download = result.fileName;
  link.textContent = `Download ${result.fileName}`;
  link.hidden = false;
  $('preview').value = result.preview + (result.previewCut ? '\n… (the preview ends here; the download holds the whole file)' : '');
  store(entries());
  link.focus();
}

function convert(event) {
  event.preventDefault();
  if (!chosenFile) {
    show({ outcome: 'refused', message: 'No source file!' });
    $('file').focus();
    return;
  }
  if (contestEntry().asksName && !$('otherContest').value.trim()) {
    show({ outcome: 'refused', message: 'No contest name given.' });
    $('otherContest').focus();
    return;
  }
  setRunning(true);
  $('notice').hidden = true;  // what it said was about the page before this run
  const file = chosenFile;
  textFault(file).then((fault) => {
    if (fault) {
      setRunning(false);
      show({ outcome: 'refused', message: fault });
      return;
    }
    post({ args: args(), file, layout: contestEntry().fromFile ? layoutFile : null });
  });
}

// Why `file` cannot be an ADIF log, told before it is converted: it is empty, or its first kilobytes
// hold a NUL byte, which no text in a one-byte code page has (a picture, an archive, UTF-16); '' when
// it may be one. A start that cannot be read is left for the run to report.
async function textFault(file) {
  if (file.size === 0) return 'The file is empty.';
  try {
    return new Uint8Array(await file.slice(0, kTextProbe).arrayBuffer()).includes(0) ? 'This is no ADIF text file.' : '';
  } catch {
    return '';
  }
}

// --- The workers ---------------------------------------------------------------------------------

// The workers' code as blob: URLs of the page's own. A worker started from such a URL runs under the
// page's Content-Security-Policy, on any host; one started from the site's file would take the policy
// of that file's response, which a static host sends without one.
const workerCode = Promise.all(['worker.js', 'reader.js'].map(async (name) => {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return URL.createObjectURL(new Blob([await response.arrayBuffer()], { type: 'text/javascript' }));
}));

function broken(message) {
  setRunning(false);
  $('convert').disabled = true;
  show({ outcome: 'otherFailure', message: 'The converter could not start: ' + message });
}

// Ends the conversion worker, if there is one, and starts a fresh one: at the start, and after each
// run that did not complete, so that the memory such a run took is given back with the worker that
// held it (a module's memory grows and never shrinks).
function freshWorker() {
  worker?.terminate();
  workerStarted = workerCode.then(([conversion, reader]) => {
    const started = new Worker(conversion);
    let ready = false;  // its module has loaded
    started.onmessage = (event) => {
      ready ||= event.data.type === 'lists';
      heard(event);
    };
    started.onerror = (event) => {
      const message = event.message || 'the conversion worker failed';
      if (ready) heard({ data: { type: 'result', outcome: 'otherFailure', message: 'The conversion failed: ' + message } });
      else broken(message);
    };
    started.postMessage({ type: 'start', site, reader });
    worker = started;
  }).catch((error) => broken(String(error)));
}

// Hands `message` to the conversion worker, once it has started.
function post(message) {
  workerStarted.then(() => worker.postMessage(message));
}

function heard({ data }) {
  if (data.type === 'lists') {
    if (lists) return;  // a fresh worker's: the page has its lists
    fillLists(data.lists);
    setRunning(false);
  } else if (data.type === 'layout') {
    takeLayout(data);
  } else if (data.type === 'progress') {
    $('progress').value = data.total ? (100 * data.done) / data.total : 0;
  } else if (data.type === 'result') {
    if (data.outcome !== 'completed') freshWorker();
    setRunning(false);
    show(data);
  } else if (data.type === 'broken') {
    broken(data.message);
  }
}

$('convert').disabled = true;
$('forget').disabled = true;
freshWorker();
$('contest').addEventListener('change', applyContest);
$('file').addEventListener('change', () => choose($('file').files[0] || null));
$('layoutFile').addEventListener('change', () => readLayout($('layoutFile').files[0] || null));
$('forget').addEventListener('click', forget);
form.addEventListener('submit', convert);
const drop = $('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  if (event.dataTransfer.files.length) choose(event.dataTransfer.files[0]);
});
