/*
 * Keeps timers in an unordered vector: Start appends, Stop erases, and FireDue scans for the
 * earliest overdue entry that is not running and calls it once. Entries are found by id, because
 * the vector can change under a handler.
 */
#include "platform/ui/TimerQueue.h"

#include <algorithm>

std::uint32_t TTimerQueue::Start(std::chrono::milliseconds interval, std::function<void()> tick) {
  // A zero or negative interval becomes 1 ms.
  interval = std::max(interval, std::chrono::milliseconds(1));
  // Ids start at 1 and count up, so 0 can mean "no timer" to callers.
  const std::uint32_t id = FNextId++;
  FEntries.push_back({id, interval, FNow() + interval, std::move(tick)});
  return id;
}

void TTimerQueue::Stop(std::uint32_t id) {
  FEntries.erase(std::remove_if(FEntries.begin(), FEntries.end(), [id](const TEntry& e) { return e.Id == id; }),
                 FEntries.end());
}

TTimerQueue::TEntry* TTimerQueue::Find(std::uint32_t id) {
  for (TEntry& e : FEntries)
    if (e.Id == id) return &e;
  return nullptr;
}

std::optional<TTimerQueue::Clock::time_point> TTimerQueue::NextDue() const {
  std::optional<Clock::time_point> next;
  for (const TEntry& e : FEntries)
    if (!e.Running && (!next || e.Due < *next)) next = e.Due;
  return next;
}

bool TTimerQueue::FireDue(Clock::time_point now) {
  TEntry* due = nullptr;
  for (TEntry& e : FEntries)
    if (!e.Running && e.Due <= now && (due == nullptr || e.Due < due->Due)) due = &e;
  if (due == nullptr) return false;
  // One tick for however many intervals have passed.
  due->Due += due->Interval;
  // Example: interval 100, due at 1000 and fired at 1350. The next due time, 1100, has already
  // passed, so it becomes 1450.
  if (due->Due <= now) due->Due = now + due->Interval;
  due->Running = true;
  const std::uint32_t id = due->Id;
  // The handler may stop or start timers, so the entry is looked up again afterwards.
  std::function<void()> tick = due->Tick;
  // If the handler throws, the entry is unmarked before the exception goes on, so the timer can
  // still tick later.
  try {
    tick();
  } catch (...) {
    if (TEntry* e = Find(id)) e->Running = false;
    throw;
  }
  if (TEntry* e = Find(id)) e->Running = false;
  return true;
}
