// The page's worker: runs the tool (tornevix.wasm) on the files the page was given, through the
// WASI shim of web/vendor/, so that the page stays responsive during a long run.
//
// The tool sees one folder, "/", which holds what the user gave (files and folders, read from the
// browser's File objects as the tool asks for their bytes) and the folder the tool writes its
// outputs to (its table, report page and motor file). The page asks for
//   {kind: "module", bytes}                         the module to compile
//   {kind: "run", args, entries, outputFolder, outputs}
//                                                   a run, and the files named in `outputs`
//   {kind: "names", args, entries, outputFolder, table}
//                                                   a run whose JSON Lines table (written to
//                                                   `table`) lists the ingredients' names
// and hears back
//   {kind: "ready"}                                 the module is compiled
//   {kind: "progress", done, total}                 bytes of the print-outs read so far
//   {kind: "end", status, stdout, stderr, files, stopped, memory}
//   {kind: "names", names}                          each ingredient name once, as first read
// `files` maps each name of `outputs` to the bytes the tool wrote there (null where it wrote
// none); `stopped` holds the words of a run that ended without an exit status (the module
// trapped); `memory` is the size the module's memory had grown to.
"use strict";

/* global browser_wasi_shim, FileReaderSync */
const shim = browser_wasi_shim;
const wasi = shim.wasi;

let compiled = null;

// The bytes read of every print-out so far, for the progress bar: the page hears of them at
// each hundredth of the whole (bytes read again count again, up to the whole).
const progressSteps = 100;

class ProgressCount {
  constructor(total) {
    this.total = total;
    this.done = 0;
    this.nextStep = total / progressSteps;
  }
  add(count) {
    this.done += count;
    if (this.done < this.nextStep || this.done >= this.total) return;
    this.nextStep = Math.floor(this.done / (this.total / progressSteps) + 1) * (this.total / progressSteps);
    postMessage({ kind: "progress", done: this.done, total: this.total });
  }
}

// A file the user gave: its bytes are read from the browser's File as the tool reads them (a few
// MiB ahead), so that no print-out is held whole in memory.
class GivenFile extends shim.Inode {
  constructor(blob, progress) {
    super();
    this.blob = blob;
    this.progress = progress;
  }
  path_open(oflags, rightsBase) {
    const writing = BigInt(wasi.RIGHTS_FD_WRITE);
    if ((rightsBase & writing) === writing || (oflags & wasi.OFLAGS_TRUNC) === wasi.OFLAGS_TRUNC)
      return { ret: wasi.ERRNO_PERM, fd_obj: null };
    return { ret: wasi.ERRNO_SUCCESS, fd_obj: new OpenGivenFile(this) };
  }
  stat() {
    return new wasi.Filestat(this.ino, wasi.FILETYPE_REGULAR_FILE, BigInt(this.blob.size));
  }
}

// The bytes of a given file are read from the browser this much at a time (or as much as the tool
// asks for, when more), and the tool's reads are served from them: the tool reads 64 KiB at a
// time, and each read of a File costs a trip through the browser (a 250 MB print-out reads in a
// third of the time so). Each open file holds the last bytes read so, no more.
const readAhead = 8 << 20;

class OpenGivenFile extends shim.Fd {
  constructor(file) {
    super();
    this.file = file;
    this.position = 0;
    this.reader = new FileReaderSync();
  }
  bytesAt(offset, size) {
    const end = Math.min(this.file.blob.size, offset + size);
    if (offset >= end) return new Uint8Array(0);
    if (!this.held || offset < this.heldAt || end > this.heldAt + this.held.length) {
      const ahead = Math.min(this.file.blob.size, offset + Math.max(size, readAhead));
      this.held = new Uint8Array(this.reader.readAsArrayBuffer(this.file.blob.slice(offset, ahead)));
      this.heldAt = offset;
    }
    const bytes = this.held.slice(offset - this.heldAt, end - this.heldAt);
    this.file.progress.add(bytes.length);
    return bytes;
  }
  fd_read(size) {
    const bytes = this.bytesAt(this.position, size);
    this.position += bytes.length;
    return { ret: wasi.ERRNO_SUCCESS, data: bytes };
  }
  fd_pread(size, offset) {
    return { ret: wasi.ERRNO_SUCCESS, data: this.bytesAt(Number(offset), size) };
  }
  fd_seek(offset, whence) {
    const from = { [wasi.WHENCE_SET]: 0, [wasi.WHENCE_CUR]: this.position, [wasi.WHENCE_END]: this.file.blob.size };
    if (!(whence in from)) return { ret: wasi.ERRNO_INVAL, offset: 0n };
    const position = from[whence] + Number(offset);
    if (position < 0) return { ret: wasi.ERRNO_INVAL, offset: 0n };
    this.position = position;
    return { ret: wasi.ERRNO_SUCCESS, offset: BigInt(position) };
  }
  fd_tell() {
    return { ret: wasi.ERRNO_SUCCESS, offset: BigInt(this.position) };
  }
  fd_fdstat_get() {
    return { ret: wasi.ERRNO_SUCCESS, fdstat: new wasi.Fdstat(wasi.FILETYPE_REGULAR_FILE, 0) };
  }
  fd_filestat_get() {
    return { ret: wasi.ERRNO_SUCCESS, filestat: this.file.stat() };
  }
}

