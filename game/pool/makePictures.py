#!/usr/bin/env python3
"""Writes every picture of the pool game (run in this folder when they must change),
all drawn here from shapes and colours:
  objects/equipment/balls/standard/standard.<n>.b.png
                    the skins of balls 0 (the cue ball) to 15, 128 x 128: the ball's upper
                    half seen from above its pole, as the sphere mesh maps it (its lower
                    half shows the same picture mirrored); stripes run through the pole, so
                    a ball at rest shows its colour at its centre; the number sits in a
                    white disc 35 degrees from the pole
  images/ballNumbers.png   the number overlays, 4 x 4 cells of 32 x 32 (cell n: ball n,
                           cell 0 empty)
  images/ballShadow.png, ballShading.png, ballHighlight.png, ballEnvironment.png,
  images/ballPocketing.png the ball's overlays, 64 x 64; the light lies toward the bottom
                           edge of the shading and specular pictures (ballImages.cs
                           gives these and the numbers the names the balls look up)
  images/cloth.png, cushion.png (the rubber across its 16 rows, the cloth side at the
  bottom), rail.png (wood, the same way), pocket.png, tray.png (a channel along its length)
  images/cueStick.png      16 x 512, the tip at the top
  images/guidePulse.png    the light that runs along the aiming guide's arrows
  images/menuBackground.png
  images/powerFrame.png, powerColour.png, powerGrey.png (the power bar, filled from the
  left), mojoFrame.png, mojoColour.png, mojoGrey.png (the mojo meter, from the bottom),
  spinBall.png, spinBallGrey.png, spinTick.png (the spin picker), fade.png
  images/dialog.png (3 bands of 3 cells), questFrame.png (3 bands of 5 cells: side, tab,
  tab's end, fill, side), profileSlot.png (3 bands of 3 cells): the frames' bitmap arrays
  images/scorePanel.png, scoreTurn.png (the scoreboard's backdrop and whose-turn marker),
  scoreBalls.png (4 x 4 cells of 32 x 32, cell n: ball n seen flat), odometerFrame.png,
  odometerDigits.png (16 cells of 16 x 16 down a column: 0 to 9, then blank),
  odometerBlank.png (the same column all blank, for the hidden spinning wheel)"""
import math
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from bitmapBand import write_png, write_sheet_png  # noqa: E402

CUE_WHITE = (244, 242, 230)
# The 6 and 14 a much darker green than the cloth, or they would vanish on it.
BALL_COLOURS = {1: (245, 200, 20), 2: (20, 60, 190), 3: (210, 30, 30), 4: (90, 30, 140),
                5: (245, 110, 20), 6: (5, 80, 40), 7: (130, 30, 30), 8: (18, 18, 18)}
CLOTH = (30, 120, 70)
CUSHION = (22, 95, 55)
WOOD = (110, 58, 28)
DIGITS = {  # 3 x 5 glyphs, rows top to bottom
    "0": ("###", "#.#", "#.#", "#.#", "###"), "1": (".#.", "##.", ".#.", ".#.", "###"),
    "2": ("###", "..#", "###", "#..", "###"), "3": ("###", "..#", ".##", "..#", "###"),
    "4": ("#.#", "#.#", "###", "..#", "..#"), "5": ("###", "#..", "###", "..#", "###"),
    "6": ("###", "#..", "###", "#.#", "###"), "7": ("###", "..#", ".#.", ".#.", ".#."),
    "8": ("###", "#.#", "###", "#.#", "###"), "9": ("###", "#.#", "###", "..#", "###")}


def clamp(value, low=0.0, high=1.0):
    return max(low, min(high, value))


def smooth_step(edge0, edge1, value):
    t = clamp((value - edge0) / (edge1 - edge0))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def shade(colour, factor):
    return tuple(round(clamp(c * factor, 0, 255)) for c in colour)


def picture(width, height, pixel):
    """Rows of pixel(x, y) taken at the pixel centres, scaled to -1 .. 1 across."""
    return [[pixel((x + 0.5) / width * 2 - 1, (y + 0.5) / height * 2 - 1) for x in range(width)]
            for y in range(height)]


