/*
 * Reads picture sizes straight from an HEIF file's top-level meta box, without a decoder. Each
 * public function loads that box afresh through MetaBox, walks child boxes with ForEachBox and
 * reads fields with TReader, or with TBits for codec headers; both turn a read past the end into
 * zeros plus a failure flag checked afterwards. HeifShownSize follows one item's ispe, clap and
 * irot properties; HeifDerivedCanvas reads a grid or overlay header; HeifStatedAndCodedSizes takes
 * the largest ispe size and the largest size coded in any HEVC or AV1 header. Malformed data gives
 * an empty answer, except an unreadable derived picture, which raises.
 */
#include "platform/graphics/formats/HeifCanvas.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/graphics/PictureSource.h"
#include "platform/graphics/formats/SourceImage.h"

namespace pipsnip::detail {
namespace {

// A bounded big-endian reader: every read past the end makes it fail and gives 0.
class TReader {
 public:
  TReader(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

  // Reads `bytes` bytes big-endian: 0x01 0x02 with bytes = 2 gives 0x0102 = 258. A count of 0
  // gives 0 without failing, which Locate relies on for absent fields. A count above 8 fails,
  // since the value would not fit.
  std::uint64_t Number(std::size_t bytes) {
    // Written as Size - At rather than At + bytes so a huge count cannot wrap. A failure moves At
    // to the end, so every later read fails too and a caller can test Ok once after a run of
    // reads.
    if (bytes > 8 || Size - At < bytes) {
      Failed = true;
      At = Size;
      return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | Data[At + i];
    At += bytes;
    return value;
  }
  // Same rule as Number: skipping past the end fails and parks the reader at the end; Skip(0) does
  // nothing.
  void Skip(std::size_t bytes) {
    if (Size - At < bytes) {
      Failed = true;
      At = Size;
    } else {
      At += bytes;
    }
  }
  bool Ok() const { return !Failed; }
  // At never passes Size, so this never wraps.
  std::size_t Left() const { return Size - At; }
  // Points into the caller's buffer, which must outlive every use of it.
  const std::uint8_t* Here() const { return Data + At; }

 private:
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
  bool Failed = false;
};

// Body points into the buffer the box was found in, past its header, so it lives only as long as
// that buffer. A null Body is how callers tell that a box was not found. Type is four bytes with
// no terminator.
struct TBox {
  char Type[4] = {};
  const std::uint8_t* Body = nullptr;
  std::size_t Size = 0;
};

// The boxes one after another in [data, data + size); stops at the first that does not fit.
template <class Visit>
void ForEachBox(const std::uint8_t* data, std::size_t size, Visit&& visit) {
  TReader reader(data, size);
  // Eight bytes are the least that hold a 32-bit size and a type.
  while (reader.Left() >= 8) {
    const std::uint8_t* start = reader.Here();
    // The length counts the header too.
    std::uint64_t length = reader.Number(4);
    TBox box;
    std::memcpy(box.Type, reader.Here(), 4);
    reader.Skip(4);
    std::size_t header = 8;
    // A size of 1 means a 64-bit size follows the type, making the header 16 bytes.
    if (length == 1) length = reader.Number(8), header = 16;
    else if (length == 0) length = reader.Left() + 8;
    // Rejects sizes smaller than their own header and boxes running past the end. With 100 bytes
    // left before an 8-byte header, Left is 92 afterwards; a length of 120 asks for a 112-byte
    // body and stops the walk.
    if (!reader.Ok() || length < header || length - header > reader.Left()) return;
    box.Body = start + header;
    // The check above bounds the body by Left, so the cast cannot truncate.
    box.Size = static_cast<std::size_t>(length) - header;
    reader.Skip(box.Size);
    // A visitor returns true to end the walk early.
    if (visit(box)) return;
  }
}

bool Is(const TBox& box, const char* type) { return std::memcmp(box.Type, type, 4) == 0; }

struct TItemLocation {
  unsigned Method = 0;  // 0: file offsets, 1: inside idat
  // For method 0 a file offset, for method 1 an offset into the idat body; in both cases the base
  // offset plus the first extent's offset.
  std::uint64_t Offset = 0;
  // The length of the first extent only.
  std::uint64_t Length = 0;
};

// Parses the whole iloc box to find one item's location; nullopt when the item is absent, has no
// extents or its entry is cut off.
std::optional<TItemLocation> Locate(const TBox& iloc, std::uint32_t item) {
  TReader r(iloc.Body, iloc.Size);
  const unsigned version = static_cast<unsigned>(r.Number(1));
  r.Skip(3);
  // Four nibbles: offset size, length size, base offset size and, for versions 1 and 2 only, index
  // size. 0x4400 gives 4-byte offsets and lengths with no base or index. A nibble above 8 makes
  // the reads below fail.
  const unsigned sizes = static_cast<unsigned>(r.Number(2));
  const std::size_t offsetSize = sizes >> 12, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
  const std::size_t indexSize = version == 1 || version == 2 ? sizes & 15 : 0;
  // Item count and item ids are 16-bit before version 2 and 32-bit from it.
  const std::uint64_t count = r.Number(version < 2 ? 2 : 4);
  for (std::uint64_t i = 0; i < count && r.Ok(); ++i) {
    const std::uint64_t id = r.Number(version < 2 ? 2 : 4);
    TItemLocation location;
    // The construction method is the low four bits of a 16-bit field.
    if (version == 1 || version == 2) location.Method = static_cast<unsigned>(r.Number(2) & 15);
    r.Skip(2);  // data reference
    // A base size of 0 reads as a base of 0.
    const std::uint64_t base = r.Number(baseSize);
    const std::uint64_t extents = r.Number(2);
    // Every extent is read, even of other items, so the reader lands on the next entry.
    for (std::uint64_t e = 0; e < extents && r.Ok(); ++e) {
      r.Skip(indexSize);
      const std::uint64_t offset = r.Number(offsetSize), length = r.Number(lengthSize);
      // The header of a grid or an overlay lies in its first extent.
      if (e == 0) location.Offset = base + offset, location.Length = length;
    }
    // r.Ok keeps a truncated entry from being returned.
    if (r.Ok() && id == item && extents > 0) return location;
  }
  return std::nullopt;
}

// Calls visit(id, type) for each item entry of `iinf` (versions 2 and later, the ones that
// name a type) until it returns true.
template <class Visit>
void ForEachItemInfo(const TBox& iinf, Visit visit) {
  TReader r(iinf.Body, iinf.Size);
  // Version 0 has a 16-bit entry count, later versions a 32-bit one.
  const unsigned version = static_cast<unsigned>(r.Number(1));
  // The count is skipped; the infe boxes are walked as boxes until the body ends.
  r.Skip(3 + (version == 0 ? 2 : 4));
  if (!r.Ok()) return;
  ForEachBox(r.Here(), r.Left(), [&](const TBox& infe) {
    TReader e(infe.Body, infe.Size);
    const unsigned infeVersion = static_cast<unsigned>(e.Number(1));
    e.Skip(3);
    // Entries of versions 0 and 1 are skipped without ending the walk.
    if (infeVersion < 2) return false;
    // A 16-bit id in version 2, a 32-bit one in later versions.
    const std::uint64_t id = e.Number(infeVersion == 2 ? 2 : 4);
    e.Skip(2);  // protection index
    // The item type as a big-endian four-character code, comparable with FourCC.
    const std::uint64_t type = e.Number(4);
    // A cut-off entry is skipped, not treated as the end.
    return e.Ok() && visit(id, type);
  });
}

// The type of the first entry carrying `item`; the walk stops as soon as it is found.
std::optional<std::uint32_t> TypeOf(const TBox& iinf, std::uint32_t item) {
  std::optional<std::uint32_t> type;
  ForEachItemInfo(iinf, [&](std::uint64_t id, std::uint64_t kind) {
    if (id == item) type = static_cast<std::uint32_t>(kind);
    return type.has_value();
  });
  return type;
}

// Packs four characters big-endian, as TReader reads a type: "grid" gives 0x67726964.
constexpr std::uint32_t FourCC(const char (&text)[5]) {
  return std::uint32_t{static_cast<unsigned char>(text[0])} << 24 |
         std::uint32_t{static_cast<unsigned char>(text[1])} << 16 |
         std::uint32_t{static_cast<unsigned char>(text[2])} << 8 | static_cast<unsigned char>(text[3]);
}

// The body of the first top-level meta box, walking the other boxes by their headers alone.
std::vector<std::uint8_t> MetaBox(const TPictureSource& source) {
  // libheif holds the box whole as well; larger ones are no picture's.
  constexpr std::uint64_t kLargestMeta = std::uint64_t{64} << 20;
  // File offset of the top-level box being looked at.
  std::uint64_t at = 0;
  std::uint8_t head[16];
  // Only the 16 bytes of each header are read; the bodies of other boxes are jumped over.
  while (source.ReadAt(static_cast<std::size_t>(at), head, sizeof head) >= 8) {
    TReader r(head, sizeof head);
    std::uint64_t length = r.Number(4);
    const bool meta = std::memcmp(head + 4, "meta", 4) == 0;
    r.Skip(4);
    std::uint64_t header = 8;
    if (length == 1) length = r.Number(8), header = 16;
    else if (length == 0) length = source.Size() - at;
    // Also stops at + length from passing the file size, so the next offset cannot wrap.
    if (length < header || length > source.Size() - at) break;
    if (meta) {
      // An oversized meta box ends the search with an empty answer rather than looking further.
      if (length - header > kLargestMeta) break;
      std::vector<std::uint8_t> body(static_cast<std::size_t>(length - header));
      // A short read leaves a shorter body, which the bounded readers then treat as cut off.
      body.resize(source.ReadAt(static_cast<std::size_t>(at + header), body.data(), body.size()));
      return body;
    }
    at += length;
  }
  return {};
}

// Bits of a stream, most significant first; reads past the end give zeros and mark it failed.
class TBits {
 public:
  TBits(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
  // Most significant bit first: over 0xA0, Take(3) gives binary 101 = 5. Counts above 64 serve to
  // skip bits; the value then keeps only the last 64, which those callers discard. Take(0) gives
  // 0.
  std::uint64_t Take(unsigned count) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i) {
      if (At >= Size * 8) {
        Failed = true;
        return 0;
      }
      value = value << 1 | ((Data[At / 8] >> (7 - At % 8)) & 1U);
      ++At;
    }
    return value;
  }
  // An unsigned exp-Golomb number (HEVC ue(v)).
  std::uint64_t Golomb() {
    // Counts leading zeros, then reads that many bits: 00101 has two zeros, then 01, giving 4 - 1
    // + 1 = 4.
    unsigned zeros = 0;
    while (Take(1) == 0 && !Failed) {
      // More than 32 zeros is taken as damage, which also bounds the shift below.
      if (++zeros > 32) {
        Failed = true;
        return 0;
      }
    }
    return (std::uint64_t{1} << zeros) - 1 + Take(zeros);
  }
  bool Ok() const { return !Failed; }

 private:
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t At = 0;
  bool Failed = false;
};

// The luma size of an HEVC sequence parameter set (a NAL unit, its header included).
std::optional<THeifCanvas> HevcSize(const std::uint8_t* nal, std::size_t size) {
  // Emulation prevention bytes (0 0 3) out first; only the first bytes are needed.
  std::vector<std::uint8_t> rbsp;
  // Starts at 2 to skip the two-byte NAL header; 256 bytes of payload are more than the fields up
  // to the size need.
  for (std::size_t i = 2; i < size && rbsp.size() < 256; ++i) {
    // Drops a 3 that follows two zero bytes already kept: 00 00 03 01 becomes 00 00 01.
    if (rbsp.size() >= 2 && nal[i] == 3 && rbsp[rbsp.size() - 1] == 0 && rbsp[rbsp.size() - 2] == 0) continue;
    rbsp.push_back(nal[i]);
  }
  TBits b(rbsp.data(), rbsp.size());
  b.Take(4);  // video parameter set
  // The maximum sub-layer count minus one; three bits keep it at most 7, so the eight-entry arrays
  // below suffice.
  const auto subLayers = static_cast<unsigned>(b.Take(3));
  b.Take(1);
  // 88 bits of general profile and tier, then 8 bits of level.
  b.Take(88 + 8);  // general profile, tier and level
  bool profile[8] = {}, level[8] = {};
  for (unsigned i = 0; i < subLayers; ++i) profile[i] = b.Take(1) != 0, level[i] = b.Take(1) != 0;
  // Alignment: two bits for each of the 8 - subLayers unused sub-layer slots.
  if (subLayers > 0) b.Take(2 * (8 - subLayers));
  for (unsigned i = 0; i < subLayers; ++i) b.Take((profile[i] ? 88U : 0U) + (level[i] ? 8U : 0U));
  b.Golomb();  // sequence parameter set id
  // A chroma format of 3 is followed by the separate colour plane flag.
  if (b.Golomb() == 3) b.Take(1);  // chroma format; separate colour planes
  const std::uint64_t width = b.Golomb(), height = b.Golomb();
  // A failed read, or a size beyond 32 bits, gives no size.
  if (!b.Ok() || width > 0xFFFFFFFF || height > 0xFFFFFFFF) return std::nullopt;
  return THeifCanvas{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

std::optional<THeifCanvas> HvccSize(const TBox& hvcc) {
  TReader r(hvcc.Body, hvcc.Size);
  // The fixed 22 bytes of the configuration record come before the array count.
  r.Skip(22);
  const std::uint64_t arrays = r.Number(1);
  for (std::uint64_t a = 0; a < arrays && r.Ok(); ++a) {
    // The NAL unit type is the low six bits; 33 is a sequence parameter set.
    const auto type = static_cast<unsigned>(r.Number(1) & 0x3F);
    const std::uint64_t units = r.Number(2);
    for (std::uint64_t u = 0; u < units && r.Ok(); ++u) {
      const auto length = static_cast<std::size_t>(r.Number(2));
      if (!r.Ok() || length > r.Left()) return std::nullopt;
      // Only the first sequence parameter set found is used.
      if (type == 33) return HevcSize(r.Here(), length);
      r.Skip(length);
    }
  }
  return std::nullopt;
}

// The largest frame of an AV1 sequence header (the OBU's payload).
std::optional<THeifCanvas> Av1SequenceSize(const std::uint8_t* data, std::size_t size) {
  TBits b(data, size);
  // Three bits of profile, one still-picture flag.
  b.Take(3 + 1);  // profile, still picture
  // With a reduced still-picture header, only one level of five bits precedes the size fields.
  if (b.Take(1) != 0) {
    b.Take(5);  // reduced still picture header: one level
  } else {
    bool decoderModel = false;
    unsigned delayLength = 0;
    if (b.Take(1) != 0) {  // timing info
      // 32 bits of units per display tick and 32 of time scale.
      b.Take(64);
      if (b.Take(1) != 0) {  // equal picture interval: a uvlc number
        unsigned zeros = 0;
        while (b.Take(1) == 0 && b.Ok() && zeros < 32) ++zeros;
        b.Take(zeros);
      }
      decoderModel = b.Take(1) != 0;
      if (decoderModel) {
        // Buffer delay length minus one, in five bits; the per-point delays below use this length.
        delayLength = static_cast<unsigned>(b.Take(5)) + 1;
        // 32 bits of units per decoding tick, then two 5-bit lengths.
        b.Take(32 + 5 + 5);
      }
    }
    const bool displayDelay = b.Take(1) != 0;
    // Between 1 and 32 operating points.
    const auto points = static_cast<unsigned>(b.Take(5)) + 1;
    for (unsigned i = 0; i < points && b.Ok(); ++i) {
      // Each point's 12-bit idc; a level above 7 adds a tier bit.
      b.Take(12);
      if (b.Take(5) > 7) b.Take(1);
      // Decoder and encoder buffer delays of delayLength bits each, plus one low-delay flag.
      if (decoderModel && b.Take(1) != 0) b.Take(2 * delayLength + 1);
      if (displayDelay && b.Take(1) != 0) b.Take(4);
    }
  }
  const auto widthBits = static_cast<unsigned>(b.Take(4)) + 1;
  const auto heightBits = static_cast<unsigned>(b.Take(4)) + 1;
  // Both stored minus one: 12 width bits holding 4095 give a width of 4096. At most 16 bits each,
  // so the casts keep the value.
  const std::uint64_t width = b.Take(widthBits) + 1, height = b.Take(heightBits) + 1;
  if (!b.Ok()) return std::nullopt;
  return THeifCanvas{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

// The sequence header among the OBUs of [data, data + size).
std::optional<THeifCanvas> Av1ObusSize(const std::uint8_t* data, std::size_t size) {
  TReader r(data, size);
  while (r.Ok() && r.Left() > 0) {
    // In the OBU header, bit 2 flags an extension byte, bit 1 a size field, and bits 3 to 6 the
    // OBU type.
    const auto header = static_cast<unsigned>(r.Number(1));
    if ((header & 4) != 0) r.Skip(1);  // extension
    // Without a size field the OBU runs to the end of the data.
    std::uint64_t length = r.Left();
    if ((header & 2) != 0) {
      length = 0;
      // A little-endian leb128 of up to eight bytes, seven bits each: 0x96 0x01 gives 22 + 128 =
      // 150.
      for (unsigned i = 0; i < 8; ++i) {
        const std::uint64_t byte = r.Number(1);
        length |= (byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) break;
      }
    }
    if (!r.Ok() || length > r.Left()) return std::nullopt;
    // Type 1 is a sequence header.
    if ((header >> 3 & 15) == 1) return Av1SequenceSize(r.Here(), static_cast<std::size_t>(length));
    r.Skip(static_cast<std::size_t>(length));
  }
  return std::nullopt;
}

std::optional<THeifCanvas> Av1cSize(const TBox& av1c) {
  // The av1C record has four fixed bytes before its OBUs.
  return av1c.Size > 4 ? Av1ObusSize(av1c.Body + 4, av1c.Size - 4) : std::nullopt;
}

// The items of type `kind` (at most a few hundred: a grid's tiles).
std::vector<std::uint32_t> ItemsOf(const TBox& iinf, std::uint32_t kind) {
  std::vector<std::uint32_t> items;
  ForEachItemInfo(iinf, [&](std::uint64_t id, std::uint64_t type) {
    if (type == kind) items.push_back(static_cast<std::uint32_t>(id));
    // The walk stops once 1024 items are found.
    return items.size() >= 1024;
  });
  return items;
}

// Width and height are taken separately, so the result can mix items: 4000x100 and 100x3000 give
// 4000x3000.
void TakeLarger(THeifCanvas& largest, const THeifCanvas& size) {
  largest.Width = std::max(largest.Width, size.Width);
  largest.Height = std::max(largest.Height, size.Height);
}

// The properties of item `item` in the order of its associations.
std::vector<TBox> PropertiesOf(const std::vector<std::uint8_t>& meta, std::uint32_t item) {
  std::vector<TBox> properties;
  // The first four bytes of meta are its version and flags.
  if (meta.size() < 4) return properties;
  TBox iprp, ipco, ipma;
  ForEachBox(meta.data() + 4, meta.size() - 4, [&](const TBox& box) {
    if (Is(box, "iprp")) iprp = box;
    return iprp.Body != nullptr;
  });
  if (iprp.Body == nullptr) return properties;
  ForEachBox(iprp.Body, iprp.Size, [&](const TBox& box) {
    // Only the first ipco and the first ipma count.
    if (Is(box, "ipco") && ipco.Body == nullptr) ipco = box;
    else if (Is(box, "ipma") && ipma.Body == nullptr) ipma = box;
    return false;
  });
  if (ipco.Body == nullptr || ipma.Body == nullptr) return properties;
  std::vector<TBox> all;
  ForEachBox(ipco.Body, ipco.Size, [&](const TBox& box) {
    all.push_back(box);
    // An index holds at most 15 bits, so later properties could not be named.
    return all.size() >= 0x7FFF;
  });
  TReader r(ipma.Body, ipma.Size);
  const unsigned version = static_cast<unsigned>(r.Number(1));
  // Flag bit 0 selects 16-bit property indices over 8-bit ones.
  const bool wideIndex = (r.Number(3) & 1) != 0;
  const std::uint64_t entries = r.Number(4);
  for (std::uint64_t i = 0; i < entries && r.Ok(); ++i) {
    const std::uint64_t id = r.Number(version < 1 ? 2 : 4);
    const std::uint64_t count = r.Number(1);
    for (std::uint64_t a = 0; a < count && r.Ok(); ++a) {
      // The top bit, the essential flag, is masked off; indices count from 1, and 0 names no
      // property.
      const std::uint64_t index = r.Number(wideIndex ? 2 : 1) & (wideIndex ? 0x7FFF : 0x7F);
      if (id == item && index > 0 && index <= all.size()) properties.push_back(all[index - 1]);
    }
    // Only the first entry for the item is used.
    if (id == item) break;
  }
  return properties;
}

}  // namespace

std::optional<THeifCanvas> HeifShownSize(const TPictureSource& source, std::uint32_t item) {
  // The transformations apply in the order of the associations, to the stated size wherever
  // it stands among them: the last crop, turned by the quarter turns after it.
  std::optional<THeifCanvas> stated, crop;
  // Parity of the odd quarter turns seen since the last crop.
  bool turned = false;
  const std::vector<std::uint8_t> meta = MetaBox(source);  // the properties point into it
  for (const TBox& box : PropertiesOf(meta, item)) {
    TReader r(box.Body, box.Size);
    // Only the first ispe counts.
    if (Is(box, "ispe") && !stated) {
      r.Skip(4);
      const auto width = static_cast<std::uint32_t>(r.Number(4));
      const auto height = static_cast<std::uint32_t>(r.Number(4));
      if (r.Ok()) stated = THeifCanvas{width, height};
    } else if (Is(box, "clap")) {
      // Width and height of the clean aperture as fractions; its offsets do not affect the size.
      // Rounded to the nearest: 2001 over 2 gives (2001 + 1) / 2 = 1001.
      const std::uint64_t widthN = r.Number(4), widthD = r.Number(4), heightN = r.Number(4), heightD = r.Number(4);
      if (!r.Ok() || widthD == 0 || heightD == 0) return std::nullopt;
      // The nearest whole pixels.
      crop = THeifCanvas{static_cast<std::uint32_t>((widthN + widthD / 2) / widthD),
                         static_cast<std::uint32_t>((heightN + heightD / 2) / heightD)};
      // Turns before the crop are already in the crop's size; a crop of 1000x500 followed by an
      // odd irot gives 500x1000.
      turned = false;
    } else if (Is(box, "irot")) {
      // Bit 0 of the angle is set for 90 and 270 degrees, the turns that swap the sides.
      if ((r.Number(1) & 1) != 0 && r.Ok()) turned = !turned;
    }
  }
  // Without ispe there is no size, even with a crop.
  if (!stated) return std::nullopt;
  THeifCanvas size = crop ? *crop : *stated;
  if (turned) std::swap(size.Width, size.Height);
  return size;
}

std::optional<THeifCanvas> HeifDerivedCanvas(const TPictureSource& source, std::uint32_t item) {
  const std::vector<std::uint8_t> meta = MetaBox(source);
  if (meta.size() < 4) return std::nullopt;
  TBox iinf, iloc, idat;
  // No early stop: the last box of each type wins.
  ForEachBox(meta.data() + 4, meta.size() - 4, [&](const TBox& box) {
    if (Is(box, "iinf")) iinf = box;
    else if (Is(box, "iloc")) iloc = box;
    else if (Is(box, "idat")) idat = box;
    return false;
  });
  if (iinf.Body == nullptr || iloc.Body == nullptr) return std::nullopt;
  const std::optional<std::uint32_t> type = TypeOf(iinf, item);
  // Items that are neither grids nor overlays are not derived pictures here and give nullopt.
  if (!type || (*type != FourCC("grid") && *type != FourCC("iovl"))) return std::nullopt;
  const std::optional<TItemLocation> location = Locate(iloc, item);
  if (!location || location->Method > 1) RaiseDamaged("HEIF", "unreadable derived picture");
  // The header of a grid or an overlay: at most 20 bytes.
  std::uint8_t data[20] = {};
  std::size_t got = 0;
  // Never more than the item's first extent holds.
  const std::uint64_t wanted = std::min<std::uint64_t>(location->Length, sizeof data);
  if (location->Method == 0) {
    // An offset beyond the file reads nothing; the reads below then fail and raise.
    if (location->Offset < source.Size()) {
      got = source.ReadAt(static_cast<std::size_t>(location->Offset), data, static_cast<std::size_t>(wanted));
    }
  } else if (idat.Body != nullptr && location->Offset < idat.Size) {
    // Bounded by what idat holds past the offset.
    got = std::min<std::size_t>(static_cast<std::size_t>(wanted), idat.Size - static_cast<std::size_t>(location->Offset));
    std::memcpy(data, idat.Body + location->Offset, got);
  }
  TReader r(data, got);
  r.Skip(1);  // version
  // Flag bit 0 selects 32-bit width and height over 16-bit.
  const bool wide = (r.Number(1) & 1) != 0;
  // A grid has one byte each of rows and columns minus one; an overlay has four 16-bit fill
  // values.
  r.Skip(*type == FourCC("grid") ? 2 : 8);  // rows and columns; an overlay's fill colour
  THeifCanvas canvas;
  canvas.Width = static_cast<std::uint32_t>(r.Number(wide ? 4 : 2));
  canvas.Height = static_cast<std::uint32_t>(r.Number(wide ? 4 : 2));
  // A derived picture whose size cannot be read is not decoded blind.
  if (!r.Ok()) RaiseDamaged("HEIF", "unreadable derived picture");
  return canvas;
}

THeifSizes HeifStatedAndCodedSizes(const TPictureSource& source) {
  THeifSizes sizes;
  const std::vector<std::uint8_t> meta = MetaBox(source);
  if (meta.size() < 4) return sizes;
  TBox iprp, ipco;
  ForEachBox(meta.data() + 4, meta.size() - 4, [&](const TBox& box) {
    if (Is(box, "iprp")) iprp = box;
    return iprp.Body != nullptr;
  });
  if (iprp.Body == nullptr) return sizes;
  // Only the first ipco counts.
  ForEachBox(iprp.Body, iprp.Size, [&](const TBox& box) {
    if (Is(box, "ipco")) ipco = box;
    return ipco.Body != nullptr;
  });
  if (ipco.Body == nullptr) return sizes;
  // Every property box is read, whichever item it belongs to.
  ForEachBox(ipco.Body, ipco.Size, [&](const TBox& box) {
    std::optional<THeifCanvas> coded;
    if (Is(box, "ispe")) {
      TReader r(box.Body, box.Size);
      r.Skip(4);
      const auto width = static_cast<std::uint32_t>(r.Number(4));
      const auto height = static_cast<std::uint32_t>(r.Number(4));
      if (r.Ok()) TakeLarger(sizes.Stated, {width, height});
    } else if (Is(box, "hvcC")) {
      coded = HvccSize(box);
    } else if (Is(box, "av1C")) {
      coded = Av1cSize(box);
    }
    if (coded) TakeLarger(sizes.Coded, *coded);
    return false;
  });
  // AV1 streams whose configuration carries no sequence header: it opens the item's data.
  TBox iinf, iloc;
  ForEachBox(meta.data() + 4, meta.size() - 4, [&](const TBox& box) {
    if (Is(box, "iinf")) iinf = box;
    else if (Is(box, "iloc")) iloc = box;
    return false;
  });
  if (iinf.Body == nullptr || iloc.Body == nullptr) return sizes;
  // At most 1024 items, as ItemsOf stops there.
  for (const std::uint32_t item : ItemsOf(iinf, FourCC("av01"))) {
    const std::optional<TItemLocation> location = Locate(iloc, item);
    // Only items stored at file offsets are read.
    if (!location || location->Method != 0 || location->Offset >= source.Size()) continue;
    // The sequence header opens the item's data, so its first 128 bytes suffice.
    std::uint8_t head[128];
    const std::size_t got = source.ReadAt(static_cast<std::size_t>(location->Offset), head,
                                          static_cast<std::size_t>(std::min<std::uint64_t>(location->Length, sizeof head)));
    // A missing or unreadable header adds nothing.
    if (const auto coded = Av1ObusSize(head, got)) TakeLarger(sizes.Coded, *coded);
  }
  return sizes;
}

}  // namespace pipsnip::detail
