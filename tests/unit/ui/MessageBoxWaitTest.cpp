// A modal message box waits for the backend's answer without polling: with no timer of the
// program running, the loop waits without a time limit, and the answer ends the wait.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Application.h"

namespace {

// Answers the open box while the loop waits, as a real desktop does when the user clicks.
class TAnsweringDesktop : public THeadlessBackend {
 public:
  using THeadlessBackend::THeadlessBackend;
  int TimedWaits = 0;
  int EndlessWaits = 0;

  void PumpEvents(std::chrono::milliseconds maxWait, std::vector<TInputEvent>& out) override {
    if (maxWait == kWaitForever) ++EndlessWaits;
    if (maxWait.count() > 0 && maxWait != kWaitForever) ++TimedWaits;
    const auto open = OpenMessageBoxes();
    // A polled box is answered too, after a while, so that the test ends either way.
    if (!open.empty() && (maxWait == kWaitForever || TimedWaits > 20)) AnswerMessageBox(open.front(), 1);
    THeadlessBackend::PumpEvents(maxWait, out);
  }
};

TEST(MessageBoxWait, TheAnswerWakesTheLoopThatWaitsWithoutATimeLimit) {
  std::ostringstream log;
  auto desktop = std::make_unique<TAnsweringDesktop>(TSize{800, 600}, log);
  TAnsweringDesktop* d = desktop.get();
  d->HoldMessageBoxes(true);
  TApplicationScope scope(std::move(desktop));
  TMessageBoxRequest request;
  request.Text = "wait";
  request.Buttons = {{"OK", 1}, {"Cancel", 2}};
  EXPECT_EQ(Application->MessageBox(request), 2);
  EXPECT_EQ(d->TimedWaits, 0) << "the box was polled";
  EXPECT_EQ(d->EndlessWaits, 1);
}

}  // namespace