def noise(x, y, seed=0):
    """A repeatable value in 0 .. 1 for a whole pixel."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def number_strokes(text, u, v, height):
    """Whether (u, v), measured from the number's centre, falls on a stroke of text drawn
    height high in the 3 x 5 glyphs."""
    cell = height / 5
    width = len(text) * 3 * cell + (len(text) - 1) * cell
    col = math.floor((u + width / 2) / cell)
    row = math.floor((v + height / 2) / cell)
    if not 0 <= row < 5 or col < 0:
        return False
    glyph, offset = divmod(col, 4)
    return glyph < len(text) and offset < 3 and DIGITS[text[glyph]][row][offset] == "#"


NUMBER_POLE = (0.0, math.cos(math.radians(35)), math.sin(math.radians(35)))
NUMBER_DISC = math.radians(22)


def skin(number):
    """The skin's texel (u, v) in -1 .. 1 is the sphere point (u, sqrt(1 - u² - v²), v)."""
    colour = BALL_COLOURS.get(number if number < 9 else number - 8, CUE_WHITE)
    striped = number > 8
    # Tangent axes at the number's centre: east along x, north toward the pole.
    east = (1.0, 0.0, 0.0)
    north = (0.0, NUMBER_POLE[2], -NUMBER_POLE[1])

    def pixel(u, v):
        r2 = min(u * u + v * v, 1.0)
        point = (u, math.sqrt(1.0 - r2), v)
        base = colour
        if striped and abs(point[0]) > 0.5:
            base = CUE_WHITE
        if number == 0:
            return base
        angle = math.acos(clamp(sum(a * b for a, b in zip(point, NUMBER_POLE)), -1, 1))
        if angle < NUMBER_DISC:
            across = sum(a * b for a, b in zip(point, east))
            up = sum(a * b for a, b in zip(point, north))
            if number_strokes(str(number), across, -up, 0.22):
                return (15, 15, 15)
            return CUE_WHITE
        return base
    return picture(128, 128, pixel)


def number_cell(number):
    def pixel(x, y):
        if number == 0:
            return (0, 0, 0, 0)
        edge = 1 - smooth_step(0.82, 0.95, math.hypot(x, y))
        if number_strokes(str(number), x, y, 0.9):
            return (15, 15, 15, round(255 * edge))
        return CUE_WHITE + (round(255 * edge),)
    return picture(32, 32, pixel)


def number_sheet():
    cells = [number_cell(n) for n in range(16)]
    return [sum((cells[row * 4 + col][y] for col in range(4)), []) for row in range(4) for y in range(32)]


def soft_disc(colour, alpha, inner, outer, centre=(0.0, 0.0), squash=1.0):
    def pixel(x, y):
        distance = math.hypot(x - centre[0], (y - centre[1]) / squash)
        return colour + (round(255 * alpha * (1 - smooth_step(inner, outer, distance))),)
    return pixel


def shading(x, y):
    """Dark on the side away from the light (the top), clear toward it."""
    inside = 1 - smooth_step(0.9, 1.0, math.hypot(x, y))
    return (0, 0, 0, round(255 * inside * smooth_step(-0.1, -0.9, y) * 0.8))


def environment(x, y):
    """A faint window reflected across the top of the ball."""
    inside = 1 - smooth_step(0.85, 0.95, math.hypot(x, y))
    band = smooth_step(0.2, 0.05, abs(y + 0.55)) * smooth_step(0.55, 0.35, abs(x))
    return (235, 240, 255, round(255 * inside * band * 0.35))


def cloth(x, y):
    return shade(CLOTH, 0.94 + 0.08 * noise(round(x * 64), round(y * 64)))


def cushion(x, y):
    """Across the rows: the cushion's top (dark edge), its face rising to the nose (light)."""
    t = (y + 1) / 2
    return shade(CUSHION, 0.7 + 0.5 * math.sin(t * math.pi * 0.9))


def rail(x, y):
    grain = 0.85 + 0.1 * math.sin(x * 40 + 3 * math.sin(y * 5)) + 0.05 * noise(round(x * 128), round(y * 8), 1)
    edge = 0.75 if y > 0.75 else 1.0
    return shade(WOOD, grain * edge)


