#!/usr/bin/env python3
"""Writes game/ui/scrollBars.png, the scroll bars of the game's own screens: 37 cells
in one band on a magenta separator, in groups of three (normal, pressed, inactive):
up and down arrows, the vertical thumb's top, middle and bottom, the vertical track,
left and right arrows, the horizontal thumb's left, middle and right, the horizontal
track, and the corner. Run from the repository root."""
from bitmapBand import write_band_png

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


write_band_png("game/ui/scrollBars.png", [cell_pixels(i) for i in range(37)], 18)
