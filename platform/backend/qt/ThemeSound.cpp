#include "platform/backend/qt/ThemeSound.h"

#include <canberra.h>

#include <utility>

TThemeSound::TThemeSound(std::string applicationName) : FApplicationName(std::move(applicationName)) {}

TThemeSound::~TThemeSound() {
  if (FContext) ca_context_destroy(FContext);
}

bool TThemeSound::Play(const char* eventId, const char* description) {
  if (FUnavailable) return false;
  if (!FContext) {
    if (ca_context_create(&FContext) != CA_SUCCESS) {
      FContext = nullptr;
      FUnavailable = true;
      return false;
    }
    // The sound server only: without one the caller rings the display's bell, rather than this
    // library taking the sound card for itself.
    ca_context_set_driver(FContext, "pulse");
    ca_context_change_props(FContext, CA_PROP_APPLICATION_NAME, FApplicationName.c_str(), nullptr);
    // Connects to the server now, so that a desktop without one is known before the first sound.
    if (ca_context_open(FContext) != CA_SUCCESS) {
      ca_context_destroy(FContext);
      FContext = nullptr;
      FUnavailable = true;
      return false;
    }
  }
  return ca_context_play(FContext, 0, CA_PROP_EVENT_ID, eventId, CA_PROP_EVENT_DESCRIPTION, description,
                         nullptr) == CA_SUCCESS;
}
