"""Pictures and sound made in code, so the demo platform needs no files on disk."""

import hashlib
import math
import struct
import sys
import zlib
from array import array


def png(width, height, pixel):
    """An RGB PNG whose colour at (x, y) is pixel(x, y) -> (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def _mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def banner(top, bottom, width=480, height=300):
    """A product picture: a diagonal gradient with a soft light disc."""
    cx, cy, radius = width * 0.72, height * 0.38, height * 0.32

    def pixel(x, y):
        colour = _mix(top, bottom, (x / width + y / height) / 2)
        if math.hypot(x - cx, y - cy) < radius:
            colour = _mix(colour, (255, 255, 255), 0.25)
        return colour

    return png(width, height, pixel)


def qr_code(text, modules=25, scale=6):
    """Looks like a QR code (finder squares and a pattern from `text`); no scanner reads it."""
    bits = int.from_bytes(hashlib.sha256(text.encode()).digest() * 3, "big")
    quiet = 4 * scale
    size = modules * scale + 2 * quiet

    def finder(mx, my):
        for ox, oy in ((0, 0), (modules - 7, 0), (0, modules - 7)):
            dx, dy = mx - ox, my - oy
            if 0 <= dx < 7 and 0 <= dy < 7:
                edge = dx in (0, 6) or dy in (0, 6)
                core = 2 <= dx <= 4 and 2 <= dy <= 4
                return edge or core
        return None

    def pixel(x, y):
        mx, my = (x - quiet) // scale, (y - quiet) // scale
        if not (0 <= mx < modules and 0 <= my < modules):
            return (255, 255, 255)
        dark = finder(mx, my)
        if dark is None:
            dark = (bits >> (my * modules + mx)) & 1
        return (17, 24, 39) if dark else (255, 255, 255)

    return png(size, size, pixel)


def receipt_photo(width=360, height=480):
    """A photographed paper receipt: grey lines of "text" on off-white."""
    def pixel(x, y):
        paper = (246, 244, 238)
        margin = 40
        line = (y - 60) // 28
        if margin <= x < width - margin and y >= 60 and (y - 60) % 28 < 10 and line < 14:
            length = width - margin - (line * 37) % 120
            if x < length:
                return (120, 120, 128) if line else (40, 40, 48)
        return paper

    return png(width, height, pixel)


def wav_tune(notes=(523.25, 659.25, 783.99, 1046.5), note_seconds=0.35, rate=16000):
    """A short 16-bit mono WAV: a few rising notes with soft edges."""
    samples = array("h")
    count = int(note_seconds * rate)
    fade = int(0.02 * rate)
    for frequency in notes:
        for i in range(count):
            envelope = min(1.0, i / fade, (count - i) / fade)
            value = math.sin(2 * math.pi * frequency * i / rate) * envelope * 0.4
            samples.append(int(value * 32767))
    if sys.byteorder == "big":
        samples.byteswap()  # WAV samples are little-endian
    data = samples.tobytes()
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16,
                         1, 1, rate, rate * 2, 2, 16, b"data", len(data))
    return header + data
