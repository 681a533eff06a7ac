#!/usr/bin/env python3
"""The report page in a real browser.

Writes the pages of a 100-case sweep, a 5-file comparison, a pressure study (11 files with the
same ingredients), a comparison of files with long names and placeholder densities, one case,
and a run past every bound of the page (2,000 one-case files of 3,043 ingredients with every
column group, a study of 31 files of 200 cases, 30 more sweeps) (through the test-only
make_report_page), opens each in headless Chromium from a file:// URL with
the network off, and checks the DOM it dumps, measured on the page as the browser laid it out:
every chart's SVG is there, the number of plotted points equals the number of cases, each point
and bar stands where the table's value puts it (within half a pixel), the maximum label names the
case of the highest impulse, a study's files share one chart per quantity with a legend, the axes
carry their units, no bar label is cut off by its chart and each keeps its case number, D-ISP
leaves out the placeholder densities and says so, the file list comes folded after the charts,
one case reads as a list that needs no sideways scrolling, sorting by a heading sorts the rows,
the page past every bound opens and lays out its bounded table and charts with the notes of what
they left out, and no request left the page. A screenshot of each chart page must show the charts' colours.

Usage: browser_check.py MAKE_REPORT_PAGE. Exit status 77 (skipped) when Chromium is missing.
"""

import html.parser
import json
import re
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIPPED = 77
BROWSER_SECONDS = 120
WINDOW = (1280, 1800)
SWEEP_CASES = 100
SWEEP_PEAK_CASE = 37
OKABE_ITO_BLUE = (0x00, 0x72, 0xB2)
# The first colour of the lines of several print-outs (Paul Tol's indigo).
TOL_INDIGO = (0x33, 0x22, 0x88)

# Injected into a copy of the page only: records where the browser drew each chart, point and
# bar (in CSS pixels of the page), what sorting by IMPULSESHIFTING does, and which resources the
# page fetched. The page's own security policy allows inline scripts, as its sorting needs.
PROBE = """<script>
(function(){
function box(e,prefix){var r=e.getBoundingClientRect();
 e.setAttribute(prefix+'left',r.left+scrollX);e.setAttribute(prefix+'top',r.top+scrollY);
 e.setAttribute(prefix+'width',r.width);e.setAttribute(prefix+'height',r.height);}
document.querySelectorAll('svg.chart, figure, details.files, ol.files li, ol.legend li, table.one-case, div.table-box, table.cases').forEach(function(s){box(s,'data-drawn-');});
document.querySelectorAll('svg.chart .point, svg.chart .bar, svg.chart .max-mark, svg.chart text').forEach(function(e){box(e,'data-drawn-');});
document.querySelectorAll('ol.files li').forEach(function(e){e.setAttribute('data-shown',e.checkVisibility?e.checkVisibility():'unknown');});
var t=document.getElementById('cases'),orders=[];
if(t){var heads=t.tHead.rows[0].cells;
for(var i=0;i<heads.length;i++){if(heads[i].textContent==='IMPULSESHIFTING'){
 for(var k=0;k<2;k++){heads[i].querySelector('button').click();
  orders.push([heads[i].getAttribute('aria-sort'),Array.prototype.map.call(t.tBodies[0].rows,function(r){return r.cells[i].textContent;})]);}}}}
document.body.setAttribute('data-sort-orders',JSON.stringify(orders));
document.body.setAttribute('data-scroll-width',document.documentElement.scrollWidth);
document.body.setAttribute('data-inner-width',innerWidth);
document.body.setAttribute('data-resources',JSON.stringify(performance.getEntriesByType('resource').map(function(e){return e.name;})));
})();
</script>"""


class Element:
    def __init__(self, tag, attrs, parent):
        self.tag = tag
        self.attrs = dict(attrs)
        self.parent = parent
        self.children = []
        self.text = ""

    def classes(self):
        return self.attrs.get("class", "").split()

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find_all(self, tag=None, cls=None):
        return [e for e in self.walk() if (tag is None or e.tag == tag) and (cls is None or cls in e.classes())]

    def all_text(self):
        return self.text + "".join(child.all_text() for child in self.children)

    def number(self, name):
        return float(self.attrs[name])


class TreeBuilder(html.parser.HTMLParser):
    VOID = {"meta", "br", "img", "input", "link", "hr", "col", "wbr"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Element("#root", {}, None)
        self.current = self.root

    def handle_starttag(self, tag, attrs):
        element = Element(tag, attrs, self.current)
        self.current.children.append(element)
        if tag not in self.VOID:
            self.current = element

    def handle_startendtag(self, tag, attrs):
        self.current.children.append(Element(tag, attrs, self.current))

    def handle_endtag(self, tag):
        node = self.current
        while node is not None and node.tag != tag:
            node = node.parent
        if node is not None and node.parent is not None:
            self.current = node.parent

    def handle_data(self, data):
        # Text goes to the innermost open element, as a child text node would.
        holder = Element("#text", {}, self.current)
        holder.text = data
        self.current.children.append(holder)


def parse(page):
    builder = TreeBuilder()
    builder.feed(page)
    builder.close()
    return builder.root


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)
        return condition


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def run_browser(chromium, work, url, extra):
    profile = tempfile.mkdtemp(prefix="profile-", dir=work)
    netlog = os.path.join(work, "netlog-%d.json" % len(os.listdir(work)))
    command = [chromium, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
               "--disable-extensions", "--disable-background-networking", "--disable-sync",
               "--disable-component-update", "--disable-default-apps", "--hide-scrollbars",
               # The browser's own clock check is no request of the page's.
               "--disable-features=NetworkTimeServiceQuerying",
               "--host-resolver-rules=MAP * ~NOTFOUND", "--user-data-dir=" + profile,
               "--log-net-log=" + netlog, "--window-size=%d,%d" % WINDOW] + extra + [url]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=BROWSER_SECONDS, stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        raise RuntimeError("chromium exited with %d: %s" % (result.returncode, result.stderr[-2000:]))
    return result.stdout.decode("utf-8"), netlog


