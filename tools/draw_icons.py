#!/usr/bin/env python3
"""Draws the program's own icons as PNG files, with the standard library only.

Run from the repository root:  python3 tools/draw_icons.py
Each picture is described by shape functions evaluated on a 4x4 grid of
samples per pixel, so the small icons come out smoothed.
"""
import math
import os
import struct
import zlib

SAMPLES = 4


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def render(size, layers):
    """layers: list of (inside(x, y) -> bool, (r, g, b)), painted in order.
    Coordinates are in a 0..32 square whatever the size."""
    scale = 32.0 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = None
                    for inside, rgb in layers:
                        if inside(x, y):
                            colour = rgb
                    if colour is not None:
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
                        acc[3] += 1.0
            n = SAMPLES * SAMPLES
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                            round(255 * acc[3] / n)))
        rows.append(row)
    return rows


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def ray(cx, cy, angle_deg, r0, r1, half_width):
    a = math.radians(angle_deg)
    dx, dy = math.cos(a), math.sin(a)

    def inside(x, y):
        t = (x - cx) * dx + (y - cy) * dy
        d = abs(-(x - cx) * dy + (y - cy) * dx)
        return r0 <= t <= r1 and d <= half_width
    return inside


NAVY = (24, 48, 112)
YELLOW = (255, 212, 40)
WHITE = (255, 250, 220)
GREY = (170, 176, 186)
DARK = (60, 64, 72)


def lamp_icon():
    """Application icon: a glowing bulb on a navy tile."""
    layers = [(rounded_rect(0.5, 0.5, 31.5, 31.5, 6), NAVY)]
    for angle in (-150, -120, -90, -60, -30):
        layers.append((ray(16, 13, angle, 9.5, 14, 1.3), YELLOW))
    layers += [
        (circle(16, 13, 8), YELLOW),
        (circle(13.5, 10.5, 2.5), WHITE),          # highlight
        (rect(12, 20, 20, 22.5), YELLOW),           # neck of the bulb
        (rounded_rect(11.5, 22.5, 20.5, 28, 1.5), GREY),  # screw base
        (rect(11.5, 24.5, 20.5, 25.5), DARK),
    ]
    return layers


def controller_icon():
    """About-box icon: a room controller panel with RGB lights and a fader."""
    layers = [
        (rounded_rect(1, 3, 31, 29, 4), DARK),
        (rounded_rect(3, 5, 29, 27, 3), (92, 98, 110)),
        (circle(9, 11, 3.2), (235, 60, 50)),
        (circle(16, 11, 3.2), (60, 200, 80)),
        (circle(23, 11, 3.2), (60, 120, 240)),
        (rect(6, 20, 26, 22), (30, 32, 36)),        # fader track
        (rounded_rect(17, 17, 21, 25, 1), YELLOW),  # fader knob
    ]
    return layers


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res", "images")
    os.makedirs(out, exist_ok=True)
    for number, layers in ((172, lamp_icon()), (128, controller_icon())):
        write_png(os.path.join(out, f"{number}.png"), 32, 32, render(32, layers))


if __name__ == "__main__":
    main()
