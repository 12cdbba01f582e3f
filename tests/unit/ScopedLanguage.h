#pragma once
// Runs part of a test in a language: LC_ALL and LANGUAGE set as a user's session sets them (null:
// unset), and the catalogue looked up again; both restored, and looked up again, afterwards.
#include <optional>

#include "platform/base/Translate.h"
#include "tests/unit/ScopedEnv.h"

class TScopedLanguage {
 public:
  explicit TScopedLanguage(const char* locale, const char* language = nullptr) {
    FAll.emplace("LC_ALL", locale);
    FLanguage.emplace("LANGUAGE", language);
    pipsnip::detail::ReloadCatalogue();
  }
  ~TScopedLanguage() {
    FLanguage.reset();
    FAll.reset();
    pipsnip::detail::ReloadCatalogue();
  }
  TScopedLanguage(const TScopedLanguage&) = delete;
  TScopedLanguage& operator=(const TScopedLanguage&) = delete;

 private:
  std::optional<TScopedEnv> FAll;
  std::optional<TScopedEnv> FLanguage;
};
