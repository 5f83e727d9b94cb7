// Reads the chosen log for the conversion worker, in pieces, while the worker converts the pieces
// before them: a few reads in flight at once (the browser finishes them sooner together), each piece
// handed over in order and let go of, never more than `ahead` pieces waiting. Each 'more' from the
// worker says that it has converted one.
'use strict';

let file = null;
let pieceSize = 0;
let credits = 0;   // pieces that may still be read before the worker asks for more
let requested = 0; // pieces asked of the browser
let handed = 0;    // pieces handed over, in order
const read = new Map();  // pieces read and not yet handed over, by number

function pieces() {
  return Math.ceil(file.size / pieceSize);
}

function handOver() {
  while (read.has(handed)) {
    const bytes = read.get(handed);
    read.delete(handed);
    postMessage({ type: 'piece', bytes }, [bytes]);
    ++handed;
  }
  if (handed === pieces()) postMessage({ type: 'end' });
}

function readOn() {
  for (; credits > 0 && requested < pieces(); --credits) {
    const number = requested++;
    file.slice(number * pieceSize, (number + 1) * pieceSize).arrayBuffer().then((bytes) => {
      read.set(number, bytes);
      handOver();
    }, () => postMessage({ type: 'failed' }));
  }
}

onmessage = ({ data }) => {
  if (data.type === 'start') {
    ({ file, pieceSize } = data);
    credits = data.ahead;
    if (pieces() === 0) postMessage({ type: 'end' });
  } else if (data.type === 'more') {
    ++credits;
  }
  readOn();
};
