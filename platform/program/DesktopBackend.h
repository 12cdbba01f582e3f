#pragma once
// The backend a program runs on (defined in pipsnip_program, which programs link; tests
// construct THeadlessBackend directly). PIPSNIP_BACKEND=qt or headless forces one; otherwise Qt
// when a display is there (DISPLAY or WAYLAND_DISPLAY) and can be opened, else headless with one
// line on standard error. The Qt backend is a module loaded from a fixed place beside the
// program (see platform/backend/qt/module/QtModule.h), only when it is chosen. The headless backend's screen is PIPSNIP_SCREEN (WxH, 1024x768
// otherwise), and it runs on the virtual clock unless PIPSNIP_REAL_TIME=1.
#include <memory>

#include "platform/backend/Backend.h"

std::unique_ptr<TBackend> CreateDesktopBackend();
