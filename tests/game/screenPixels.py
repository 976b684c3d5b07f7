"""Reads a screen shot (8-bit RGB or RGBA PNG, as screenShot writes it) into rows of
pixels, and tells colours apart with room for the game's shading, with the standard
library only (a fresh machine's python3 has no image module)."""
import ast
import struct
import zlib


class Picture:
    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def pixel(self, x, y):
        at = x * self.channels
        return tuple(self.rows[y][at:at + 3])

    def disc(self, x, y, radius):
        """The pixels within radius of (x, y) that lie on the picture."""
        r = int(radius)
        return [self.pixel(x + i, y + j) for j in range(-r, r + 1) for i in range(-r, r + 1)
                if i * i + j * j <= radius * radius and self.inside(x + i, y + j)]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    with open(path, "rb") as image:
        data = image.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    header, idat, at = None, b"", 8
    while at + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[at:at + 8])
        if tag == b"IHDR":
            header = data[at + 8:at + 8 + length]
        elif tag == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", header)
    channels = {2: 3, 6: 4}.get(kind)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: not an 8-bit RGB picture")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            row[i] = (row[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 255
        rows.append(row)
        previous = row
    return Picture(width, height, channels, rows)


def generator_colours(path):
    """The colour constants (upper-case names bound to tuples or dicts of tuples) that
    a picture generator script sets at its top level, without running it."""
    colours = {}
    for node in ast.parse(open(path).read()).body:
        if isinstance(node, ast.Assign) and isinstance(node.targets[0], ast.Name) and \
                node.targets[0].id.isupper() and isinstance(node.value, (ast.Tuple, ast.Dict)):
            try:
                colours[node.targets[0].id] = ast.literal_eval(node.value)
            except ValueError:
                pass
    return colours


def shade_of(pixel, colour, low, high, tolerance):
    """Whether pixel is the colour darkened or lightened by a factor in [low, high], each
    channel within tolerance."""
    for step in range(21):
        factor = low + (high - low) * step / 20
        if all(abs(p - c * factor) <= tolerance for p, c in zip(pixel, colour)):
            return True
    return False
