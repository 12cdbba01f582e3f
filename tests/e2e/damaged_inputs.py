#!/usr/bin/env python3
"""Writes the damaged pictures of the damaged-input test into a folder, made from a sound
photo: each file's name says what is wrong with it. Those named ok-* must still be saved.

Usage: damaged_inputs.py <folder> <photo.jpg (baseline, at least 1200 rows)>"""
import os
import random
import struct
import sys
import zlib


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


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour_type, idat, extra=b"", end=True):
    head = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    return head + extra + png_chunk(b"IDAT", idat) + (png_chunk(b"IEND", b"") if end else b"")


def zeros_deflated(row_bytes, rows):
    """The zlib stream of `rows` rows of zeros (filter byte included), made a row at a time."""
    packer = zlib.compressobj(9)
    row = bytes(row_bytes + 1)
    return b"".join(packer.compress(row) for _ in range(rows)) + packer.flush()


def riff_webp(chunk_kind, payload):
    chunk = chunk_kind + struct.pack("<I", len(payload)) + payload + (b"\0" if len(payload) % 2 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def lossless_webp_of_nothing(width, height):
    """A lossless bitstream whose five prefix codes each hold one symbol: every pixel costs no
    bits, so a few bytes state a picture of any size."""
    bits = (width - 1) | (height - 1) << 14
    value, count = 0, 0
    for bit in [0, 0, 0] + [1, 0, 0, 0] * 5:  # no transform, no cache, no meta codes; five codes
        value |= bit << count
        count += 1
    return riff_webp(b"VP8L", b"\x2f" + struct.pack("<I", bits) + value.to_bytes((count + 7) // 8, "little") + bytes(8))


def lzw_literals(indices, bits=8):
    """GIF LZW data that sends each index as a literal, clearing the table before it grows."""
    clear, end = 1 << bits, (1 << bits) + 1
    codes = [clear]
    for n, index in enumerate(indices):
        if n % 200 == 199:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    value, count, out = 0, 0, bytearray()
    for code in codes:
        value |= code << count
        count += bits + 1
        while count >= 8:
            out.append(value & 0xFF)
            value >>= 8
            count -= 8
    if count:
        out.append(value)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255))
    return bytes([bits]) + blocks + b"\0"


def gif(width, height, data, colour_table=True, interlaced=False, colours=256):
    """A GIF of one frame; its global colour table (of 2 to 256 colours, a power of two) fades."""
    bits = colours.bit_length() - 2
    screen = struct.pack("<HHBBB", width, height, 0xF0 | bits if colour_table else 0, 0, 0)
    table = bytes(i // 3 if i % 3 else 255 - i // 3 for i in range(3 * colours)) if colour_table else b""
    frame = b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0x40 if interlaced else 0)
    return b"GIF89a" + screen + table + frame + data + b"\x3b"


def tiff_strips(width, height, rows_per_strip, strips, photometric=1, compression=8):
    """A little-endian grey 8-bit TIFF of the given strips (already compressed)."""
    entries = []
    data_at = 8
    offsets = []
    for strip in strips:
        offsets.append(data_at)
        data_at += len(strip)
    ifd_at = data_at + (data_at & 1)
    n = 10
    arrays_at = ifd_at + 2 + n * 12 + 4
    def entry(tag, kind, count, value):
        entries.append(struct.pack("<HHII", tag, kind, count, value))
    entry(256, 4, 1, width)
    entry(257, 4, 1, height)
    entry(258, 3, 1, 8)
    entry(259, 3, 1, compression)
    entry(262, 3, 1, photometric)
    entry(273, 4, len(strips), offsets[0] if len(strips) == 1 else arrays_at)
    entry(277, 3, 1, 1)
    entry(278, 4, 1, rows_per_strip)
    entry(279, 4, len(strips), len(strips[0]) if len(strips) == 1 else arrays_at + 4 * len(strips))
    entry(284, 3, 1, 1)
    arrays = b""
    if len(strips) > 1:
        arrays = struct.pack("<%dI" % len(strips), *offsets) + struct.pack("<%dI" % len(strips), *map(len, strips))
    body = b"".join(strips) + (b"\0" if data_at & 1 else b"")
    return b"II*\0" + struct.pack("<I", ifd_at) + body + struct.pack("<H", n) + b"".join(entries) + b"\0" * 4 + arrays


def tiff_one_row_repeated(width, height, bits, stored, compression=1):
    """A grey TIFF of `bits`-bit samples and one row per strip, whose strips all point at the
    same stored row (compressed or not): a few bytes stating a picture of any height."""
    row_at = 8
    arrays_at = row_at + len(stored) + (len(stored) & 1)
    ifd_at = arrays_at + 8 * height
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 1, bits), (259, 3, 1, compression),
               (262, 3, 1, 1), (273, 4, height, arrays_at), (277, 3, 1, 1), (278, 4, 1, 1),
               (279, 4, height, arrays_at + 4 * height), (284, 3, 1, 1)]
    arrays = struct.pack("<%dI" % height, *[row_at] * height) + struct.pack("<%dI" % height, *[len(stored)] * height)
    ifd = struct.pack("<H", len(entries)) + b"".join(struct.pack("<HHII", *e) for e in entries) + b"\0" * 4
    return b"II*\0" + struct.pack("<I", ifd_at) + stored + b"\0" * (len(stored) & 1) + arrays + ifd


