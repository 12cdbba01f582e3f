#pragma once
// Sounds of the desktop's sound theme (freedesktop's, from sound-theme-freedesktop), played
// through its sound server with libcanberra: PulseAudio, or PipeWire through its PulseAudio
// service. The connection is made at the first sound and kept for the later ones.
#include <string>

struct ca_context;

class TThemeSound {
 public:
  explicit TThemeSound(std::string applicationName);
  ~TThemeSound();
  TThemeSound(const TThemeSound&) = delete;
  TThemeSound& operator=(const TThemeSound&) = delete;

  // Starts the theme's sound for a sound event (e.g. "dialog-information") and returns without
  // waiting for it to end; false when nothing took it (no server answers, no device, no such
  // sound in the theme). After a failed connection later calls fail at once.
  bool Play(const char* eventId, const char* description);

 private:
  std::string FApplicationName;
  ca_context* FContext = nullptr;
  bool FUnavailable = false;
};
