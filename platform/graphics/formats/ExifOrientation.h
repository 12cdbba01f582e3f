#pragma once
// Finding the orientation tag in EXIF data: a TIFF-structured block (byte-order mark, the
// offset of the first directory, its entries), as PNG's eXIf and WebP's EXIF chunks hold it,
// or the same after the "Exif\0\0" header of a JPEG APP1 segment. Only the first directory
// is read (the orientation of the main picture lives there; the next one describes the
// thumbnail), so no chain of offsets is followed. Every offset is checked against the block;
// anything malformed, missing or out of range reads as upright.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/formats/Orientation.h"

TOrientation ReadExifOrientation(const std::uint8_t* data, std::size_t size);
