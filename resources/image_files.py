"""Writers of the image files that the drawing scripts make: 24-bit BMPs and
icons of 32-bit images with alpha."""
import struct


def write_bmp(path, width, height, pixel):
    """A 24-bit BMP of width x height; pixel(x, y) gives (r, g, b), y from the top."""
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def icon_image(px):
    """One image of an icon: px is n rows of n (r, g, b, a); fully clear pixels are masked."""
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
    """An .ico file of the images, each as icon_image takes it."""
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
