#pragma once
// The texts that differ between editions. Each edition program links one definition of them,
// editions/<suit>/EditionTexts.cpp (app/CMakeLists.txt), which also gives the window
// definition its caption.
#include "platform/base/Translate.h"

struct TEditionTexts {
  TResourceString Caption;      // the main window's caption (the first text of the file)
  const char* OutputPrefix;     // begins the saved file's name; never translated
  TResourceString SavedReport;  // the report after a save: width %1$d, height %2$d
};

extern const TEditionTexts EditionTexts;
