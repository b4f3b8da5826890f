#!/usr/bin/env python3
"""The SHA-256 of the RGBA rows that a canvas shows for gridwitch-sim's frame.

Runs gridwitch-sim with the given arguments twice, for the frame as raw indices and as a PNG
whose palette is the colour table, and prints the hash of the frame in those colours (alpha
255), rows from the top, as the page hashes its canvas.
usage: native_frame.py GRIDWITCH_SIM [sim arguments...]
"""
import hashlib
import os
import struct
import subprocess
import sys
import tempfile


def png_palette(path):
    with open(path, "rb") as f:
        data = f.read()
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"PLTE":
            return data[at + 8:at + 8 + length]
        at += 12 + length
    raise SystemExit("native_frame.py: no palette in " + path)


def main():
    sim, args = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as work:
        raw, png = os.path.join(work, "frame.raw"), os.path.join(work, "frame.png")
        subprocess.run([sim, *args, "--frame", raw], check=True)
        subprocess.run([sim, *args, "--frame", png], check=True)
        palette = png_palette(png)
        table = [palette[3 * i:3 * i + 3] + b"\xff" for i in range(len(palette) // 3)]
        with open(raw, "rb") as f:
            indices = f.read()
    print(hashlib.sha256(b"".join(table[i] for i in indices)).hexdigest())


if __name__ == "__main__":
    main()
