/*
 * Manages the one raw heap block of a TPixelStore: copies allocate and memcpy, moves take the
 * pointer and zero the source, and Release frees the block and resets all three fields.
 */
#include "platform/graphics/PixelMemory.h"

#include <cstring>
#include <new>

namespace pipsnip::detail {

TPixelStore::TPixelStore(std::size_t bytes) {
  // Zero bytes allocates nothing; data stays null.
  if (bytes == 0) return;
  FData = static_cast<std::uint8_t*>(::operator new(bytes));
  FSize = FCapacity = bytes;
}

TPixelStore::TPixelStore(const TPixelStore& other) : TPixelStore(other.FSize) {
  if (FSize != 0) std::memcpy(FData, other.FData, FSize);
}

TPixelStore& TPixelStore::operator=(const TPixelStore& other) {
  if (this == &other) return *this;
  // For example, capacity 1000 is reused for sizes 500 through 1000, but a size of 400 or of 0
  // goes to reallocation.
  if (other.FSize != 0 && FCapacity >= other.FSize && FCapacity / 2 <= other.FSize) {
    std::memcpy(FData, other.FData, other.FSize);
    FSize = other.FSize;
    return *this;
  }
  *this = TPixelStore(other);
  return *this;
}

TPixelStore::TPixelStore(TPixelStore&& other) noexcept
    : FData(other.FData), FSize(other.FSize), FCapacity(other.FCapacity) {
  other.FData = nullptr;
  other.FSize = other.FCapacity = 0;
}

TPixelStore& TPixelStore::operator=(TPixelStore&& other) noexcept {
  if (this == &other) return *this;
  // The own block is freed before the other's is taken over.
  Release();
  FData = other.FData;
  FSize = other.FSize;
  FCapacity = other.FCapacity;
  other.FData = nullptr;
  other.FSize = other.FCapacity = 0;
  return *this;
}

TPixelStore::~TPixelStore() { Release(); }

void TPixelStore::Release() noexcept {
  ::operator delete(FData);
  FData = nullptr;
  FSize = FCapacity = 0;
}

}  // namespace pipsnip::detail