def urls_requested(netlog):
    """The URLs the page asked the network for, from Chromium's net log. The browser's own
    requests (its clock, updates, accounts) have no initiating origin; a page's have one (a
    file:// page's is "null")."""
    with open(netlog, encoding="utf-8") as log:
        text = log.read()
    # A log the browser did not close lacks its closing brackets.
    text = text.rstrip().rstrip(",")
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


def check_self_contained(page, failures, name):
    lowered = page.lower()
    failures.check("default-src 'none'" in page, name + ": no content security policy forbidding requests")
    for marker in ("http:", "https:", "//", "src=", "href=", "url(", "@import", "@font-face"):
        failures.check(marker not in lowered, "%s: the page holds %r, a way to fetch something" % (name, marker))


def check_network(netlog, resources, failures, name):
    outside = [u for u in urls_requested(netlog) if not u.startswith("file:")]
    failures.check(not outside, "%s: requests outside the page: %s" % (name, outside[:5]))
    failures.check(not resources,
                   "%s: the page fetched resources: %s" % (name, resources))


def table_of(root):
    table = [t for t in root.find_all("table") if t.attrs.get("id") == "cases"][0]
    headings = [th.all_text() for th in table.find_all("th")]
    rows = {}
    for tr in table.find_all("tbody")[0].find_all("tr"):
        cells = dict(zip(headings, (td.all_text() for td in tr.find_all("td"))))
        rows[(cells["SOURCE"], int(cells["CASE"]))] = cells
    return headings, rows


def drawn_centre(element):
    return (element.number("data-drawn-left") + element.number("data-drawn-width") / 2,
            element.number("data-drawn-top") + element.number("data-drawn-height") / 2)


def page_position(svg, value, axis):
    """Where the browser puts `value` on `axis` ('x' or 'y') of `svg`, in page pixels."""
    view = [float(v) for v in svg.attrs["viewbox"].split()]
    scale = svg.number("data-drawn-width") / view[2]
    low, high = svg.number("data-%s-low" % axis), svg.number("data-%s-high" % axis)
    if axis == "x":
        start, end = svg.number("data-plot-left"), svg.number("data-plot-right")
        return svg.number("data-drawn-left") + (start + (value - low) / (high - low) * (end - start)) * scale
    start, end = svg.number("data-plot-bottom"), svg.number("data-plot-top")
    return svg.number("data-drawn-top") + (start + (value - low) / (high - low) * (end - start)) * scale


def check_sorting(root, rows, failures, name):
    body = root.find_all("body")[0]
    orders = json.loads(body.attrs.get("data-sort-orders", "[]"))
    if not failures.check(len(orders) == 2, name + ": sorting by IMPULSESHIFTING did not run"):
        return
    values = sorted(float(r["IMPULSESHIFTING"]) for r in rows.values())
    (first_state, first), (second_state, second) = orders
    failures.check(first_state == "ascending" and [float(v) for v in first] == values,
                   name + ": a click on IMPULSESHIFTING does not sort the rows ascending")
    failures.check(second_state == "descending" and [float(v) for v in second] == values[::-1],
                   name + ": a second click does not sort them descending")


def check_sweep(root, failures):
    name = "sweep"
    headings, rows = table_of(root)
    failures.check(len(rows) == SWEEP_CASES, "sweep: the table has %d rows" % len(rows))
    panels = root.find_all("svg", "sweep-panel")
    failures.check(len(panels) == 4, "sweep: %d sweep panels, 4 expected" % len(panels))
    wanted = [["IMPULSESHIFTING", "IMPULSEFROZEN"], ["T(K)CHAMBER"], ["C*SHIFTING"], ["MOLWEIGHTCHAMBER"]]
    worst = 0.0
    for panel, columns in zip(panels, wanted):
        failures.check("viewbox" in panel.attrs, "sweep: a panel without a viewBox")
        source = panel.attrs["data-source"]
        x_column = panel.attrs["data-x-column"]
        failures.check(x_column == "AMMONIUM PERCHLORATE", "sweep: x is %r" % x_column)
        series = panel.find_all("g", "series")
        failures.check([s.attrs["data-column"] for s in series] == columns,
                       "sweep: a panel shows %s" % [s.attrs["data-column"] for s in series])
        for one in series:
            column = one.attrs["data-column"]
            points = one.find_all("circle", "point")
            failures.check(len(points) == len(rows), "sweep: %s has %d points for %d cases" % (column, len(points), len(rows)))
            failures.check(sorted(int(p.attrs["data-case"]) for p in points) == sorted(c for _, c in rows),
                           "sweep: %s does not plot each case once" % column)
            for point in points:
                row = rows[(source, int(point.attrs["data-case"]))]
                x, y = drawn_centre(point)
                dx = abs(x - page_position(panel, float(row[x_column]), "x"))
                dy = abs(y - page_position(panel, float(row[column]), "y"))
                worst = max(worst, dx, dy)
                failures.check(dx <= 0.5 and dy <= 0.5, "sweep: %s case %s drawn %.2f, %.2f px off its table values"
                               % (column, point.attrs["data-case"], dx, dy))
    best = max(rows.values(), key=lambda r: (float(r["IMPULSESHIFTING"]), -int(r["CASE"])))
    labels = root.find_all("text", "max-label")
    if failures.check(len(labels) == 1, "sweep: %d maximum labels" % len(labels)):
        label = labels[0]
        failures.check(label.attrs["data-case"] == best["CASE"] == str(SWEEP_PEAK_CASE),
                       "sweep: the maximum label names case %s, the highest impulse is case %s"
                       % (label.attrs["data-case"], best["CASE"]))
        words = label.all_text()
        failures.check("case %s" % best["CASE"] in words and best["IMPULSESHIFTING"] in words
                       and best["AMMONIUM PERCHLORATE"] in words,
                       "sweep: the maximum label reads %r" % words)
    marks = root.find_all("circle", "max-mark")
    if failures.check(len(marks) == 1, "sweep: %d maximum marks" % len(marks)):
        x, y = drawn_centre(marks[0])
        failures.check(abs(x - page_position(panels[0], float(best["AMMONIUM PERCHLORATE"]), "x")) <= 0.5 and
                       abs(y - page_position(panels[0], float(best["IMPULSESHIFTING"]), "y")) <= 0.5,
                       "sweep: the maximum mark is not on the highest point")
    check_units(panels, failures, name, "AMMONIUM PERCHLORATE (weight as printed)")
    for panel in panels:
        for text in panel.find_all("text"):
            check_inside(text, panel, failures, "sweep: the text")
    check_sorting(root, rows, failures, name)
    failures.check(not root.find_all("svg", "comparison"), "sweep: a comparison chart for one file")
    check_labels_clear(root, failures, name)
    return worst


