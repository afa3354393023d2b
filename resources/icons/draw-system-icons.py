#!/usr/bin/env python3
"""Draws the platform's system icons (32 x 32 and 16 x 16, 32-bit with alpha)
as .ico files beside this script; resources/dztplatform.rc names them."""
import math
import os
import sys

sys.dont_write_bytecode = True  # no cache beside the shared writers
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from image_files import write_ico  # noqa: E402

GLYPHS = {  # 5 x 7 cells, '#' set
    '?': [" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "],
    '!': ["  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "],
    'i': ["  #  ", "     ", " ##  ", "  #  ", "  #  ", "  #  ", " ### "],
    'x': ["#   #", " # # ", "  #  ", " # # ", "#   #", "     ", "     "],
}


def blend(dst, src):
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    a = sa + da * (1 - sa)
    if a == 0:
        return (0, 0, 0, 0)
    rgb = [round((src[i] * sa + dst[i] * da * (1 - sa)) / a) for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], round(a * 255))


def coverage(n, inside):
    """Part of pixel (x, y) that `inside` holds, from 4 x 4 samples."""
    def f(x, y):
        hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
        return hits / 16.0
    return f


def draw(n, shapes):
    px = [[(0, 0, 0, 0)] * n for _ in range(n)]
    for inside, color in shapes:
        cov = coverage(n, inside)
        for y in range(n):
            for x in range(n):
                c = cov(x, y)
                if c > 0:
                    px[y][x] = blend(px[y][x], (color[0], color[1], color[2], round(255 * c)))
    return px


def circle(n, r, cx=None, cy=None):
    cx = n / 2 if cx is None else cx
    cy = n / 2 if cy is None else cy
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def glyph(n, ch, scale, top):
    rows = GLYPHS[ch]
    left = (n - 5 * scale) / 2
    def inside(x, y):
        gx = int((x - left) // scale)
        gy = int((y - top) // scale)
        return 0 <= gx < 5 and 0 <= gy < 7 and rows[gy][gx] == '#'
    return inside


def triangle(n):
    def inside(x, y):
        m = n * 0.06
        if y < m or y > n - m:
            return False
        half = (y - m) / (n - 2 * m) * (n / 2 - m)
        return abs(x - n / 2) <= half
    return inside


def rect(l, t, r, b):
    return lambda x, y: l <= x < r and t <= y < b


def icon(kind, n):
    s = max(1, n // 10)
    top = (n - 7 * s) / 2
    if kind == 'application':
        m = n / 16
        return draw(n, [
            (rect(m, 2 * m, n - m, n - 2 * m), (64, 64, 64)),
            (rect(2 * m, 3 * m, n - 2 * m, n - 3 * m), (255, 255, 255)),
            (rect(2 * m, 3 * m, n - 2 * m, 6 * m), (0, 120, 215)),
        ])
    if kind == 'hand':
        return draw(n, [(circle(n, n * 0.46), (200, 30, 30)), (glyph(n, 'x', s, (n - 5 * s) / 2), (255, 255, 255))])
    if kind == 'question':
        return draw(n, [(circle(n, n * 0.46), (0, 90, 200)), (glyph(n, '?', s, top), (255, 255, 255))])
    if kind == 'exclamation':
        return draw(n, [(triangle(n), (240, 190, 0)), (glyph(n, '!', s, top + s), (0, 0, 0))])
    return draw(n, [(circle(n, n * 0.46), (0, 90, 200)), (glyph(n, 'i', s, top), (255, 255, 255))])


here = os.path.dirname(os.path.abspath(__file__))
for kind in ('application', 'hand', 'question', 'exclamation', 'asterisk'):
    write_ico(os.path.join(here, kind + '.ico'), [icon(kind, 32), icon(kind, 16)])
