#!/usr/bin/env python3
"""Runs a generator script in a scratch folder and compares every PNG and WAV file it
writes, in any subfolder, with the committed one at the same place beside the script:
the decoded pixels and samples, not the compressed bytes, which depend on the
compressor's version. A value may differ by one (the last bit of a maths library's
rounding); the generators decode unfiltered images only.
  generatedFiles.py GENERATOR.py"""
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib


def png_values(path):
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


def wav_values(path):
    with wave.open(path, "rb") as sound:
        return sound.getparams()[:3], sound.readframes(sound.getnframes())


def close(made, committed, sample_bytes):
    if len(made) != len(committed):
        return False
    if sample_bytes == 1:
        return all(abs(a - b) <= 1 for a, b in zip(made, committed))
    count = len(made) // 2
    return all(abs(a - b) <= 1 for a, b in zip(struct.unpack(f"<{count}h", made), struct.unpack(f"<{count}h", committed)))


def same(made, committed):
    if committed.endswith(".png"):
        (header, pixels), (header2, pixels2) = png_values(made), png_values(committed)
        return header == header2 and close(pixels, pixels2, 1)
    (params, samples), (params2, samples2) = wav_values(made), wav_values(committed)
    return params == params2 and close(samples, samples2, params[1])


generator = os.path.abspath(sys.argv[1])
committed = os.path.dirname(generator)
with tempfile.TemporaryDirectory() as scratch:
    subprocess.run([sys.executable, generator], cwd=scratch, check=True)
    made = sorted(os.path.relpath(os.path.join(folder, name), scratch)
                  for folder, _, names in os.walk(scratch) for name in names if name.endswith((".png", ".wav")))
    if not made:
        sys.exit("the generator wrote nothing")
    for name in made:
        path = os.path.join(committed, name)
        if not os.path.exists(path):
            sys.exit(f"{name} is not committed: run {os.path.basename(generator)} again")
        if not same(os.path.join(scratch, name), path):
            sys.exit(f"{name} differs from what {os.path.basename(generator)} makes: run it again")
print("PASS: " + " ".join(made))