def check_comparison(root, failures):
    headings, rows = table_of(root)
    failures.check(len(rows) == 6, "comparison: the table has %d rows" % len(rows))
    failures.check(not root.find_all("svg", "sweep-panel"), "comparison: a sweep chart for files without a sweep")
    charts = root.find_all("svg", "comparison")
    failures.check([c.attrs["data-column"] for c in charts] == ["IMPULSESHIFTING", "D-ISPSHIFTING"],
                   "comparison: charts of %s" % [c.attrs.get("data-column") for c in charts])
    cases_of = {}
    for source, _ in rows:
        cases_of[source] = cases_of.get(source, 0) + 1
    worst = 0.0
    for chart in charts:
        column = chart.attrs["data-column"]
        bars = chart.find_all("rect", "bar")
        failures.check(len(bars) == len(rows), "comparison: %s has %d bars for %d cases" % (column, len(bars), len(rows)))
        values = []
        for bar in bars:
            row = rows[(bar.attrs["data-source"], int(bar.attrs["data-case"]))]
            value = float(row[column])
            values.append(value)
            right = bar.number("data-drawn-left") + bar.number("data-drawn-width")
            left = bar.number("data-drawn-left")
            off = max(abs(right - page_position(chart, value, "x")), abs(left - page_position(chart, 0.0, "x")))
            worst = max(worst, off)
            failures.check(off <= 0.5, "comparison: the %s bar of %s is %.2f px off" % (column, row["SOURCE"], off))
        failures.check(values == sorted(values, reverse=True), "comparison: %s bars not highest first" % column)
        labels = [t.all_text() for t in chart.find_all("text", "bar-label")]
        expected = [b.attrs["data-source"] + (" #" + b.attrs["data-case"] if cases_of[b.attrs["data-source"]] > 1 else "")
                    for b in bars]
        failures.check(labels == expected, "comparison: %s labels %s, expected %s" % (column, labels, expected))
        for label in chart.find_all("text", "bar-label"):
            check_inside(label, chart, failures, "comparison: the bar label")
    failures.check(('<b>&"quoted".txt', 1) in rows,
                   "comparison: the file name holding <b>&\" does not read back as text")
    failure_items = [li.all_text() for li in root.find_all("li", "failure")]
    failures.check(failure_items == ["tornevix: 02 KNDX.txt:147: the print-out ends inside case 2: no IMPULSE "
                                     "heading after the exhaust section (failure 62)"],
                   "comparison: failures listed as %s" % failure_items)
    check_sorting(root, rows, failures, "comparison")
    return worst


UNITS = {"IMPULSESHIFTING": "Shifting impulse (s)", "IMPULSEFROZEN": "Frozen impulse (s)",
         "T(K)CHAMBER": "Chamber temperature (K)", "C*SHIFTING": "Characteristic velocity C* (ft/s)",
         "MOLWEIGHTCHAMBER": "Molecular weight (g/mol)"}
# A panel of one print-out shows both impulses against one axis.
IMPULSES = "Impulse (s)"


def check_points(panel, series, rows, x_column, failures, name):
    """Each point of `series` where its case's table values put it; the farthest, in pixels."""
    worst = 0.0
    source = series.attrs.get("data-source", panel.attrs.get("data-source"))
    column = series.attrs["data-column"]
    for point in series.find_all("circle", "point"):
        row = rows[(source, int(point.attrs["data-case"]))]
        x, y = drawn_centre(point)
        dx = abs(x - page_position(panel, float(row[x_column]), "x"))
        dy = abs(y - page_position(panel, float(row[column]), "y"))
        worst = max(worst, dx, dy)
        failures.check(dx <= 0.5 and dy <= 0.5, "%s: %s of %s case %s drawn %.2f, %.2f px off its table values"
                       % (name, column, source, point.attrs["data-case"], dx, dy))
    return worst


