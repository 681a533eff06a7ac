#!/usr/bin/env python3
"""Writes a file anew in one write(), as a program that prints a whole report at once writes it.

Usage: bench/write_in_one_piece.py FILE

A file written in small pieces (a generator's many writes of a few kilobytes) lies in the page
cache in small pages and reads back about half as fast as one written in one piece, which moves
the time of `wc -l` beside the tool's by as much: the benchmarks time what a real print-out gives.
"""

import os
import sys


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    path = argv[1]
    with open(path, "rb") as source:
        data = source.read()
    part = path + ".one-piece"
    fd = os.open(part, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        view = memoryview(data)
        while view:  # one write for anything below 2 GiB
            view = view[os.write(fd, view):]
    finally:
        os.close(fd)
    os.replace(part, path)


if __name__ == "__main__":
    main(sys.argv)
