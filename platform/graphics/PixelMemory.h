#pragma once
// Storage for bitmaps' pixels: one heap block, owned, whose new bytes are left unwritten (the
// bitmap writes every byte before it is read) and whose copies go by memcpy.
//
// Freed blocks go straight back to the heap rather than into a pool of our own: the heap
// already reuses them for the next bitmap, and for everything else the program does next,
// where kept pages would only add to the peak.
#include <cstddef>
#include <cstdint>

namespace pipsnip::detail {

class TPixelStore {
 public:
  TPixelStore() noexcept = default;
  // Raises std::bad_alloc when the memory cannot be had.
  explicit TPixelStore(std::size_t bytes);
  TPixelStore(const TPixelStore& other);
  // Reuses the own block when it holds the bytes and is not more than twice their size.
  TPixelStore& operator=(const TPixelStore& other);
  TPixelStore(TPixelStore&& other) noexcept;
  TPixelStore& operator=(TPixelStore&& other) noexcept;
  ~TPixelStore();

  std::uint8_t* data() noexcept { return FData; }
  const std::uint8_t* data() const noexcept { return FData; }
  std::size_t size() const noexcept { return FSize; }
  bool empty() const noexcept { return FSize == 0; }
  // The block's own size, at least size().
  std::size_t Capacity() const noexcept { return FCapacity; }

 private:
  void Release() noexcept;

  std::uint8_t* FData = nullptr;
  std::size_t FSize = 0;
  std::size_t FCapacity = 0;
};

}  // namespace pipsnip::detail
