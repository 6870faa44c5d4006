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


def _box(kind, *parts):
    body = b"".join(parts)
    return struct.pack(">I", 8 + len(body)) + kind + body


def _full_box(kind, version, flags, *parts):
    return _box(kind, struct.pack(">I", (version << 24) | flags), *parts)


_UNITY_MATRIX = struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)


def mp4_clip(width, height, fps, frames, frame):
    """A soundless MP4 of uncompressed RGB frames, index first so players can seek over HTTP.

    frame(i) -> the bytes of frame i: width * height RGB triples, rows from the top. Needs no
    codec, so any player with an MP4 reader plays it.
    """
    size = width * height * 3
    data = b"".join(frame(i) for i in range(frames))
    assert len(data) == size * frames
    ms = frames * 1000 // fps

    def moov(data_offset):
        entry = _box(b"raw ", bytes(6), struct.pack(">H", 1), bytes(16),
                     struct.pack(">HHIIIH", width, height, 0x480000, 0x480000, 0, 1),
                     bytes(32), struct.pack(">Hh", 24, -1))
        table = _box(b"stbl",
                     _full_box(b"stsd", 0, 0, struct.pack(">I", 1), entry),
                     _full_box(b"stts", 0, 0, struct.pack(">III", 1, frames, 1)),
                     _full_box(b"stsc", 0, 0, struct.pack(">IIII", 1, 1, frames, 1)),
                     _full_box(b"stsz", 0, 0, struct.pack(">II", size, frames)),
                     _full_box(b"stco", 0, 0, struct.pack(">II", 1, data_offset)))
        media_info = _box(b"minf", _full_box(b"vmhd", 0, 1, bytes(8)),
                          _box(b"dinf", _full_box(b"dref", 0, 0, struct.pack(">I", 1),
                                                  _full_box(b"url ", 0, 1))),
                          table)
        media = _box(b"mdia",
                     _full_box(b"mdhd", 0, 0, struct.pack(">IIIIHH", 0, 0, fps, frames, 0x55c4, 0)),
                     _full_box(b"hdlr", 0, 0, struct.pack(">I4s12x", 0, b"vide"), b"Video\0"),
                     media_info)
        track = _full_box(b"tkhd", 0, 3, struct.pack(">IIIII8xhhhh", 0, 0, 1, 0, ms, 0, 0, 0, 0),
                          _UNITY_MATRIX, struct.pack(">II", width << 16, height << 16))
        movie = _full_box(b"mvhd", 0, 0, struct.pack(">IIIIIh10x", 0, 0, 1000, ms, 0x10000, 0x100),
                          _UNITY_MATRIX, bytes(24), struct.pack(">I", 2))
        return _box(b"moov", movie, _box(b"trak", track, media))

    file_type = _box(b"ftyp", b"isom", struct.pack(">I", 0x200), b"isomiso2mp41")
    data_offset = len(file_type) + len(moov(0)) + 8
    return file_type + moov(data_offset) + _box(b"mdat", data)


CLIP_FPS = 4
CLIP_SECONDS = 48


def lesson_clip(width, height, seconds=CLIP_SECONDS, fps=CLIP_FPS):
    """A lesson or recording video: a colour that drifts through the palette, with a light
    band moving across it once, so a viewer sees the position change."""
    frames = seconds * fps
    palette = [(79, 70, 229), (2, 132, 199), (5, 150, 105), (217, 119, 6), (220, 38, 38)]
    band = max(2, width // 24)

    def frame(i):
        t = i / max(1, frames - 1)
        span = t * (len(palette) - 1)
        low = palette[min(int(span), len(palette) - 2)]
        colour = bytes(_mix(low, palette[min(int(span) + 1, len(palette) - 1)], span - int(span)))
        lighter = bytes(_mix(tuple(colour), (255, 255, 255), 0.75))
        left = int(t * (width - band))
        row = colour * left + lighter * band + colour * (width - left - band)
        shade = bytes(_mix(tuple(colour), (0, 0, 0), 0.35))
        return row * (height * 3 // 4) + shade * width * (height - height * 3 // 4)

    return mp4_clip(width, height, fps, frames, frame)
