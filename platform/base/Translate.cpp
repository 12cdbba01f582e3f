#include "platform/base/Translate.h"

#include <libintl.h>
#include <sys/stat.h>

#include <clocale>
#include <mutex>

#include "platform/base/CommandLine.h"

namespace {

constexpr const char* kDomain = "pipsnip";

bool HoldsCatalogues(const std::string& folder) {
  struct stat info {};
  return ::stat((folder + "/en/LC_MESSAGES/" + kDomain + ".mo").c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Binds the program's domain once, on the first text shown: only the messages follow the
// locale, so numbers and everything else keep the rules the code is written for.
void Bind() {
  static std::once_flag bound;
  std::call_once(bound, [] {
    std::setlocale(LC_MESSAGES, "");
    ::bindtextdomain(kDomain, pipsnip::detail::CatalogueFolder(ParamStr(0)).c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
  });
}

}  // namespace

const char* Translate(const char* text) {
  if (text == nullptr || *text == '\0') return text;  // "" would fetch the catalogue's header
  Bind();
  return ::dgettext(kDomain, text);
}

std::string Translate(const std::string& text) { return Translate(text.c_str()); }

namespace pipsnip::detail {

std::string CatalogueFolder(const std::string& programPath) {
  // <prefix>/bin/program and <build>/app/program alike: <prefix>/share/locale beside the folder.
  std::string folder = programPath.substr(0, programPath.rfind('/') + 1);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder = folder.substr(0, folder.rfind('/') + 1) + "share/locale";
  return HoldsCatalogues(folder) ? folder : std::string(PIPSNIP_LOCALE_DIR);
}

void ReloadCatalogue() {
  Bind();
  std::setlocale(LC_MESSAGES, "");
  // Setting the domain again tells gettext to drop the translations it has looked up.
  ::textdomain(::textdomain(nullptr));
}

}  // namespace pipsnip::detail