// The files the tool writes (its table, its report page, the scratch file of its rows) grow by
// doubling their room: the shim's own in-memory files take new room on every write past their
// end, which makes a large table take time in the square of its size.
function roomFor(file, end) {
  if (end <= file.data.byteLength) return;
  let room = file.data.buffer.byteLength;
  if (end > room) {
    room = Math.max(end, 2 * room, 65536);
    const larger = new Uint8Array(room);
    larger.set(file.data);
    file.data = larger.subarray(0, end);
  } else {
    file.data = new Uint8Array(file.data.buffer, 0, end);
  }
}

shim.OpenFile.prototype.fd_write = function (data) {
  if (this.file.readonly) return { ret: wasi.ERRNO_BADF, nwritten: 0 };
  const at = Number(this.file_pos);
  roomFor(this.file, at + data.byteLength);
  this.file.data.set(data, at);
  this.file_pos += BigInt(data.byteLength);
  return { ret: wasi.ERRNO_SUCCESS, nwritten: data.byteLength };
};

shim.OpenFile.prototype.fd_pwrite = function (data, offset) {
  if (this.file.readonly) return { ret: wasi.ERRNO_BADF, nwritten: 0 };
  const at = Number(offset);
  roomFor(this.file, at + data.byteLength);
  this.file.data.set(data, at);
  return { ret: wasi.ERRNO_SUCCESS, nwritten: data.byteLength };
};

// The folders and files the user gave, as the tool's file system has them.
function folderOf(entries, progress) {
  const contents = new Map();
  for (const entry of entries) {
    if (entry.children) contents.set(entry.name, folderOf(entry.children, progress));
    else contents.set(entry.name, new GivenFile(entry.file, progress));
  }
  return new shim.Directory(contents);
}

function totalSize(entries) {
  let total = 0;
  for (const entry of entries) total += entry.children ? totalSize(entry.children) : entry.file.size;
  return total;
}

// Standard output or error: every byte the tool writes, kept in order.
function collector() {
  const chunks = [];
  const fd = new shim.ConsoleStdout((bytes) => chunks.push(bytes));
  fd.bytes = () => {
    const all = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      all.set(chunk, at);
      at += chunk.length;
    }
    return all;
  };
  return fd;
}

function writtenFile(folder, name) {
  const entry = folder.contents.get(name);
  return entry instanceof shim.File ? entry.data.slice() : null;
}

// The tool run on what the user gave, with the folder `outputFolder` beside it for its outputs.
function runTool(request, progress) {
  const root = folderOf(request.entries, progress);
  const outputs = new shim.Directory(new Map());
  root.contents.set(request.outputFolder, outputs);
  const stdout = collector();
  const stderr = collector();
  const fds = [new shim.OpenFile(new shim.File([])), stdout, stderr, new shim.PreopenDirectory("/", root.contents)];
  const host = new shim.WASI(["tornevix", ...request.args], ["TMPDIR=/" + request.outputFolder], fds);
  let status = null;
  let stopped = null;
  let memory = 0;
  try {
    const instance = new WebAssembly.Instance(compiled, { wasi_snapshot_preview1: host.wasiImport });
    try {
      status = host.start(instance);
    } finally {
      memory = instance.exports.memory.buffer.byteLength;
    }
  } catch (error) {
    stopped = String(error && error.message ? error.message : error);
  }
  return { status, stopped, memory, stdout: stdout.bytes(), stderr: stderr.bytes(), outputs };
}

function run(request) {
  const progress = new ProgressCount(totalSize(request.entries));
  const ran = runTool(request, progress);
  postMessage({ kind: "progress", done: progress.total, total: progress.total });
  const files = {};
  const moved = [ran.stdout.buffer, ran.stderr.buffer];
  for (const name of request.outputs) {
    files[name] = writtenFile(ran.outputs, name);
    if (files[name]) moved.push(files[name].buffer);
  }
  const message = { kind: "end", status: ran.status, stopped: ran.stopped, memory: ran.memory, stdout: ran.stdout,
    stderr: ran.stderr, files };
  postMessage(message, moved);
}

// The names of the ingredients, each once in the order first read, from the JSON Lines table of
// the run (whatever of it was written: a print-out that fails leaves out only its own).
function names(request) {
  const ran = runTool(request, new ProgressCount(totalSize(request.entries)));
  const table = writtenFile(ran.outputs, request.table);
  const found = new Set();
  for (const line of table ? new TextDecoder("utf-8").decode(table).split("\n") : []) {
    if (line === "") continue;
    for (const ingredient of JSON.parse(line).ingredients || []) found.add(ingredient.name);
  }
  postMessage({ kind: "names", names: Array.from(found) });
}

onmessage = (event) => {
  const request = event.data;
  if (request.kind === "module") {
    compiled = new WebAssembly.Module(request.bytes);
    postMessage({ kind: "ready" });
  } else if (request.kind === "run") {
    run(request);
  } else if (request.kind === "names") {
    names(request);
  }
};
