#pragma once
// The user's language. Every text shown to the user is written in Japanese, the program's own
// language, and looked up at the moment it is shown in the message catalogue of the user's
// locale (gettext: LANGUAGE, LC_ALL, LC_MESSAGES, LANG); without a catalogue, and in the C
// locale, the Japanese text is shown. File names, settings and what is saved never change with
// the language: only shown texts go through here.
//
// The first lookup binds the catalogue and sets the process's LC_MESSAGES (only that category)
// from the environment; it is meant for the UI thread.
//
// The catalogues' template is extracted from the sources by xgettext with the keywords
// Translate and N_ (po/extract_texts.sh): a text is translated only where it is written inside
// one of them.
#include <string>
#include <string_view>

// Marks a text of a constant or a static table for extraction; it is translated where shown.
#define N_(text) text

// The text in the user's language; the text itself when the catalogue has none for it.
const char* Translate(const char* text);
std::string Translate(const std::string& text);

// A text constant kept in its Japanese original and read in the user's language each time it
// is used, as a string or a format.
class TResourceString {
 public:
  explicit constexpr TResourceString(const char* original) : FOriginal(original) {}
  const char* Original() const { return FOriginal; }
  operator std::string() const { return Translate(FOriginal); }
  operator std::string_view() const { return Translate(FOriginal); }

 private:
  const char* FOriginal;
};

namespace pipsnip::detail {
// The folder whose <language>/LC_MESSAGES/pipsnip.mo are read: the share/locale beside the
// program's folder when it holds the catalogues (the build tree and relocated installs), else
// the install prefix's.
std::string CatalogueFolder(const std::string& programPath);
// After a change of the language settings within a running process (tests): looks again.
void ReloadCatalogue();
}  // namespace pipsnip::detail
