"""Writes bitmap bands: cells side by side in one row on a magenta separator, each
framed by a one-pixel separator line above and to its right, as an 8-bit RGB PNG."""
import struct
import zlib

SEPARATOR = (255, 0, 255)


def solid_cell(size, colour):
    """A cell of the given (width, height) in one colour, as rows of pixels."""
    width, height = size
    return [[colour] * width for _ in range(height)]


def write_band_png(path, cells, height):
    """Writes the cells (rows of (r, g, b) pixels) left to right in a band of the given height."""
    width = sum(len(cell[0]) + 1 for cell in cells)
    rows = [[SEPARATOR] * width for _ in range(height)]
    x = 0
    for cell in cells:
        for yy, line in enumerate(cell):
            rows[1 + yy][x:x + len(line)] = line
        x += len(cell[0]) + 1
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))