def check_units(panels, failures, name, x_title):
    for panel in panels:
        ys = [t.all_text() for t in panel.find_all("text", "y-title")]
        xs = [t.all_text() for t in panel.find_all("text", "x-title")]
        column = panel.find_all("g", "series")[0].attrs["data-column"]
        two = len(panel.find_all("g", "series")) == 2 and "data-source" in panel.attrs
        failures.check(ys == [IMPULSES if two else UNITS[column]], "%s: the %s panel's y axis reads %s" % (name, column, ys))
        failures.check(xs == [x_title], "%s: the x axis reads %s" % (name, xs))


def check_study(root, failures):
    name = "study"
    headings, rows = table_of(root)
    sources = sorted({source for source, _ in rows})
    failures.check(len(sources) == 11 and len(rows) == 220, "study: %d files, %d rows" % (len(sources), len(rows)))
    figures = root.find_all("figure", "sweep")
    failures.check(len(figures) == 1 and "sweep-group" in figures[0].classes(),
                   "study: %d sweep figures, one for the whole study expected" % len(figures))
    panels = root.find_all("svg", "sweep-panel")
    columns = ["IMPULSESHIFTING", "IMPULSEFROZEN", "T(K)CHAMBER", "C*SHIFTING", "MOLWEIGHTCHAMBER"]
    failures.check([p.find_all("g", "series")[0].attrs["data-column"] for p in panels] == columns,
                   "study: panels of %s" % [p.find_all("g", "series")[0].attrs["data-column"] for p in panels])
    legend = figures[0].find_all("li") if figures else []
    legend = [li for li in legend if li.parent is not None and "legend" in li.parent.classes()]
    failures.check(sorted(li.attrs["data-source"] for li in legend) == sources,
                   "study: the legend names %s" % [li.attrs.get("data-source") for li in legend])
    failures.check(all(li.number("data-drawn-height") > 0 for li in legend), "study: a legend entry is not shown")
    look_of = {li.attrs["data-source"]: (li.attrs["data-colour"], li.attrs["data-dashes"]) for li in legend}
    failures.check(len(set(look_of.values())) == len(look_of), "study: two files' lines look alike")
    worst = 0.0
    for panel in panels:
        series = panel.find_all("g", "series")
        failures.check(sorted(s.attrs["data-source"] for s in series) == sources,
                       "study: a panel's lines are of %s" % [s.attrs.get("data-source") for s in series])
        for one in series:
            line = one.find_all("polyline")[0]
            failures.check((one.attrs["fill"], line.attrs.get("stroke-dasharray", "")) == look_of[one.attrs["data-source"]],
                           "study: the line of %s is not as its legend shows it" % one.attrs["data-source"])
            failures.check(len(one.find_all("circle", "point")) == 20, "study: a line without its 20 points")
            worst = max(worst, check_points(panel, one, rows, "AMMONIUM PERCHLORATE", failures, name))
    best = max(rows.values(), key=lambda r: (float(r["IMPULSESHIFTING"]), -sources.index(r["SOURCE"]), -int(r["CASE"])))
    # In the panel where a place clear of the lines is free, else under it.
    labels = root.find_all("text", "max-label") + root.find_all("p", "max-label")
    if failures.check(len(labels) == 1, "study: %d maximum labels" % len(labels)):
        failures.check((labels[0].attrs.get("data-source"), labels[0].attrs["data-case"]) == (best["SOURCE"], best["CASE"]),
                       "study: the maximum label names %s case %s, the highest impulse is %s case %s"
                       % (labels[0].attrs.get("data-source"), labels[0].attrs["data-case"], best["SOURCE"], best["CASE"]))
        if labels[0].tag == "text":
            check_inside(labels[0], panels[0], failures, "study: the maximum label")
    check_units(panels, failures, name, "AMMONIUM PERCHLORATE (weight as printed)")
    check_labels_clear(root, failures, name)
    return worst


def drawn_box(element):
    left, top = element.number("data-drawn-left"), element.number("data-drawn-top")
    return left, top, left + element.number("data-drawn-width"), top + element.number("data-drawn-height")


def segment_meets_box(a, b, box):
    """Whether the segment from a to b meets the box (left, top, right, bottom): Liang and Barsky."""
    low, high = 0.0, 1.0
    for p, d, start, end in ((a[0], b[0] - a[0], box[0], box[2]), (a[1], b[1] - a[1], box[1], box[3])):
        if d == 0:
            if p < start or p > end:
                return False
            continue
        t1, t2 = (start - p) / d, (end - p) / d
        if t1 > t2:
            t1, t2 = t2, t1
        low, high = max(low, t1), min(high, t2)
        if low > high:
            return False
    return True


