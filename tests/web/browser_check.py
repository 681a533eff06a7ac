#!/usr/bin/env python3
"""The page (build-web/tornevix.html) in a real browser.

Opens the page from disk (file://) in headless Chromium driven by chromedriver (Selenium), with
the network off, and checks what a user sees:
- the print-outs of examples/runs/ put into the file input (id print-outs), the last first: the
  status line (id status) begins with "done", the table's text (id table-text) is byte for byte
  the table the native tool writes for `tornevix "01 AP-HTPB.txt" "02 KNSB.txt"`, and the report
  page shown in the page is the one `--report` writes;
- the folder examples/runs/ put into the folder input: the table of `tornevix runs`;
- a print-out that fails beside them: the table of the others, and the failure's words, as the
  native tool writes them on standard error, beside that file in the page's list;
- the options chosen in the page (CSV, decimal comma, every column group, and --numbers=wide in
  the field of more options): the table of the native tool given the same options; options
  written in that field (--format=jsonl --columns=all) take the place of the page's own; one
  the tool refuses makes the run fail with the tool's words and no table;
- a print-out of 9000 cases (17 MB): the native tool's table, and the progress bar moved on its
  way (the page counts the steps it was given);
- files dropped on the page (a drop event with the files of two folders, two of one name): the
  table of the native tool given them under the names the page gives them, "x" and "x (2)";
- a pressure study (tests/fixtures/motor/pressure study) dropped as a folder (the entries a
  folder drop gives, read in batches), with --cases, two densities and five burn-rate bands in
  mm/s and MPa entered in the page's controls (and an empty row of each, left out) and the
  openMotor file ticked: the table, and the .ric and the table downloaded, byte for byte the
  native tool's of the same command line; the motor file's messages beside it; the ingredients'
  names offered in the density rows; one band without pressures; the motor file's box cleared
  and the densities removed: the line that counts the cases with warnings, as a note on the whole
  run, and no motor file offered; a density for a name no print-out has: refused in the tool's
  words, status failed; other print-outs given then: their ingredients' names offered, not the
  study's;
- --oxidizer from its field (the refusal of a tool that does not know it yet is accepted), --cases
  in the more options in place of the page's field, and --openmotor there refused by the page;
- the page names the project's version;
- no request left the page: neither the DevTools log of the page nor Chromium's net log (which
  also sees the page's worker) shows a request but for the page's own file and the blob: and
  data: URLs it makes. Two control pages, one asking for an image and one whose worker fetches,
  show that the logs see both kinds of request.

Usage: browser_check.py NATIVE_TORNEVIX PAGE.html EXAMPLES_DIR FIXTURES_DIR VERSION
Exit status 77 (skipped) when the page, Chromium, chromedriver or Selenium is missing.
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
RUN_SECONDS = 120

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import Select
except ImportError:
    webdriver = None


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
        return condition


def find(names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    return None


def browser(chromium, chromedriver, profile, netlog, downloads=None):
    options = webdriver.ChromeOptions()
    options.binary_location = chromium
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
                 # No name is looked up, so that even a request that goes out reaches nothing.
                 "--host-resolver-rules=MAP * ~NOTFOUND", "--log-net-log=" + netlog):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    if downloads:
        options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                                  "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service(chromedriver), options=options)
    if downloads:
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
    return driver


def requested_urls(driver):
    """The URLs of every request the DevTools log saw since the last call."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def net_log_urls(netlog):
    """The URLs the pages and their workers asked the network for, from Chromium's net log
    (written whole when the browser ends). The browser's own requests have no initiating origin;
    a page's have one (a file:// page's is "null")."""
    with open(netlog, encoding="utf-8") as log:
        text = log.read().rstrip().rstrip(",")
    for ending in ("", "]}", "\n]}"):
        try:
            log = json.loads(text + ending)
            break
        except ValueError:
            log = None
    if log is None:
        raise RuntimeError("unreadable net log " + netlog)
    start_job = log["constants"]["logEventTypes"]["URL_REQUEST_START_JOB"]
    return [event["params"]["url"] for event in log.get("events", [])
            if event.get("type") == start_job and "url" in event.get("params", {})
            and event["params"].get("initiator", "not an origin") != "not an origin"]


def foreign(urls, page_url):
    return [u for u in urls if u != page_url and not u.startswith(("blob:", "data:", "about:"))]


