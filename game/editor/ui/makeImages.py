#!/usr/bin/env python3
"""Writes the GUI editor's images (run here when they must change): bitmap arrays of
cells in one band below a magenta separator row, a separator column after each cell
(the first cell starts at the left edge, where rows are told apart).
  scrollBars.png  37 scroll bar cells (thumb caps 16 x 4 and 4 x 16, the rest 16 x 16)
  treeView.png    4 cells of 9 x 9 for the tree's expand and collapse marks
  menuBar.png     a check mark: normal, highlighted and disabled, 10 x 10 each
  icon.png        the control tree's icon, one 14 x 12 image"""
import struct
import zlib

SEPARATOR = (255, 0, 255)


def write_image(path, width, height, pixel):
    raw = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def write_png(path, cells):
    """cells: list of (width, height, pixel(x, y) -> rgb)."""
    width = sum(w + 1 for w, _, _ in cells)
    height = max(h for _, h, _ in cells) + 2
    rows = [[SEPARATOR] * width for _ in range(height)]
    x = 0
    for w, h, pixel in cells:
        for yy in range(h):
            for xx in range(w):
                rows[1 + yy][x + xx] = pixel(xx, yy)
        x += w + 1
    write_image(path, width, height, lambda x, y: rows[y][x])


def bevel(face):
    def pixel(x, y, w, h):
        if x == 0 or y == 0:
            return (250, 250, 250)
        if x == w - 1 or y == h - 1:
            return (120, 120, 120)
        return face
    return pixel


def scroll_cell(index):
    w, h = (16, 4) if index in (6, 7, 8, 12, 13, 14) else (4, 16) if index in (24, 25, 26, 30, 31, 32) else (16, 16)
    face = (200, 200, 200) if index % 6 < 3 else (225, 225, 225)
    edge = bevel(face)
    return (w, h, lambda x, y: edge(x, y, w, h))


def tree_cell(index):
    def pixel(x, y):
        if x in (0, 8) or y in (0, 8):
            return (90, 90, 90)
        if y == 4 and 2 <= x <= 6:
            return (0, 0, 0)
        if index % 2 == 0 and x == 4 and 2 <= y <= 6:
            return (0, 0, 0)
        return (255, 255, 255)
    return (9, 9, pixel)


def check_cell(colour):
    def pixel(x, y):
        mark = (x - 2 == 7 - y and 2 <= x <= 8) or (x <= 4 and y == x + 3)
        return colour if mark else (230, 230, 230)
    return (10, 10, pixel)


write_png("scrollBars.png", [scroll_cell(i) for i in range(37)])
write_png("treeView.png", [tree_cell(i) for i in range(4)])
write_png("menuBar.png", [check_cell((0, 0, 0)), check_cell((32, 100, 200)), check_cell((150, 150, 150))])
write_image("icon.png", 14, 12,
            lambda x, y: (90, 90, 90) if x in (0, 13) or y in (0, 11) else (120, 170, 230) if y < 4 else (250, 250, 250))
