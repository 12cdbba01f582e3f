/*
 * Keeps at most one entry in the application's timer queue for each TTimer. UpdateTimer drops it
 * and starts a fresh one whenever Enabled, Interval or OnTimer changes.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Application.h"
#include "platform/ui/TimerQueue.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  // With FEnabled cleared, UpdateTimer only stops the queue entry, so no tick calls into the
  // destroyed timer.
  FEnabled = false;
  UpdateTimer();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Any change stops the old entry and starts a new one, so a new interval counts from the change.
  if (FTimerId != 0 && Application != nullptr) Application->Timers().Stop(FTimerId);
  FTimerId = 0;
  if (FEnabled && FInterval != 0 && FOnTimer && Application != nullptr)
    FTimerId = Application->Timers().Start(std::chrono::milliseconds(FInterval), [this] { Timer(); });
}

void TTimer::Timer() { FOnTimer(this); }
