// The entry point of the Qt backend as a separately loaded module: the backend selector loads
// it only when there is a display, so a run without one maps no Qt library. Everything else in
// the module stays local to it.
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/module/QtModule.h"

extern "C" __attribute__((visibility("default"))) TBackend* PIPSNIP_QT_MODULE_ENTRY() noexcept {
  try {
    return TQtBackend::Open().release();
  } catch (...) {
    return nullptr;
  }
}