def wait_for(driver, script, seconds=RUN_SECONDS):
    """Polls `script` until it returns a true value; its last value."""
    end = time.monotonic() + seconds
    value = None
    while time.monotonic() < end:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.1)
    return value


def status_text(driver):
    return driver.execute_script("return document.getElementById('status').textContent")


def run_ended(driver):
    return wait_for(driver, "var s = document.getElementById('status').textContent;"
                            "return /^(done|failed)/.test(s) ? s : null;")


def text_of(driver, element_id):
    return driver.execute_script("return document.getElementById(arguments[0]).textContent", element_id)


def native(tool, folder, arguments):
    """The native tool's standard output, standard error and status, run in `folder`."""
    done = subprocess.run([tool] + arguments, cwd=folder, capture_output=True, timeout=120)
    return done.stdout.decode("utf-8"), done.stderr.decode("utf-8"), done.returncode


def open_page(driver, page_url):
    driver.get(page_url)
    return wait_for(driver, "return /^ready/.test(document.getElementById('status').textContent);", 60)


IMAGE_REQUEST = "http://example.invalid/x.png"
WORKER_REQUEST = "http://example.invalid/from-worker"


def check_controls(driver, work, failures):
    """The request logs must see a page's request and a worker's: else the check sees nothing.
    What the DevTools log sees is checked here; the net log once the browser has ended."""
    image = os.path.join(work, "image.html")
    with open(image, "w", encoding="utf-8") as page:
        page.write('<!DOCTYPE html><html><body><img src="%s"></body></html>' % IMAGE_REQUEST)
    worker = os.path.join(work, "worker.html")
    with open(worker, "w", encoding="utf-8") as page:
        page.write("<!DOCTYPE html><html><body><script>"
                   "new Worker(URL.createObjectURL(new Blob(['fetch(\"%s\")'])));"
                   "</script></body></html>" % WORKER_REQUEST)
    driver.get("about:blank")
    requested_urls(driver)
    driver.get("file://" + image)
    seen = []
    end = time.monotonic() + 20
    while IMAGE_REQUEST not in seen and time.monotonic() < end:
        time.sleep(0.2)
        seen += requested_urls(driver)
    failures.check(IMAGE_REQUEST in seen, "the DevTools log does not show a page's request: the request check sees "
                                          "nothing (it saw %s)" % seen)
    driver.get("file://" + worker)
    time.sleep(2)  # the worker's request, for the net log


def check_files(driver, page_url, tool, examples, failures):
    runs = os.path.join(examples, "runs")
    names = sorted(os.listdir(runs))
    with tempfile.TemporaryDirectory(prefix="tornevix-web-native-") as scratch:
        for name in names:
            shutil.copy(os.path.join(runs, name), scratch)
        table, errors, code = native(tool, scratch, names)
        native(tool, scratch, ["-o", "t.tsv", "--report=r.html"] + names)
        with open(os.path.join(scratch, "r.html"), encoding="utf-8") as page:
            report = page.read()
    failures.check(code == 0 and errors == "", "the native tool on examples/runs: status %d, %r" % (code, errors))
    failures.check(open_page(driver, page_url), "files: the page is not ready: %r" % status_text(driver))
    driver.find_element(By.ID, "print-outs").send_keys("\n".join(os.path.join(runs, n) for n in reversed(names)))
    ended = run_ended(driver)
    failures.check(ended and ended.startswith("done"), "files: the status reads %r" % ended)
    shown = text_of(driver, "table-text")
    failures.check(shown.encode("utf-8") == table.encode("utf-8"),
                   "files: the page's table differs from the native tool's:\n%r\n%r" % (shown[:400], table[:400]))
    framed = driver.execute_script("return document.getElementById('report-frame').getAttribute('srcdoc')")
    failures.check(framed == report, "files: the report shown is not the page --report writes (%d and %d characters)"
                   % (len(framed or ""), len(report)))
    cases = table.count("\n") - 1
    failures.check(ended and ended.startswith("done: %d cases" % cases), "files: %r does not count %d cases" % (ended, cases))
    progress = driver.execute_script("var p = document.getElementById('progress'); return [p.value, p.max];")
    failures.check(progress[0] == progress[1], "files: the progress bar ends at %s of %s" % tuple(progress))


