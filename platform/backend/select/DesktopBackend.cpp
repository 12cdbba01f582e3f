#include "platform/backend/DesktopBackend.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/backend/headless/HeadlessBackend.h"
#ifdef PIPSNIP_HAVE_QT
#include "platform/backend/qt/QtBackend.h"
#endif

std::unique_ptr<TBackend> CreateDesktopBackend() {
  const char* setting = std::getenv("PIPSNIP_BACKEND");
  const std::string_view forced = setting ? setting : "";
  if (forced == "headless") return std::make_unique<THeadlessBackend>();
#ifdef PIPSNIP_HAVE_QT
  if (!forced.empty() && forced != "qt")
    std::cerr << "pipsnip: unknown PIPSNIP_BACKEND=" << pipsnip::detail::OneLine(forced)
              << " (qt or headless); choosing by the display\n";
  if (auto qt = TQtBackend::Open()) return qt;
  std::cerr << (forced == "qt" ? "pipsnip: PIPSNIP_BACKEND=qt but the X display cannot be opened; "
                                 "using the headless backend\n"
                               : "pipsnip: no display can be opened; using the headless backend\n");
#else
  if (!forced.empty())
    std::cerr << "pipsnip: PIPSNIP_BACKEND=" << pipsnip::detail::OneLine(forced)
              << " is not available in this build; using the headless backend\n";
  else
    std::cerr << "pipsnip: built without Qt; using the headless backend\n";
#endif
  return std::make_unique<THeadlessBackend>();
}
