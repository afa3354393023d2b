#!/usr/bin/env python3
"""Draws dzthost.ico beside this script (32 x 32 and 16 x 16, 32-bit with alpha):
the stand-in host's application icon, which the frame caption bar shows. The
file is named after the host's default product name."""
import os
import sys

sys.dont_write_bytecode = True  # no cache beside the shared writers
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources'))
from image_files import write_ico  # noqa: E402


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


here = os.path.dirname(os.path.abspath(__file__))
write_ico(os.path.join(here, 'dzthost.ico'), [draw(32), draw(16)])
