// The page: takes print-outs (dropped, or picked as files or as a folder), runs the tool's file
// mode on them in a worker with the options chosen, and shows what the tool wrote: the table,
// the report page, and its messages beside the files they concern. Nothing is sent anywhere.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const status = $("status");
  const progress = $("progress");
  // The table's whole text is kept (hidden, so that the browser need not lay it out); its first
  // lines are shown.
  const tableText = $("table-text");
  const shownLines = 200;

  // What the user gave: entries {name, file} and {name, children}, at the top level in the order
  // the tool is given them.
  let given = [];
  let worker = null;
  let workerReady = null;
  let wasmBytes = null;
  let downloads = [];

  function setStatus(text) {
    status.textContent = text;
  }

  // Names in the order the tool walks a folder: their UTF-8 bytes compared one by one.
  const encoder = new TextEncoder();
  function byBytes(a, b) {
    const x = encoder.encode(a.name);
    const y = encoder.encode(b.name);
    for (let i = 0; i < Math.min(x.length, y.length); ++i) if (x[i] !== y[i]) return x[i] - y[i];
    return x.length - y.length;
  }

  // Each top-level name once: a second entry of the same name (dropped from another folder) gets
  // " (2)", " (3)"... after it.
  function uniqueNames(entries) {
    const seen = new Set();
    for (const entry of entries) {
      let name = entry.name;
      for (let n = 2; seen.has(name); ++n) name = entry.name + " (" + n + ")";
      entry.name = name;
      seen.add(name);
    }
    return entries.sort(byBytes);
  }

  // Files picked one by one, or a folder picked whole (each file then knows its path in it).
  function entriesOfFiles(files) {
    const top = [];
    const folders = new Map();
    for (const file of files) {
      const parts = (file.webkitRelativePath || file.name).split("/").filter((part) => part !== "");
      let level = top;
      let path = "";
      for (const part of parts.slice(0, -1)) {
        path += "/" + part;
        let folder = folders.get(path);
        if (!folder) {
          folder = { name: part, children: [] };
          folders.set(path, folder);
          level.push(folder);
        }
        level = folder.children;
      }
      level.push({ name: parts[parts.length - 1], file });
    }
    return top;
  }

  // What was dropped: files and whole folders, read through the entries the browser gives.
  function readFolder(entry) {
    return new Promise((resolve, reject) => {
      const reader = entry.createReader();
      const children = [];
      const more = () =>
        reader.readEntries((batch) => {
          if (batch.length === 0) {
            Promise.all(children.map(readEntry)).then(
              (read) => resolve({ name: entry.name, children: read.filter(Boolean) }),
              reject
            );
            return;
          }
          children.push(...batch);
          more();
        }, reject);
      more();
    });
  }

  function readEntry(entry) {
    if (entry.isDirectory) return readFolder(entry);
    if (entry.isFile) return new Promise((resolve, reject) => entry.file((file) => resolve({ name: entry.name, file }), reject));
    return Promise.resolve(null);
  }

  function entriesOfDrop(transfer) {
    const items = Array.from(transfer.items || []).filter((item) => item.kind === "file");
    const entries = items.map((item) => (item.webkitGetAsEntry ? item.webkitGetAsEntry() : null));
    if (entries.length > 0 && entries.every(Boolean)) return Promise.all(entries.map(readEntry)).then((read) => read.filter(Boolean));
    return Promise.resolve(entriesOfFiles(Array.from(transfer.files || [])));
  }

  // The command line of the chosen options, the outputs' names in `outputs`.
  function splitWords(text) {
    const words = [];
    let word = null;
    let quote = null;
    for (const c of text) {
      if (quote) {
        if (c === quote) quote = null;
        else word += c;
      } else if (c === '"' || c === "'") {
        quote = c;
        word = word || "";
      } else if (/\s/.test(c)) {
        if (word !== null) words.push(word);
        word = null;
      } else {
        word = (word || "") + c;
      }
    }
    if (word !== null) words.push(word);
    return words;
  }

  const extensions = { tsv: "tsv", csv: "csv", jsonl: "jsonl" };

  // The value `words` give option `name` (as --name=VALUE or --name VALUE), the last one given;
  // true for an option without a value; undefined when they do not give it.
  function optionIn(words, name) {
    let value;
    for (let i = 0; i < words.length; ++i) {
      if (words[i] === name) value = i + 1 < words.length && !words[i + 1].startsWith("-") ? words[i + 1] : true;
      else if (words[i].startsWith(name + "=")) value = words[i].slice(name.length + 1);
    }
    return value;
  }

  // The command line of the chosen options, the outputs' names in `outputs`. An option written
  // in "more options" takes the place of the page's own control for it.
  function commandLine(outputs) {
    const more = splitWords($("more-options").value);
    const formatGiven = optionIn(more, "--format");
    const format = typeof formatGiven === "string" && formatGiven in extensions ? formatGiven : $("format").value;
    const args = [];
    if (optionIn(more, "--format") === undefined) args.push("--format=" + format);
    if ($("decimal-comma").checked && optionIn(more, "--decimal-comma") === undefined) args.push("--decimal-comma");
    const groups = Array.from(document.querySelectorAll("#column-groups input:checked")).map((box) => box.value);
    if (groups.length > 0 && optionIn(more, "--columns") === undefined) args.push("--columns=" + groups.join(","));
    args.push(...more);
    outputs.format = format;
    outputs.table = "tornevix." + extensions[format];
    outputs.report = "tornevix-report.html";
    args.push("-o", outputs.folder + "/" + outputs.table, "--report=" + outputs.folder + "/" + outputs.report);
    args.push("--", ...given.map((entry) => entry.name));
    return args;
  }

  // A folder for the outputs whose name no given entry has.
  function outputFolder() {
    const names = new Set(given.map((entry) => entry.name));
    let name = "tornevix-outputs";
    for (let n = 2; names.has(name); ++n) name = "tornevix-outputs-" + n;
    return name;
  }

  // A new worker for every run (a new choice stops the run under way), from one script.
  let workerUrl = null;

  function startWorker() {
    if (worker) worker.terminate();
    if (!workerUrl) workerUrl = URL.createObjectURL(new Blob([$("worker-source").textContent], { type: "text/javascript" }));
    worker = new Worker(workerUrl);
    if (!wasmBytes) {
      const text = atob($("tornevix-wasm").textContent.trim());
      wasmBytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) wasmBytes[i] = text.charCodeAt(i);
    }
    worker.onerror = (event) => setStatus("failed: the page's worker stopped: " + (event.message || "no reason given"));
    workerReady = new Promise((resolve) => {
      worker.onmessage = (event) => {
        if (event.data.kind === "ready") resolve();
      };
    });
    worker.postMessage({ kind: "module", bytes: wasmBytes });
  }

  // The tool's messages, each beside the entry it names (its line begins "tornevix: NAME:"), the
  // others on their own.
  function placeMessages(lines) {
    const paths = [];
    const collect = (entries, prefix) => {
      for (const entry of entries) {
        const path = prefix + entry.name;
        paths.push(path);
        if (entry.children) collect(entry.children, path + "/");
      }
    };
    collect(given, "");
    paths.sort((a, b) => b.length - a.length);
    const placed = new Map();
    const general = [];
    for (const line of lines) {
      const said = line.startsWith("tornevix: ") ? line.slice("tornevix: ".length) : line;
      const path = paths.find((p) => said.startsWith(p + ":") || said.startsWith(p + "/:"));
      const file = path === undefined ? null : path;
      if (file === null) general.push(line);
      else placed.set(file, (placed.get(file) || []).concat([line]));
    }
    return { placed, general };
  }

  function showFiles(placed) {
    const list = $("files");
    list.textContent = "";
    const add = (entries, prefix, into) => {
      for (const entry of entries) {
        const path = prefix + entry.name;
        const item = document.createElement("li");
        const name = document.createElement("span");
        name.className = "name";
        name.textContent = entry.children ? path + "/" : path;
        item.appendChild(name);
        if (!entry.children) {
          const size = document.createElement("span");
          size.className = "size";
          size.textContent = entry.file.size.toLocaleString("en") + " bytes";
          item.appendChild(size);
        }
        const said = placed.get(path);
        if (said) {
          item.classList.add(said.some((line) => /\(failure \d+\)$/.test(line)) ? "failed" : "warned");
          const messages = document.createElement("pre");
          messages.className = "messages";
          messages.textContent = said.join("\n");
          item.appendChild(messages);
        }
        into.appendChild(item);
        if (entry.children) {
          const inner = document.createElement("ul");
          item.appendChild(inner);
          add(entry.children, path + "/", inner);
        }
      }
    };
    add(given, "", list);
  }

  function clearResults() {
    for (const url of downloads) URL.revokeObjectURL(url);
    downloads = [];
    tableText.textContent = "";
    $("table-preview").textContent = "";
    $("table-shown").textContent = "";
    $("results").hidden = true;
    $("general-messages").hidden = true;
    $("report-frame").removeAttribute("srcdoc");
  }

  function offerDownload(link, bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    downloads.push(url);
    link.href = url;
    link.download = name;
    link.textContent = "Download " + name + " (" + bytes.length.toLocaleString("en") + " bytes)";
  }

  function showPreview(text) {
    let end = 0;
    let lines = 0;
    while (lines < shownLines && end < text.length) {
      const next = text.indexOf("\n", end);
      end = next < 0 ? text.length : next + 1;
      ++lines;
    }
    $("table-preview").textContent = text.slice(0, end);
    $("table-shown").textContent =
      end < text.length ? "Its first " + shownLines + " lines (download it for all of them):" : "";
  }

  function countCases(text, format) {
    const lines = text.split("\n").filter((line) => line !== "" && line !== "\r");
    return format === "jsonl" ? lines.length : Math.max(0, lines.length - 1);
  }

  function showEnd(end, outputs, format) {
    const decoder = new TextDecoder("utf-8");
    const errors = decoder.decode(end.stderr);
    const lines = errors.split("\n").filter((line) => line !== "");
    const { placed, general } = placeMessages(lines);
    showFiles(placed);
    if (general.length > 0) {
      $("general-messages").hidden = false;
      $("general-messages-text").textContent = general.join("\n");
    }
    progress.value = progress.max;
    status.dataset.memory = String(end.memory);
    if (end.table) {
      const text = decoder.decode(end.table);
      tableText.textContent = text;
      showPreview(text);
      offerDownload($("download-table"), end.table, outputs.table, format === "jsonl" ? "application/x-ndjson" : "text/plain");
      if (end.report) {
        offerDownload($("download-report"), end.report, outputs.report, "text/html");
        $("report-frame").srcdoc = decoder.decode(end.report);
      }
      $("results").hidden = false;
      const cases = countCases(text, format);
      const failures = lines.filter((line) => /\(failure \d+\)$/.test(line)).length;
      setStatus("done: " + cases + (cases === 1 ? " case" : " cases") +
        (failures > 0 ? "; " + failures + (failures === 1 ? " failure" : " failures") + " (see beside the files)" : ""));
    } else if (end.stopped) {
      setStatus("failed: the run stopped: " + end.stopped + (errors ? " — " + lines.join(" ") : ""));
    } else {
      setStatus("failed (exit status " + end.status + "): " + (lines.join(" ") || "no table was written"));
    }
  }

  function run() {
    if (given.length === 0) return;
    if (splitWords($("more-options").value).includes("--")) {
      setStatus("failed: the more options cannot hold --: the page gives the files itself");
      return;
    }
    clearResults();
    showFiles(new Map());
    try {
      startWorker();
    } catch (error) {
      setStatus("failed: this browser does not let the page start its worker: " + error);
      return;
    }
    const outputs = { folder: outputFolder() };
    const args = commandLine(outputs);
    const format = outputs.format;
    $("command-line").textContent = "tornevix " + args.map((a) => (/^[\w.,=\/-]+$/.test(a) ? a : "'" + a.replace(/'/g, "'\\''") + "'")).join(" ");
    progress.value = 0;
    progress.dataset.steps = "0";
    progress.hidden = false;
    setStatus("reading " + given.length + (given.length === 1 ? " entry" : " entries") + "…");
    const running = worker;
    workerReady.then(() => {
      running.onmessage = (event) => {
        const message = event.data;
        if (message.kind === "progress") {
          progress.max = Math.max(1, message.total);
          progress.value = message.done;
          progress.dataset.steps = String(Number(progress.dataset.steps || 0) + 1);
        } else if (message.kind === "end") {
          showEnd(message, outputs, format);
        }
      };
      running.postMessage({
        kind: "run",
        args,
        entries: given,
        outputFolder: outputs.folder,
        table: outputs.table,
        report: outputs.report,
      });
    });
  }

  function take(entries) {
    given = uniqueNames(entries);
    run();
  }

  $("print-outs").addEventListener("change", (event) => take(entriesOfFiles(Array.from(event.target.files))));
  $("print-out-folder").addEventListener("change", (event) => take(entriesOfFiles(Array.from(event.target.files))));
  const zone = $("drop-zone");
  zone.addEventListener("dragover", (event) => {
    event.preventDefault();
    zone.classList.add("over");
  });
  zone.addEventListener("dragleave", () => zone.classList.remove("over"));
  zone.addEventListener("drop", (event) => {
    event.preventDefault();
    zone.classList.remove("over");
    entriesOfDrop(event.dataTransfer).then(take, (error) => setStatus("failed: the dropped files cannot be read: " + error));
  });
  // A drop beside the zone would open the file in the browser instead of the page.
  window.addEventListener("dragover", (event) => event.preventDefault());
  window.addEventListener("drop", (event) => event.preventDefault());
  for (const id of ["format", "decimal-comma"]) $(id).addEventListener("change", run);
  document.querySelectorAll("#column-groups input").forEach((box) => box.addEventListener("change", run));
  $("options").addEventListener("submit", (event) => {
    event.preventDefault();
    run();
  });
  setStatus("ready: drop print-outs or a folder here, or choose them");
})();