def check_folder(driver, page_url, tool, examples, failures):
    table, _, _ = native(tool, examples, ["runs"])
    failures.check(open_page(driver, page_url), "folder: the page is not ready: %r" % status_text(driver))
    driver.find_element(By.ID, "print-out-folder").send_keys(os.path.join(examples, "runs"))
    ended = run_ended(driver)
    failures.check(ended and ended.startswith("done"), "folder: the status reads %r" % ended)
    shown = text_of(driver, "table-text")
    failures.check(shown == table, "folder: the page's table differs from `tornevix runs`:\n%r\n%r" % (shown[:400], table[:400]))


def check_failure_beside_its_file(driver, page_url, tool, examples, fixtures, failures):
    runs = os.path.join(examples, "runs")
    broken = os.path.join(fixtures, "modern", "ends_inside_case.txt")
    paths = sorted([os.path.join(runs, n) for n in os.listdir(runs)] + [broken], key=lambda p: os.path.basename(p).encode())
    names = [os.path.basename(p) for p in paths]
    with tempfile.TemporaryDirectory(prefix="tornevix-web-native-") as scratch:
        for path in paths:
            shutil.copy(path, scratch)
        table, errors, code = native(tool, scratch, names)
    failures.check(code != 0 and "ends_inside_case.txt" in errors, "failure: the native tool gives %d, %r" % (code, errors))
    failures.check(open_page(driver, page_url), "failure: the page is not ready: %r" % status_text(driver))
    driver.find_element(By.ID, "print-outs").send_keys("\n".join(paths))
    ended = run_ended(driver)
    failures.check(ended and ended.startswith("done") and "1 failure" in ended, "failure: the status reads %r" % ended)
    failures.check(text_of(driver, "table-text") == table, "failure: the table differs from the native tool's")
    beside = driver.execute_script(
        "return Array.from(document.querySelectorAll('#files > li')).map(function(li){"
        "var m = li.querySelector('.messages'); return [li.querySelector('.name').textContent,"
        " m ? m.textContent : null, li.className];});")
    expected = [[n, errors.rstrip("\n") if n == "ends_inside_case.txt" else None,
                 "failed" if n == "ends_inside_case.txt" else ""] for n in names]
    failures.check(beside == expected, "failure: the files and their messages read %r, %r expected" % (beside, expected))


def check_options(driver, page_url, tool, examples, failures):
    runs = os.path.join(examples, "runs")
    names = sorted(os.listdir(runs))
    groups = "amounts,performance,ingredients,mixture,heat,species,motor"
    table, _, code = native(tool, runs, ["--format=csv", "--decimal-comma", "--columns=" + groups, "--numbers=wide"] + names)
    failures.check(code == 0, "options: the native tool gives %d" % code)
    failures.check(open_page(driver, page_url), "options: the page is not ready: %r" % status_text(driver))
    Select(driver.find_element(By.ID, "format")).select_by_value("csv")
    driver.find_element(By.ID, "decimal-comma").click()
    for box in driver.find_elements(By.CSS_SELECTOR, "#column-groups input"):
        if not box.is_selected():
            box.click()
    driver.find_element(By.ID, "more-options").send_keys("--numbers=wide")
    driver.find_element(By.ID, "print-outs").send_keys("\n".join(os.path.join(runs, n) for n in names))
    ended = run_ended(driver)
    failures.check(ended and ended.startswith("done"), "options: the status reads %r" % ended)
    shown = text_of(driver, "table-text")
    failures.check(shown == table, "options: the CSV differs from the native tool's:\n%r\n%r" % (shown[:300], table[:300]))
    failures.check(driver.find_element(By.ID, "download-table").get_attribute("download") == "tornevix.csv",
                   "options: the table is not offered as tornevix.csv")
    table, _, _ = native(tool, runs, ["--format=jsonl", "--columns=all"] + names)
    driver.find_element(By.ID, "decimal-comma").click()  # off again (JSON numbers have a point): a run
    run_ended(driver)
    field = driver.find_element(By.ID, "more-options")
    field.clear()
    field.send_keys("--format=jsonl --columns=all")
    driver.find_element(By.CSS_SELECTOR, "#options button[type=submit]").click()
    ended = run_ended(driver)
    failures.check(ended and ended.startswith("done"), "more options: the status reads %r" % ended)
    shown = text_of(driver, "table-text")
    failures.check(shown == table, "more options: the table differs from the native tool's:\n%r\n%r" % (shown[:300], table[:300]))
    failures.check(driver.find_element(By.ID, "download-table").get_attribute("download") == "tornevix.jsonl",
                   "more options: the table is not offered as tornevix.jsonl")
    # An option the tool refuses: the run fails with the tool's words, and no table is shown.
    _, refusal, code = native(tool, runs, ["--numbers=odd"] + names)
    field.clear()
    field.send_keys("--numbers=odd")
    driver.find_element(By.CSS_SELECTOR, "#options button[type=submit]").click()
    ended = run_ended(driver)
    failures.check(ended == "failed (exit status %d): %s" % (code, refusal.strip()),
                   "refused option: the status reads %r, the tool says %r (status %d)" % (ended, refusal, code))
    failures.check(text_of(driver, "table-text") == "", "refused option: a table is shown")


