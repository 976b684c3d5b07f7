"""Checks the online table list in a screen shot of an 800 x 600 window:
   tableListPixels.py SHOT
The list fills its 400 x 300 scroll view at (200, 150) with 24-pixel rows, black and
white in turn: the first row with a Play Here button in each seat, then the table with
a free second seat (a button there), then the full table (none), then filler bands;
outside the view the main screen shows."""
import sys

from screenPixels import read_png

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
BUTTON = (30, 60, 42)
SCREEN = (16, 40, 24)
# Window points and the colour each must show. The seats are 185 pixels wide around a
# 30-pixel divider; a button (125 x 30) stands at the divider's side of its seat.
PROBES = [
    ((210, 162), BLACK, "the first row"),
    ((390, 162), BLACK, "the first row's divider"),
    ((270, 162), BUTTON, "the first row's seat-0 button"),
    ((425, 162), BUTTON, "the first row's seat-1 button"),
    ((210, 186), WHITE, "the free table's row"),
    ((425, 186), BUTTON, "the free seat's button"),
    ((500, 210), BLACK, "the full table's row, without a button"),
    ((300, 234), WHITE, "the first filler band"),
    ((300, 258), BLACK, "the second filler band"),
    ((190, 300), SCREEN, "left of the view"),
    ((300, 455), SCREEN, "below the view"),
]


def close(a, b):
    return all(abs(x - y) <= 3 for x, y in zip(a, b))


def main():
    picture = read_png(sys.argv[1])
    wrong = [f"{what} at {at} is {picture.pixel(*at)}, not {colour}"
             for at, colour, what in PROBES if not close(picture.pixel(*at), colour)]
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
