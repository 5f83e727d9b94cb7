// The conversion, away from the page: the engine's module reads the chosen file in pieces (never the
// whole log at once) and hands the Cabrillo file over in pieces, gathered into a Blob.
'use strict';
importScripts('tarvelo.js');

const kPiece = 16 << 20;             // how much of the file one read takes
const kPreviewBytes = 256 << 10;     // the preview shows the file's start; the download holds it all
const kProgressEvery = 100;          // milliseconds between progress messages
const decoder = new TextDecoder('windows-1250');
const modulePromise = createTarvelo();

modulePromise.then((module) => postMessage({ type: 'lists', lists: module.lists() }),
                   (error) => postMessage({ type: 'broken', message: String(error) }));

function convert(module, { args, file }) {
  // Each read of the file crosses to the browser's own process, so it is read in large pieces and
  // the engine's smaller requests are served from the last one. A file that can no longer be read
  // gives no bytes, which the engine reports as a changed file.
  const reader = new FileReaderSync();
  let pieceStart = 0;
  let piece = new Uint8Array(0);
  const read = (offset, length) => {
    if (offset < pieceStart || Math.min(offset + length, file.size) > pieceStart + piece.length) {
      try {
        pieceStart = offset;
        piece = new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + Math.max(length, kPiece))));
      } catch {
        piece = new Uint8Array(0);
      }
    }
    return piece.subarray(offset - pieceStart, Math.min(offset - pieceStart + length, piece.length));
  };
  let parts = [];
  let committed = null;
  let shown = 0;  // bytes of the first parts, which the preview shows
  const sink = {
    write: (bytes) => {
      parts.push(bytes);
      if (shown < kPreviewBytes) shown += bytes.length;
    },
    commit: () => { committed = new Blob(parts, { type: 'text/plain' }); },
    discard: () => { parts = []; shown = 0; },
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
    // From the parts themselves: reading the new Blob back would wait for all of it to be stored.
    const start = new Uint8Array(Math.min(shown, kPreviewBytes));
    for (let i = 0, at = 0; at < start.length; at += parts[i].length, ++i) {
      start.set(parts[i].subarray(0, start.length - at), at);
    }
    answer.preview = decoder.decode(start);
    answer.previewCut = committed.size > start.length;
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
