#!/usr/bin/env python3
"""Whether two windows' screen shots show the same balls at the same spots: at the canvas
point of every ball on the table (from the first log's "seat: balls SHOTS" line and its
probe TAG world answer, tests/game/process/tableProbes.cs), the average colour of a small
disc is alike in both pictures (only there: the aiming guide and the cue may differ).
  sameTablePictures.py A.png B.png LOG SHOTS TAG"""
import sys

from screenPixels import read_png

RADIUS = 3
TOLERANCE = 40


def average(picture, x, y):
    pixels = [picture.pixel(px, py) for px in range(x - RADIUS, x + RADIUS + 1)
              for py in range(y - RADIUS, y + RADIUS + 1) if picture.inside(px, py)]
    return [sum(p[i] for p in pixels) / len(pixels) for i in range(3)]


def main():
    first, second = read_png(sys.argv[1]), read_png(sys.argv[2])
    shots, tag = sys.argv[4], sys.argv[5]
    with open(sys.argv[3], encoding="utf-8", errors="replace") as log:
        lines = [line.strip() for line in log]
    balls = next(line for line in lines if line.split(" | ")[0] == "seat: balls " + shots)
    world = next(line for line in lines if line.startswith(f"probe {tag} world ")).split()[3:7]
    ox, oy, sx, sy = (float(v) for v in world)
    compared = 0
    for field in balls.split(" | ")[1:]:
        name, *where = field.split()
        if where == ["pocketed"]:
            continue
        x, y = round(ox + sx * float(where[0])), round(oy + sy * float(where[1]))
        a, b = average(first, x, y), average(second, x, y)
        if max(abs(u - v) for u, v in zip(a, b)) > TOLERANCE:
            print(f"{name} at {x} {y}: {[round(v) for v in a]} and {[round(v) for v in b]}")
            return 1
        compared += 1
    print(f"{compared} balls alike")
    return 0 if compared else 1


if __name__ == "__main__":
    sys.exit(main())