def check_labels_clear(root, failures, name):
    """In every chart, no text's box (as the browser drew it, 0.5 px in from each side) overlaps
    another text's or meets a drawn line (a polyline's segments, in page pixels). Answers the
    number of texts and of segments measured."""
    texts_measured, segments_measured = 0, 0
    for svg in root.find_all("svg", "chart"):
        view = [float(v) for v in svg.attrs["viewbox"].split()]
        scale = svg.number("data-drawn-width") / view[2]
        origin = (svg.number("data-drawn-left"), svg.number("data-drawn-top"))
        segments = []
        for line in svg.find_all("polyline"):
            points = [tuple(float(v) for v in p.split(",")) for p in line.attrs.get("points", "").split()]
            points = [(origin[0] + x * scale, origin[1] + y * scale) for x, y in points]
            segments += list(zip(points, points[1:]))
        boxes = []
        for text in svg.find_all("text"):
            if not text.all_text().strip() or text.number("data-drawn-width") == 0:
                continue
            left, top, right, bottom = drawn_box(text)
            boxes.append(((left + 0.5, top + 0.5, right - 0.5, bottom - 0.5), text.all_text()))
        texts_measured += len(boxes)
        segments_measured += len(segments)
        for i, (box, words) in enumerate(boxes):
            for other, other_words in boxes[i + 1:]:
                failures.check(not (box[0] < other[2] and other[0] < box[2] and box[1] < other[3] and other[1] < box[3]),
                               "%s: the text %r lies over %r" % (name, words, other_words))
            for a, b in segments:
                if segment_meets_box(a, b, box):
                    failures.check(False, "%s: the text %r lies over a line (%.1f, %.1f to %.1f, %.1f)"
                                   % (name, words, a[0], a[1], b[0], b[1]))
                    break
    return texts_measured, segments_measured


def check_no_sideways_scrolling(root, failures, name):
    body = root.find_all("body")[0]
    failures.check(int(body.attrs["data-scroll-width"]) <= int(body.attrs["data-inner-width"]),
                   "%s: the page scrolls sideways (%s px wide in %s)"
                   % (name, body.attrs["data-scroll-width"], body.attrs["data-inner-width"]))


def check_pressures(root, failures):
    """A pressure study of several files under a long common path: the legend names the pressures
    (atm, psi beside it), not the paths, in the order of the pressures; the page adds each quantity
    against the pressure and the best case at each pressure; labels lie clear; no sideways
    scrolling."""
    name = "pressures"
    headings, rows = table_of(root)
    groups = root.find_all("figure", "sweep-group")
    if failures.check(len(groups) == 1, "pressures: %d charts of the study" % len(groups)):
        legend = [li for li in groups[0].find_all("li") if "legend" in li.parent.classes()]
        shown = [li.find_all("span", "line-name")[0].all_text() for li in legend]
        failures.check(len(legend) == 11 and all(re.fullmatch(r"\d+(\.\d+)? atm \(\d+(\.\d+)? psi\)", s) for s in shown),
                       "pressures: the legend names %s" % shown)
        atm = [float(s.split()[0]) for s in shown]
        failures.check(atm == sorted(atm), "pressures: the legend is not in the order of the pressures: %s" % atm)
        for li in legend:
            source = li.attrs["data-source"]
            cases = [r for (s, _), r in rows.items() if s == source]
            failures.check(cases and all(r["P(ATM)CHAMBER"] == li.attrs["data-name"].split()[0] for r in cases),
                           "pressures: the legend names %s for %s" % (li.attrs["data-name"], source))
            failures.check("/" not in li.all_text(), "pressures: a legend entry shows a path: %r" % li.all_text())
            failures.check(li.number("data-drawn-width") > 0, "pressures: a legend entry is not shown")
    studies = root.find_all("figure", "pressure-study")
    if failures.check(len(studies) == 1, "pressures: %d pressure studies" % len(studies)):
        panels = studies[0].find_all("svg", "pressure-panel")
        failures.check(len(panels) == 6, "pressures: %d panels against the pressure" % len(panels))
        for panel in panels:
            failures.check([t.all_text() for t in panel.find_all("text", "x-title")] == ["Chamber pressure (atm)"],
                           "pressures: a panel's x axis reads %s" % [t.all_text() for t in panel.find_all("text", "x-title")])
        best = studies[0].find_all("table", "best-at-pressure")
        failures.check(best and len(best[0].find_all("tbody")[0].find_all("tr")) == 11,
                       "pressures: no best case at each of the 11 pressures")
    texts, segments = check_labels_clear(root, failures, name)
    failures.check(texts > 100 and segments > 1000, "pressures: only %d texts and %d segments measured" % (texts, segments))
    check_no_sideways_scrolling(root, failures, name)
    return 0.0


def check_singles(root, failures):
    """114 single propellants and a study: scatter plots of the impulse against the real densities
    and the chamber temperature, each point where its values put it, its name on hover; the best
    named beside their points, clear of every line and label; the list; the study one bar."""
    name = "singles"
    headings, rows = table_of(root)
    plots = root.find_all("svg", "scatter-panel")
    worst = 0.0
    if failures.check(len(plots) == 2, "singles: %d scatter plots" % len(plots)):
        singles = [r for (s, _), r in rows.items() if not s.startswith("propellants/study/")]
        real = [r for r in singles if float(r["DENSITY GM/CC"]) >= 0.001]
        for plot, column, expected in zip(plots, ("DENSITY GM/CC", "T(K)CHAMBER"), (real, singles)):
            points = plot.find_all("circle", "point")
            failures.check(len(points) == len(expected), "singles: %s has %d points, %d expected"
                           % (column, len(points), len(expected)))
            for point in points:
                x, y = drawn_centre(point)
                dx = abs(x - page_position(plot, float(point.attrs["data-x"]), "x"))
                dy = abs(y - page_position(plot, float(point.attrs["data-y"]), "y"))
                worst = max(worst, dx, dy)
                failures.check(point.find_all("title") and point.find_all("title")[0].all_text(),
                               "singles: a point without its name")
            failures.check(worst <= 0.5, "singles: a point is drawn %.2f px off its values" % worst)
            labels = plot.find_all("text", "point-label")
            failures.check(labels, "singles: no point is named beside it in %s" % column)
    items = root.find_all("table", "singles")
    failures.check(items and len(items[0].find_all("tbody")[0].find_all("tr")) == 114, "singles: the list lacks its 114")
    bars = [b for c in root.find_all("svg", "comparison") for b in c.find_all("rect", "bar")]
    study_bars = [b for b in bars if b.attrs["data-source"].startswith("propellants/study/")]
    failures.check(len(study_bars) == 2 and all(b.attrs.get("data-sweep-cases") == "220" for b in study_bars),
                   "singles: the study is %d bars" % len(study_bars))
    texts, segments = check_labels_clear(root, failures, name)
    failures.check(texts > 100 and segments > 500, "singles: only %d texts and %d segments measured" % (texts, segments))
    check_no_sideways_scrolling(root, failures, name)
    return worst


