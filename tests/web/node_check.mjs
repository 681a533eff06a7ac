// The WebAssembly build against the native one: tornevix.wasm under Node's WASI must give, byte
// for byte, what the native tool gives for the same command in the same folder: its standard
// output, its standard error, its exit status and every file it leaves in the folder (the table
// written with -o, the report page with --report, the classic run's TORNEVIX.TXT, and no
// file beside them). Each run has a fresh folder of its own, with a copy of its print-outs.
//
// The runs, for every print-out found under the folders given (the fixtures and the examples;
// a file that holds no print-out is a run too, for its failure's words):
//   - each file alone, with the default options;
//   - each folder of them, by the folder's walk, once for every set of options in `optionSets`,
//     with -o and --report;
//   - the classic run on the example's PRINT.TXT;
//   - -j 4 (the WebAssembly build runs on one thread, with the same bytes);
//   - a print-out of more cases than the tool keeps in memory (its rows go through the scratch
//     file in $TMPDIR, which every run has as tmp/ in its folder);
//   - outputs that replace a file, or go through a link; refused command lines (among them
//     outputs that name a print-out, or one file twice) and missing files;
// and the outputs of the sample programs given by --dump (number_text_dump: the tool's number
// texts and readings; float_text_reading_dump: std::from_chars, which the WebAssembly build has
// its own of).
//
// Usage: node node_check.mjs --native TORNEVIX --wasm TORNEVIX.wasm [--dump NATIVE_PROGRAM PROGRAM.wasm]...
//          FOLDER...
// Exit status 77 (skipped) when the WebAssembly build is missing (scripts/build-web.sh builds it).
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const SKIPPED = 77;
const here = path.dirname(fileURLToPath(import.meta.url));

function options(argv) {
  const named = {};
  const dumps = [];
  const folders = [];
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === "--dump") dumps.push([path.resolve(argv[++i]), path.resolve(argv[++i])]);
    else if (argv[i].startsWith("--")) named[argv[i].slice(2)] = path.resolve(argv[++i]);
    else folders.push(argv[i]);
  }
  return { named, dumps, folders };
}

const { named, dumps, folders } = options(process.argv.slice(2));
if (!named.native || !named.wasm || folders.length === 0) {
  console.log("usage: node node_check.mjs --native TORNEVIX --wasm TORNEVIX.wasm [--dump NATIVE PROGRAM.wasm]... FOLDER...");
  process.exit(2);
}
if (!fs.existsSync(named.wasm)) {
  console.log(`${named.wasm} is not built (scripts/build-web.sh builds it): skipped`);
  process.exit(SKIPPED);
}

// The sets of options every folder is read with (the folder's name comes after them).
const optionSets = [
  [],
  ["--format=csv", "--decimal-comma"],
  ["--format=jsonl", "--columns=all"],
  ["--columns=all", "--numbers=wide", "--headings=keys"],
  ["--layout=auto", "--columns=ingredients,motor,species"],
];

function wasmCommand(module, args) {
  return [process.execPath, ["--no-warnings", "--single-threaded-gc", path.join(here, "wasi_run.mjs"), module, ...args]];
}

function run(command, args, folder) {
  const env = { ...process.env, TMPDIR: "tmp" };
  const done = spawnSync(command, args, { cwd: folder, env, maxBuffer: 1 << 30, timeout: 300000 });
  if (done.error) throw done.error;
  return { stdout: done.stdout, stderr: done.stderr, status: done.status, signal: done.signal };
}

