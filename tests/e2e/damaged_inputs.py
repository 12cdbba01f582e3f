#!/usr/bin/env python3
"""Writes the damaged pictures of the damaged-input test into a folder, made from a sound
photo: each file's name says what is wrong with it. Those named ok-* must still be saved.

Usage: damaged_inputs.py <folder> <photo.jpg (baseline, at least 1200 rows)>"""
import os
import random
import struct
import sys


def segments_end(data, start):
    """The end of the entropy data starting at start: the next marker that is no stuffed
    zero and no restart marker."""
    at = start
    while at + 1 < len(data):
        if data[at] == 0xFF and data[at + 1] != 0 and not 0xD0 <= data[at + 1] <= 0xD7:
            return at
        at += 1
    return len(data)


def find_marker(data, marker, start=2):
    at = start
    while at + 4 <= len(data):
        assert data[at] == 0xFF, "not a marker at %d" % at
        if data[at + 1] == marker:
            return at
        if data[at + 1] == 0xDA:
            break
        at += 2 + struct.unpack(">H", data[at + 2:at + 4])[0]
    raise ValueError("no marker %02x" % marker)


def entropy_span(data):
    sos = find_marker(data, 0xDA)
    start = sos + 2 + struct.unpack(">H", data[sos + 2:sos + 4])[0]
    return start, segments_end(data, start)


def at_depth(data, fraction):
    start, end = entropy_span(data)
    at = start + int((end - start) * fraction)
    while data[at - 1] == 0xFF:  # never split a stuffed byte or a marker
        at -= 1
    return at


def with_size(data, width, height):
    for sof in (0xC0, 0xC1, 0xC2):
        try:
            at = find_marker(data, sof)
            break
        except ValueError:
            continue
    out = bytearray(data)
    out[at + 5:at + 9] = struct.pack(">HH", height, width)
    return bytes(out)


def bmp(width, height, bits, compression, pixels):
    colours = 1 << bits
    palette = bytes(4 * colours)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 2835, 2835, colours, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def main():
    folder, photo_path = sys.argv[1], sys.argv[2]
    photo = open(photo_path, "rb").read()
    files = {}
    # A header claiming 65000 x 65000, with 84 KB of the photo's data.
    files["huge-header.jpg"] = with_size(photo, 65000, 65000)[:84 * 1024]
    middle = at_depth(photo, 0.5)
    files["stray-end-marker.jpg"] = photo[:middle] + b"\xff\xd9" + photo[middle:]
    rng = random.Random(17)
    garbage = bytes(rng.randrange(256) for _ in range(2048))
    files["garbage.jpg"] = photo[:middle] + garbage + photo[middle + len(garbage):]
    for depth in (15, 40, 60):
        files["cut-%d-end-marker.jpg" % depth] = photo[:at_depth(photo, depth / 100)] + b"\xff\xd9"
    # A progressive file claiming 12000 x 12000 with 5000 empty scans of the luminance's
    # first coefficients after its first scan.
    progressive = open(os.path.join(folder, "progressive-source.jpg"), "rb").read()
    os.remove(os.path.join(folder, "progressive-source.jpg"))
    progressive = with_size(progressive, 12000, 12000)
    start, end = entropy_span(progressive)
    empty_scan = b"\xff\xda" + struct.pack(">HBBBBBB", 8, 1, 1, 0x00, 1, 5, 0x00)
    files["empty-scans.jpg"] = progressive[:end] + empty_scan * 5000 + progressive[end:]
    # RLE bombs: a header claiming a huge picture over a stream cut inside it, after one run.
    files["rle8-bomb-cut.bmp"] = bmp(32767, 32767, 8, 1, b"\x02\x01")
    files["rle4-bomb-cut.bmp"] = bmp(2147483647, 1, 4, 2, b"\x02\x11")
    # Must still be saved: the photo cut well after the rows that are shown, stray bytes
    # before a marker (cameras write those), and an RLE picture that ends at once (a picture
    # of colour 0 under a header claiming 32767 x 32767, of which only what is shown is read).
    files["ok-rle8-ends-at-once.bmp"] = bmp(32767, 32767, 8, 1, b"\x00\x01")
    files["ok-cut-after-the-middle.jpg"] = photo[:at_depth(photo, 0.97)]
    dqt = find_marker(photo, 0xDB)
    files["ok-stray-bytes.jpg"] = photo[:dqt] + b"\x00\x12\x34" + photo[dqt:]
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


main()