def check_many_cases(driver, page_url, tool, examples, failures):
    with tempfile.TemporaryDirectory(prefix="tornevix-web-native-") as scratch:
        with open(os.path.join(examples, "runs", "01 AP-HTPB.txt"), "rb") as source:
            three_cases = source.read()
        sweep = os.path.join(scratch, "sweep.txt")
        with open(sweep, "wb") as out:
            out.write(three_cases * 3000)
        table, _, code = native(tool, scratch, ["sweep.txt"])
        failures.check(code == 0 and table.count("\n") == 9001, "many cases: the native tool gives %d" % code)
        failures.check(open_page(driver, page_url), "many cases: the page is not ready: %r" % status_text(driver))
        driver.find_element(By.ID, "print-outs").send_keys(sweep)
        ended = run_ended(driver)
    failures.check(ended and ended.startswith("done: 9000 cases"), "many cases: the status reads %r" % ended)
    failures.check(text_of(driver, "table-text") == table, "many cases: the table differs from the native tool's")
    steps = int(driver.execute_script("return document.getElementById('progress').dataset.steps") or 0)
    failures.check(steps >= 3, "many cases: the progress bar moved %d times" % steps)


# A folder dropped on the page: the browser gives its entries (FileSystemDirectoryEntry), whose
# reader hands them out in batches (Chromium's of up to 100) until an empty one; these give 4.
DROP_FOLDER = """
var zone = document.getElementById('drop-zone');
function fileEntry(name, bytes) {
  return {isFile: true, isDirectory: false, name: name,
          file: function (ok) { setTimeout(function () { ok(new File([bytes], name)); }, 0); }};
}
function folderEntry(name, children) {
  return {isFile: false, isDirectory: true, name: name, createReader: function () {
    var at = 0;
    return {readEntries: function (ok) {
      var batch = children.slice(at, at + 4);
      at += batch.length;
      setTimeout(function () { ok(batch); }, 0);
    }};
  }};
}
var children = arguments[1].map(function (f) {
  return fileEntry(f[0], Uint8Array.from(atob(f[1]), function (c) { return c.charCodeAt(0); }));
});
var folder = folderEntry(arguments[0], children);
var event = new Event('drop', {bubbles: true, cancelable: true});
Object.defineProperty(event, 'dataTransfer', {value: {
  items: [{kind: 'file', webkitGetAsEntry: function () { return folder; }}], files: []}});
zone.dispatchEvent(event);
"""


def drop_folder(driver, folder):
    files = []
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as source:
            files.append([name, base64.b64encode(source.read()).decode("ascii")])
    driver.execute_script(DROP_FOLDER, os.path.basename(folder), files)


def downloaded(driver, link_id, downloads):
    """Clicks the page's download link `link_id`: the name it offers and the bytes saved."""
    link = driver.find_element(By.ID, link_id)
    name = link.get_attribute("download")
    if not name or not link.get_attribute("href"):
        return name, None
    target = os.path.join(downloads, name)
    if os.path.exists(target):
        os.remove(target)
    link.click()
    end = time.monotonic() + 30
    while time.monotonic() < end:
        if os.path.exists(target) and not os.path.exists(target + ".crdownload"):
            with open(target, "rb") as saved:
                return name, saved.read()
        time.sleep(0.1)
    return name, None


def fill_rows(driver, add_id, list_id, rows):
    """Adds a row to the list for each of `rows` and types its fields (None: left empty)."""
    for fields in rows:
        driver.find_element(By.ID, add_id).click()
        row = driver.find_elements(By.CSS_SELECTOR, "#%s > *" % list_id)[-1]
        for box, text in zip(row.find_elements(By.TAG_NAME, "input"), fields):
            if text is not None:
                box.send_keys(text)


def remove_rows(driver, list_id):
    for button in driver.find_elements(By.CSS_SELECTOR, "#%s .remove" % list_id):
        button.click()


