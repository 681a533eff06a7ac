#!/usr/bin/env python3
"""Golden outputs: runs of the built tool whose every output byte is committed here and compared
exactly, the way zstd's command-line tests hold theirs.

Each folder of tests/golden/ is one case. Its file `run` says what the run starts from and how it
is started:

    # words on what the case holds
    copy SOURCE -> NAME     a file or folder of the checkout (SOURCE, from the top) copied as NAME
    arguments ARG ARG ...   the tool's arguments, split at blanks (none: the classic run)
    output NAME             a file the run writes, compared as the rest

and beside it the expected outputs: `exit-status`, `stdout`, `stderr`, and `out/NAME` for each
output. The tool runs in a fresh folder holding only the copies; its exit status, standard output
and error, and each named file must be the committed bytes, and it must write no other file.

Usage:
    golden.py TOOL [CASE...]               check the cases (all of them by default)
    golden.py --regenerate TOOL [CASE...]  write the expected outputs anew from TOOL's runs

Regenerate only on purpose, when an output is meant to change; then read `git diff tests/golden`
before committing it.
"""
import difflib
import pathlib
import shutil
import subprocess
import sys
import tempfile

GOLDEN = pathlib.Path(__file__).resolve().parent
TOP = GOLDEN.parent.parent


def read_case(folder):
    copies, arguments, outputs = [], [], []
    for number, line in enumerate((folder / "run").read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word == "copy" and " -> " in rest:
            source, name = rest.split(" -> ")
            copies.append((TOP / source, name))
        elif word == "arguments":
            arguments = rest.split()
        elif word == "output":
            outputs.append(rest)
        else:
            sys.exit(f"{folder / 'run'}:{number}: not understood: {line}")
    return copies, arguments, outputs


def files_under(folder):
    return {str(path.relative_to(folder)) for path in folder.rglob("*") if path.is_file()}


def run_case(tool, folder):
    """The case's outputs, as {name: bytes}: exit-status, stdout, stderr and out/NAME."""
    copies, arguments, outputs = read_case(folder)
    with tempfile.TemporaryDirectory(prefix="tornevix-golden-") as scratch:
        where = pathlib.Path(scratch)
        for source, name in copies:
            if source.is_dir():
                shutil.copytree(source, where / name)
            else:
                shutil.copyfile(source, where / name)
        before = files_under(where)
        done = subprocess.run([tool] + arguments, cwd=where, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=120)
        got = {"exit-status": f"{done.returncode}\n".encode(), "stdout": done.stdout, "stderr": done.stderr}
        for name in outputs:
            path = where / name
            got["out/" + name] = path.read_bytes() if path.is_file() else None
        unexpected = files_under(where) - before - set(outputs)
        return got, sorted(unexpected)


def shown(data):
    return ["(no file)\n"] if data is None else data.decode("utf-8", "replace").splitlines(keepends=True)


def check(tool, folder):
    got, unexpected = run_case(tool, folder)
    faults = [f"wrote a file it should not: {name}" for name in unexpected]
    for name, data in got.items():
        expected_path = folder / name
        expected = expected_path.read_bytes() if expected_path.is_file() else None
        if data != expected:
            diff = list(difflib.unified_diff(shown(expected), shown(data), f"expected {name}", f"got {name}"))
            faults.append(f"{name} differs:\n" + "".join(diff[:40]) + ("...\n" if len(diff) > 40 else ""))
    return faults


def regenerate(tool, folder):
    got, unexpected = run_case(tool, folder)
    if unexpected:
        sys.exit(f"{folder.name}: the run wrote files no `output` line names: {', '.join(unexpected)}")
    shutil.rmtree(folder / "out", ignore_errors=True)
    for name, data in got.items():
        if data is None:
            sys.exit(f"{folder.name}: the run wrote no {name}")
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        (folder / name).write_bytes(data)
    print(f"{folder.name}: expected outputs written")


def main(argv):
    again = argv[:1] == ["--regenerate"]
    argv = argv[1:] if again else argv
    if not argv:
        sys.exit(__doc__)
    tool = str(pathlib.Path(argv[0]).resolve())
    names = argv[1:] or sorted(path.parent.name for path in GOLDEN.glob("*/run"))
    failed = 0
    for name in names:
        folder = GOLDEN / name
        if not (folder / "run").is_file():
            sys.exit(f"no golden case {name} (no {folder / 'run'})")
        if again:
            regenerate(tool, folder)
            continue
        faults = check(tool, folder)
        if faults:
            failed += 1
            print(f"FAIL {name}:\n" + "\n".join(faults))
        else:
            print(f"same bytes: {name}")
    if failed:
        print(f"{failed} of {len(names)} golden cases differ; if the change is meant, regenerate them "
              f"(tests/golden/golden.py --regenerate TOOL) and read `git diff tests/golden`")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
