#!/usr/bin/env python3
"""Writes game/ui/scrollBars.png, the scroll bars of the game's own screens: 37 cells
in one band on a magenta separator, in groups of three (normal, pressed, inactive):
up and down arrows, the vertical thumb's top, middle and bottom, the vertical track,
left and right arrows, the horizontal thumb's left, middle and right, the horizontal
track, and the corner. Run from the repository root."""
import struct
import zlib

SEPARATOR = (255, 0, 255)
SHADES = [(120, 120, 120), (160, 160, 160), (70, 70, 70)]  # normal, pressed, inactive
TRACK = [(35, 35, 35), (55, 55, 55), (30, 30, 30)]
ARROW = (230, 230, 230)


def cell_size(index):
    if 6 <= index <= 8 or 12 <= index <= 14:
        return 16, 4
    if 24 <= index <= 26 or 30 <= index <= 32:
        return 4, 16
    return 16, 16


def cell_pixels(index):
    w, h = cell_size(index)
    group, state = divmod(index, 3)
    base = TRACK[state % 3] if group in (5, 11, 12) else SHADES[state % 3]
    pixels = [[base] * w for _ in range(h)]
    # Arrows: a triangle pointing up, down, left or right.
    direction = {0: "up", 1: "down", 6: "left", 7: "right"}.get(group)
    if direction:
        for i in range(5):
            for j in range(-i, i + 1):
                a, b = 8 + j, 5 + i if direction in ("up", "left") else 10 - i
                x, y = (a, b) if direction in ("up", "down") else (b, a)
                pixels[y][x] = ARROW if state != 2 else SHADES[0]
    return pixels


def write_png(path):
    cells = [cell_pixels(i) for i in range(37)]
    width = sum(len(c[0]) + 1 for c in cells)
    height = 18
    rows = [[SEPARATOR] * width for _ in range(height)]
    x = 0
    for cell in cells:
        for yy, line in enumerate(cell):
            rows[1 + yy][x:x + len(line)] = line
        x += len(cell[0]) + 1
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


write_png("game/ui/scrollBars.png")