def pocket(x, y):
    distance = math.hypot(x, y)
    if distance > 0.95:
        return (0, 0, 0, round(255 * (1 - smooth_step(0.95, 1.0, distance))))
    if distance > 0.8:
        return (60, 50, 40, 255)
    return (8, 8, 8, 255)


def tray(x, y):
    depth = abs(y)
    if depth > 0.85:
        return shade(WOOD, 0.8)
    return shade((50, 40, 32), 0.6 + 0.4 * depth)


def cue_stick(x, y):
    """Tip at the top, then the ferrule, the maple shaft, the dark butt with its wrap."""
    t = (y + 1) / 2
    radius = 0.35 + 0.55 * t  # the stick thickens toward the butt
    if abs(x) > radius:
        return (0, 0, 0, 0)
    round_off = 0.75 + 0.25 * math.sqrt(1 - (x / radius) ** 2)
    if t < 0.015:
        colour = (60, 110, 190)
    elif t < 0.045:
        colour = (240, 240, 232)
    elif t < 0.62:
        colour = (222, 190, 140)
    elif t < 0.66 or t > 0.97:
        colour = (25, 25, 25)
    elif t < 0.84:
        colour = (40, 40, 40) if int(t * 400) % 2 else (70, 70, 70)
    else:
        colour = (90, 40, 20)
    return shade(colour, round_off) + (255,)


def guide_pulse(x, y):
    """A soft white glow, brightest at its centre."""
    return (255, 255, 240, round(255 * (1 - smooth_step(0.0, 1.0, math.hypot(x, y)))))


def menu_background(x, y):
    vignette = 1 - 0.55 * smooth_step(0.3, 1.5, math.hypot(x, y * 0.75))
    diamond = (abs(x * 6 - round(x * 6)) + abs(y * 4.5 - round(y * 4.5))) < 0.06
    return shade((26, 80, 48) if not diamond else (40, 100, 64), vignette)


def framed(width, height, face, rim, light, dark):
    """A bevelled panel: the rim's outer pixel, a light top-left, a dark bottom-right."""
    def pixel(x, y):
        col = round((x + 1) / 2 * width - 0.5)
        row = round((y + 1) / 2 * height - 0.5)
        if col in (0, width - 1) or row in (0, height - 1):
            return rim
        if col == 1 or row == 1:
            return light
        if col == width - 2 or row == height - 2:
            return dark
        return face
    return picture(width, height, pixel)


def frame_sheet(size, face):
    """The bands of a frame's cells, size = (cell widths, band heights), cut from one
    bevelled panel."""
    cells_w, cells_h = size
    width, height = sum(cells_w), sum(cells_h)
    panel = framed(width, height, face, (20, 20, 20), shade(face, 1.4), shade(face, 0.6))
    bands, top = [], 0
    for h in cells_h:
        left, band = 0, []
        for w in cells_w:
            band.append([row[left:left + w] for row in panel[top:top + h]])
            left += w
        bands.append(band)
        top += h
    return bands


def gradient(width, height, low, high, vertical):
    return picture(width, height, lambda x, y: mix(low, high, ((-y if vertical else x) + 1) / 2))


def score_ball_cell(number):
    """Ball n flat, as the scoreboard shows it: its colour (a stripe's band between white
    caps) and its number in a white disc."""
    colour = BALL_COLOURS.get(number if number < 9 else number - 8, CUE_WHITE)

    def pixel(x, y):
        distance = math.hypot(x, y)
        alpha = round(255 * (1 - smooth_step(0.85, 0.97, distance)))
        base = CUE_WHITE if number > 8 and abs(y) > 0.5 else colour
        if number and distance < 0.45:
            base = (15, 15, 15) if number_strokes(str(number), x, y, 0.45) else CUE_WHITE
        return shade(base, 1.05 - 0.3 * distance * distance) + (alpha,)
    return picture(32, 32, pixel)


