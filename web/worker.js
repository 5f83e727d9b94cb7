// The conversion, away from the page: the engine's module reads the chosen file in pieces (never the
// whole log at once) and hands the Cabrillo file over in pieces, gathered into a Blob.
'use strict';
importScripts('tarvelo.js');

const kPiece = 1 << 20;              // what the engine asks for is at most what it reads at a time
const kPreviewBytes = 2 << 20;       // the preview shows the file's start
const kProgressEvery = 100;          // milliseconds between progress messages
const decoder = new TextDecoder('windows-1250');
const modulePromise = createTarvelo();

modulePromise.then((module) => postMessage({ type: 'lists', lists: module.lists() }),
                   (error) => postMessage({ type: 'broken', message: String(error) }));

function convert(module, { args, file }) {
  const reader = new FileReaderSync();
  // A file that can no longer be read gives no bytes, which the engine reports as a changed file.
  const read = (offset, length) => {
    try {
      return new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + Math.min(length, kPiece))));
    } catch {
      return new Uint8Array(0);
    }
  };
  let parts = [];
  let committed = null;
  const sink = {
    write: (bytes) => parts.push(bytes),
    commit: () => { committed = new Blob(parts, { type: 'text/plain' }); parts = []; },
    discard: () => { parts = []; },
  };
  let last = 0;
  const progress = (done, total) => {
    const now = Date.now();
    if (now - last < kProgressEvery) return;
    last = now;
    postMessage({ type: 'progress', done, total });
  };
  const result = module.convert(args, read, file.size, sink, progress);
  const text = (bytes) => (bytes ? decoder.decode(bytes) : '');
  const answer = {
    type: 'result',
    outcome: result.outcome,
    fileName: text(result.fileName),
    message: text(result.message),
    summary: text(result.summary),
    warnings: (result.warnings || []).map(text),
    file: committed,
    preview: '',
    previewCut: false,
  };
  if (committed) {
    const start = new FileReaderSync().readAsArrayBuffer(committed.slice(0, kPreviewBytes));
    answer.preview = decoder.decode(start);
    answer.previewCut = committed.size > kPreviewBytes;
  }
  return answer;
}

onmessage = async ({ data }) => {
  const module = await modulePromise;
  try {
    postMessage(convert(module, data));
  } catch (error) {
    postMessage({ type: 'result', outcome: 'otherFailure', message: 'The conversion failed: ' + String(error) });
  }
};
