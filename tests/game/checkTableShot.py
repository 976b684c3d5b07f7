#!/usr/bin/env python3
"""Checks a screen shot of the table screen at the start of a frame against the colours
its pictures are made of, at the places the game told in its "probe TAG ..." log lines
(tests/game/process/tableProbes.cs, probeScreenShot): the cloth at the table's centre,
the cue ball's white and the apex ball's colour on their spots, the cushion's colour
across the east cushion, six dark pockets, and something other than cloth drawn in the
scoreboard's box. Ball shading, the aiming guide and the number on a ball cover part of
a spot, so a spot passes when most of its pixels have the colour.
  checkTableShot.py SHOT.png LOG TAG GENERATOR.py"""
import sys

from screenPixels import generator_colours, read_png, shade_of

shot, log, tag, generator = sys.argv[1:5]
picture = read_png(shot)
colours = generator_colours(generator)
answers = {}
for line in open(log):
    words = line.split()
    if words[:2] == ["probe", tag] and len(words) > 2:
        answers.setdefault(words[2], []).append([float(w) if w[0].isdigit() or w[0] == "-" else w
                                                 for w in words[3:]])
if "end" not in answers:
    sys.exit(f"{tag}: the game gave no positions")
failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


def mostly(pixels, test):
    return sum(map(test, pixels)) * 10 >= len(pixels) * 6


def is_cloth(pixel):
    return shade_of(pixel, colours["CLOTH"], 0.85, 1.12, 10)


def point(words):
    return int(words[0]), int(words[1])


expect(answers["canvas"][0][:2] == [picture.width, picture.height],
       f"the shot is {picture.width}x{picture.height}, the canvas {answers['canvas'][0]}")
radius = answers["bank"][0][4] / 2 * answers["world"][0][2]
expect(radius >= 4, f"a ball is {radius * 2:.1f} pixels wide")

# Wide enough that the guide's arrow, when it crosses the centre, leaves most of it cloth.
centre = picture.disc(*point(answers["centre"][0]), radius * 2)
expect(mostly(centre, is_cloth), f"no cloth at the table's centre: {centre[len(centre) // 2]}")

white = picture.disc(*point(answers["cueball"][0]), radius * 0.4)
expect(mostly(white, lambda p: shade_of(p, colours["CUE_WHITE"], 0.75, 1.05, 14)),
       f"no white cue ball on its spot: {white[len(white) // 2]}")

apex = answers["apex"][0]
number = int(apex[2])
colour = colours["BALL_COLOURS"][number if number < 9 else number - 8]
ball = picture.disc(*point(apex), radius * 0.35)
expect(mostly(ball, lambda p: shade_of(p, colour, 0.7, 1.15, 20)),
       f"ball {number} at the apex is not {colour}: {ball[len(ball) // 2]}")

for pocket in answers["pocket"]:
    hole = picture.disc(*point(pocket), radius * 0.3)
    expect(mostly(hole, lambda p: max(p) < 45), f"no dark pocket at {point(pocket)}: {hole[0]}")

x0, y0, x1, y1 = (int(v) for v in answers["cushion"][0][:4])
steps = max(abs(x1 - x0), abs(y1 - y0), 1)
across = [picture.pixel(x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps) for i in range(steps + 1)]
cushion = [p for p in across if shade_of(p, colours["CUSHION"], 0.6, 1.25, 10) and
           not shade_of(p, colours["CLOTH"], 0.9, 1.05, 8)]
expect(len(cushion) >= 2, f"no cushion colour across the east cushion: {across}")

boxes = {box[0]: [int(v) for v in box[1:5]] for box in answers["box"]}
left, top, width, height = boxes["ScoreView"]
expect(width > 0 and height > 0 and picture.inside(left, top) and
       picture.inside(left + width - 1, top + height - 1), f"the scoreboard's box {boxes['ScoreView']}")
board = [picture.pixel(x, y) for y in range(max(top, 0), min(top + height, picture.height), 2)
         for x in range(max(left, 0), min(left + width, picture.width), 2)]
drawn = [p for p in board if not is_cloth(p)]
expect(len(drawn) >= 50 and len(set(board)) > 1,
       f"the scoreboard shows {len(set(board))} colours, {len(drawn)} pixels not cloth")

if failures:
    sys.exit(f"{tag}: " + "; ".join(failures) + "; simulation and table times {}".format(*answers["times"]))
print(f"{tag}: {picture.width}x{picture.height}, ball radius {radius:.1f} pixels, "
      f"apex ball {number}, {len(drawn)} scoreboard pixels not cloth")
