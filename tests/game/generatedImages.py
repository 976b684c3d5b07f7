#!/usr/bin/env python3
"""Runs an image generator script in a scratch folder and compares every PNG it writes
with the committed one beside the script, pixel by pixel (the decoded scanlines of
unfiltered images, as the generators write them).
  generatedImages.py GENERATOR.py"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def decoded(path):
    with open(path, "rb") as image:
        data = image.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    header, idat, at = None, b"", 8
    while at + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if tag == b"IHDR":
            header = body
        elif tag == b"IDAT":
            idat += body
        at += 12 + length
    return header, zlib.decompress(idat)


generator = os.path.abspath(sys.argv[1])
committed = os.path.dirname(generator)
with tempfile.TemporaryDirectory() as scratch:
    subprocess.run([sys.executable, generator], cwd=scratch, check=True)
    made = sorted(name for name in os.listdir(scratch) if name.endswith(".png"))
    if not made:
        sys.exit("the generator wrote no image")
    for name in made:
        if decoded(os.path.join(scratch, name)) != decoded(os.path.join(committed, name)):
            sys.exit(f"{name} differs from what {os.path.basename(generator)} makes: run it again")
print("PASS: " + " ".join(made))
