#!/usr/bin/env python3
"""Draws the Outlook page-button strip of the platform's resource module:
four images of 40 x 24 one below the other (normal, highlighted, pressed,
pressed and highlighted), each a one-pixel frame around a top-to-bottom
gradient, as a 24-bit BMP beside this script; resources/dztplatform.rc names it."""
import os
import sys

sys.dont_write_bytecode = True  # no cache beside the shared writers
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from image_files import write_bmp  # noqa: E402

W, H, STATES = 40, 24, 4
FRAME = (59, 90, 130)
# (top, bottom) of each state's gradient.
FILLS = [
    ((227, 239, 255), (175, 210, 255)),
    ((255, 252, 222), (255, 225, 140)),
    ((254, 216, 170), (251, 168, 92)),
    ((255, 189, 105), (255, 151, 30)),
]


def pixel(x, y):
    state, row = divmod(y, H)
    if x in (0, W - 1) or row in (0, H - 1):
        return FRAME
    top, bottom = FILLS[state]
    t = (row - 1) / (H - 3)
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


if __name__ == "__main__":
    write_bmp(os.path.join(os.path.dirname(os.path.abspath(__file__)), "outlook-btn-page.bmp"), W, H * STATES, pixel)
