/*
 * Tests the on-disk cache of font matches behind FontResolver. A resolver given a folder answers
 * from the cache file when that file is valid and current, and sets fontconfig up only when it is
 * not. Every answer is compared with a resolver that has no folder. The tests check the
 * permissions of the file and its folders, then change configuration files or fonts, damage the
 * cache file, point the folder at unusable places, leave temporaries of dead processes, and reject
 * font files. FontConfigLoaded tells whether fontconfig was set up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/graphics/text/FontMatchCache.h"
#include "platform/graphics/text/FontResolver.h"
#include "tests/unit/ScopedEnv.h"

using pipsnip::detail::FaceLocation;
using pipsnip::detail::FaceRequest;
using pipsnip::detail::FontMatchCache;
using pipsnip::detail::FontResolver;
namespace fs = std::filesystem;

namespace {

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// mkdtemp creates a uniquely named folder from the XXXXXX pattern; the destructor removes the
// whole tree and ignores errors, so each case starts from an empty place.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "fontcache-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Dates a path a minute back, as files are that were not changed just now.
void Age(const fs::path& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

// Backdates every entry and the root itself, so a change made afterwards carries a time clearly
// different from the one the cache recorded.
void AgeTree(const fs::path& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) Age(entry.path());
  Age(root);
}

struct Query {
  FaceRequest request;
  char32_t codePoint;
};

// Covers plain, full-width Japanese, unknown and empty names, several flag and language
// combinations, and covering queries for kana, an ideograph and a private-use point; a codePoint
// of 0 means a plain Match.
const std::vector<Query>& Queries() {
  static const std::vector<Query> queries = {
      {{"Tahoma", false, false, false, ""}, 0},
      {{"ＭＳ Ｐゴシック", false, false, false, "ja"}, 0},
      {{"MS Gothic", true, false, true, ""}, 0},
      {{"DejaVu Sans", true, true, false, ""}, 0},
      {{"DejaVu Serif", false, true, false, "ko"}, 0},
      {{"No Such Face 1234", false, false, true, ""}, 0},
      {{"", false, false, false, ""}, 0},
      {{"Tahoma", false, false, false, ""}, U'ハ'},
      {{"DejaVu Sans", true, false, false, "zh-cn"}, U'画'},
      {{"Tahoma", false, false, false, ""}, 0x10FFFD},  // private use: no face has it
  };
  return queries;
}


using Answers = std::vector<std::optional<FaceLocation>>;

Answers Resolve(const FontResolver& resolver) {
  Answers answers;
  for (const Query& q : Queries()) {
    // Match is wrapped in an optional so both kinds of answer fit one list; MatchCovering is empty
    // when no face has the character.
    answers.push_back(q.codePoint == 0 ? std::optional(resolver.Match(q.request))
                                       : resolver.MatchCovering(q.request, q.codePoint));
  }
  return answers;
}

// Compares presence, file, face index and family of each answer; the ASSERTs stop at the first
// size or presence mismatch, so the field checks never dereference an empty answer.
void ExpectSame(const Answers& expected, const Answers& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(expected[i].has_value(), actual[i].has_value()) << i;
    if (!expected[i]) continue;
    EXPECT_EQ(expected[i]->file, actual[i]->file) << i;
    EXPECT_EQ(expected[i]->index, actual[i]->index) << i;
    EXPECT_EQ(expected[i]->family, actual[i]->family) << i;
  }
}

}  // namespace

TEST(FontMatchCache, AWarmCacheGivesFontconfigsAnswersWithoutSettingItUp) {
  TempFolder temp;
  fs::path folder = temp.path / "cache" / "pipsnip";
  // A resolver without a folder is the reference that every cached answer must equal.
  Answers fresh = Resolve(FontResolver());
  {
    // The folder does not exist yet, so this resolver must set fontconfig up and create both
    // folder levels and the file.
    FontResolver cold(folder.string());
    ExpectSame(fresh, Resolve(cold));
    EXPECT_TRUE(cold.FontconfigLoaded());
  }
  fs::path file = folder / FontMatchCache::FileName;
  ASSERT_TRUE(fs::is_regular_file(file));
  // The file is readable and writable by the owner alone, and both created folders are owner-only.
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(folder.parent_path()).permissions(), fs::perms::owner_all);

  // A second resolver on the same folder must give identical answers from the file alone.
  FontResolver warm(folder.string());
  ExpectSame(fresh, Resolve(warm));
  EXPECT_FALSE(warm.FontconfigLoaded());

  // A request the cache has not seen sets fontconfig up and joins the others.
  FaceRequest other{"DejaVu Sans Mono", false, false, true, ""};
  EXPECT_EQ(warm.Match(other).file, FontResolver().Match(other).file);
  EXPECT_TRUE(warm.FontconfigLoaded());
  // The answer for `other` was added to the file, so a third resolver answers both old and new
  // queries without fontconfig.
  FontResolver later(folder.string());
  ExpectSame(fresh, Resolve(later));
  EXPECT_EQ(later.Match(other).file, warm.Match(other).file);
  EXPECT_FALSE(later.FontconfigLoaded());
}

// A configuration of its own: one font folder, an included folder of rules, and the user's
// configuration place; each case changes one of them after the answers were cached.
TEST(FontMatchCache, AChangedConfigurationOrFontFolderIsNoticed) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> change;
    bool changesAnswer;
  };
  // The rule makes a made-up family prefer another one; ruleFor puts the preferred family in place
  // of %s.
  const std::string rule =
      R"(<?xml version="1.0"?><fontconfig><alias binding="strong"><family>Pipsnip Test Face</family>)"
      R"(<prefer><family>%s</family></prefer></alias></fontconfig>)";
  auto ruleFor = [&](const std::string& family) {
    std::string text = rule;
    return text.replace(text.find("%s"), 2, family);
  };
  // changesAnswer says whether fontconfig's own answer differs after the change; in every case,
  // including a mere touch, the cache must be treated as stale.
  const Case cases[] = {
      {"rule edited", [&](const fs::path& root) { WriteFile(root / "etc/conf.d/50-test.conf", ruleFor("DejaVu Serif")); },
       true},
      {"rule touched", [](const fs::path& root) { fs::last_write_time(root / "etc/conf.d/50-test.conf", fs::file_time_type::clock::now()); },
       false},
      {"rule added",
       [&](const fs::path& root) { WriteFile(root / "etc/conf.d/60-more.conf", ruleFor("DejaVu Sans Mono")); },
       false},
      {"font rewritten in place",
       [](const fs::path& root) {
         // Same name, same folder entry: only the file itself shows the change.
         std::string bold = ReadFile(kDejaVu + "DejaVuSans-Bold.ttf");
         // Opening with in and out overwrites the file's bytes without truncating it or changing
         // its folder entry.
         std::ofstream(root / "fonts/DejaVuSans.ttf", std::ios::binary | std::ios::in | std::ios::out) << bold;
       },
       false},
      {"font removed", [](const fs::path& root) { fs::remove(root / "fonts/DejaVuSans.ttf"); }, true},
      {"user configuration made", [](const fs::path& root) { fs::create_directories(root / "config/fontconfig"); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    const fs::path& root = temp.path;
    fs::create_directories(root / "fonts");
    fs::create_directories(root / "etc/conf.d");
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf"}) {
      fs::copy_file(kDejaVu + font, root / "fonts" / font);
    }
    WriteFile(root / "etc/conf.d/50-test.conf", ruleFor("DejaVu Sans"));
    // This configuration names only the temporary font folder, fontconfig's cache folder and the
    // rules folder, so the answers depend on these files alone.
    WriteFile(root / "etc/fonts.conf", "<?xml version=\"1.0\"?><fontconfig><dir>" + (root / "fonts").string() +
                                           "</dir><cachedir>" + (root / "var/fccache").string() +
                                           "</cachedir><include>" + (root / "etc/conf.d").string() +
                                           "</include></fontconfig>");
    // Points fontconfig at the file above and the user configuration place into the temporary tree
    // while the case runs.
    TScopedEnv file("FONTCONFIG_FILE", (root / "etc/fonts.conf").string());
    TScopedEnv userConfig("XDG_CONFIG_HOME", (root / "config").string());
    FaceRequest request{"Pipsnip Test Face", false, false, false, ""};
    std::string folder = (root / "cache").string();
    FontResolver(folder).Match(request);  // also writes fontconfig's own cache of the folder
    // Backdating changes the times the cache recorded, so the resolver just below may ask
    // fontconfig again; the warm one after it must then find everything current.
    AgeTree(root);
    EXPECT_EQ(FontResolver(folder).Match(request).family, "DejaVu Sans");
    FontResolver warm(folder);
    EXPECT_EQ(warm.Match(request).family, "DejaVu Sans");
    ASSERT_FALSE(warm.FontconfigLoaded());

    c.change(root);
    // The expected answer comes from fontconfig directly, with no cache involved.
    FaceLocation expected = FontResolver().Match(request);
    EXPECT_EQ(expected.family != "DejaVu Sans", c.changesAnswer) << expected.family;
    FontResolver after(folder);
    EXPECT_EQ(after.Match(request).file, expected.file);
    // The resolver must have noticed the change and asked fontconfig instead of trusting its file.
    EXPECT_TRUE(after.FontconfigLoaded());
    // Changed just now: a further change within the clock's step could go unseen.
    FontResolver again(folder);
    again.Match(request);
    EXPECT_TRUE(again.FontconfigLoaded());
  }
}

// Each case damages a good cache file; the next resolver must ignore it and give fontconfig's
// answers, and `replaced` says whether that run could write a good file back.
TEST(FontMatchCache, ADamagedOrUntrustedCacheFileIsIgnoredAndReplaced) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file, const std::string& good)> damage;
    bool replaced;  // the next run finds a good file again
  };
  std::vector<Case> cases = {
      {"cut short", [](const fs::path& f, const std::string& good) { WriteFile(f, good.substr(0, good.size() / 2)); },
       true},
      {"last line lost",
       [](const fs::path& f, const std::string& good) { WriteFile(f, good.substr(0, good.rfind("end "))); }, true},
      {"an answer altered",
       [](const fs::path& f, const std::string& good) {
         // The face index of the first answer (its tenth field): only the checksum can tell.
         std::string text = good;
         // After nine spaces `at` sits just before the face index; the ASSERT confirms it reads 0
         // before it is changed to 1.
         std::size_t at = text.find("\nmatch ");
         for (int field = 0; field < 9; ++field) at = text.find(' ', at + 1);
         ASSERT_EQ(text.substr(at, 3), " 0 ");
         text[at + 1] = '1';
         WriteFile(f, text);
       },
       true},
      {"too large",
       [](const fs::path& f, const std::string& good) {
         // Well formed and true to the disk: the root folder named by a long path, many times.
         struct stat root {};
         ASSERT_EQ(::stat("/", &root), 0);
         // A stamp line for "/" with its real size, nanosecond modification time and inode, so
         // each line is true to the disk; the extra slashes make it over 4000 bytes long.
         std::string line = "stamp \"/" + std::string(4000, '/') + "\" d " + std::to_string(root.st_size) + ' ' +
                            std::to_string(root.st_mtim.tv_sec * 1000000000LL + root.st_mtim.tv_nsec) + ' ' +
                            std::to_string(root.st_ino) + '\n';
         std::string text = good.substr(0, good.rfind("end "));
         while (text.size() <= FontMatchCache::MaxFileBytes) text += line;
         WriteFile(f, text + "end " + FontMatchCache::Checksum(text) + '\n');
       },
       true},
      {"junk after the end", [](const fs::path& f, const std::string& good) { WriteFile(f, good + "match\n"); },
       true},
      {"garbage", [](const fs::path& f, const std::string&) { WriteFile(f, std::string("\0\xff\n match\n", 10)); }, true},
      {"empty", [](const fs::path& f, const std::string&) { WriteFile(f, ""); }, true},
      {"a link to a good copy",
       [](const fs::path& f, const std::string& good) {
         // The file becomes a link to a good copy; the checks below expect a plain file again
         // afterwards.
         WriteFile(f.string() + ".copy", good);
         fs::remove(f);
         fs::create_symlink(f.string() + ".copy", f);
       },
       true},
      {"writable by others", [](const fs::path& f, const std::string&) { fs::permissions(f, fs::perms::all); }, true},
      {"a fifo", [](const fs::path& f, const std::string&) { fs::remove(f); ::mkfifo(f.c_str(), 0600); }, true},
      {"a folder", [](const fs::path& f, const std::string&) { fs::remove(f); fs::create_directory(f); }, false},
  };
  // Giving the file to another owner needs root, so this case runs only as root.
  if (::geteuid() == 0) {
    cases.push_back({"owned by someone else",
                     [](const fs::path& f, const std::string&) { ASSERT_EQ(::chown(f.c_str(), 65534, 65534), 0); },
                     true});
  }
  Answers fresh = Resolve(FontResolver());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder temp;
    std::string folder = (temp.path / "pipsnip").string();
    fs::path file = temp.path / "pipsnip" / FontMatchCache::FileName;
    // The first run writes the good file that each case then damages.
    Resolve(FontResolver(folder));
    std::string good = ReadFile(file);
    ASSERT_NE(good.find("\nmatch "), std::string::npos);

    c.damage(file, good);
    FontResolver damaged(folder);
    ExpectSame(fresh, Resolve(damaged));
    EXPECT_TRUE(damaged.FontconfigLoaded());

    FontResolver next(folder);
    ExpectSame(fresh, Resolve(next));
    // The next run sets fontconfig up exactly when the damaged run could not put a good file back.
    EXPECT_EQ(next.FontconfigLoaded(), !c.replaced);
    if (c.replaced) {
      // symlink_status keeps a link from passing as a regular file; the owner-only permissions
      // must also be restored.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
      EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
  }
}

// One folder would sit under a plain file and cannot be made; the other is writable by everyone.
// Both must still resolve, leave no cache file, and set fontconfig up on every run.
TEST(FontMatchCache, AFolderThatCannotBeUsedStillResolves) {
  TempFolder temp;
  WriteFile(temp.path / "plain-file", "x");
  fs::create_directory(temp.path / "shared");
  fs::permissions(temp.path / "shared", fs::perms::all);  // others could swap the file
  Answers fresh = Resolve(FontResolver());
  for (fs::path folder : {temp.path / "plain-file" / "pipsnip", temp.path / "shared"}) {
    SCOPED_TRACE(folder.string());
    ExpectSame(fresh, Resolve(FontResolver(folder.string())));
    FontResolver again(folder.string());
    ExpectSame(fresh, Resolve(again));
    EXPECT_TRUE(again.FontconfigLoaded());
    EXPECT_FALSE(fs::exists(folder / FontMatchCache::FileName));
  }
}

// A run killed while it wrote the cache file leaves its temporary; the next run removes it once
// the process named in it is gone, and keeps those of running processes.
TEST(FontMatchCache, TemporariesOfEndedRunsAreRemoved) {
  TempFolder temp;
  const fs::path folder = temp.path / "pipsnip";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
  // Forking and reaping a child yields the pid of a process that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);  // a process that is gone
  const std::string dead = std::to_string(child);
  // A temporary named with the dead pid and a six-character suffix, and an old name without a pid
  // that is backdated two hours below, are both removed.
  const std::vector<std::string> gone = {"font-matches." + dead + ".aZ09xy", "font-matches.Old123"};
  // Kept: pid 1 still runs, New123 is recent, and the others have a two-character suffix, a pid
  // followed by 'x', or a dash for the dot.
  const std::vector<std::string> kept = {"font-matches.1.aZ09xy", "font-matches.New123", "font-matches." + dead + ".ab",
                                         "font-matches." + dead + "x.aZ09xy", "font-matches-" + dead + ".aZ09xy"};
  for (const std::string& name : gone) WriteFile(folder / name, "x");
  for (const std::string& name : kept) WriteFile(folder / name, "x");
  fs::last_write_time(folder / "font-matches.Old123", fs::file_time_type::clock::now() - std::chrono::hours(2));
  // A folder that matches the temporary pattern of a dead process is still kept.
  fs::create_directory(folder / ("font-matches." + dead + ".folder"));

  FontResolver resolver(folder.string());
  resolver.Match({"DejaVu Sans", false, false, false, ""});
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  std::vector<std::string> want = kept;
  // font-matches is the cache file the resolver writes.
  want.push_back("font-matches");
  want.push_back("font-matches." + dead + ".folder");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
}

// A font file that cannot be opened is passed by for fontconfig's next match, and the cached
// answers that name it are dropped, so that the next run asks fontconfig again.
TEST(FontMatchCache, ARejectedFontFileIsPassedByAndDroppedFromTheCache) {
  TempFolder temp;
  const fs::path& root = temp.path;
  fs::create_directories(root / "fonts");
  for (const char* font : {"DejaVuSans.ttf", "DejaVuSerif.ttf"}) fs::copy_file(kDejaVu + font, root / "fonts" / font);
  WriteFile(root / "fonts.conf", "<?xml version=\"1.0\"?><fontconfig><dir>" + (root / "fonts").string() +
                                     "</dir><cachedir>" + (root / "fccache").string() + "</cachedir></fontconfig>");
  TScopedEnv file("FONTCONFIG_FILE", (root / "fonts.conf").string());
  TScopedEnv userConfig("XDG_CONFIG_HOME", (root / "config").string());
  const std::string sans = (root / "fonts/DejaVuSans.ttf").string();
  const std::string folder = (root / "cache").string();
  const FaceRequest request{"DejaVu Sans", false, false, false, ""};
  // Fills both caches; the backdating and the first resolver below then leave the file current for
  // `resolver`.
  FontResolver(folder).Match(request);  // also writes fontconfig's own cache of the folder
  AgeTree(root);
  {
    FontResolver first(folder);
    first.Match(request);
    first.MatchCovering(request, U'A');
  }

  FontResolver resolver(folder);
  ASSERT_EQ(resolver.Match(request).file, sans);
  ASSERT_EQ(resolver.MatchCovering(request, U'A')->file, sans);
  // The cached answers name DejaVuSans.ttf before it is rejected.
  ASSERT_NE(ReadFile(fs::path(folder) / "font-matches").find("DejaVuSans.ttf"), std::string::npos);
  // After rejection both kinds of match fall to DejaVu Serif, and the cache file is rewritten at
  // once without the answers that name the rejected file.
  resolver.Reject(sans);
  EXPECT_EQ(resolver.Match(request).file, (root / "fonts/DejaVuSerif.ttf").string());
  EXPECT_EQ(resolver.MatchCovering(request, U'A')->file, (root / "fonts/DejaVuSerif.ttf").string());
  // The private-use point stays unmatched, so rejection does not turn a missing answer into a
  // found one.
  EXPECT_EQ(resolver.MatchCovering(request, 0x10FFFD), std::nullopt);
  EXPECT_EQ(ReadFile(fs::path(folder) / "font-matches").find("DejaVuSans.ttf"), std::string::npos);
  resolver.Reject((root / "fonts/DejaVuSerif.ttf").string());
  EXPECT_EQ(resolver.MatchCovering(request, U'A'), std::nullopt);
  // With both fonts rejected, MatchCovering gives nothing and Match throws EOutOfResources.
  EXPECT_THROW(resolver.Match(request), EOutOfResources);

  // The next run asks fontconfig again and keeps its answer.
  FontResolver next(folder);
  // Rejection is not stored in the cache, so a new run asks fontconfig again and gets DejaVu Sans.
  EXPECT_EQ(next.Match(request).file, sans);
  EXPECT_TRUE(next.FontconfigLoaded());
}
