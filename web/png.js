// PNG pictures for the web checks: decoding, and comparing two by their pixels.
//   node web/png.js A.png B.png      exit 0 when both have the same size and pixels
'use strict';
const fs = require('fs');
const zlib = require('zlib');

// The pixels of a PNG (8-bit RGB or RGBA, not interlaced), as RGBA.
function pngPixels(png) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos), type = png.toString('ascii', pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      let p = line[x];
      if (filter === 1) p += a; else if (filter === 2) p += b; else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
                               p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      out[y * stride + x] = p & 255;
    }
  }
  return { width, height, channels, data: out };
}

function samePixels(a, b) {
  const x = pngPixels(a), y = pngPixels(b);
  if (x.width !== y.width || x.height !== y.height) return false;
  for (let i = 0; i < x.width * x.height; ++i)
    for (let c = 0; c < 4; ++c) {
      const u = c < x.channels ? x.data[i * x.channels + c] : 255, v = c < y.channels ? y.data[i * y.channels + c] : 255;
      if (u !== v) return false;
    }
  return true;
}

module.exports = { pngPixels, samePixels };

if (require.main === module) {
  const same = samePixels(fs.readFileSync(process.argv[2]), fs.readFileSync(process.argv[3]));
  if (!same) console.log(`${process.argv[2]} and ${process.argv[3]} differ in their pixels`);
  process.exit(same ? 0 : 1);
}
