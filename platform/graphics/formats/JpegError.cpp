#include "platform/graphics/formats/JpegError.h"

#include "platform/base/Exceptions.h"

namespace pipsnip::detail {
namespace {

void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings after which the library goes on with zeros in place of the picture's data: the
// picture would come out partly grey, so they end the decode. The others (stray bytes before
// a marker, unknown JFIF versions or Adobe transforms, a bad ICC marker) leave the pixels
// right and are what real cameras produce.
bool DataReplacedByZeros(int code) {
  switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
      return true;
    default:
      return false;
  }
}

void EmitMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && DataReplacedByZeros(cinfo->err->msg_code)) ErrorExit(cinfo);
}

void OutputMessage(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager& manager) {
  jpeg_std_error(&manager.pub);
  manager.pub.error_exit = ErrorExit;
  manager.pub.emit_message = EmitMessage;
  manager.pub.output_message = OutputMessage;
  return &manager.pub;
}

void ThrowJpegError(const JpegErrorManager& manager) { throw EJPEG(manager.pub.msg_code); }

}  // namespace pipsnip::detail