def set_tiff_tag(data, tag, value):
    """Rewrites the single LONG or SHORT value of a tag in the first IFD of a little-endian TIFF."""
    out = bytearray(data)
    ifd = struct.unpack("<I", data[4:8])[0]
    for i in range(struct.unpack("<H", data[ifd:ifd + 2])[0]):
        at = ifd + 2 + 12 * i
        found, kind, count = struct.unpack("<HHI", data[at:at + 8])
        if found == tag:
            assert count == 1, "tag %d has %d values" % (tag, count)
            out[at + 8:at + 12] = struct.pack("<I" if kind == 4 else "<HH", *((value,) if kind == 4 else (value, 0)))
            return bytes(out)
    raise ValueError("no tag %d" % tag)


def tiff_tag(data, tag):
    """(kind, count, value or offset, place of the value) of a tag in the first IFD of a
    little-endian TIFF."""
    ifd = struct.unpack("<I", data[4:8])[0]
    for i in range(struct.unpack("<H", data[ifd:ifd + 2])[0]):
        at = ifd + 2 + 12 * i
        found, kind, count, value = struct.unpack("<HHII", data[at:at + 12])
        if found == tag:
            return kind, count, value, at + 8
    raise ValueError("no tag %d" % tag)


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
    big_progressive = open(os.path.join(folder, "big-progressive-source.jpg"), "rb").read()
    os.remove(os.path.join(folder, "big-progressive-source.jpg"))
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
    # Bombs: a few bytes stating a picture that would cost gigabytes or seconds; each is refused
    # as too large (named large-*) before the decoder allocates it.
    files["large-png-million-wide.png"] = png(1000000, 1000000, 2, zlib.compress(bytes(64)))
    files["large-png-20000-grey.png"] = png(20000, 20000, 0, zeros_deflated(20000, 20000))
    files["large-webp-lossless-nothing.webp"] = lossless_webp_of_nothing(16383, 16383)
    files["large-gif-20000-interlaced.gif"] = gif(20000, 20000, lzw_literals([0] * 1000), interlaced=True)
    files["large-tiff-deflate-strips.tif"] = tiff_strips(20000, 20000, 10000, [zeros_deflated(20000, 10000)] * 2)
    # Bilevel, 200000 wide, its 2000 strips all one stored row: each strip is small, but
    # libtiff's RGBA reader reads rows from their first column for depths other than 8 bits,
    # so the rows of the middle square would take 240 MB; refused after the reader is set up,
    # before a row is decoded.
    files["large-tiff-bilevel-200000-wide.tif"] = tiff_one_row_repeated(200000, 2000, 1, bytes(200000 // 8))
    # 12-bit samples, read strip by strip: a million wide, each row a deflated strip of 1.5 MB
    # (all one stored row), so the middle square's rows would inflate 900 MB.
    files["large-tiff-12-bit-million-wide.tif"] = tiff_one_row_repeated(
        1000000, 2000, 12, zlib.compress(bytes(1000000 * 12 // 8), 9), compression=8)
    # Damage a library would let through: a bad CRC in the one IDAT chunk, which decoding leaves
    # before its end; palette indices beyond the palette.
    rows = zeros_deflated(3 * 1200, 1200)
    good = png(1200, 1200, 2, rows)
    files["png-idat-crc.png"] = good[:-16] + bytes([good[-16] ^ 0xFF]) + good[-15:]
    palette = png_chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0]))
    files["png-index-beyond-palette.png"] = png(64, 64, 3, zlib.compress(bytes([0] + [200] * 64) * 64), palette)
    # A JPEG-compressed TIFF whose strip is cut short: libjpeg only warns and would fill grey.
    jpeg_tiff = open(os.path.join(folder, "jpeg-source.tif"), "rb").read()
    os.remove(os.path.join(folder, "jpeg-source.tif"))
    ifd = struct.unpack("<I", jpeg_tiff[4:8])[0]
    for i in range(struct.unpack("<H", jpeg_tiff[ifd:ifd + 2])[0]):
        at = ifd + 2 + 12 * i
        if struct.unpack("<H", jpeg_tiff[at:at + 2])[0] == 279:
            count = struct.unpack("<I", jpeg_tiff[at + 8:at + 12])[0]
    files["tiff-jpeg-strip-cut.tif"] = set_tiff_tag(jpeg_tiff, 279, count // 2)
    # 12-bit samples, read strip by strip: the one deflated strip cut short.
    deep = open(os.path.join(folder, "tiff-12-bit-source.tif"), "rb").read()
    os.remove(os.path.join(folder, "tiff-12-bit-source.tif"))
    files["tiff-12-bit-strip-cut.tif"] = set_tiff_tag(deep, 279, tiff_tag(deep, 279)[2] // 2)
    # Fax pictures: a G4 strip cut short; a G3 picture whose rows run past the width it states
    # (libtiff only warns of both).
    g4 = open(os.path.join(folder, "ok-tiff-g4-1181.tif"), "rb").read()
    files["tiff-fax-cut.tif"] = set_tiff_tag(g4, 279, tiff_tag(g4, 279)[2] // 2)
    g3 = open(os.path.join(folder, "fax-g3-source.tif"), "rb").read()
    os.remove(os.path.join(folder, "fax-g3-source.tif"))
    files["tiff-fax-line-too-long.tif"] = set_tiff_tag(g3, 256, 589)
    # CMYK with JPEG compression stating 16-bit samples, which libtiff does not read (nor do
    # ImageMagick and vips).
    cmyk = bytearray(open(os.path.join(folder, "cmyk-jpeg-source.tif"), "rb").read())
    os.remove(os.path.join(folder, "cmyk-jpeg-source.tif"))
    kind, count, offset, _ = tiff_tag(cmyk, 258)
    assert kind == 3 and count == 4
    cmyk[offset:offset + 8] = struct.pack("<4H", 16, 16, 16, 16)
    files["unsupported-tiff-cmyk-16-bit-jpeg.tif"] = bytes(cmyk)
    # HEIF pictures whose coded stream is larger than the size the file states: the decoder
    # would allocate by the coded size and the picture come out cut.
    encoded = {}
    for source, name in (("heic-source.heic", "heic-coded-larger.heic"), ("avif-source.avif", "avif-coded-larger.avif")):
        encoded[source] = open(os.path.join(folder, source), "rb").read()
        os.remove(os.path.join(folder, source))
        heif = bytearray(encoded[source])
        at = heif.find(b"ispe")
        heif[at + 8:at + 16] = struct.pack(">II", 100, 100)
        files[name] = bytes(heif)
    # Bytes of a HEIC's coded data flipped: libheif's own HEVC decoder gives garbled pixels and
    # no error.
    heif = bytearray(encoded["heic-source.heic"])
    start = heif.find(b"mdat") + 4
    for n in range(8):
        heif[start + (len(heif) - start) // 3 + 37 * n] ^= 0xFF
    files["heic-coded-data-flipped.heic"] = bytes(heif)
    # A HEIC whose one item holds its coded picture eight times (as many as libde265 takes in
    # one decode): the first is the one shown, and only it need be decoded.
    heif = bytearray(open(os.path.join(folder, "heic-large-source.heic"), "rb").read())
    os.remove(os.path.join(folder, "heic-large-source.heic"))
    mdat = heif.find(b"mdat") - 4
    iloc = heif.find(b"iloc") - 4
    count, item, ref, base, extents, offset, length = struct.unpack(">HHHIHII", heif[iloc + 14:iloc + 34])
    assert heif[iloc + 12:iloc + 14] == b"\x44\x40" and (count, extents, offset) == (1, 1, 0), "one item, one extent"
    assert base == mdat + 8 and length == struct.unpack(">I", heif[mdat:mdat + 4])[0] - 8, "the item fills the mdat"
    coded = bytes(heif[base:base + length])
    heif[iloc + 30:iloc + 34] = struct.pack(">I", 8 * length)
    heif[mdat:mdat + 4] = struct.pack(">I", 8 + 8 * length)
    files["ok-heic-coded-picture-eight-times.heic"] = bytes(heif[:base]) + 8 * coded
    # Must still be saved: no end chunk and a gigabyte of nothing after the pixels (a sparse
    # file), and a metadata walk of many tiny chunks; many tiny APP1 segments before a JPEG's
    # frame; a progressive JPEG of 74 scans; a GIF without a colour table.
    small = zeros_deflated(3 * 700, 700)
    files["ok-png-no-end.png"] = png(700, 700, 2, small, end=False)
    tiny_chunks = png_chunk(b"tEXt", b"") * 100000
    files["ok-png-tiny-chunks.png"] = png(700, 700, 2, small, end=False) + tiny_chunks
    app1 = b"\xff\xe1\x00\x04ab"
    files["ok-jpeg-many-app1.jpg"] = photo[:2] + app1 * 100000 + photo[2:]
    start, end = entropy_span(big_progressive)
    sos = big_progressive.rfind(b"\xff\xda", 0, start)
    first_scan = big_progressive[sos:end]
    files["ok-jpeg-74-scans.jpg"] = big_progressive[:end] + first_scan * (74 - big_progressive.count(b"\xff\xda")) + big_progressive[end:]
    files["ok-gif-no-colour-table.gif"] = gif(608, 608, lzw_literals([x // 3 for x in range(608)] * 608), colour_table=False)
    # A GIF whose file ends right after its complete pixel data (the terminator of the data
    # and the trailer missing), and the same cut inside its last rows; indices beyond a colour
    # table of 4 (ImageMagick refuses them). 600 rows: the stamp shows the last.
    whole = gif(600, 600, lzw_literals([x // 3 for x in range(600)] * 600))
    files["ok-gif-ends-after-pixels.gif"] = whole[:-2]
    files["gif-cut-in-last-row.gif"] = whole[:-40]
    files["gif-index-beyond-colour-table.gif"] = gif(608, 608, lzw_literals([x % 8 for x in range(608)] * 608), colours=4)
    # A 32-bit bitmap with an alpha mask (a V4 header), fading out to the right.
    width, height = 700, 650
    v4 = struct.pack("<IiiHHIIiiII", 108, width, height, 1, 32, 3, 4 * width * height, 2835, 2835, 0, 0)
    v4 += struct.pack("<4I", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000) + bytes(108 - 56)
    row = b"".join(struct.pack("<I", (255 - x * 255 // width) << 24 | 0x2060A0) for x in range(width))
    files["ok-bmp-alpha-mask.bmp"] = b"BM" + struct.pack("<IHHI", 14 + 108 + len(row) * height, 0, 0, 14 + 108) + v4 + row * height
    files["ok-tiff-small-tiles.tif"] = open(os.path.join(folder, "tiles-source.tif"), "rb").read()
    os.remove(os.path.join(folder, "tiles-source.tif"))
    files["ok-cut-after-the-middle.jpg"] = photo[:at_depth(photo, 0.97)]
    dqt = find_marker(photo, 0xDB)
    files["ok-stray-bytes.jpg"] = photo[:dqt] + b"\x00\x12\x34" + photo[dqt:]
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    # A gigabyte after the pixels, taking no room on disk.
    with open(os.path.join(folder, "ok-png-no-end.png"), "r+b") as out:
        out.truncate(1 << 30)


main()
