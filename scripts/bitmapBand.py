"""Writes bitmap bands: cells side by side in one row on a magenta separator, each
framed by a one-pixel separator line above and to its right, as an 8-bit PNG;
sheets of several such bands one under the other; and plain pictures, RGB or RGBA."""
import struct
import zlib

SEPARATOR = (255, 0, 255)


def solid_cell(size, colour):
    """A cell of the given (width, height) in one colour, as rows of pixels."""
    width, height = size
    return [[colour] * width for _ in range(height)]


def band_rows(cells, height):
    """The rows of one band of the given height: the cells left to right."""
    width = sum(len(cell[0]) + 1 for cell in cells)
    rows = [[SEPARATOR] * width for _ in range(height)]
    x = 0
    for cell in cells:
        for yy, line in enumerate(cell):
            rows[1 + yy][x:x + len(line)] = line
        x += len(cell[0]) + 1
    return rows


def write_png(path, rows):
    """Writes rows of pixels, all of one length: (r, g, b), or (r, g, b, a) throughout."""
    colour_type = 6 if len(rows[0][0]) == 4 else 2
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, colour_type, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def write_band_png(path, cells, height):
    """Writes the cells (rows of (r, g, b) pixels) left to right in a band of the given height."""
    write_png(path, band_rows(cells, height))


def write_sheet_png(path, bands):
    """Writes bands of cells one under the other, each as high as its tallest cell and
    the separator line above it, all as wide as the widest."""
    rows = []
    for cells in bands:
        rows += band_rows(cells, 1 + max(len(cell) for cell in cells))
    width = max(len(row) for row in rows)
    write_png(path, [row + [SEPARATOR] * (width - len(row)) for row in rows])
