"""Checks the login panel in screen shots of an 800 x 600 window:
   loginPixels.py shown|gone SHOT...
shown: the panel's edge at (225, 160), its title bar and its face where they belong;
gone: none of the three."""
import sys

from screenPixels import read_png

EDGE = (0x60, 0x60, 0x60)
BAR = (0x20, 0x40, 0x80)
FACE = (0xEC, 0xF0, 0xF4)
# Window points and the colour each shows while the panel is drawn.
PROBES = [((225, 160), EDGE), ((574, 499), EDGE), ((300, 170), BAR), ((400, 330), FACE)]


def close(a, b):
    return all(abs(x - y) <= 3 for x, y in zip(a, b))


def main():
    want_shown = sys.argv[1] == "shown"
    for name in sys.argv[2:]:
        picture = read_png(name)
        for (x, y), colour in PROBES:
            seen = picture.pixel(x, y)
            if close(seen, colour) != want_shown:
                print(f"{name}: ({x}, {y}) is {seen}, the panel {'wants' if want_shown else 'left'} {colour}")
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
