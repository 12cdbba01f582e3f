/*
 * Chooses the program's backend from PIPSNIP_BACKEND and from what the build contains: Qt when it
 * is built in and a display opens, else the headless backend, whose screen size and clock come
 * from PIPSNIP_SCREEN and PIPSNIP_REAL_TIME. Each fallback is reported on standard error.
 */
#include "platform/backend/DesktopBackend.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "platform/backend/headless/HeadlessBackend.h"
#ifdef PIPSNIP_HAVE_QT
#include "platform/backend/qt/QtBackend.h"
#endif

namespace {

using pipsnip::detail::OneLine;

TSize HeadlessScreen() {
  const char* setting = std::getenv("PIPSNIP_SCREEN");
  // An unset or empty setting takes the default silently; only a malformed one is reported.
  if (!setting || !*setting) return THeadlessBackend::kDefaultScreen;
  if (auto size = pipsnip::detail::ParseScreenSize(setting)) return *size;
  std::cerr << "pipsnip: PIPSNIP_SCREEN=" << OneLine(setting)
            << " is not WIDTHxHEIGHT; using 1024x768\n";
  return THeadlessBackend::kDefaultScreen;
}

std::unique_ptr<TBackend> Headless() {
  const char* realTime = std::getenv("PIPSNIP_REAL_TIME");
  // Any non-empty value other than "0" selects real time, so "false" or "no" also turn it on.
  const bool real = realTime && *realTime && std::string_view(realTime) != "0";
  return std::make_unique<THeadlessBackend>(HeadlessScreen(), std::cerr, real ? hcRealTime : hcVirtual);
}

}  // namespace

std::unique_ptr<TBackend> CreateDesktopBackend() {
  const char* setting = std::getenv("PIPSNIP_BACKEND");
  const std::string_view forced = setting ? setting : "";
  if (forced == "headless") return Headless();
#ifdef PIPSNIP_HAVE_QT
  // "headless" has already returned, so here any value other than "qt" or empty is unknown, yet Qt
  // is still tried.
  if (!forced.empty() && forced != "qt")
    std::cerr << "pipsnip: unknown PIPSNIP_BACKEND=" << OneLine(forced)
              << " (qt or headless); choosing by the display\n";
  if (auto qt = TQtBackend::Open()) return qt;
  std::cerr << (forced == "qt" ? "pipsnip: PIPSNIP_BACKEND=qt but the X display cannot be opened; "
                                 "using the headless backend\n"
                               : "pipsnip: no display can be opened; using the headless backend\n");
#else
  if (!forced.empty())
    std::cerr << "pipsnip: PIPSNIP_BACKEND=" << OneLine(forced)
              << " is not available in this build; using the headless backend\n";
  else
    std::cerr << "pipsnip: built without Qt; using the headless backend\n";
#endif
  return Headless();
}
