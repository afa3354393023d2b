#!/usr/bin/env python3
"""Draws dzthost.ico beside this script (32 x 32 and 16 x 16, 32-bit with alpha):
the stand-in host's application icon, which the frame caption bar shows. The
file is named after the host's default product name."""
import os
import struct


def draw(n):
    """A blue tile with a light frame and a white roof over a wall."""
    px = [[(0, 0, 0, 0)] * n for _ in range(n)]
    edge = max(1, n // 16)
    for y in range(n):
        for x in range(n):
            if x < edge or y < edge or x >= n - edge or y >= n - edge:
                px[y][x] = (150, 190, 235, 255)
            else:
                px[y][x] = (30, 90, 170, 255)
    mid = n / 2
    for y in range(n):
        for x in range(n):
            cx, cy = x + 0.5, y + 0.5
            roof = n * 0.2 <= cy <= n * 0.5 and abs(cx - mid) <= (cy - n * 0.2) * 1.2
            wall = n * 0.5 <= cy <= n * 0.8 and abs(cx - mid) <= n * 0.25
            if roof or wall:
                px[y][x] = (255, 255, 255, 255)
    return px


def icon_image(px):
    n = len(px)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    bits = b''.join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(px) for p in row)
    stride = ((n + 31) // 32) * 4
    mask = b''
    for row in reversed(px):
        line = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(line)
    return header + bits + mask


def write_ico(path, images):
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    data = b''
    for px in images:
        img = icon_image(px)
        n = len(px)
        out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 32, len(img), offset + len(data))
        data += img
    with open(path, 'wb') as f:
        f.write(out + data)


here = os.path.dirname(os.path.abspath(__file__))
write_ico(os.path.join(here, 'dzthost.ico'), [draw(32), draw(16)])