def click_run(driver):
    driver.find_element(By.CSS_SELECTOR, "#options button[type=submit]").click()
    return run_ended(driver)


def set_groups(driver, wanted):
    for box in driver.find_elements(By.CSS_SELECTOR, "#column-groups input"):
        if box.is_selected() != (box.get_attribute("value") in wanted):
            box.click()


def messages_beside_files(driver):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#files .messages')).map(function (m) { return m.textContent; });")


NAKKA_BANDS = [("10.708", "0.625", "0.103", "0.807"), ("8.763", "-0.314", "0.807", "1.503"),
               ("7.852", "-0.013", "1.503", "3.792"), ("3.907", "0.535", "3.792", "8.259"),
               ("9.653", "0.187", "8.259", "11.205")]


def check_pressure_study(driver, page_url, tool, examples, fixtures, downloads, failures):
    """The motor file of a pressure study, from the page's controls: the folder dropped, one case
    of each print-out (--cases), two densities (a third row left empty), the propellant's name and
    five burn-rate bands in mm/s and MPa (a sixth row left empty); then one band without
    pressures; then the motor file's box cleared (its band rows left as they were) and the
    densities removed: the note on the whole run; then a density of a name no print-out has; then
    other print-outs, whose names replace those offered."""
    study = os.path.join(fixtures, "motor", "pressure study")
    out = "tornevix-outputs"  # the page's folder for its outputs, as the messages name it
    common = ["--columns=motor", "--cases=6", "--density=POTASSIUM NITRATE=2.109", "--density=SORB=1489 kg/m3"]
    motor = ["--openmotor=%s/study.ric" % out, "--openmotor-name=KNSB study", "--burn-rate-units=mm-mpa"]
    with tempfile.TemporaryDirectory(prefix="tornevix-web-native-") as scratch:
        shutil.copytree(study, os.path.join(scratch, "pressure study"))
        os.mkdir(os.path.join(scratch, out))
        _, errors, code = native(tool, scratch, common + motor + ["--burn-rate=" + ",".join(b) for b in NAKKA_BANDS]
                                     + ["-o", out + "/t.tsv", "pressure study"])
        with open(os.path.join(scratch, out, "study.ric"), "rb") as written:
            ric = written.read()
        with open(os.path.join(scratch, out, "t.tsv"), encoding="utf-8", newline="") as written:
            table = written.read()
        _, one_band_errors, one_band_code = native(tool, scratch, common + motor + ["--burn-rate=10.708,0.625", "-o",
                                                                                   out + "/t.tsv", "pressure study"])
        with open(os.path.join(scratch, out, "study.ric"), "rb") as written:
            one_band_ric = written.read()
        warned_table, warned_errors, warned_code = native(tool, scratch, ["--columns=motor", "--cases=6", "pressure study"])
        _, refusal, refusal_code = native(tool, scratch, ["--columns=motor", "--cases=6", "--density=NOTHING=1.2",
                                                          "pressure study"])
    failures.check(code == 0 and one_band_code == 0 and "study.ric" in errors and ric.startswith(b"version:"),
                   "pressure study: the native tool gives %d and %d, %r" % (code, one_band_code, errors))
    failures.check(warned_code == 0 and warned_errors.count("\n") == 1 and refusal_code == 2,
                   "pressure study: the native tool gives %d, %r and %d" % (warned_code, warned_errors, refusal_code))
    failures.check(open_page(driver, page_url), "pressure study: the page is not ready: %r" % status_text(driver))
    set_groups(driver, ["motor"])
    driver.find_element(By.ID, "cases").send_keys("6")
    fill_rows(driver, "add-density", "density-rows", [("POTASSIUM NITRATE", "2.109"), (None, None), ("SORB", "1489 kg/m3")])
    motor_fields = ("openmotor-file-name", "openmotor-name", "burn-rate-units", "add-burn-rate")

    def enabled():
        return [driver.find_element(By.ID, i).is_enabled() for i in motor_fields]

    failures.check(not any(enabled()), "pressure study: the motor file's fields are enabled without it")
    driver.find_element(By.ID, "openmotor-file").click()
    failures.check(all(enabled()), "pressure study: the motor file's fields are not enabled with it")
    name_field = driver.find_element(By.ID, "openmotor-file-name")
    name_field.clear()
    name_field.send_keys("study")
    driver.find_element(By.ID, "openmotor-name").send_keys("KNSB study")
    Select(driver.find_element(By.ID, "burn-rate-units")).select_by_value("mm-mpa")
    fill_rows(driver, "add-burn-rate", "burn-rate-rows", NAKKA_BANDS[:3] + [(None,) * 4] + NAKKA_BANDS[3:])
    drop_folder(driver, study)
    ended = run_ended(driver)
    failures.check(ended == "done: 11 cases", "pressure study: the status reads %r" % ended)
    failures.check(text_of(driver, "table-text") == table,
                   "pressure study: the table differs from the native tool's:\n%r\n%r"
                   % (text_of(driver, "table-text")[:300], table[:300]))
    name, saved = downloaded(driver, "download-ric", downloads)
    failures.check(name == "study.ric" and saved == ric,
                   "pressure study: the motor file downloaded as %r is not the native tool's (%s and %d bytes)"
                   % (name, None if saved is None else len(saved), len(ric)))
    name, saved = downloaded(driver, "download-table", downloads)
    failures.check(name == "tornevix.tsv" and saved == table.encode("utf-8"),
                   "pressure study: the table downloaded as %r is not the native tool's" % name)
    failures.check(text_of(driver, "ric-messages") == errors.rstrip("\n"),
                   "pressure study: beside the motor file: %r, not %r" % (text_of(driver, "ric-messages"), errors))
    failures.check(messages_beside_files(driver) == [] and
                   driver.execute_script("return document.getElementById('general-messages').hidden"),
                   "pressure study: messages beside the print-outs or on the whole run: %r, %r"
                   % (messages_beside_files(driver), text_of(driver, "general-messages-text")))
    offered = wait_for(driver, "var o = document.querySelectorAll('#ingredient-names option');"
                               "return o.length ? Array.from(o).map(function (e) { return e.value; }) : null;", 30)
    failures.check(offered == ["POTASSIUM NITRATE", "SORBITOL"], "pressure study: the names offered are %r" % offered)

    # One band without pressures: it holds from 0 to 7e7 Pa.
    remove_rows(driver, "burn-rate-rows")
    fill_rows(driver, "add-burn-rate", "burn-rate-rows", [(" 10.708", "0.625 ")])  # blanks typed around them
    ended = click_run(driver)
    name, saved = downloaded(driver, "download-ric", downloads)
    failures.check(ended == "done: 11 cases" and saved == one_band_ric,
                   "one band: the status reads %r, the motor file is not the native tool's (%s and %d bytes)"
                   % (ended, None if saved is None else len(saved), len(one_band_ric)))
    failures.check(text_of(driver, "ric-messages") == one_band_errors.rstrip("\n"),
                   "one band: beside the motor file: %r, not %r" % (text_of(driver, "ric-messages"), one_band_errors))

    # No motor file (its band row stays, and is not given), no densities: each case has a
    # warning, and the line that counts them is a note on the whole run.
    driver.find_element(By.ID, "openmotor-file").click()
    remove_rows(driver, "density-rows")
    ended = click_run(driver)
    failures.check(ended == "done: 11 cases, 11 with warnings (see the note on the whole run)",
                   "warnings: the status reads %r" % ended)
    failures.check(text_of(driver, "table-text") == warned_table, "warnings: the table differs from the native tool's")
    failures.check(text_of(driver, "general-messages-text") == warned_errors.rstrip("\n") and messages_beside_files(driver) == [],
                   "warnings: the note on the whole run reads %r, %r beside the files; the tool says %r"
                   % (text_of(driver, "general-messages-text"), messages_beside_files(driver), warned_errors))
    failures.check(driver.execute_script("var l = document.getElementById('download-ric');"
                                         "return !l.hasAttribute('href') && getComputedStyle(l).display === 'none'"
                                         " && document.getElementById('ric-messages').hidden;"),
                   "warnings: the motor file of the run before is still offered")

    # A density for a name no print-out has: refused, in the tool's words.
    # The names are the same print-outs', read once: offered still when the row comes.
    offered = driver.execute_script("document.getElementById('add-density').click();"
                                    "return Array.from(document.querySelectorAll('#ingredient-names option'))"
                                    ".map(function (e) { return e.value; });")
    failures.check(offered == ["POTASSIUM NITRATE", "SORBITOL"], "refused density: the names offered are %r, the "
                                                                  "print-outs are the same" % offered)
    for box, text in zip(driver.find_elements(By.CSS_SELECTOR, "#density-rows input"), ("NOTHING", "1.2")):
        box.send_keys(text)
    ended = click_run(driver)
    failures.check(ended == "failed (exit status %d): %s" % (refusal_code, refusal.strip()),
                   "refused density: the status reads %r, the tool says %r (status %d)" % (ended, refusal, refusal_code))
    failures.check(text_of(driver, "table-text") == "", "refused density: a table is shown")

    # Other print-outs: the names of the ones before are no longer offered, and these' are read
    # when a density row is wanted.
    runs = os.path.join(examples, "runs")
    names = sorted(os.listdir(runs))
    listed, _, _ = native(tool, runs, ["--format=jsonl", "--columns=amounts"] + names)
    expected = []
    for line in listed.splitlines():
        for ingredient in json.loads(line)["ingredients"]:
            if ingredient["name"] not in expected:
                expected.append(ingredient["name"])
    remove_rows(driver, "density-rows")
    driver.find_element(By.ID, "print-outs").send_keys("\n".join(os.path.join(runs, n) for n in names))
    run_ended(driver)
    offered = driver.execute_script("return document.querySelectorAll('#ingredient-names option').length")
    failures.check(offered == 0, "other print-outs: %d names of the print-outs before are offered" % offered)
    driver.find_element(By.ID, "add-density").click()
    offered = wait_for(driver, "var o = document.querySelectorAll('#ingredient-names option');"
                               "return o.length ? Array.from(o).map(function (e) { return e.value; }) : null;", 30)
    failures.check(len(expected) > 2 and offered == expected,
                   "other print-outs: the names offered are %r, not %r" % (offered, expected))



