// The conversion, away from the page: the engine's module converts the chosen file piece by piece
// as a reading worker of its own hands the pieces over (never the whole log at once, and the next
// pieces read while one is converted), and hands the Cabrillo file over in pieces, gathered into a Blob.
// The page starts it from a blob: URL, so that it runs under the page's Content-Security-Policy; its
// first message names the site's folder (whose files it loads) and the reading worker's blob: URL.
'use strict';

const kPiece = 16 << 20;             // how much of the file one read takes
const kAhead = 3;                    // pieces read ahead of the one being converted
const kPreviewBytes = 256 << 10;     // the preview shows the file's start; the download holds it all
const kProgressEvery = 100;          // milliseconds between progress messages
const decoder = new TextDecoder('windows-1250');
let modulePromise = null;
let readerUrl = null;

// Loads the engine's module from the site's folder `site`; the lists go to the page once it is ready.
function start(site, reader) {
  readerUrl = reader;
  modulePromise = new Promise((resolve) => {
    importScripts(new URL('tarvelo.js', site).href);
    resolve(createTarvelo({ locateFile: (name) => new URL(name, site).href }));
  });
  modulePromise.then((module) => postMessage({ type: 'lists', lists: module.lists() }),
                     (error) => postMessage({ type: 'broken', message: String(error) }));
}

// What the page shows of a run's result: its texts decoded, the file, the start of it for the preview.
function answerOf(result, committed, parts, shown) {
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

// Runs the conversion of `file` with `args`; calls `done` with the answer.
function convert(module, { args, file, layout }, done) {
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
  const progress = (doneBytes, total) => {
    const now = Date.now();
    if (now - last < kProgressEvery) return;
    last = now;
    postMessage({ type: 'progress', done: doneBytes, total });
  };
  const run = new module.Conversion(args, file.size, sink, progress, layout ? layout.text : undefined);
  const refusal = run.refusal();
  if (refusal) {
    run.delete();
    done(answerOf(refusal, null, parts, shown));
    return;
  }
  const reader = new Worker(readerUrl);
  const end = (result) => {
    reader.terminate();
    run.delete();
    done(answerOf(result, committed, parts, shown));
  };
  reader.onmessage = ({ data }) => {
    try {
      if (data.type === 'piece') {
        if (run.push(new Uint8Array(data.bytes))) {
          reader.postMessage({ type: 'more' });
        } else {
          end(run.finish());  // the run has ended: the rest of the file changes nothing
        }
      } else if (data.type === 'end') {
        end(run.finish());
      } else {
        end(run.fail());
      }
    } catch (error) {
      reader.terminate();
      done({ type: 'result', outcome: 'otherFailure', message: 'The conversion failed: ' + String(error) });
    }
  };
  reader.onerror = () => end(run.fail());
  reader.postMessage({ type: 'start', file, pieceSize: kPiece, ahead: kAhead });
}

onmessage = async ({ data }) => {
  if (data.type === 'start') {
    start(data.site, data.reader);
    return;
  }
  const module = await modulePromise;
  if (data.type === 'layout') {  // a layout file of the user's: its contests, or why it cannot be used
    const answer = module.layoutContests(data.text, data.name);
    postMessage({ type: 'layout', contests: answer.contests || [], message: answer.message ? decoder.decode(answer.message) : '' });
    return;
  }
  try {
    convert(module, data, (answer) => postMessage(answer));
  } catch (error) {
    postMessage({ type: 'result', outcome: 'otherFailure', message: 'The conversion failed: ' + String(error) });
  }
};