// Every file under `folder`, as relative paths, in a stable order.
function filesUnder(folder, prefix = "") {
  const found = [];
  for (const entry of fs.readdirSync(path.join(folder, prefix), { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const relative = path.join(prefix, entry.name);
    if (entry.isDirectory()) found.push(...filesUnder(folder, relative));
    else if (entry.isFile()) found.push(relative);
    else if (entry.isSymbolicLink()) found.push(relative + " -> " + fs.readlinkSync(path.join(folder, relative)));
  }
  return found;
}

// Two folders made alike: `files` maps each relative name to the file it copies, or to
// {link: TARGET} for a symbolic link.
function freshFolders(files) {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), "tornevix-node-check-"));
  const made = [path.join(top, "native"), path.join(top, "wasm")];
  for (const folder of made) {
    fs.mkdirSync(path.join(folder, "tmp"), { recursive: true });
    for (const [name, source] of Object.entries(files)) {
      fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
      if (typeof source === "object") fs.symlinkSync(source.link, path.join(folder, name));
      else fs.copyFileSync(source, path.join(folder, name));
    }
  }
  return { top, native: made[0], wasm: made[1] };
}

function firstDifference(a, b) {
  const length = Math.min(a.length, b.length);
  for (let i = 0; i < length; ++i) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : length;
}

function describe(what, a, b) {
  const at = firstDifference(a, b);
  const around = (bytes) => JSON.stringify(bytes.subarray(Math.max(0, at - 40), at + 40).toString("latin1"));
  return `${what} differs at byte ${at} (native ${a.length} bytes, wasm ${b.length}):\n    native ${around(a)}\n    wasm   ${around(b)}`;
}

const failures = [];
let runs = 0;

// Runs `args` in two fresh folders holding `files`, by the native tool and by the module, and
// compares all they give.
function compare(title, files, args) {
  const folders = freshFolders(files);
  try {
    const native = run(named.native, args, folders.native);
    const [node, nodeArgs] = wasmCommand(named.wasm, args);
    const wasm = run(node, nodeArgs, folders.wasm);
    runs += 1;
    const problems = [];
    if (native.status !== wasm.status || wasm.signal)
      problems.push(`exit status: native ${native.status}, wasm ${wasm.status}${wasm.signal ? " (" + wasm.signal + ")" : ""}`);
    for (const stream of ["stdout", "stderr"])
      if (!native[stream].equals(wasm[stream])) problems.push(describe(stream, native[stream], wasm[stream]));
    const nativeFiles = filesUnder(folders.native);
    const wasmFiles = filesUnder(folders.wasm);
    if (nativeFiles.join("\n") !== wasmFiles.join("\n"))
      problems.push(`files left: native ${JSON.stringify(nativeFiles)}, wasm ${JSON.stringify(wasmFiles)}`);
    for (const name of nativeFiles.filter((n) => wasmFiles.includes(n) && !n.includes(" -> "))) {
      const a = fs.readFileSync(path.join(folders.native, name));
      const b = fs.readFileSync(path.join(folders.wasm, name));
      if (!a.equals(b)) problems.push(describe(name, a, b));
    }
    if (problems.length > 0) failures.push(`${title}: tornevix ${args.map((a) => JSON.stringify(a)).join(" ")}\n  ${problems.join("\n  ")}`);
  } finally {
    fs.rmSync(folders.top, { recursive: true, force: true });
  }
}

// The print-outs: every file under the folders given, by its folder.
const byFolder = new Map();
for (const top of folders) {
  for (const relative of filesUnder(top)) {
    const file = path.join(top, relative);
    const folder = path.dirname(file);
    if (!byFolder.has(folder)) byFolder.set(folder, []);
    byFolder.get(folder).push(file);
  }
}

for (const [folder, files] of byFolder) {
  for (const file of files) compare(file, { [path.basename(file)]: file }, [path.basename(file)]);
  const copied = Object.fromEntries(files.map((file) => [path.join("given", path.basename(file)), file]));
  for (const set of optionSets) compare(folder, copied, [...set, "-o", "table.out", "--report=report.html", "given"]);
  // The print-outs to standard output, by name, on "four threads".
  compare(folder + " (-j 4)", copied, ["-j", "4", "--report=report.html", ...Object.keys(copied)]);
  const classic = files.find((file) => path.basename(file) === "PRINT.TXT");
  if (classic) {
    compare(classic + " (the classic run)", { "PRINT.TXT": classic }, []);
    // A print-out named in other letter case is found all the same.
    compare(classic + " (the classic run, print.txt)", { "print.txt": classic }, []);
  }
}

