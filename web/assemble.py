#!/usr/bin/env python3
"""Puts the page together: web/tornevix.html with its style, its scripts, the WASI shim of
web/vendor/ and tornevix.wasm (base64) inside, as one file that opens from disk.

Usage: web/assemble.py VERSION TORNEVIX.WASM OUT.html

The shim comes as ES modules; the page's worker is a classic script made from a blob, so the
modules are joined here into one script that defines `browser_wasi_shim` (what its index.js
exports). Only the import and export forms the shim's files use are taken; any other form fails
the build rather than being passed on.
"""

import base64
import pathlib
import re
import sys

WEB = pathlib.Path(__file__).resolve().parent
SHIM = WEB / "vendor" / "browser_wasi_shim"

NAME = r"[A-Za-z_$][\w$]*"
SPECIFIER = r"\"(\./[\w.]+\.js)\""


def names_list(text):
    """'A,B as C' -> [('A', 'A'), ('B', 'C')]: (local, exported)."""
    pairs = []
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        match = re.fullmatch(r"(%s)(?:\s+as\s+(%s))?" % (NAME, NAME), part)
        if not match:
            raise SystemExit("assemble.py: a name list the shim's modules did not have: %r" % text)
        pairs.append((match.group(1), match.group(2) or match.group(1)))
    return pairs


def module_function(specifier, code):
    """The module as a function that returns its exports."""
    exports = []  # (exported name, expression)
    requires = set()

    def require(other):
        requires.add(other)
        return '__module("%s")' % other

    def import_namespace(match):
        return "const %s=%s;" % (match.group(1), require(match.group(2)))

    def import_names(match):
        default, named, other = match.group(1), match.group(2), match.group(3)
        out = ""
        if default:
            out += "const %s=%s.default;" % (default, require(other))
        if named is not None:
            out += "const{%s}=%s;" % (",".join("%s:%s" % (a, b) for a, b in names_list(named)), require(other))
        return out

    def reexport_names(match):
        for local, exported in names_list(match.group(1)):
            exports.append((exported, "%s.%s" % (require(match.group(2)), local)))
        return ""

    def reexport_namespace(match):
        exports.append((match.group(1), require(match.group(2))))
        return ""

    def export_names(match):
        for local, exported in names_list(match.group(1)):
            exports.append((exported, local))
        return ""

    def export_declaration(match):
        exports.append((match.group(2), match.group(2)))
        return match.group(1) + " " + match.group(2)

    code = re.sub(r"import\s*\*\s*as\s+(%s)\s*from\s*%s\s*;" % (NAME, SPECIFIER), import_namespace, code)
    code = re.sub(r"import\s*(?:(%s)\s*,?\s*)?(?:\{([^}]*)\})?\s*from\s*%s\s*;" % (NAME, SPECIFIER), import_names, code)
    code = re.sub(r"export\s*\{([^}]*)\}\s*from\s*%s\s*;" % SPECIFIER, reexport_names, code)
    code = re.sub(r"export\s*\*\s*as\s+(%s)\s*from\s*%s\s*;" % (NAME, SPECIFIER), reexport_namespace, code)
    code = re.sub(r"export\s*\{([^}]*)\}\s*;", export_names, code)
    code = re.sub(r"export\s+(const|let|var|class|function)\s+(%s)" % NAME, export_declaration, code)
    left = re.search(r"(?<![\w$.])(import|export)(?=\s*[{*\"]|\s+[\w$])", code)
    if left:
        raise SystemExit("assemble.py: %s: a form of %s not taken: %r" % (specifier, left.group(1),
                                                                         code[left.start():left.start() + 60]))
    body = ",".join('"%s":%s' % (name, value) for name, value in exports)
    return requires, '"%s":function(){"use strict";%s\nreturn{%s};}' % (specifier, code, body)


def shim_script():
    modules = {}
    waiting = ["./index.js"]
    while waiting:
        specifier = waiting.pop()
        if specifier in modules:
            continue
        code = (SHIM / specifier[2:]).read_text(encoding="utf-8")
        requires, function = module_function(specifier, code)
        modules[specifier] = function
        waiting.extend(sorted(requires))
    return (
        "var browser_wasi_shim=(function(){\n"
        "var definitions={%s};\n"
        "var done={};\n"
        "function __module(name){if(!(name in done)){done[name]=null;done[name]=definitions[name]();}return done[name];}\n"
        'return __module("./index.js");\n'
        "})();\n" % ",\n".join(modules[name] for name in sorted(modules))
    )


def inlined(text, what, closing):
    if closing in text.lower():
        raise SystemExit("assemble.py: %s holds %r, which would end the element it goes in" % (what, closing))
    return text


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    version, wasm, out = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    page = (WEB / "tornevix.html").read_text(encoding="utf-8")
    parts = {
        "@STYLE@": inlined((WEB / "tornevix.css").read_text(encoding="utf-8"), "tornevix.css", "</style"),
        "@WORKER@": inlined(shim_script() + (WEB / "worker.js").read_text(encoding="utf-8"), "the worker", "</script"),
        "@PAGE@": inlined((WEB / "page.js").read_text(encoding="utf-8"), "page.js", "</script"),
        "@WASM@": base64.b64encode(wasm.read_bytes()).decode("ascii"),
        "@VERSION@": version,
    }
    for mark in parts:
        if mark not in page:
            raise SystemExit("assemble.py: tornevix.html has no %s" % mark)
    # One pass: what a part puts in is not searched for marks.
    page = re.sub("|".join(parts), lambda match: parts[match.group(0)], page)
    out.write_text(page, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