def check_o_f(root, failures):
    """A hybrid's O/F study: O/F along the sweeps' x, each point where its O/F puts it (the table's
    O/F, to 5 digits), labels clear, no sideways scrolling."""
    name = "o_f"
    panels = root.find_all("svg", "sweep-panel")
    failures.check(panels and all(p.attrs["data-x-column"] == "O/F" for p in panels), "o_f: x is not O/F")
    for panel in panels:
        xs = [t.all_text() for t in panel.find_all("text", "x-title")]
        failures.check(xs == ["O/F (the oxidizers' weight over the rest)"], "o_f: the x axis reads %s" % xs)
    worst = 0.0
    for panel in panels:
        for point in panel.find_all("circle", "point"):
            x, _ = drawn_centre(point)
            worst = max(worst, abs(x - page_position(panel, float(point.attrs["data-x"]), "x")))
            failures.check(len(point.attrs["data-x"].replace(".", "").lstrip("0")) <= 5,
                           "o_f: O/F %s is not the table's 5 digits" % point.attrs["data-x"])
    failures.check(worst <= 0.5, "o_f: a point is drawn %.2f px off its O/F" % worst)
    legend = [li.attrs.get("data-name", "") for li in root.find_all("li") if "legend" in li.parent.classes()]
    failures.check(legend[:3] and all(n.endswith(" psi)") for n in legend[:3]), "o_f: the legend names %s" % legend[:3])
    check_labels_clear(root, failures, name)
    check_no_sideways_scrolling(root, failures, name)
    return worst


def check_inside(text, svg, failures, what):
    """The drawn text lies inside its chart (an SVG draws nothing outside its box)."""
    left, top = text.number("data-drawn-left"), text.number("data-drawn-top")
    right, bottom = left + text.number("data-drawn-width"), top + text.number("data-drawn-height")
    svg_left, svg_top = svg.number("data-drawn-left"), svg.number("data-drawn-top")
    svg_right, svg_bottom = svg_left + svg.number("data-drawn-width"), svg_top + svg.number("data-drawn-height")
    failures.check(left >= svg_left - 0.5 and right <= svg_right + 0.5 and top >= svg_top - 0.5
                   and bottom <= svg_bottom + 0.5,
                   "%s %r is cut off: drawn %.1f to %.1f, its chart %.1f to %.1f"
                   % (what, text.all_text(), left, right, svg_left, svg_right))


def check_many(root, failures):
    headings, rows = table_of(root)
    cases_of = {}
    for source, _ in rows:
        cases_of[source] = cases_of.get(source, 0) + 1
    charts = root.find_all("svg", "comparison")
    failures.check([c.attrs["data-column"] for c in charts] == ["IMPULSESHIFTING", "D-ISPSHIFTING"],
                   "many: charts of %s" % [c.attrs.get("data-column") for c in charts])
    real = [r for r in rows.values() if float(r["DENSITY GM/CC"]) >= 0.001]
    worst = 0.0
    for chart, expected in zip(charts, (len(rows), len(real))):
        column = chart.attrs["data-column"]
        bars = chart.find_all("rect", "bar")
        failures.check(len(bars) == expected, "many: %s has %d bars, %d expected" % (column, len(bars), expected))
        labels = chart.find_all("text", "bar-label")
        for bar, label in zip(bars, labels):
            source = bar.attrs["data-source"]
            words = label.all_text()
            if cases_of[source] > 1:
                failures.check(words.endswith(" #" + bar.attrs["data-case"]),
                               "many: the label %r lost its case number %s" % (words, bar.attrs["data-case"]))
            failures.check(words == source + (" #" + bar.attrs["data-case"] if cases_of[source] > 1 else "")
                           or "\u2026" in words, "many: the label %r is neither whole nor shortened" % words)
            check_inside(label, chart, failures, "many: the bar label")
            failures.check(label.number("data-drawn-left") + label.number("data-drawn-width")
                           <= bar.number("data-drawn-left") + 0.5, "many: the label %r runs into its bar" % words)
            value = float(rows[(source, int(bar.attrs["data-case"]))][column])
            off = abs(bar.number("data-drawn-left") + bar.number("data-drawn-width") - page_position(chart, value, "x"))
            worst = max(worst, off)
            failures.check(off <= 0.5, "many: the %s bar of %s is %.2f px off" % (column, source, off))
        if column == "D-ISPSHIFTING":
            failures.check(all(float(rows[(b.attrs["data-source"], int(b.attrs["data-case"]))]["DENSITY GM/CC"]) >= 0.001
                               for b in bars), "many: a D-ISP bar of a placeholder density")
    notes = [p for p in root.find_all("p") if p.attrs.get("id") == "density-placeholder"]
    failures.check(len(notes) == 1 and notes[0].attrs.get("data-cases") == str(len(rows) - len(real)),
                   "many: no note of the %d cases left out of D-ISP" % (len(rows) - len(real)))
    # The file list: after the charts, folded, so that the charts are on the first screen.
    details = root.find_all("details", "files")
    if failures.check(len(details) == 1, "many: no folded file list"):
        failures.check("open" not in details[0].attrs, "many: the file list is unfolded")
        last_chart = max(c.number("data-drawn-top") + c.number("data-drawn-height") for c in charts)
        failures.check(details[0].number("data-drawn-top") >= last_chart, "many: the file list stands before a chart")
        items = details[0].find_all("li")
        failures.check(len(items) == len(cases_of) and all(li.attrs.get("data-shown") == "false" for li in items),
                       "many: the folded file list shows its files")
        failures.check(details[0].number("data-drawn-height") < 40,
                       "many: the folded file list takes %.0f px" % details[0].number("data-drawn-height"))
    failures.check(charts and charts[0].number("data-drawn-top") < WINDOW[1], "many: the first chart is not on the first screen")
    for chart in charts:
        for title in chart.find_all("text", "x-title"):
            failures.check(title.all_text() in ("Shifting impulse (s)", "Density impulse (s\u00b7g/cm\u00b3)"),
                           "many: a bar chart's axis reads %r" % title.all_text())
    check_sorting(root, rows, failures, "many")
    check_labels_clear(root, failures, "many")
    return worst


