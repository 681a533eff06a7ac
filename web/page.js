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

  // The rows of a list of rows (densities, burn-rate bands): each row's fields, in order.
  function rowsOf(listId, fieldClasses) {
    return Array.from($(listId).children).map((row) => fieldClasses.map((name) => row.querySelector("." + name).value));
  }

  // --density=NAME=VALUE of every row that holds something, as typed (the tool takes off the
  // blanks at the ends of the name and the value).
  function densityOptions() {
    return rowsOf("density-rows", ["density-name", "density-value"])
      .filter(([name, value]) => name.trim() !== "" || value.trim() !== "")
      .map(([name, value]) => "--density=" + name + "=" + value);
  }

  // --burn-rate=A,N or A,N,PMIN,PMAX of every band that holds something; PMIN and PMAX are given
  // when either is (the tool then says what is missing).
  function burnRateOptions() {
    return rowsOf("burn-rate-rows", ["burn-rate-a", "burn-rate-n", "burn-rate-pmin", "burn-rate-pmax"])
      .map((fields) => fields.map((field) => field.trim()))
      .filter((fields) => fields.some((field) => field !== ""))
      .map(([a, n, pmin, pmax]) => "--burn-rate=" + [a, n].concat(pmin !== "" || pmax !== "" ? [pmin, pmax] : []).join(","));
  }

  // The motor file's name: the last part of what the field holds, with .ric after it unless it
  // ends so already.
  function motorFileName() {
    const parts = $("openmotor-file-name").value.trim().split(/[\\/]/);
    const name = parts[parts.length - 1] || "tornevix";
    return /\.ric$/i.test(name) ? name : name + ".ric";
  }

  // The command line of the chosen options, the outputs' names in `outputs`. An option written
  // in "more options" takes the place of the page's own control for it (a repeatable one, as
  // --density or --burn-rate, adds to the rows).
  function commandLine(outputs) {
    const more = splitWords($("more-options").value);
    const inMore = (name) => optionIn(more, name) !== undefined;
    const formatGiven = optionIn(more, "--format");
    const format = typeof formatGiven === "string" && formatGiven in extensions ? formatGiven : $("format").value;
    const args = [];
    if (!inMore("--format")) args.push("--format=" + format);
    if ($("decimal-comma").checked && !inMore("--decimal-comma")) args.push("--decimal-comma");
    const groups = Array.from(document.querySelectorAll("#column-groups input:checked")).map((box) => box.value);
    if (groups.length > 0 && !inMore("--columns")) args.push("--columns=" + groups.join(","));
    const cases = $("cases").value.trim();
    if (cases !== "" && !inMore("--cases")) args.push("--cases=" + cases);
    args.push(...densityOptions());
    const oxidizer = $("oxidizer").value.trim();
    if (oxidizer !== "" && !inMore("--oxidizer")) args.push("--oxidizer=" + oxidizer);
    outputs.ric = null;
    if ($("openmotor-file").checked) {
      outputs.ric = motorFileName();
      args.push("--openmotor=" + outputs.folder + "/" + outputs.ric);
      const propellant = $("openmotor-name").value;
      if (propellant.trim() !== "" && !inMore("--openmotor-name")) args.push("--openmotor-name=" + propellant);
      const bands = burnRateOptions();
      if (bands.length > 0 && !inMore("--burn-rate-units")) args.push("--burn-rate-units=" + $("burn-rate-units").value);
      args.push(...bands);
    }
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

  // A new worker for every run (a new choice stops the run under way), from one script; another
  // one reads the ingredients' names for the density rows.
  let workerUrl = null;

  function newWorker(onStop) {
    if (!workerUrl) workerUrl = URL.createObjectURL(new Blob([$("worker-source").textContent], { type: "text/javascript" }));
    const made = new Worker(workerUrl);
    if (!wasmBytes) {
      const text = atob($("tornevix-wasm").textContent.trim());
      wasmBytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) wasmBytes[i] = text.charCodeAt(i);
    }
    made.onerror = (event) => onStop(event.message || "no reason given");
    const ready = new Promise((resolve) => {
      made.onmessage = (event) => {
        if (event.data.kind === "ready") resolve();
      };
    });
    made.postMessage({ kind: "module", bytes: wasmBytes });
    return { made, ready };
  }

  function startWorker() {
    if (worker) worker.terminate();
    const started = newWorker((why) => setStatus("failed: the page's worker stopped: " + why));
    worker = started.made;
    workerReady = started.ready;
  }

  // The names of the ingredients of the print-outs given, offered in the density rows: read once
  // for every set of print-outs, by a run of the tool that lists every case's ingredients (its
  // JSON Lines), when a density row is wanted.
  let namesWorker = null;
  let namesOf = null;

  function offerNames(names) {
    const list = $("ingredient-names");
    list.textContent = "";
    for (const name of names) {
      const option = document.createElement("option");
      option.value = name;
      list.appendChild(option);
    }
  }

  function readNames() {
    if (given.length === 0 || namesOf === given) return;
    if (namesWorker) namesWorker.terminate();
    namesOf = given;
    offerNames([]);
    // Without the names the rows still take any name typed.
    const started = newWorker(() => {});
    namesWorker = started.made;
    const reading = namesWorker;
    const folder = outputFolder();
    started.ready.then(() => {
      reading.onmessage = (event) => {
        if (event.data.kind !== "names") return;
        offerNames(event.data.names);
        reading.terminate();
      };
      reading.postMessage({ kind: "names", entries: given, outputFolder: folder, table: "names.jsonl",
        args: ["--format=jsonl", "--columns=amounts", "-o", folder + "/names.jsonl", "--", ...given.map((entry) => entry.name)] });
    });
  }

  // The tool's messages, each beside the entry it names (its line begins "tornevix: NAME:"), or
  // beside the motor file ("tornevix: FOLDER/NAME.ric:"), the others as notes on the whole run.
  function placeMessages(lines, outputs) {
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
    const motorFile = [];
    const motorPath = outputs.ric ? outputs.folder + "/" + outputs.ric + ":" : null;
    for (const line of lines) {
      const said = line.startsWith("tornevix: ") ? line.slice("tornevix: ".length) : line;
      const path = paths.find((p) => said.startsWith(p + ":") || said.startsWith(p + "/:"));
      if (motorPath && said.startsWith(motorPath)) motorFile.push(line);
      else if (path === undefined) general.push(line);
      else placed.set(path, (placed.get(path) || []).concat([line]));
    }
    return { placed, general, motorFile };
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
    for (const id of ["download-table", "download-report", "download-ric"]) {
      const link = $(id);
      link.removeAttribute("href");
      link.removeAttribute("download");
      link.textContent = "";
    }
    $("ric-messages").hidden = true;
    $("ric-messages").textContent = "";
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

  // The line the tool ends a run with when cases have warnings: "N of M cases have warnings ...".
  const warningsLine = /^tornevix: (\d+) of \d+ cases? ha(?:s|ve) warnings/;

  function showEnd(end, outputs, format) {
    const decoder = new TextDecoder("utf-8");
    const errors = decoder.decode(end.stderr);
    const lines = errors.split("\n").filter((line) => line !== "");
    const { placed, general, motorFile } = placeMessages(lines, outputs);
    showFiles(placed);
    if (general.length > 0) {
      $("general-messages").hidden = false;
      $("general-messages-text").textContent = general.join("\n");
    }
    progress.value = progress.max;
    status.dataset.memory = String(end.memory);
    const table = end.files[outputs.table];
    if (table) {
      const text = decoder.decode(table);
      tableText.textContent = text;
      showPreview(text);
      offerDownload($("download-table"), table, outputs.table, format === "jsonl" ? "application/x-ndjson" : "text/plain");
      const report = end.files[outputs.report];
      if (report) {
        offerDownload($("download-report"), report, outputs.report, "text/html");
        $("report-frame").srcdoc = decoder.decode(report);
      }
      const motor = outputs.ric ? end.files[outputs.ric] : null;
      if (motor) offerDownload($("download-ric"), motor, outputs.ric, "application/octet-stream");
      if (motorFile.length > 0) {
        $("ric-messages").hidden = false;
        $("ric-messages").textContent = motorFile.join("\n");
      }
      $("results").hidden = false;
      const cases = countCases(text, format);
      const failures = lines.filter((line) => /\(failure \d+\)$/.test(line)).length;
      const warned = general.map((line) => warningsLine.exec(line)).find(Boolean);
      setStatus("done: " + cases + (cases === 1 ? " case" : " cases") +
        (warned ? ", " + warned[1] + " with warnings (see the note on the whole run)" : "") +
        (failures > 0 ? "; " + failures + (failures === 1 ? " failure" : " failures") + " (see beside the files)" : ""));
    } else if (end.stopped) {
      setStatus("failed: the run stopped: " + end.stopped + (errors ? " — " + lines.join(" ") : ""));
    } else {
      setStatus("failed (exit status " + end.status + "): " + (lines.join(" ") || "no table was written"));
    }
  }

  function run() {
    if (given.length === 0) return;
    const more = splitWords($("more-options").value);
    if (more.includes("--")) {
      setStatus("failed: the more options cannot hold --: the page gives the files itself");
      return;
    }
    if (optionIn(more, "--openmotor") !== undefined) {
      setStatus("failed: the more options cannot hold --openmotor: tick the openMotor file above, and the page offers it");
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
        outputs: [outputs.table, outputs.report].concat(outputs.ric ? [outputs.ric] : []),
      });
    });
  }

  function take(entries) {
    given = uniqueNames(entries);
    // The names of the print-outs given before are not these.
    if (namesWorker) namesWorker.terminate();
    offerNames([]);
    if ($("density-rows").children.length > 0) readNames();
    run();
  }

  // A row of a list of rows, from its template, with the button that removes it.
  function addRow(listId, templateId) {
    const row = $(templateId).content.firstElementChild.cloneNode(true);
    row.querySelector(".remove").addEventListener("click", () => row.remove());
    $(listId).appendChild(row);
    row.querySelector("input").focus();
    return row;
  }

  $("add-density").addEventListener("click", () => {
    addRow("density-rows", "density-row");
    readNames();
  });
  $("add-burn-rate").addEventListener("click", () => addRow("burn-rate-rows", "burn-rate-row"));
  // The motor file's choices count only with the file.
  $("openmotor-file").addEventListener("change", () => {
    $("openmotor-options").disabled = !$("openmotor-file").checked;
  });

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
