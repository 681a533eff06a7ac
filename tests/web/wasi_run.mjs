// Runs a WASI module (tornevix.wasm) under Node's WASI as a program of this system would run: in
// the current folder (the module's "/", where its relative names lead), with these arguments,
// on this process's standard input, output and error, ending with the module's exit status. Of
// the environment it takes only TMPDIR (a name in the current folder, as the module sees it).
//
// Usage: node --no-warnings --single-threaded-gc wasi_run.mjs MODULE.wasm [ARGUMENT...]
//
// Node 20's WASI corrupts its own heap under V8's concurrent marking on runs of a few seconds
// (SIGSEGV in the middle of a run whose outputs were complete): --single-threaded-gc keeps the
// marking on this thread, and the runs then end as they should.
import { readFileSync } from "node:fs";
import { WASI } from "node:wasi";

const [modulePath, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: "preview1",
  args: ["tornevix", ...args],
  env: process.env.TMPDIR ? { TMPDIR: process.env.TMPDIR } : {},
  preopens: { "/": process.cwd() },
  returnOnExit: true,
});
const module = await WebAssembly.compile(readFileSync(modulePath));
const instance = await WebAssembly.instantiate(module, wasi.getImportObject());
process.exitCode = wasi.start(instance);