def check_oxidizer(driver, page_url, tool, examples, failures):
    """--oxidizer from its field, with the mixture group. A tool that does not know the option yet
    refuses it: the page then shows the refusal as it shows any."""
    runs = os.path.join(examples, "runs")
    names = sorted(os.listdir(runs))
    arguments = ["--format=tsv", "--columns=mixture", "--oxidizer=POTASSIUM NITRATE,AMMONIUM PERCHLORATE"] + names
    table, refusal, code = native(tool, runs, arguments)
    failures.check(open_page(driver, page_url), "oxidizer: the page is not ready: %r" % status_text(driver))
    set_groups(driver, ["mixture"])
    driver.find_element(By.ID, "oxidizer").send_keys("POTASSIUM NITRATE,AMMONIUM PERCHLORATE")
    driver.find_element(By.ID, "print-outs").send_keys("\n".join(os.path.join(runs, n) for n in names))
    ended = run_ended(driver)
    if code == 0:
        failures.check(ended and ended.startswith("done") and text_of(driver, "table-text") == table,
                       "oxidizer: the status reads %r, the table %r, the native tool's %r"
                       % (ended, text_of(driver, "table-text")[:300], table[:300]))
    else:
        failures.check(ended == "failed (exit status %d): %s" % (code, refusal.strip()),
                       "oxidizer: the status reads %r, the tool says %r (status %d)" % (ended, refusal, code))
    # --cases in the more options takes the place of the page's field.
    driver.find_element(By.ID, "oxidizer").clear()
    driver.find_element(By.ID, "cases").send_keys("1")
    driver.find_element(By.ID, "more-options").send_keys("--cases=2")
    table, _, _ = native(tool, runs, ["--format=tsv", "--columns=mixture", "--cases=2"] + names)
    ended = click_run(driver)
    failures.check(ended and ended.startswith("done") and text_of(driver, "table-text") == table,
                   "--cases in the more options: the status reads %r, the table %r, the native tool's %r"
                   % (ended, text_of(driver, "table-text")[:300], table[:300]))
    # The motor file is the box's, which the page offers: not one of the more options.
    driver.find_element(By.ID, "more-options").clear()
    driver.find_element(By.ID, "more-options").send_keys("--openmotor=x.ric")
    ended = click_run(driver)
    failures.check(ended and ended.startswith("failed: the more options cannot hold --openmotor"),
                   "--openmotor in the more options: the status reads %r" % ended)


