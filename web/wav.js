// Two WAV files of the game's mix (16-bit stereo) compared: how far below the first the
// difference between them lies, in dB.
//   node web/wav.js A.wav B.wav MIN_DB     exit 0 when the difference is at least MIN_DB below A
'use strict';
const fs = require('fs');

function samples(file) {
  const b = fs.readFileSync(file);
  let pos = 12;
  while (pos + 8 <= b.length) {
    const id = b.toString('ascii', pos, pos + 4), len = b.readUInt32LE(pos + 4);
    if (id === 'data') return new Int16Array(b.buffer.slice(b.byteOffset + pos + 8, b.byteOffset + pos + 8 + len));
    pos += 8 + len + (len & 1);
  }
  throw new Error(`${file}: no sound data`);
}

const a = samples(process.argv[2]), b = samples(process.argv[3]), min = Number(process.argv[4]);
let level = 0, diff = 0;
for (let i = 0; i < a.length; ++i) { level += a[i] * a[i]; const d = a[i] - (b[i] || 0); diff += d * d; }
const below = a.length !== b.length ? -Infinity : diff === 0 ? Infinity : 10 * Math.log10(level / diff);
console.log(`${below.toFixed(1)} dB`);
process.exit(level > 0 && below >= min ? 0 : 1);
