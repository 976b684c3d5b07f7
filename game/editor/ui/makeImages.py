#!/usr/bin/env python3
"""Writes the GUI editor's images (run here when they must change): bitmap arrays of
cells in one band below a magenta separator row, a separator column after each cell
(the first cell starts at the left edge, where rows are told apart).
  scrollBars.png  37 scroll bar cells (thumb caps 16 x 4 and 4 x 16, the rest 16 x 16)
  treeView.png    13 cells of 16 x 20 for the control tree's rows, transparent around
                  the lines: 0 blank, 1 and 2 the last and another leaf's connector, 3 to 6
                  an expanded parent's button (alone, first, last, middle of its siblings),
                  7 to 10 a collapsed one's, 11 an ancestor's line, 12 the button's highlight
  menuBar.png     a check mark: normal, highlighted and disabled, 10 x 10 each
  icon.png        the control tree's icon, one 16 x 16 image as wide as a tree cell, so
                  the text follows the icon"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "scripts"))
from bitmapBand import SEPARATOR, write_png  # noqa: E402

CLEAR = (0, 0, 0, 0)


def write_image(path, width, height, pixel):
    """pixel(x, y) -> rgb, or rgba throughout."""
    write_png(path, [[pixel(x, y) for x in range(width)] for y in range(height)])


def write_band(path, cells, alpha=False):
    """cells: list of (width, height, pixel(x, y) -> rgb, or rgba with alpha)."""
    separator = SEPARATOR + (255,) if alpha else SEPARATOR
    width = sum(w + 1 for w, _, _ in cells)
    height = max(h for _, h, _ in cells) + 2
    rows = [[separator] * width for _ in range(height)]
    x = 0
    for w, h, pixel in cells:
        for yy in range(h):
            for xx in range(w):
                rows[1 + yy][x + xx] = pixel(xx, yy)
        x += w + 1
    write_png(path, rows)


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


TREE_W, TREE_H = 16, 20
MID_X, MID_Y = 7, 9
BOX = range(3, 12), range(5, 14)  # a 9 x 9 box around the middle


def tree_cell(up=False, down=False, right=False, box=None, highlight=False):
    """Lines from the middle up, down and right; box: "+" or "-" for a parent's button."""
    def pixel(x, y):
        in_box = box is not None and x in BOX[0] and y in BOX[1]
        if highlight:
            return (180, 200, 230, 255) if x in BOX[0] and y in BOX[1] else CLEAR
        if in_box:
            if x in (BOX[0][0], BOX[0][-1]) or y in (BOX[1][0], BOX[1][-1]):
                return (90, 90, 90, 255)
            if (y == MID_Y and 5 <= x <= 9) or (box == "+" and x == MID_X and 7 <= y <= 11):
                return (0, 0, 0, 255)
            return (255, 255, 255, 255)
        line = (140, 140, 140, 255)
        if x == MID_X and ((up and y <= MID_Y) or (down and y >= MID_Y)):
            return line
        if y == MID_Y and right and x >= MID_X:
            return line
        return CLEAR
    return (TREE_W, TREE_H, pixel)


def tree_cells():
    buttons = [dict(), dict(down=True), dict(up=True), dict(up=True, down=True)]
    return ([tree_cell(), tree_cell(up=True, right=True), tree_cell(up=True, down=True, right=True)] +
            [tree_cell(right=True, box="-", **lines) for lines in buttons] +
            [tree_cell(right=True, box="+", **lines) for lines in buttons] +
            [tree_cell(up=True, down=True), tree_cell(highlight=True)])


def icon_pixel(x, y):
    """A small window: a frame, a blue title bar and a white body."""
    if not (1 <= x <= 14 and 2 <= y <= 13):
        return CLEAR
    if x in (1, 14) or y in (2, 13):
        return (90, 90, 90, 255)
    return (120, 170, 230, 255) if y <= 5 else (250, 250, 250, 255)


def check_cell(colour):
    def pixel(x, y):
        mark = (x - 2 == 7 - y and 2 <= x <= 8) or (x <= 4 and y == x + 3)
        return colour if mark else (230, 230, 230)
    return (10, 10, pixel)


write_band("scrollBars.png", [scroll_cell(i) for i in range(37)])
write_band("treeView.png", tree_cells(), alpha=True)
write_band("menuBar.png", [check_cell((0, 0, 0)), check_cell((32, 100, 200)), check_cell((150, 150, 150))])
write_image("icon.png", 16, 16, icon_pixel)
