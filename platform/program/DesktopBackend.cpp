#include "platform/program/DesktopBackend.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/backend/headless/HeadlessBackend.h"
#ifdef PIPSNIP_HAVE_QT
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "platform/backend/qt/module/QtModule.h"
#endif

namespace {

using pipsnip::detail::OneLine;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

TSize HeadlessScreen() {
  const char* setting = std::getenv("PIPSNIP_SCREEN");
  if (!setting || !*setting) return THeadlessBackend::kDefaultScreen;
  if (auto size = pipsnip::detail::ParseScreenSize(setting)) return *size;
  std::cerr << "pipsnip: PIPSNIP_SCREEN=" << OneLine(setting)
            << " is not WIDTHxHEIGHT; using 1024x768\n";
  return THeadlessBackend::kDefaultScreen;
}

std::unique_ptr<TBackend> Headless() {
  const char* realTime = std::getenv("PIPSNIP_REAL_TIME");
  const bool real = realTime && *realTime && std::string_view(realTime) != "0";
  return std::make_unique<THeadlessBackend>(HeadlessScreen(), std::cerr, real ? hcRealTime : hcVirtual);
}

#ifdef PIPSNIP_HAVE_QT
// The folder of the running program, from the kernel (no setting can move it); empty if unknown.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

// The Qt backend from its module; null with the reason in why when it cannot be loaded, null
// with why empty when it loaded but the display cannot be opened.
std::unique_ptr<TBackend> LoadQtBackend(std::string& why) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) {
    why = "the program's folder is unknown";
    return nullptr;
  }
  const std::string path = folder + "/" PIPSNIP_QT_MODULE_PATH;
  // Never closed: Qt cannot be unloaded, and the backend's code runs until the program ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* error = ::dlerror();
    why = error ? error : path;
    return nullptr;
  }
  using TOpen = TBackend* (*)() noexcept;
  auto open = reinterpret_cast<TOpen>(::dlsym(module, PIPSNIP_QT_MODULE_ENTRY_NAME));
  if (open == nullptr) {
    why = path + " has no entry point";
    return nullptr;
  }
  return std::unique_ptr<TBackend>(open());
}
#endif

}  // namespace

std::unique_ptr<TBackend> CreateDesktopBackend() {
  const char* setting = std::getenv("PIPSNIP_BACKEND");
  const std::string_view forced = setting ? setting : "";
  if (forced == "headless") return Headless();
#ifdef PIPSNIP_HAVE_QT
  if (!forced.empty() && forced != "qt")
    std::cerr << "pipsnip: unknown PIPSNIP_BACKEND=" << OneLine(forced)
              << " (qt or headless); choosing by the display\n";
  // Without a display the Qt backend is not even loaded.
  if (forced != "qt" && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    std::cerr << "pipsnip: no display can be opened; using the headless backend\n";
    return Headless();
  }
  std::string why;
  if (auto qt = LoadQtBackend(why)) return qt;
  if (!why.empty())
    std::cerr << "pipsnip: the Qt backend cannot be loaded (" << OneLine(why)
              << "); using the headless backend\n";
  else
    std::cerr << (forced == "qt" ? "pipsnip: PIPSNIP_BACKEND=qt but no X or Wayland display can be opened; "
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
