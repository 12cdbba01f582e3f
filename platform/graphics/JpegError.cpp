/*
 * Routes libjpeg's errors through longjmp to the manager's jump buffer instead of exiting the
 * process. ThrowJpegError then turns the recorded message code into EJPEG.
 */
#include "platform/graphics/JpegError.h"

#include "platform/base/Exceptions.h"

namespace pipsnip::detail {
namespace {

void ErrorExit(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
  // A negative level is a warning; premature end of data is made fatal, and other warnings are
  // dropped.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) ErrorExit(cinfo);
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
