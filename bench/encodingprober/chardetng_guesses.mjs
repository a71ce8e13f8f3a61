// Firefox's detector chardetng (WebAssembly build of the npm package
// chardetng-wasm) on the labelled samples of the accuracy benchmark.
//
// chardetng names only ASCII-compatible encodings (and ISO-2022-JP); as in a
// browser it sits behind a byte-order-mark check, so a sample that starts
// with a UTF-8, UTF-16LE or UTF-16BE mark is named by the mark. The rest is
// fed whole, marked as the end of the stream, and guessed with the generic
// top-level domain and UTF-8 allowed.
//
// Output: one line per sample of SAMPLE_DIR/manifest.tsv: its path and the
// guess (a WHATWG encoding name), tab-separated. peer_accuracy.py scores it.
//
// Usage: node --experimental-wasm-modules chardetng_guesses.mjs SAMPLE_DIR OUTPUT
//        (NODE_PATH is not read by ES modules: run from a folder whose
//        node_modules holds chardetng-wasm, or set TARSIN_NODE_MODULES)

import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [directory, output] = process.argv.slice(2);
if (!directory || !output) {
    console.error('usage: chardetng_guesses.mjs SAMPLE_DIR OUTPUT');
    process.exit(2);
}
const modules = process.env.TARSIN_NODE_MODULES || path.join(process.cwd(), 'node_modules');
const { EncodingDetector } = await import(
    pathToFileURL(path.join(modules, 'chardetng-wasm', 'dist', 'chardetng_wasm.js')).href);

function byteOrderMark(data) {
    if (data.length >= 3 && data[0] === 0xef && data[1] === 0xbb && data[2] === 0xbf)
        return 'UTF-8';
    if (data.length >= 2 && data[0] === 0xff && data[1] === 0xfe)
        return 'UTF-16LE';
    if (data.length >= 2 && data[0] === 0xfe && data[1] === 0xff)
        return 'UTF-16BE';
    return null;
}

function guess(data) {
    const named = byteOrderMark(data);
    if (named)
        return named;
    const detector = EncodingDetector.new();
    try {
        detector.feed(data, true);
        return detector.guess('com', true);
    } finally {
        detector.free();
    }
}

const manifest = fs.readFileSync(path.join(directory, 'manifest.tsv'), 'utf8');
const lines = [];
for (const line of manifest.split('\n')) {
    const fields = line.split('\t');
    if (fields.length !== 4)
        continue;
    const data = fs.readFileSync(path.join(directory, fields[0]));
    lines.push(fields[0] + '\t' + guess(new Uint8Array(data)));
}
fs.writeFileSync(output, lines.join('\n') + '\n');