def digit_column(lit):
    """Sixteen 16 x 16 cells down a column: the digits 0 to 9 (when lit), then blank ones;
    light strokes on a clear ground, so the counter's frame shows behind them."""
    face, ink = (0, 0, 0, 0), (235, 235, 200, 255)
    cells = []
    for index in range(16):
        text = str(index) if lit and index < 10 else ""
        cells += picture(16, 16, lambda x, y: ink if text and number_strokes(text, x, y, 1.3) else face)
    return cells


def scoreboard_pictures():
    cells = [score_ball_cell(n) for n in range(16)]
    write("images/scoreBalls.png",
          [sum((cells[row * 4 + col][y] for col in range(4)), []) for row in range(4) for y in range(32)])
    write("images/scorePanel.png", framed(256, 32, (20, 36, 28), (8, 8, 8), (60, 90, 72), (10, 20, 14)))
    write("images/scoreTurn.png", picture(16, 16, soft_disc((250, 210, 40), 1.0, 0.55, 0.95)))
    write("images/odometerFrame.png", framed(64, 16, (18, 18, 18), (90, 90, 90), (150, 150, 150), (40, 40, 40)))
    write("images/odometerDigits.png", digit_column(True))
    write("images/odometerBlank.png", digit_column(False))


def write(path, rows):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    write_png(path, rows)


for n in range(16):
    write(f"objects/equipment/balls/standard/standard.{n}.b.png", skin(n))
write("images/ballNumbers.png", number_sheet())
write("images/ballShadow.png", picture(64, 64, soft_disc((0, 0, 0), 0.7, 0.3, 1.0)))
write("images/ballShading.png", picture(64, 64, shading))
write("images/ballHighlight.png", picture(64, 64, soft_disc((255, 255, 255), 0.9, 0.0, 0.3, (0.0, 0.4), 0.8)))
write("images/ballEnvironment.png", picture(64, 64, environment))
write("images/ballPocketing.png", picture(64, 64, soft_disc((0, 0, 0), 1.0, 0.7, 1.0)))
write("images/cloth.png", picture(256, 128, cloth))
write("images/cushion.png", picture(64, 16, cushion))
write("images/rail.png", picture(256, 32, rail))
write("images/pocket.png", picture(64, 64, pocket))
write("images/tray.png", picture(256, 32, tray))
write("images/cueStick.png", picture(16, 512, cue_stick))
write("images/guidePulse.png", picture(16, 16, guide_pulse))
write("images/menuBackground.png", picture(400, 300, menu_background))
write("images/powerFrame.png", framed(128, 16, (30, 30, 30), (10, 10, 10), (80, 80, 80), (15, 15, 15)))
write("images/powerColour.png", gradient(128, 16, (40, 200, 60), (230, 40, 30), vertical=False))
write("images/powerGrey.png", gradient(128, 16, (90, 90, 90), (150, 150, 150), vertical=False))
write("images/mojoFrame.png", framed(16, 128, (30, 30, 30), (10, 10, 10), (80, 80, 80), (15, 15, 15)))
write("images/mojoColour.png", gradient(16, 128, (60, 90, 220), (250, 210, 40), vertical=True))
write("images/mojoGrey.png", gradient(16, 128, (90, 90, 90), (150, 150, 150), vertical=True))
write("images/spinBall.png", picture(64, 64, soft_disc(CUE_WHITE, 1.0, 0.9, 1.0)))
write("images/spinBallGrey.png", picture(64, 64, soft_disc((150, 150, 150), 1.0, 0.9, 1.0)))
write("images/spinTick.png", picture(8, 8, soft_disc((210, 20, 20), 1.0, 0.6, 1.0)))
write("images/fade.png", picture(8, 8, lambda x, y: (255, 255, 255)))
write_sheet_png("images/dialog.png", frame_sheet(((16, 16, 16), (16, 16, 16)), (45, 75, 60)))
write_sheet_png("images/questFrame.png", frame_sheet(((12, 16, 8, 16, 12), (24, 16, 12)), (45, 75, 60)))
write_sheet_png("images/profileSlot.png", frame_sheet(((6, 8, 6), (6, 8, 6)), (25, 40, 32)))
scoreboard_pictures()
