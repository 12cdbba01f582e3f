#pragma once
// libjpeg's error handling, made safe for C++. libjpeg reports a fatal error by calling
// error_exit, which must not return. Throwing from there would unwind through the library's
// C frames, which are not built with unwind tables, so the handler longjmps instead, and only
// ever back into JpegGuard's frame: that frame and the library's hold no object with a
// destructor, so the jump skips nothing. JpegGuard's caller then throws EJPEG.
//
// Include only from .cpp files of this folder (it pulls in jpeglib.h).
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace pipsnip::detail {

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Installs the manager on a compress or decompress object before it is created: fatal errors
// jump back to the running JpegGuard; warnings that mean data was replaced by zeros (premature
// end, a marker or a bad code inside the data, a lost restart marker) are errors too, since the
// picture would otherwise come out grey; other warnings and traces are dropped.
jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager& manager);

// Runs step, a lambda that calls libjpeg functions and nothing else (no object with a
// destructor may live in it). Returns false when libjpeg reported an error.
template <class Step>
[[gnu::noinline]] bool JpegGuard(JpegErrorManager& manager, Step&& step) {
  if (setjmp(manager.jump) != 0) return false;
  step();
  return true;
}

// Raises EJPEG with the message number of the error the manager last caught.
[[noreturn]] void ThrowJpegError(const JpegErrorManager& manager);

// Runs step under JpegGuard and raises EJPEG on error.
template <class Step>
void JpegCall(JpegErrorManager& manager, Step&& step) {
  if (!JpegGuard(manager, static_cast<Step&&>(step))) ThrowJpegError(manager);
}

}  // namespace pipsnip::detail