// More rows than the tool keeps in memory: 3000 times a print-out of three cases.
const sweep = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "tornevix-node-check-")), "sweep.txt");
const threeCases = [...byFolder.values()].flat().find((file) => path.basename(file) === "01 AP-HTPB.txt");
if (threeCases) {
  fs.writeFileSync(sweep, Buffer.concat(Array(3000).fill(fs.readFileSync(threeCases))));
  compare("9000 cases", { "sweep.txt": sweep }, ["-o", "sweep.tsv", "--format=jsonl", "sweep.txt"]);
  fs.rmSync(path.dirname(sweep), { recursive: true, force: true });
} else {
  failures.push("no examples/runs/01 AP-HTPB.txt among the folders given: the run of many cases is not made");
}

// The motor file of a pressure study, from densities and burn-rate bands given as decimal texts
// (read by the build's own number reading), with the motor group's table.
const study = [...byFolder.keys()].find((folder) => path.basename(folder) === "pressure study");
if (study) {
  const copied = Object.fromEntries(byFolder.get(study).map((file) => [path.join("given", path.basename(file)), file]));
  compare(study + " (--openmotor)", copied, [
    "--columns=motor", "--cases=6", "--density=POTASSIUM NITRATE=2.109", "--density=SORBITOL=1489 kg/m3",
    "--openmotor=study.ric", "--burn-rate-units=mm-mpa", "--burn-rate=10.708,0.625,0.103,0.807",
    "--burn-rate=8.763,-0.314,0.807,1.503", "--burn-rate=7.852,-0.013,1.503,3.792",
    "--burn-rate=3.907,0.535,3.792,8.259", "--burn-rate=9.653,0.187,8.259,11.205", "-o", "study.tsv", "given"]);
} else {
  failures.push("no tests/fixtures/motor/pressure study among the folders given: the motor file is not made");
}

// Command lines the tool refuses, and names it cannot read or write.
const someFile = [...byFolder.values()][0][0];
const one = { "a.txt": someFile };
// Outputs: one that replaces a file, kept until both outputs are in place; one through a link,
// which stays; the same file in two spellings, refused.
compare("outputs", { "a.txt": someFile, "table.out": someFile }, ["-o", "table.out", "--report=report.html", "a.txt"]);
compare("outputs", { "a.txt": someFile, "real.out": someFile, "table.out": { link: "real.out" } }, ["-o", "table.out", "a.txt"]);
compare("outputs", one, ["-o", "t.tsv", "--report=./t.tsv", "a.txt"]);
compare("outputs", one, ["-o", "./a.txt", "a.txt"]);
for (const args of [
  ["--format=xml", "a.txt"],
  ["missing.txt"],
  ["a.txt", "missing.txt"],
  ["-o", "no-such-folder/t.tsv", "a.txt"],
  ["-o", "a.txt", "a.txt"],
  ["--report-x=NOTHING", "--report=r.html", "a.txt"],
  ["--version"],
  ["--help"],
])
  compare("refused or missing", one, args);

for (const [nativeProgram, wasmProgram] of dumps) {
  const native = run(nativeProgram, [], os.tmpdir());
  const [node, nodeArgs] = wasmCommand(wasmProgram, []);
  const wasm = run(node, nodeArgs, os.tmpdir());
  runs += 1;
  if (native.status !== 0 || wasm.status !== 0 || !native.stdout.equals(wasm.stdout))
    failures.push(describe(`${path.basename(wasmProgram)} (status ${native.status} and ${wasm.status})`, native.stdout, wasm.stdout));
}

for (const failure of failures) console.log("FAILED: " + failure);
console.log(`${runs} runs of the native tool and of ${path.basename(named.wasm)} under Node's WASI: ${failures.length} differ`);
process.exit(failures.length > 0 ? 1 : 0);
