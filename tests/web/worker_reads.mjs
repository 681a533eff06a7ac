// The page's worker (web/worker.js) reads a file the user gave as the tool asks for its bytes,
// several MiB ahead at a time: every read must give the file's own bytes, whatever its order. Read
// here through the worker's file objects, with the WASI shim of web/vendor/ and a File of bytes
// in memory: in order in 64 KiB blocks (as the tool reads on one thread), at offsets before the
// bytes held (a read at an earlier offset, a seek back), across the end of the bytes held, from
// the middle of them, longer than they are, and at and past the file's end.
//
// Usage: node worker_reads.mjs
import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";
import { fileURLToPath } from "node:url";
import * as shim from "../../web/vendor/browser_wasi_shim/index.js";

const here = path.dirname(fileURLToPath(import.meta.url));

// A File as the worker takes it: its size, slices, and their bytes read whole by FileReaderSync.
class MemoryFile {
  constructor(bytes) {
    this.bytes = bytes;
    this.size = bytes.length;
  }
  slice(start, end) {
    return new MemoryFile(this.bytes.subarray(start, end));
  }
}
class FileReaderSync {
  readAsArrayBuffer(file) {
    return file.bytes.slice().buffer;
  }
}

const context = vm.createContext({ browser_wasi_shim: shim, FileReaderSync, postMessage: () => {} });
vm.runInContext(fs.readFileSync(path.join(here, "..", "..", "web", "worker.js"), "utf8") +
  "\nglobalThis.made = { GivenFile, ProgressCount };", context);
const { GivenFile, ProgressCount } = context.made;

// 20 MiB and a few bytes, none of whose 64 KiB blocks is like another.
const size = (20 << 20) + 4321;
const bytes = new Uint8Array(size);
let state = 12345;
for (let i = 0; i < size; ++i) {
  state = (state * 1103515245 + 12345) >>> 0;
  bytes[i] = state >>> 24;
}
const given = new GivenFile(new MemoryFile(bytes), new ProgressCount(size));
const failures = [];
let reads = 0;

function expect(what, got, offset, count) {
  reads += 1;
  const wanted = bytes.subarray(Math.min(offset, size), Math.min(size, offset + count));
  if (got.ret !== shim.wasi.ERRNO_SUCCESS || !Buffer.from(got.data).equals(Buffer.from(wanted)))
    failures.push(`${what}: ${count} bytes at ${offset}: ${got.data.length} bytes (errno ${got.ret}) not the file's ${wanted.length}`);
}

const opened = given.path_open(0, 0n).fd_obj;
for (let at = 0; at < size + 65536; at += 65536) expect("in order", opened.fd_read(65536), at, 65536);
const reader = given.path_open(0, 0n).fd_obj;
const mib = 1 << 20;
for (const [offset, count] of [
  [15 * mib, 4096], // a read ahead
  [1000, 70000], // before the bytes held
  [8 * mib - 10, 100], // across the end of the bytes held (from 1000)
  [3 * mib, mib], // within them
  [20 * mib, 8 * mib], // to the file's end
  [size, 10], // at its end
  [size + 5, 10], // past it
  [0, 1], // from the start again
])
  expect("at an offset", reader.fd_pread(count, BigInt(offset)), offset, count);
const seeker = given.path_open(0, 0n).fd_obj;
expect("longer than the bytes held ahead", seeker.fd_read(9 * mib), 0, 9 * mib);
for (const [offset, count] of [
  [5 * mib, 65536], // back
  [17 * mib, 3 * mib], // forth, past the end
]) {
  seeker.fd_seek(BigInt(offset), shim.wasi.WHENCE_SET);
  expect("after a seek", seeker.fd_read(count), offset, count);
}

for (const failure of failures) console.log("FAILED: " + failure);
console.log(`${reads} reads of a given file through the page's worker: ${failures.length} not its bytes`);
process.exit(failures.length > 0 ? 1 : 0);
