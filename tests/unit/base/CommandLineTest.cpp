/*
 * Checks TCommandLine, built from a NUL-separated buffer such as /proc/self/cmdline holds, and the
 * process-wide ParamStr and ParamCount. The buffer's first entry is skipped, and ParamStr(0) is
 * the path passed separately. Counting stops at the first empty argument, and an index outside
 * 0..ParamCount gives an empty string.
 */
#include "platform/base/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/FileNames.h"

using namespace std::string_literals;

TEST(CommandLine, CountStopsAtTheFirstEmptyArgument) {
  struct Case {
    std::string cmdline;  // as /proc/self/cmdline holds it
    std::vector<std::string> params;  // ParamStr(1..ParamCount())
  };
  // The s suffix keeps the embedded NULs, which a plain char pointer would cut at the first one.
  const Case cases[] = {
      {"prog\0"s, {}},
      {"prog\0/p/a b.jpg\0"s, {"/p/a b.jpg"}},
      {"prog\0/p/a\0b.jpg\0"s, {"/p/a", "b.jpg"}},
      {"prog\0a\0\0b\0"s, {"a"}},
      {"prog\0\0a\0"s, {}},
      {"prog\0 \0"s, {" "}},  // a blank is not empty
      {"prog\0写真.jpg"s, {"写真.jpg"}},  // no final NUL
      {""s, {}},
  };
  for (const Case& c : cases) {
    // ParamStr(0) is always the "/opt/prog" given here, whatever the buffer's first entry says.
    const TCommandLine line = TCommandLine::FromNulSeparated(c.cmdline, "/opt/prog");
    ASSERT_EQ(line.ParamCount(), static_cast<int>(c.params.size())) << c.cmdline;
    for (int i = 1; i <= line.ParamCount(); ++i) EXPECT_EQ(line.ParamStr(i), c.params[i - 1]);
    EXPECT_EQ(line.ParamStr(0), "/opt/prog");
    // In "prog\0a\0\0b\0" the count is 1, so ParamStr(2) is empty even though "b" follows.
    EXPECT_EQ(line.ParamStr(line.ParamCount() + 1), "");  // past the count, even if more follow
    EXPECT_EQ(line.ParamStr(-1), "");
  }
}

TEST(CommandLine, ProcessLineIsThisProgramsArguments) {
  const std::vector<std::string> argv = testing::internal::GetArgvs();
  ASSERT_FALSE(argv.empty());
  // The program path is absolute, while argv[0] may be relative, so only the file names are
  // compared.
  EXPECT_EQ(ParamStr(0).front(), '/');
  EXPECT_EQ(ExtractFileName(ParamStr(0)), ExtractFileName(argv[0]));
  ASSERT_LE(ParamCount(), static_cast<int>(argv.size()) - 1);
  for (int i = 1; i <= ParamCount(); ++i) EXPECT_EQ(ParamStr(i), argv[i]);
}
