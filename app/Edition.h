#pragma once
// The texts that differ between editions. Each edition program links one definition of
// them, generated from its data by pipsnip_edition (app/CMakeLists.txt).

struct TEditionTexts {
  const char* OutputPrefix;  // begins the saved file's name
  const char* SavedMessage;  // ends the save report, after the size
};

extern const TEditionTexts EditionTexts;
