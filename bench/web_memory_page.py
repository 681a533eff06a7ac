#!/usr/bin/env python3
"""The page's side of bench/web_memory.sh: opens build-web/tornevix.html from disk in headless
Chromium (the browser check's driver, tests/web/browser_check.py), gives it one print-out through
its file input with the page's default options, and waits for the run to end.

Prints one line: SECONDS WASM_BYTES CASES SHA256, the wall-clock time from the file given to the
status line's "done", the size the module's memory had grown to (a WebAssembly memory never
shrinks: its size at the end is its peak), the cases the status line counts and the SHA-256 of
the table's text. Exit status 1 when the run fails or does not end in TIMEOUT seconds.

Usage: web_memory_page.py PAGE.html PRINT_OUT TIMEOUT
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_check  # noqa: E402  (the driver of the browser check)

DIGEST = """
var done = arguments[arguments.length - 1];
var text = document.getElementById('table-text').textContent;
crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)).then(function (digest) {
  done(Array.from(new Uint8Array(digest)).map(function (b) { return ('0' + b.toString(16)).slice(-2); }).join(''));
}, function (error) { done('no digest: ' + error); });
"""


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    page, print_out, timeout = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), float(sys.argv[3])
    chromium = browser_check.find(["chromium", "chromium-browser", "google-chrome"])
    chromedriver = browser_check.find(["chromedriver"])
    if not chromium or not chromedriver or browser_check.webdriver is None:
        print("Chromium, chromedriver or Selenium is missing (chromium chromium-driver python3-selenium)", file=sys.stderr)
        return 1
    work = tempfile.mkdtemp(prefix="tornevix-web-memory-")
    try:
        driver = browser_check.browser(chromium, chromedriver, os.path.join(work, "profile"),
                                       os.path.join(work, "net.json"))
        try:
            driver.set_script_timeout(120)
            if not browser_check.open_page(driver, "file://" + page):
                print("the page is not ready: %r" % browser_check.status_text(driver), file=sys.stderr)
                return 1
            started = time.monotonic()
            driver.find_element(browser_check.By.ID, "print-outs").send_keys(print_out)
            ended = browser_check.wait_for(driver, "var s = document.getElementById('status').textContent;"
                                                   "return /^(done|failed)/.test(s) ? s : null;", timeout)
            seconds = time.monotonic() - started
            if not ended or not ended.startswith("done: "):
                print("the page's run ends with %r" % (ended or browser_check.status_text(driver)), file=sys.stderr)
                return 1
            memory = driver.execute_script("return document.getElementById('status').dataset.memory")
            digest = driver.execute_async_script(DIGEST)
        finally:
            driver.quit()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%.3f %s %s %s" % (seconds, memory, ended.split()[1], digest))
    return 0


if __name__ == "__main__":
    sys.exit(main())