DROP = """
var zone = document.getElementById('drop-zone'), transfer = new DataTransfer();
arguments[0].forEach(function (f) {
  var bytes = Uint8Array.from(atob(f[1]), function (c) { return c.charCodeAt(0); });
  transfer.items.add(new File([bytes], f[0]));
});
zone.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
"""


def check_drop(driver, page_url, tool, examples, fixtures, failures):
    first = os.path.join(examples, "runs", "02 KNSB.txt")
    second = os.path.join(fixtures, "modern", "published", "02 KNSB.txt")
    other = os.path.join(examples, "runs", "01 AP-HTPB.txt")
    with tempfile.TemporaryDirectory(prefix="tornevix-web-native-") as scratch:
        for path, name in ((first, "02 KNSB.txt"), (second, "02 KNSB.txt (2)"), (other, "01 AP-HTPB.txt")):
            shutil.copy(path, os.path.join(scratch, name))
        table, _, code = native(tool, scratch, ["01 AP-HTPB.txt", "02 KNSB.txt", "02 KNSB.txt (2)"])
    failures.check(code == 0, "drop: the native tool gives %d" % code)
    failures.check(open_page(driver, page_url), "drop: the page is not ready: %r" % status_text(driver))
    dropped = []
    for path in (first, second, other):
        with open(path, "rb") as source:
            dropped.append([os.path.basename(path), base64.b64encode(source.read()).decode("ascii")])
    driver.execute_script(DROP, dropped)
    ended = run_ended(driver)
    failures.check(ended and ended.startswith("done"), "drop: the status reads %r" % ended)
    shown = text_of(driver, "table-text")
    failures.check(shown == table, "drop: the table differs from the native tool's:\n%r\n%r" % (shown[-300:], table[-300:]))


