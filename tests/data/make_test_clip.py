#!/usr/bin/env python3
"""Writes the small soundless clip the video player tests play: 3 seconds at 4 frames a
second, 16 by 12 pixels (4:3), about 7 KB.

Usage: make_test_clip.py OUTPUT
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "dev_server"))
sys.dont_write_bytecode = True

import demo_media  # noqa: E402


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "wb") as out:
        out.write(demo_media.lesson_clip(16, 12, seconds=3, fps=4))
    return 0


if __name__ == "__main__":
    sys.exit(main())
