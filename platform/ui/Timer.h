#pragma once
// TTimer: calls OnTimer every Interval milliseconds while it is enabled and has a handler,
// from the moment both hold. Ticks come from the message loop, after posted messages,
// input and painting.
#include <cstdint>

#include "platform/base/Event.h"
#include "platform/ui/Component.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

 protected:
  // One tick: fires OnTimer.
  virtual void Timer();

 private:
  void UpdateTimer();

  bool FEnabled = true;
  unsigned FInterval = 1000;
  TNotifyEvent FOnTimer;
  std::uint32_t FTimerId = 0;
};
