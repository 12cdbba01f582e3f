// When a region rebuild is asked for and must not run: the update counter (with a beep), the
// control's own canvas in use, design mode, and a shaped parent holding its updates.
#include <functional>

#include "ClearFixture.h"
#include "platform/ui/MessageQueue.h"

namespace {

class RegionSkips : public ClearTest {
 protected:
  void SetUp() override {
    NewForm(200, 200);
    FPanel = Add(new TPanelProbe(FForm.get()), FForm.get(), Bounds(0, 0, 100, 100));
    FPanel->SetAutoSize(false);
    FPanel->SetChildGraphicsTrans(true);
    Add(new TSolidBlock(FForm.get(), clRed), FPanel, Bounds(5, 5, 10, 10));
    Application->ProcessMessages();
  }
  // A rebuild is asked for. (The controls read their graphic children's pixels, so no
  // request is let go for having nothing changed.)
  static void Rebuild(TClearControl* c) {
    PostMessage(c->Handle(), CM_UPDATERGN, 0, 0);
    Application->ProcessMessages();
  }
  TPanelProbe* FPanel = nullptr;
};

TEST_F(RegionSkips, HeldUpdatesLockedCanvasAndDesignModeSkipTheRebuild) {
  TPanelProbe& p = *FPanel;
  struct Case {
    const char* name;
    std::function<void()> hold, release;
    int beeps;
  };
  const Case cases[] = {
      {"update counter", [&] { p.BeginUpdate(); }, [&] { p.EndUpdate(); }, 1},
      {"canvas in use", [&] { p.Canvas()->Lock(); }, [&] { p.Canvas()->Unlock(); }, 0},
      {"design mode", [&] { p.SetDesigning(true); }, [&] { p.SetDesigning(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int rebuilds = p.Rebuilds, beeps = Desktop().BeepCount();
    c.hold();
    Rebuild(&p);
    EXPECT_EQ(p.Rebuilds, rebuilds);
    EXPECT_EQ(Desktop().BeepCount() - beeps, c.beeps);
    c.release();
    Rebuild(&p);
    EXPECT_GT(p.Rebuilds, rebuilds);
  }
}

TEST_F(RegionSkips, AShapedParentHoldingItsUpdatesHoldsItsShapedChildrensToo) {
  auto* child = Add(new TButtonProbe(FForm.get()), FPanel, Bounds(10, 10, 40, 30));
  child->SetChildGraphicsTrans(true);
  Add(new TSolidBlock(FForm.get(), clRed), child, Bounds(5, 5, 10, 10));
  Application->ProcessMessages();
  const int rebuilds = child->Rebuilds;
  FPanel->BeginUpdate();
  Rebuild(child);
  EXPECT_EQ(child->Rebuilds, rebuilds);
  FPanel->EndUpdate();
  Rebuild(child);
  EXPECT_GT(child->Rebuilds, rebuilds);
}

}  // namespace
