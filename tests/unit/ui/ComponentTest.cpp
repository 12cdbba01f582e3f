/*
 * Tests component ownership and notification. An owner frees its components newest first, and a
 * freed component tells its owner and the remaining siblings. An owner's destruction marks
 * everything below it as destroying before those destructors run. Names must be unique
 * identifiers, compared without case, and free notification links components of different owners.
 * TLogged writes each free and each notification to gLog so the order can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/Filer.h"

namespace {
// Shared log of frees and notifications; each test that reads it clears it first.
std::vector<std::string> gLog;

class TLogged : public TComponent {
 public:
  TLogged(TComponent* owner, std::string name) : TComponent(owner) { SetName(name); }
  ~TLogged() override { gLog.push_back("free " + Name()); }
  void Notification(TComponent* c, TOperation op) override {
    // Entries read as receiver, then + for insert or - for remove, then the other component's
    // name.
    gLog.push_back(Name() + (op == opInsert ? " +" : " -") + c->Name());
    TComponent::Notification(c, op);
  }
};
}  // namespace

TEST(Component, OwnerFreesComponentsNewestFirstAndNotifiesSiblings) {
  gLog.clear();
  auto* owner = new TLogged(nullptr, "Owner");
  new TLogged(owner, "A");
  auto* b = new TLogged(owner, "B");
  new TLogged(owner, "C");
  EXPECT_EQ(owner->ComponentCount(), 3);
  // Lookup ignores case: "b" finds "B".
  EXPECT_EQ(owner->FindComponent("b"), b);
  gLog.clear();
  delete b;  // taken out of its owner; the owner and the remaining siblings hear of it
  EXPECT_EQ(owner->ComponentCount(), 2);
  // The destructor body logs first; removal then notifies the owner, then the siblings A and C in
  // order.
  EXPECT_EQ(gLog, (std::vector<std::string>{"free B", "Owner -B", "A -B", "C -B"}));
  gLog.clear();
  delete owner;
  // The owner's own destructor body runs before it frees C and then A, newest first.
  EXPECT_EQ(gLog, (std::vector<std::string>{"free Owner", "free C", "free A"}));
}

namespace {
// Notes, as its destructor begins, whether it was already marked as being destroyed.
class TMarkSeen : public TComponent {
 public:
  TMarkSeen(TComponent* owner, bool& seen) : TComponent(owner), FSeen(seen) {}
  // Captured on entry to the destructor body, before any base cleanup runs.
  ~TMarkSeen() override { FSeen = ComponentState().Contains(csDestroying); }

 private:
  bool& FSeen;
};
}  // namespace

TEST(Component, AnOwnersEndMarksWhatItOwnsBeforeTheirOwnEnds) {
  bool alone = true, child = false, grandchild = false;
  delete new TMarkSeen(nullptr, alone);
  // A component deleted directly has no csDestroying set yet when its destructor body begins.
  EXPECT_FALSE(alone);
  auto* owner = new TComponent(nullptr);
  auto* middle = new TMarkSeen(owner, child);
  new TMarkSeen(middle, grandchild);
  delete owner;
  EXPECT_TRUE(child);
  // The mark reaches the grandchild too, so it spreads through the whole tree before any owned
  // destructor runs.
  EXPECT_TRUE(grandchild);
}

TEST(Component, NamesMustBeIdentifiersAndUniqueWithinTheOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName("Image1");
  auto* b = new TComponent(&owner);
  // Case-insensitive clash with "Image1"; a leading digit and an inner space are rejected too.
  EXPECT_THROW(b->SetName("image1"), EComponentError);
  EXPECT_THROW(b->SetName("1Image"), EComponentError);
  EXPECT_THROW(b->SetName("Ima ge"), EComponentError);
  b->SetName("Image2");
  EXPECT_EQ(b->Name(), "Image2");
  a->SetTag(42);
  EXPECT_EQ(a->Tag(), 42);
}

TEST(Component, FreeNotificationReachesComponentsOfOtherOwners) {
  gLog.clear();
  TLogged watcher(nullptr, "Watcher");
  auto* watched = new TLogged(nullptr, "Watched");
  // Registers the watcher for Watched's freeing although the two share no owner.
  watcher.FreeNotification(watched);
  delete watched;
  EXPECT_EQ(gLog, (std::vector<std::string>{"free Watched", "Watcher -Watched"}));
}

namespace {
class TFakeReader : public TReader {
 public:
  void ReadData(TComponent* Instance) override {
    // Marks the instance as being read, which the test then checks on the component.
    SetState(Instance, csReading, true);
    seen = Instance;
  }
  TComponent* seen = nullptr;
};
}  // namespace

TEST(Component, ReadStateHandsTheComponentToTheReader) {
  TComponent c(nullptr);
  TFakeReader reader;
  c.ReadState(reader);
  EXPECT_EQ(reader.seen, &c);
  EXPECT_TRUE(c.ComponentState().Contains(csReading));
  EXPECT_FALSE(c.ComponentState().Contains(csDestroying));
}
