// The pictures of a run read ahead on a second thread are handed over in turn, only while each
// file is the one that was read; what reading raised comes at the picture's turn; the main
// thread, rather than wait for the worker, reads a later picture itself.
#include "app/PictureAhead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <stdexcept>
#include <thread>

#include "platform/graphics/Graphic.h"
#include "platform/graphics/formats/Picture.h"
#include "tests/unit/app/ProgramFixture.h"

using namespace apptest;

namespace {

class PictureAheadTest : public ::testing::Test {
 protected:
  PictureAheadTest() {
    FDir = fs::temp_directory_path() / ("pipsnip-ahead-" + std::to_string(::getpid()));
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  ~PictureAheadTest() override { fs::remove_all(FDir); }

  fs::path FDir;
};

}  // namespace

TEST_F(PictureAheadTest, TakenOnlyWhileTheFileIsTheOneRead) {
  const fs::path picture = FDir / "b.jpg";
  const fs::path other = FDir / "other.jpg";
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"unchanged", [] {}},
      {"replaced", [&] { fs::rename(other, picture); }},
      {"rewritten in place", [&] { fs::copy_file(other, picture, fs::copy_options::overwrite_existing); }},
      {"removed", [&] { fs::remove(picture); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    WritePicture(picture, 300, 200);
    WritePicture(other, 400, 300);
    std::promise<void> read;
    // The first picture is the caller's; the second is read at once.
    TPictureAhead ahead({"", picture.string()}, [&](TGraphic&) {
      read.set_value();
      throw std::runtime_error("dropped: the draw meets it again");
    });
    EXPECT_EQ(ahead.Take(0), nullptr);
    read.get_future().wait();
    change();
    std::unique_ptr<TGraphic> taken = ahead.Take(1);
    if (name == "unchanged") {
      ASSERT_NE(taken, nullptr);
      EXPECT_EQ(taken->Width(), 300);
    } else {
      EXPECT_EQ(taken, nullptr);
    }
    EXPECT_EQ(ahead.Take(1), nullptr);  // handed over once
  }
}

TEST_F(PictureAheadTest, WhatReadingRaisedComesWhenTaken) {
  const fs::path text = FDir / "text.jpg";
  std::ofstream(text) << "no JPEG at all";
  TPictureAhead ahead({"", text.string()}, [](TGraphic&) {});
  EXPECT_THROW(ahead.Take(1), EUnknownPictureContent);
}

TEST_F(PictureAheadTest, TheMainThreadReadsALaterPictureRatherThanWait) {
  std::vector<std::string> paths = {""};
  for (int width : {300, 310, 320}) {
    paths.push_back((FDir / (std::to_string(width) + ".jpg")).string());
    WritePicture(paths.back(), width, 200);
  }
  // The worker holds the first picture it reads until the one after it has been read.
  std::promise<void> firstRead, secondRead;
  std::shared_future<void> secondDone = secondRead.get_future().share();
  std::mutex mutex;
  std::map<int, std::thread::id> readOn;
  TPictureAhead ahead(paths, [&](TGraphic& graphic) {
    {
      std::lock_guard lock(mutex);
      readOn[graphic.Width()] = std::this_thread::get_id();
    }
    if (graphic.Width() == 300) {
      firstRead.set_value();
      secondDone.wait_for(std::chrono::seconds(10));
    }
    if (graphic.Width() == 310) secondRead.set_value();
  });
  EXPECT_EQ(ahead.Take(0), nullptr);
  firstRead.get_future().wait();
  for (std::size_t index = 1; index <= 3; ++index) {
    std::unique_ptr<TGraphic> taken = ahead.Take(index);
    ASSERT_NE(taken, nullptr) << index;
    EXPECT_EQ(taken->Width(), 290 + 10 * static_cast<int>(index));
  }
  std::lock_guard lock(mutex);
  EXPECT_EQ(readOn[310], std::this_thread::get_id());
  EXPECT_NE(readOn[300], std::this_thread::get_id());
}
