#!/usr/bin/env python3
"""Reads a recording of the game's sound (OpenAL's wave writer: mono, float32 or int16)
and the game's log, and tells what was heard:
  soundCapture.py CAPTURE.wav LOG [--break]
The log's "probe sound strike TIME" lines (tableProbes.cs's probeSoundTimes) cut the
recording into shots, the first strike aligned with the first sound heard; its "shot N"
lines give each shot's type: break, pot, foul or miss. It prints, per shot type, the
peak and the RMS of the loudest 10 ms and of the whole shot, then the ball clicks (sound
around 2900 Hz) and cushion knocks (a sudden rise around 170 Hz) of the first shot.
It fails when the recording peaks at 0.9 of full scale or above, and with --break also
when the first shot has no ball click or no cushion knock."""
import math
import re
import struct
import sys

HEADROOM = 0.9
WINDOW = 256


def read_wave(path):
    with open(path, "rb") as wave:
        data = wave.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        tag, length = struct.unpack("<4sI", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if tag == b"fmt ":
            fmt = list(struct.unpack("<HHIIHH", body[:16]))
            # An extensible format names the real one at the start of its sub-format.
            if fmt[0] == 0xFFFE and len(body) >= 26:
                fmt[0] = struct.unpack("<H", body[24:26])[0]
        elif tag == b"data":
            samples = body
            break
        at += 8 + length + (length & 1)
    if fmt is None or samples is None:
        sys.exit(f"{path}: no format or no data")
    kind, channels, rate, _, _, bits = fmt
    if channels != 1 or (kind, bits) not in ((1, 16), (3, 32)):
        sys.exit(f"{path}: not mono int16 or float32 ({kind}, {channels} channels, {bits} bits)")
    count = len(samples) // (bits // 8)
    if kind == 3:
        return rate, list(struct.unpack(f"<{count}f", samples[:count * 4]))
    return rate, [s / 32768 for s in struct.unpack(f"<{count}h", samples[:count * 2])]


def band(samples, start, frequency, rate):
    """The amplitude of a sine of frequency in WINDOW samples from start (Goertzel)."""
    coefficient = 2 * math.cos(2 * math.pi * frequency / rate)
    s1 = s2 = 0.0
    for x in samples[start:start + WINDOW]:
        s1, s2 = x + coefficient * s1 - s2, s1
    return 2 * math.sqrt(max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / WINDOW


def shots_of(log_path):
    """(strike times in s, shot types) from the log."""
    strikes, types, breaking = [], [], False
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            line = line.strip()
            if match := re.match(r"^probe sound strike (\d+)$", line):
                strikes.append(int(match.group(1)) / 1000)
            elif re.match(r"^frame \d+: player \d breaks$", line):
                breaking = True
            elif re.match(r"^shot \d+ frame \d+: ", line):
                if breaking:
                    types.append("break")
                elif " foul none " not in line:
                    types.append("foul")
                elif " pots none " not in line:
                    types.append("pot")
                else:
                    types.append("miss")
                breaking = False
    return strikes, types[:len(strikes)]


def main():
    capture, log_path = sys.argv[1], sys.argv[2]
    rate, samples = read_wave(capture)
    strikes, types = shots_of(log_path)
    if not strikes:
        sys.exit("FAIL: no strike in the log")
    loud = next((i for i, s in enumerate(samples) if abs(s) > 0.01), None)
    if loud is None:
        sys.exit("FAIL: the recording is silent")
    # The first sound comes a moment after the first strike: the cue ball's way to the rack.
    offset = loud / rate - strikes[0] - 0.25
    edges = [t + offset for t in strikes] + [len(samples) / rate]
    by_type = {}
    for kind, begin, end in zip(types, edges, edges[1:]):
        part = samples[max(0, round(begin * rate)):max(0, round(end * rate))]
        if not part:
            continue
        step = rate // 100
        loudest = max(math.sqrt(sum(x * x for x in part[i:i + step]) / len(part[i:i + step]))
                      for i in range(0, len(part), step))
        entry = by_type.setdefault(kind, [0, 0.0, 0.0, 0.0, 0])
        entry[0] += 1
        entry[1] = max(entry[1], max(abs(x) for x in part))
        entry[2] = max(entry[2], loudest)
        entry[3] += sum(x * x for x in part)
        entry[4] += len(part)
    print(f"{len(samples) / rate:.1f} s at {rate} Hz, {len(strikes)} shots")
    for kind, (count, peak, loudest, energy, length) in sorted(by_type.items()):
        print(f"{kind}: {count} shots, peak {peak:.3f}, loudest 10 ms RMS {loudest:.3f}, "
              f"RMS {math.sqrt(energy / length):.4f}")

    # The first shot's clicks and knocks, window by window.
    begin, end = max(0, round(edges[0] * rate)), round(edges[1] * rate)
    clicks = knocks = 0
    low = []
    for start in range(begin, end - WINDOW, WINDOW):
        high, knock = band(samples, start, 2900, rate), band(samples, start, 170, rate)
        if high > 0.02 and high > 2 * knock:
            clicks += 1
        if knock > 0.03 and knock > 2 * high and (not low or knock > 3 * min(low[-3:])):
            knocks += 1
        low.append(knock)
    print(f"first shot: {clicks} windows of ball clicks, {knocks} cushion knocks")
    peak = max(abs(x) for x in samples)
    print(f"peak {peak:.3f} of full scale, {sum(abs(x) >= 0.999 for x in samples)} samples at full scale")
    if peak >= HEADROOM:
        sys.exit(f"FAIL: the mix peaks at {peak:.3f}")
    if "--break" in sys.argv and (clicks == 0 or knocks == 0):
        sys.exit(f"FAIL: the break gave {clicks} click windows and {knocks} knocks")


main()