def check_one(root, failures):
    lists = root.find_all("table", "one-case")
    if not failures.check(len(lists) == 1, "one: %d case lists" % len(lists)):
        return 0.0
    lines = lists[0].find_all("tr")
    pairs = [([c.all_text() for c in tr.find_all("th")], [c.all_text() for c in tr.find_all("td")]) for tr in lines]
    failures.check(all(len(th) == 1 and len(td) == 1 for th, td in pairs), "one: a line that is not heading, value")
    headings = [th[0] for th, _ in pairs]
    # The performance first, then the amounts.
    failures.check(headings[:3] == ["SOURCE", "CASE", "DENSITY LB/CU-IN"] and len(headings) == 45
                   and headings[-3:] == ["EX-TSHIFTING", "POTASSIUM NITRATE", "SORBITOL"],
                   "one: the list's headings are %s" % headings)
    failures.check(dict((th[0], td[0]) for th, td in pairs).get("IMPULSESHIFTING") == "164.35",
                   "one: the list's impulse is not the case's")
    body = root.find_all("body")[0]
    failures.check(int(body.attrs["data-scroll-width"]) <= int(body.attrs["data-inner-width"]),
                   "one: the page scrolls sideways (%s px wide in %s)" % (body.attrs["data-scroll-width"], body.attrs["data-inner-width"]))
    failures.check(not root.find_all("svg", "chart"), "one: a chart for one case")
    return 0.0


# The page's bounds (src/report/page_bounds.hpp) that the large page reaches.
TABLE_ROWS = 2000
SWEEP_CHARTS = 24
GROUP_LINES = 28
SWEEP_POINTS = 12000
SINGLE_POINTS = 1000


def check_large(root, failures):
    name = "large"
    headings, rows = table_of(root)
    notes = {p.attrs.get("id"): p for p in root.find_all("p", "note") if p.attrs.get("id")}
    for note in ("table-cut", "table-columns-cut", "sweeps-cut", "files-cut"):
        failures.check(note in notes, "large: no note %s of what the page left out" % note)
    table = [t for t in root.find_all("table") if t.attrs.get("id") == "cases"][0]
    body_rows = table.find_all("tbody")[0].find_all("tr")
    failures.check(len(body_rows) == TABLE_ROWS, "large: the table has %d rows" % len(body_rows))
    if "table-columns-cut" in notes:
        shown = int(notes["table-columns-cut"].attrs["data-columns"])
        failures.check(len(headings) == shown and all(len(tr.find_all("td")) == shown for tr in body_rows),
                       "large: the table's rows do not all have the %d columns its note says" % shown)
        failures.check(int(notes["table-columns-cut"].attrs["data-table-columns"]) > 10 * shown,
                       "large: the table output's columns are not many more than the page's")
    failures.check(table.number("data-drawn-width") > 0 and table.number("data-drawn-height") > 0,
                   "large: the table is not laid out")
    box = root.find_all("div", "table-box")[0]
    failures.check(box.number("data-drawn-width") <= WINDOW[0], "large: the table's box is wider than the window")
    figures = root.find_all("figure", "sweep")
    failures.check(len(figures) == SWEEP_CHARTS, "large: %d sweep charts" % len(figures))
    groups = [f for f in figures if "sweep-group" in f.classes()]
    if failures.check(len(groups) == 1, "large: %d charts of several files" % len(groups)):
        legend = [li for li in groups[0].find_all("li") if "legend" in li.parent.classes()]
        failures.check(len(legend) == GROUP_LINES and all(li.number("data-drawn-height") > 0 for li in legend),
                       "large: the study's legend shows %d entries" % len(legend))
        failures.check(groups[0].find_all("p", "lines-cut"), "large: no note of the study's lines left out")
        failures.check(groups[0].find_all("p", "thinned"), "large: no note of the study's thinned lines")
    points = [p for panel in root.find_all("svg", "sweep-panel") for p in panel.find_all("circle", "point")]
    failures.check(0 < len(points) <= SWEEP_POINTS, "large: %d points drawn in the sweeps" % len(points))
    scattered = [p for panel in root.find_all("svg", "scatter-panel") for p in panel.find_all("circle", "point")]
    failures.check(0 < len(scattered) <= 2 * SINGLE_POINTS, "large: %d points of single propellants" % len(scattered))
    worst = 0.0
    for panel in root.find_all("svg", "sweep-panel"):
        failures.check(panel.number("data-drawn-width") > 0 and panel.number("data-drawn-height") > 0,
                       "large: a panel is not laid out")
        for point in panel.find_all("circle", "point"):
            x, y = drawn_centre(point)
            dx = abs(x - page_position(panel, float(point.attrs["data-x"]), "x"))
            dy = abs(y - page_position(panel, float(point.attrs["data-y"]), "y"))
            worst = max(worst, dx, dy)
        failures.check(len(panel.find_all("g", "series")) <= GROUP_LINES, "large: a panel of more lines than its bound")
    failures.check(worst <= 0.5, "large: a point is drawn %.2f px off its values" % worst)
    check_sorting(root, rows, failures, name)
    return worst


