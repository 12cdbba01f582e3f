/*
 * Checks that TOnDemandLibrary resolves functions by name from a shared library given by its file
 * name. Each failure, an absent library or an absent function, reaches the caller from Function as
 * an EInvalidGraphic whose message names the format given at construction. Constructing with an
 * absent library does not throw; the error comes at the first lookup.
 */
#include "platform/graphics/formats/OnDemandLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Exceptions.h"

using pipsnip::detail::TOnDemandLibrary;

namespace {

// Returns the message of the EInvalidGraphic that looking up function raises, or an empty string
// when the lookup succeeds.
std::string ErrorOf(const TOnDemandLibrary& library, const char* function) {
  try {
    library.Function(function);
  } catch (const EInvalidGraphic& e) {
    return e.Message();
  }
  return "";
}

}  // namespace

TEST(OnDemandLibrary, FindsTheFunctionsOfALibraryItOpens) {
  // libm.so.6 is the C maths library on glibc systems, giving a real cos to call.
  const TOnDemandLibrary maths("libm.so.6", "Test");
  // Function returns an untyped address that must be cast to the function's real signature before
  // calling.
  auto* cosine = reinterpret_cast<double (*)(double)>(maths.Function("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(OnDemandLibrary, AMissingLibraryOrFunctionIsAPictureErrorNamingTheFormat) {
  const TOnDemandLibrary missing("libpipsnip-absent.so.9", "TIFF");
  // The message must name both the format and the library file.
  const std::string opened = ErrorOf(missing, "TIFFClose");
  EXPECT_NE(opened.find("TIFF pictures need"), std::string::npos) << opened;
  EXPECT_NE(opened.find("libpipsnip-absent.so.9"), std::string::npos) << opened;

  const TOnDemandLibrary maths("libm.so.6", "GIF");
  // libm opens but has no DGifOpen, so the message names the function instead.
  const std::string lacking = ErrorOf(maths, "DGifOpen");
  EXPECT_NE(lacking.find("GIF pictures need DGifOpen"), std::string::npos) << lacking;
}
