// Feeds arbitrary text to the form-data reader: parsing, then reading into a form of test
// classes covering every property kind, then writing back, which must read again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Exceptions.h"
#include "platform/streaming/Reader.h"
#include "platform/streaming/Writer.h"
#include "tests/unit/streaming/TestComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (RegisterTestComponents(), true);
  (void)registered;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string written;
  try {
    auto root = CreateComponentFromText(text);
    written = WriteComponentToText(root.get());
  } catch (const Exception&) {
    return 0;
  }
  // What was written must read back and write the same again.
  auto again = CreateComponentFromText(written);
  if (WriteComponentToText(again.get()) != written) __builtin_trap();
  return 0;
}
