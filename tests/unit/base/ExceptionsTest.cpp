/*
 * Checks the Japanese texts carried by the named exception classes and EJPEG's number. It also
 * checks that TPersistent::Assign between unrelated classes, or from null, throws EConvertError
 * naming both classes.
 */
#include <gtest/gtest.h>

#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"

TEST(Exceptions, NamedClassesCarryTheirTexts) {
  EXPECT_EQ(EFCreateError::ForFile("/tmp/a.jpg").Message(), "ファイル /tmp/a.jpg を作成できません");
  EXPECT_EQ(EFOpenError::ForFile("/x").Message(), "ファイル /x は開けません");
  EXPECT_EQ(EInvalidGraphic().Message(), "ビットマップイメージが不正です");
  EXPECT_EQ(EJPEG(53).Message(), "JPEG エラー #53");
  EXPECT_EQ(EJPEG(53).MessageNumber(), 53);
}

namespace {
// The two empty classes differ only by name, and those names appear in the assign error and in
// ClassName.
class TAlpha : public TPersistent {};
class TBeta : public TPersistent {};
}  // namespace

TEST(Persistent, AssignBetweenUnrelatedClassesRaisesConvertError) {
  TAlpha a;
  TBeta b;
  try {
    a.Assign(&b);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "TBeta を TAlpha に代入できません");
  }
  EXPECT_THROW(a.Assign(nullptr), EConvertError);
  EXPECT_EQ(a.ClassName(), "TAlpha");
}