def main():
    if len(sys.argv) != 6:
        print(__doc__)
        return 2
    tool, page, examples, fixtures, version = sys.argv[1:]
    tool, examples, fixtures = os.path.abspath(tool), os.path.abspath(examples), os.path.abspath(fixtures)
    if not os.path.exists(page):
        print("%s is not built (scripts/build-web.sh builds it): skipped" % page)
        return SKIPPED
    chromium = find(["chromium", "chromium-browser", "google-chrome"])
    chromedriver = find(["chromedriver"])
    if not chromium or not chromedriver or webdriver is None:
        print("Chromium, chromedriver or Selenium is missing (chromium chromium-driver python3-selenium): skipped")
        return SKIPPED
    failures = Failures()
    page_url = "file://" + os.path.abspath(page)
    work = tempfile.mkdtemp(prefix="tornevix-web-check-")
    try:
        control_log = os.path.join(work, "controls.json")
        driver = browser(chromium, chromedriver, tempfile.mkdtemp(dir=work), control_log)
        try:
            check_controls(driver, work, failures)
        finally:
            driver.quit()
        seen = net_log_urls(control_log)
        for wanted in (IMAGE_REQUEST, WORKER_REQUEST):
            failures.check(wanted in seen, "the net log does not show the request for %s: the request check sees "
                                           "nothing (it saw %s)" % (wanted, seen))
        netlog = os.path.join(work, "page.json")
        downloads = tempfile.mkdtemp(dir=work)
        driver = browser(chromium, chromedriver, tempfile.mkdtemp(dir=work), netlog, downloads)
        try:
            # What the browser's own start page loaded is none of the page's.
            driver.get("about:blank")
            requested_urls(driver)
            check_files(driver, page_url, tool, examples, failures)
            check_folder(driver, page_url, tool, examples, failures)
            check_failure_beside_its_file(driver, page_url, tool, examples, fixtures, failures)
            check_options(driver, page_url, tool, examples, failures)
            check_many_cases(driver, page_url, tool, examples, failures)
            check_drop(driver, page_url, tool, examples, fixtures, failures)
            check_pressure_study(driver, page_url, tool, examples, fixtures, downloads, failures)
            check_oxidizer(driver, page_url, tool, examples, failures)
            failures.check(text_of(driver, "version") == version, "the page names version %r, not %r"
                           % (text_of(driver, "version"), version))
            urls = requested_urls(driver)
            resources = driver.execute_script(
                "return performance.getEntriesByType('resource').map(function(e){return e.name;})")
        finally:
            driver.quit()
        failures.check(page_url in urls, "the DevTools log does not show the page itself: %s" % urls)
        failures.check(not foreign(urls, page_url), "requests left the page: %s" % foreign(urls, page_url))
        failures.check(not foreign(resources, page_url), "the page fetched %s" % foreign(resources, page_url))
        outside = foreign(net_log_urls(netlog), page_url)
        failures.check(not outside, "the net log shows requests of the page or its worker: %s" % outside)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for message in failures.messages:
        print("FAILED: " + message)
    if not failures.messages:
        print("the page in Chromium: the same tables as the native tool, its messages beside their files, no request")
    return 1 if failures.messages else 0


if __name__ == "__main__":
    sys.exit(main())
