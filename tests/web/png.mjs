// The number of distinct colours in a PNG picture (8 bits a channel, RGB or RGBA, not
// interlaced, as Chromium writes its screenshots): a blank page has one or two.
import zlib from "node:zlib";

export function distinctColours(png) {
  let pos = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const kind = png.toString("latin1", pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, type, , , interlace] = body.subarray(8, 13);
      if (depth !== 8 || (type !== 2 && type !== 6) || interlace) throw new Error("an unexpected PNG");
      channels = type === 6 ? 4 : 3;
    } else if (kind === "IDAT") data.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  let previous = Buffer.alloc(stride);
  const seen = new Set();
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let i = 0; i < stride; i += channels)
      seen.add((line[i] << 16) | (line[i + 1] << 8) | line[i + 2]);
    previous = line;
  }
  return seen.size;
}
