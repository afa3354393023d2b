#!/usr/bin/env python3
"""Draws bitmaps 175 (radio buttons) and 176 (check boxes) of the skinned
standard controls as 24-bit BMPs beside this script: six 14 x 14 pictures in a
row, 0 normal, 1 hot, 2 checked, 3 checked and hot, 4 disabled, 5 disabled and
checked, on magenta, which the picture lists leave out."""
import os
import sys

sys.dont_write_bytecode = True  # no cache beside the shared writers
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from image_files import write_bmp  # noqa: E402

SIZE = 14
MAGENTA = (255, 0, 255)

# (border, fill, mark) per picture.
LOOKS = [
    ((112, 132, 158), (255, 255, 255), (36, 64, 108)),
    ((61, 123, 173), (226, 239, 250), (36, 64, 108)),
    ((112, 132, 158), (255, 255, 255), (36, 64, 108)),
    ((61, 123, 173), (226, 239, 250), (36, 64, 108)),
    ((176, 180, 186), (240, 240, 240), (150, 154, 160)),
    ((176, 180, 186), (240, 240, 240), (150, 154, 160)),
]
CHECKED = [False, False, True, True, False, True]

# The check mark: a short stroke down to (5, 10) and a long one up to (11, 4), two pixels thick.
CHECK_MARK = {(3, 7), (4, 8), (5, 9), (6, 8), (7, 7), (8, 6), (9, 5), (10, 4)}
CHECK_MARK |= {(x, y + 1) for x, y in CHECK_MARK}


def check_box(picture, x, y):
    border, fill, mark = LOOKS[picture]
    if x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return border
    if CHECKED[picture] and (x, y) in CHECK_MARK:
        return mark
    return fill


def radio_button(picture, x, y):
    border, fill, mark = LOOKS[picture]
    # Distances from the centre (6.5, 6.5) of the pixel centres, squared and times four.
    d = (2 * x - 13) ** 2 + (2 * y - 13) ** 2
    if d > 13 * 13:
        return MAGENTA
    if d > 11 * 11:
        return border
    if CHECKED[picture] and d <= 5 * 5:
        return mark
    return fill


def write_strip(name, pixel):
    write_bmp(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), 6 * SIZE, SIZE,
              lambda x, y: pixel(x // SIZE, x % SIZE, y))


def main():
    write_strip("control-skin-radio.bmp", radio_button)
    write_strip("control-skin-check.bmp", check_box)


if __name__ == "__main__":
    main()
