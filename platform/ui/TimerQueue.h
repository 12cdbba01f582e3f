#pragma once
// The application's timers on the loop's clock (the backend's, monotonic). A tick is due once its interval has
// passed; a late timer delivers one tick and starts its next interval from then, never a
// backlog. A timer whose handler is running is not ticked again until it returns.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TTimerQueue {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TTimerQueue(std::function<Clock::time_point()> now = &Clock::now) : FNow(std::move(now)) {}
  Clock::time_point Now() const { return FNow(); }

  // Ticks every interval (at least 1 ms) from now on; returns the timer's id (never 0).
  std::uint32_t Start(std::chrono::milliseconds interval, std::function<void()> tick);
  // No further tick comes, even one already due.
  void Stop(std::uint32_t id);
  // When the next tick is due, if any timer can tick.
  std::optional<Clock::time_point> NextDue() const;
  // Delivers the most overdue tick, if one is due by now; false when none is.
  bool FireDue(Clock::time_point now);

 private:
  struct TEntry {
    std::uint32_t Id;
    std::chrono::milliseconds Interval;
    Clock::time_point Due;
    std::function<void()> Tick;
    bool Running = false;
  };
  TEntry* Find(std::uint32_t id);

  std::function<Clock::time_point()> FNow;
  std::vector<TEntry> FEntries;
  std::uint32_t FNextId = 1;
};
