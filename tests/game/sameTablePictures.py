#!/usr/bin/env python3
"""Whether two windows' screen shots show the same balls at the same spots: at the canvas
point of every ball on the table (from the first log's "seat: balls SHOTS" line and its
probe TAG world and bank answers, tests/game/process/tableProbes.cs), the ball's colour is
alike in both pictures (only there: the aiming guide and the cue may differ).
A ball's turn is not part of what the windows share (only places are), so a stripe may
face the camera in one window and its white cap in the other: the colour compared is that
of the ball's coloured pixels, or of the whole ball where it has (almost) none; a ball that
shows its colour in one picture and a white cap in the other is alike when the cap is light
(a ball, not cloth or shadow).
  sameTablePictures.py A.png B.png LOG SHOTS TAG"""
import sys

from screenPixels import read_png

TOLERANCE = 40
# A pixel whose channels spread this far is part of a ball's colour, not white or black.
COLOURED = 60
# The share of the ball's radius looked at: its rim is shaded and meets the cloth.
INNER = 0.7
# Every channel of a white cap's mean is above this; the cloth's and shadows' are not.
LIGHT = 150


def mean(pixels):
    return [sum(p[i] for p in pixels) / len(pixels) for i in range(3)]


def ball_colour(picture, x, y, radius):
    """The ball's colour, and whether it shows (almost) no colour: a cap or the cue ball."""
    reach = int(radius)
    pixels = [picture.pixel(px, py) for px in range(x - reach, x + reach + 1)
              for py in range(y - reach, y + reach + 1)
              if picture.inside(px, py) and (px - x) ** 2 + (py - y) ** 2 <= radius * radius]
    coloured = [p for p in pixels if max(p[:3]) - min(p[:3]) > COLOURED]
    if len(coloured) * 10 >= len(pixels):
        return mean(coloured), False
    return mean(pixels), True


def alike(first, second):
    (a, a_plain), (b, b_plain) = first, second
    if a_plain != b_plain:
        return min(a if a_plain else b) > LIGHT
    return max(abs(u - v) for u, v in zip(a, b)) <= TOLERANCE


def main():
    first, second = read_png(sys.argv[1]), read_png(sys.argv[2])
    shots, tag = sys.argv[4], sys.argv[5]
    with open(sys.argv[3], encoding="utf-8", errors="replace") as log:
        lines = [line.strip() for line in log]
    balls = next(line for line in lines if line.split(" | ")[0] == "seat: balls " + shots)
    world = next(line for line in lines if line.startswith(f"probe {tag} world ")).split()[3:7]
    ox, oy, sx, sy = (float(v) for v in world)
    ball_size = float(next(line for line in lines if line.startswith(f"probe {tag} bank ")).split()[7])
    radius = max(2.0, ball_size / 2 * abs(sx) * INNER)
    compared = 0
    for field in balls.split(" | ")[1:]:
        name, *where = field.split()
        if where == ["pocketed"]:
            continue
        x, y = round(ox + sx * float(where[0])), round(oy + sy * float(where[1]))
        a, b = ball_colour(first, x, y, radius), ball_colour(second, x, y, radius)
        if not alike(a, b):
            print(f"{name} at {x} {y}: {[round(v) for v in a[0]]} and {[round(v) for v in b[0]]}")
            return 1
        compared += 1
    print(f"{compared} balls alike")
    return 0 if compared else 1


if __name__ == "__main__":
    sys.exit(main())