def png_pixels(path):
    """(width, height, rows of RGB(A) bytes) of an 8-bit RGB or RGBA PNG, without PIL."""
    with open(path, "rb") as image:
        data = image.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("PNG form %s not read here" % (header,))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        previous = line
    return width, height, channels, rows


def check_screenshot(path, failures, name, charts=True):
    if not failures.check(os.path.exists(path) and os.path.getsize(path) > 0, name + ": no screenshot"):
        return
    width, height, channels, rows = png_pixels(path)
    failures.check((width, height) == WINDOW, "%s: screenshot is %dx%d" % (name, width, height))
    colours, blue = set(), 0
    for line in rows[::2]:
        for x in range(0, width * channels, channels * 2):
            pixel = tuple(line[x:x + 3])
            colours.add(pixel)
            if pixel in (OKABE_ITO_BLUE, TOL_INDIGO):
                blue += 1
    failures.check(len(colours) >= 16, "%s: screenshot nearly blank (%d colours)" % (name, len(colours)))
    if charts:
        failures.check(blue >= 50, "%s: the charts' blue is missing from the screenshot (%d pixels)" % (name, blue))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    make_page = sys.argv[1]
    chromium = find_chromium()
    if not chromium:
        print("no Chromium installed: skipped")
        return SKIPPED
    failures = Failures()
    work = tempfile.mkdtemp(prefix="tornevix-report-")
    try:
        pages = {
            "sweep": [make_page, "sweep", str(SWEEP_CASES), str(SWEEP_PEAK_CASE)],
            "comparison": [make_page, "comparison"],
            "study": [make_page, "study"],
            "pressures": [make_page, "pressures"],
            "singles": [make_page, "singles"],
            "o_f": [make_page, "o_f"],
            "many": [make_page, "many"],
            "one": [make_page, "one"],
            "large": [make_page, "large"],
        }
        checks = {"sweep": check_sweep, "comparison": check_comparison, "study": check_study, "many": check_many,
                  "one": check_one, "large": check_large, "pressures": check_pressures, "singles": check_singles,
                  "o_f": check_o_f}
        # The request check must see a page's request: a page with an external image first.
        control = os.path.join(work, "control.html")
        with open(control, "w", encoding="utf-8") as page_file:
            page_file.write('<!DOCTYPE html><html><body><img src="http://example.invalid/x.png"></body></html>')
        _, netlog = run_browser(chromium, work, "file://" + control, ["--dump-dom"])
        if not urls_requested(netlog):
            print("FAILED: the net log does not show a page's request: the request check sees nothing")
            return 1
        for name, command in pages.items():
            page_path = os.path.join(work, name + ".html")
            subprocess.run(command + [page_path], check=True, timeout=60)
            with open(page_path, encoding="utf-8") as page_file:
                page = page_file.read()
            check_self_contained(page, failures, name)

            probed_path = os.path.join(work, name + "-probed.html")
            with open(probed_path, "w", encoding="utf-8") as probed:
                probed.write(page.replace("</body>", PROBE + "</body>"))
            started = time.monotonic()
            dom, netlog = run_browser(chromium, work, "file://" + probed_path, ["--dump-dom"])
            print("%s: a page of %.1f MB, opened and laid out in %.1f s"
                  % (name, len(page.encode("utf-8")) / 1e6, time.monotonic() - started))
            root = parse(dom)
            body = root.find_all("body")
            charts_expected = name != "one"
            if not failures.check(body and (root.find_all("svg", "chart") or not charts_expected),
                                  name + ": no chart in the dumped DOM"):
                continue
            check_network(netlog, json.loads(body[0].attrs.get("data-resources", "[]")), failures, name)
            worst = checks[name](root, failures)
            if charts_expected:
                print("%s: the farthest point or bar is %.3f px from its table value" % (name, worst))

            shot = os.path.join(work, name + ".png")
            _, netlog = run_browser(chromium, work, "file://" + page_path, ["--screenshot=" + shot])
            check_network(netlog, [], failures, name + " (screenshot)")
            check_screenshot(shot, failures, name, charts_expected)
            if os.environ.get("TORNEVIX_KEEP_SCREENSHOTS"):
                shutil.copy(shot, os.path.join(os.environ["TORNEVIX_KEEP_SCREENSHOTS"], name + ".png"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for message in failures.messages:
        print("FAILED: " + message)
    return 1 if failures.messages else 0


if __name__ == "__main__":
    sys.exit(main())
