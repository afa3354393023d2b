#!/usr/bin/env python3
"""Draws the images of the support folder's "icons" folder as PNG files beside
this script: two plain icons, the English variant of one of them and a
nine-slice button whose fixed borders are marked by black pixels in row 0 and
column 0. The pixels are computed here and encoded by gdk-pixbuf (through
ctypes), the same library that decodes them."""
import ctypes
import math
import os

CLEAR = (0, 0, 0, 0)


def image(width, height, paint):
    """paint(x, y) -> (r, g, b, a) for every pixel."""
    return width, height, bytes(c for y in range(height) for x in range(width) for c in paint(x, y))


def disc(size, ink, mark):
    # A filled circle with a mark(x, y) drawn in white on it.
    def paint(x, y):
        r = size / 2 - 1
        dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
        if dx * dx + dy * dy > r * r:
            return CLEAR
        return (255, 255, 255, 255) if mark(x, y) else ink
    return paint


def letter_i(x, y):
    return 11 <= x <= 12 and (5 <= y <= 6 or 9 <= y <= 18)


def letter_e(x, y):
    # A small "e"-like mark: the English variant differs visibly.
    return (8 <= x <= 15 and y in (8, 12, 16)) or (x in (8, 9) and 8 <= y <= 16)


def triangle(size, ink):
    def paint(x, y):
        cx = size / 2
        half = (y + 1) * 0.5
        if y < 2 or y > size - 2 or abs(x + 0.5 - cx) > half:
            return CLEAR
        if 11 <= x <= 12 and (8 <= y <= 15 or 18 <= y <= 19):
            return (0, 0, 0, 255)
        return ink
    return paint


def nine_slice(size, first, last):
    """Row 0 black from first to last, column 0 black from first on, both ends
    the same; the button face inside with a two-pixel darker border."""
    def paint(x, y):
        if y == 0:
            return (0, 0, 0, 255) if first <= x <= last else (255, 255, 255, 255)
        if x == 0:
            return (0, 0, 0, 255) if first <= y <= last else (255, 255, 255, 255)
        if x in (1, 2) or y in (1, 2) or x >= size - 2 or y >= size - 2:
            return (60, 90, 140, 255)
        shade = 200 + int(40 * math.cos(math.pi * (y - 3) / (size - 5)))
        return (shade - 40, shade - 20, min(255, shade + 10), 255)
    return paint


IMAGES = {
    "Info.png": image(24, 24, disc(24, (30, 110, 200, 255), letter_i)),
    "Info_en.png": image(24, 24, disc(24, (30, 150, 90, 255), letter_e)),
    "Warnung.png": image(24, 24, triangle(24, (240, 190, 30, 255))),
    "Knopf9.png": image(20, 20, nine_slice(20, 6, 13)),
}


def main():
    lib = ctypes.CDLL("libgdk_pixbuf-2.0.so.0")
    lib.gdk_pixbuf_new_from_data.restype = ctypes.c_void_p
    lib.gdk_pixbuf_new_from_data.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                             ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                             ctypes.c_void_p]
    lib.gdk_pixbuf_savev.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p,
                                     ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_char_p),
                                     ctypes.c_void_p]
    lib.g_object_unref.argtypes = [ctypes.c_void_p]
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (width, height, pixels) in IMAGES.items():
        buffer = ctypes.create_string_buffer(pixels, len(pixels))
        pixbuf = lib.gdk_pixbuf_new_from_data(buffer, 0, 1, 8, width, height, width * 4, None, None)
        path = os.path.join(here, name).encode()
        if not lib.gdk_pixbuf_savev(pixbuf, path, b"png", None, None, None):
            raise SystemExit("cannot write " + name)
        lib.g_object_unref(pixbuf)


if __name__ == "__main__":
    main()
