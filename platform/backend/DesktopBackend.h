#pragma once
// The backend a program runs on (defined in pipsnip_backend_desktop, which programs link; tests
// construct THeadlessBackend directly). PIPSNIP_BACKEND=qt or headless forces one; otherwise Qt
// when the X display can be opened (XWayland inside a Wayland session), else headless with one
// line on standard error.
#include <memory>

#include "platform/backend/Backend.h"

std::unique_ptr<TBackend> CreateDesktopBackend();
