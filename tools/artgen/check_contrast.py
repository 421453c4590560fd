#!/usr/bin/env python3
"""Measures the contrast of every printed text and knob pointer in the artwork, from the PNG pixels.

The generator's legend (quorveline-artgen --legend FILE) says where each text and pointer is; this
script knows nothing of how they were drawn. Each box is widened by two pixels all round, so that
even a narrow glyph ("I") covers well under half of it; the ground is then the pixel of median
luminance and the ink is the pixel whose luminance lies farthest from it. The ratio is the usual accessibility one, (L1 + 0.05) / (L2 + 0.05)
with relative luminance from sRGB. Exits non-zero when any box is below the minimum.

usage: check_contrast.py PICTURE_DIR LEGEND_FILE [--minimum 4.5]
"""
import struct
import sys
import zlib
from pathlib import Path


def read_png(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG into (width, height, rows of RGBA tuples)."""
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    pos, idat, width, height, colour_type = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour_type in (2, 6) and interlace == 0, f"{path}: unsupported PNG layout"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 255
            elif filter_type == 2:
                line[i] = (line[i] + up) & 255
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif filter_type == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + predictor) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) + ((line[x * channels + 3],) if channels == 4 else (255,))
                     for x in range(width)])
        previous = line
    return width, height, rows


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    high, low = max(a, b), min(a, b)
    return (high + 0.05) / (low + 0.05)


def main():
    args = sys.argv[1:]
    minimum = 4.5
    if "--minimum" in args:
        i = args.index("--minimum")
        minimum = float(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2:
        print(__doc__)
        return 2
    pictures, legend = Path(args[0]), Path(args[1])

    images, results = {}, []
    for line in legend.read_text().splitlines():
        if not line.strip():
            continue
        picture, kind, x, y, w, h, label = line.split(" ", 6)
        x, y, w, h = int(x) - 2, int(y) - 2, int(w) + 4, int(h) + 4
        if picture not in images:
            images[picture] = read_png(pictures / picture)
        width, height, rows = images[picture]
        pixels = [rows[j][i] for j in range(max(0, y), min(height, y + h)) for i in range(max(0, x), min(width, x + w))]
        pixels = [p for p in pixels if p[3] == 255]
        if not pixels:
            results.append((0.0, picture, kind, label, (x, y, w, h)))
            continue
        levels = sorted(luminance(p) for p in pixels)
        ground = levels[len(levels) // 2]
        ink = max(levels, key=lambda level: abs(level - ground))
        results.append((contrast(ground, ink), picture, kind, label, (x, y, w, h)))

    if not results:
        print("the legend lists nothing to measure")
        return 1
    results.sort()
    failures = [r for r in results if r[0] < minimum]
    for kind in ("text", "pointer"):
        ratios = [r[0] for r in results if r[2] == kind]
        if ratios:
            print(f"{kind}: {len(ratios)} measured, lowest {min(ratios):.2f} : 1, median {sorted(ratios)[len(ratios) // 2]:.2f} : 1")
    print("lowest five:")
    for ratio, picture, kind, label, box in results[:5]:
        print(f"  {ratio:5.2f} : 1  {kind:7s} {label!r} in {picture} at {box}")
    for ratio, picture, kind, label, box in failures:
        print(f"below {minimum}: {ratio:.2f} : 1 {kind} {label!r} in {picture} at {box}")
    print(f"{len(results) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
