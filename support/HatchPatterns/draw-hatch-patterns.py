#!/usr/bin/env python3
"""Draws the hatch images of the cross-section as JPEG files beside this script:
the generic images Schraff1.jpg to Schraff5.jpg and a few material images.
Every image tiles seamlessly; the pixels are computed here and encoded by
gdk-pixbuf (through ctypes), the same library that decodes them."""
import ctypes
import math
import os
import random

WHITE = (255, 255, 255)


def image(width, height, paint):
    """paint(x, y) -> (r, g, b) for every pixel."""
    return width, height, bytes(c for y in range(height) for x in range(width) for c in paint(x, y))


def lines(period, slope, ink, width=1.5):
    # Lines x + slope * y = k * period, drawn across a tile of period x period.
    def paint(x, y):
        d = (x + slope * y) % period
        return ink if min(d, period - d) < width else WHITE
    return paint


def cross(period, ink):
    a = lines(period, 1, ink)
    b = lines(period, -1, ink)
    return lambda x, y: ink if a(x, y) == ink or b(x, y) == ink else WHITE


def dots(period, radius, ink):
    def paint(x, y):
        dx = (x % period) - period / 2
        dy = (y % period) - period / 2
        return ink if dx * dx + dy * dy <= radius * radius else WHITE
    return paint


def dashes(period, ink):
    def paint(x, y):
        row = y // (period // 2)
        shift = (period // 2) if row % 2 else 0
        return ink if y % (period // 2) == 0 or ((x + shift) % period == 0) else WHITE
    return paint


def bricks(course, length, ink, fill, vertical=False):
    def paint(x, y):
        if vertical:
            x, y = y, x
        row = y // course
        shift = length // 2 if row % 2 else 0
        if y % course < 2 or (x + shift) % length < 2:
            return ink
        return fill
    return paint


def insulation(period, ink):
    # A soft zigzag as drawn for mineral wool.
    def paint(x, y):
        phase = (x % period) / period
        centre = period / 2 + (period / 2 - 3) * math.cos(2 * math.pi * phase)
        return ink if abs((y % period) - centre) < 1.5 else (250, 246, 230)
    return paint


def concrete(size, ink):
    rng = random.Random(136)
    specks = {(rng.randrange(size), rng.randrange(size)) for _ in range(size * size // 18)}
    stones = [(rng.randrange(size), rng.randrange(size), rng.randrange(2, 5)) for _ in range(size // 8)]

    def paint(x, y):
        if (x, y) in specks:
            return ink
        for sx, sy, r in stones:
            dx = min(abs(x - sx), size - abs(x - sx))
            dy = min(abs(y - sy), size - abs(y - sy))
            if abs(math.hypot(dx, dy) - r) < 0.7:
                return ink
        return (232, 232, 228)
    return paint


INK = (40, 40, 40)
IMAGES = {
    "Schraff1.jpg": image(32, 32, lines(8, 1, INK)),
    "Schraff2.jpg": image(32, 32, cross(16, INK)),
    "Schraff3.jpg": image(32, 32, dots(8, 1.6, INK)),
    "Schraff4.jpg": image(32, 32, dashes(16, INK)),
    "Schraff5.jpg": image(32, 32, lines(6, -1, (90, 90, 90), 1.0)),
    "mauer_h.jpg": image(64, 32, bricks(16, 32, (120, 40, 30), (214, 120, 96))),
    "mauer_v.jpg": image(32, 64, bricks(16, 32, (120, 40, 30), (214, 120, 96), vertical=True)),
    "daemm.jpg": image(32, 32, insulation(16, (170, 140, 40))),
    "beton.jpg": image(64, 64, concrete(64, (90, 90, 90))),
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
    keys = (ctypes.c_char_p * 2)(b"quality", None)
    values = (ctypes.c_char_p * 2)(b"92", None)
    for name, (width, height, pixels) in IMAGES.items():
        buffer = ctypes.create_string_buffer(pixels, len(pixels))
        pixbuf = lib.gdk_pixbuf_new_from_data(buffer, 0, 0, 8, width, height, width * 3, None, None)
        path = os.path.join(here, name).encode()
        if not lib.gdk_pixbuf_savev(pixbuf, path, b"jpeg", keys, values, None):
            raise SystemExit("cannot write " + name)
        lib.g_object_unref(pixbuf)


if __name__ == "__main__":
    main()
