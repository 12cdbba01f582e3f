#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/streaming/ClassRegistry.h"

namespace {

class TListBase : public TComponent {
 public:
  using TComponent::TComponent;
  int A = 0, B = 0;
};

class TListDerived : public TListBase {
 public:
  using TListBase::TListBase;
};

std::vector<std::string> Names(const TClassInfo& info) {
  std::vector<std::string> names;
  for (const TPropInfo* p : info.Properties()) names.push_back(p->Name);
  return names;
}

// The full lists are kept between look-ups: a property a base class gains afterwards (its
// builder kept) must still show in its descendant's list, and be found there by name.
TEST(ClassLists, AListMadeBeforeAClassChangesFollowsTheChange) {
  TClassRegistry& r = ClassRegistry();
  auto base = r.Register<TListBase, TComponent>("TListBase");
  base.Integer("ListA", [](const TListBase& o) { return o.A; }, [](TListBase& o, int v) { o.A = v; }, 0);
  auto derived = r.Register<TListDerived, TListBase>("TListDerived");
  const TClassInfo* info = r.Find("TListDerived");
  ASSERT_NE(info, nullptr);
  const std::vector<std::string> before = Names(*info);
  ASSERT_NE(info->FindProperty("ListA"), nullptr);
  EXPECT_EQ(info->FindProperty("ListB"), nullptr);

  // Enough new properties that the base's own storage moves.
  std::vector<std::string> expected = before;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "ListB" + std::to_string(i);
    base.Integer(name, [](const TListBase& o) { return o.B; }, [](TListBase& o, int v) { o.B = v; }, 0);
    expected.push_back(name);
  }
  EXPECT_EQ(Names(*info), expected);
  ASSERT_NE(info->FindProperty("listb39"), nullptr);
  EXPECT_EQ(info->FindProperty("ListA")->Name, "ListA");

  derived.Unpublish({"ListA"});
  EXPECT_EQ(info->FindProperty("ListA"), nullptr);
}

}  // namespace
