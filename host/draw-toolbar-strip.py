#!/usr/bin/env python3
"""Draws the host's toolbar strip: eight images of 16 x 15 side by side, each a
plain figure of its own colour on magenta (255, 0, 255), which the toolbar
leaves out; written as a 24-bit BMP beside this script for dzthost.rc."""
import os
import sys

sys.dont_write_bytecode = True  # no cache beside the shared writers
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
from image_files import write_bmp  # noqa: E402

W, H, COUNT = 16, 15, 8
CLEAR = (255, 0, 255)
OUTLINE = (40, 40, 40)
COLOURS = [
    (230, 230, 230), (240, 200, 80), (70, 130, 200), (200, 60, 60),
    (60, 160, 80), (150, 90, 180), (240, 140, 40), (90, 170, 190),
]


def inside(image, x, y):
    """Whether the point lies in the image's figure (a page, a folder, a disk,
    a cross, a tick, a circle, an arrow, a grid), and whether on its edge."""
    if image == 0:  # a page with a folded corner
        body = 3 <= x <= 12 and 1 <= y <= 13 and not (x > 9 and y < 4 and x - 9 > y - 1)
        edge = body and (x in (3, 12) or y in (1, 13) or (x > 8 and y < 5 and x - 9 == y - 1))
        return body, edge
    if image == 1:  # a folder
        body = (1 <= x <= 14 and 4 <= y <= 12) or (1 <= x <= 6 and y == 3)
        return body, body and (x in (1, 14) or y in (3, 12) or (y == 4 and x > 6))
    if image == 2:  # a disk
        body = 2 <= x <= 13 and 1 <= y <= 13
        return body, body and (x in (2, 13) or y in (1, 13) or (5 <= x <= 10 and y in (1, 2, 3, 4)))
    if image == 3:  # a cross
        body = abs(x - y) <= 1 or abs(x - (14 - y)) <= 1
        return body and 1 <= x <= 14 and 0 <= y <= 14, False
    if image == 4:  # a tick
        body = (y - x == 6 and 2 <= x <= 6) or (x + y == 18 and 6 <= x <= 13)
        body = body or (y - x == 7 and 2 <= x <= 6) or (x + y == 19 and 6 <= x <= 13)
        return body, False
    if image == 5:  # a circle
        d = (x - 7.5) ** 2 + (y - 7) ** 2
        return d <= 42, 30 <= d <= 42
    if image == 6:  # an arrow to the right
        body = (2 <= x <= 8 and 5 <= y <= 9) or (8 <= x <= 14 and abs(y - 7) <= 14 - x)
        return body, False
    body = 1 <= x <= 14 and 1 <= y <= 13  # a grid
    return body, body and (x in (1, 5, 10, 14) or y in (1, 5, 9, 13))


def pixel(x, y):
    image, col = divmod(x, W)
    body, edge = inside(image, col, y)
    if not body:
        return CLEAR
    return OUTLINE if edge else COLOURS[image]


if __name__ == "__main__":
    write_bmp(os.path.join(os.path.dirname(os.path.abspath(__file__)), "toolbar-strip.bmp"), W * COUNT, H, pixel)
