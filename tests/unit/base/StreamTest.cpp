/*
 * Exercises the memory stream, the read-only byte view and the file stream with the same position
 * and size rules. Read returns as many bytes as are there, while ReadBuffer throws EReadError on a
 * short read. Seeking before the start throws EStreamError. The byte view refuses writes and
 * resizing, and file opening and creation failures raise the named file errors.
 */
#include "platform/base/Stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/base/Exceptions.h"

namespace {

TEST(Stream, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream s;
  s.WriteBuffer("abcdef", 6);
  EXPECT_EQ(s.Size(), 6);
  // Seek returns the new position, 6 - 2 = 4, and writing three bytes from there makes the size 4
  // + 3 = 7.
  EXPECT_EQ(s.Seek(-2, soEnd), 4);
  s.WriteBuffer("XYZ", 3);  // writing past the end grows the stream
  EXPECT_EQ(s.Size(), 7);
  s.SetPosition(0);
  char text[8] = {};
  // Read returns the 7 bytes that were there of the 10 asked for, and text's eighth byte keeps the
  // terminator.
  EXPECT_EQ(s.Read(text, 10), 7u);
  EXPECT_STREQ(text, "abcdXYZ");
  EXPECT_EQ(s.Read(text, 1), 0u);
  EXPECT_THROW(s.ReadBuffer(text, 1), EReadError);
  // The position is 7, so -8 would land at -1.
  EXPECT_THROW(s.Seek(-8, soCurrent), EStreamError);
  s.SetSize(2);
  // Cutting the size below the position of 7 pulls the position back to the new end.
  EXPECT_EQ(s.Position(), 2);
  s.SetPosition(1);
  EXPECT_EQ(s.ReadRest(), (std::vector<std::uint8_t>{'b'}));
}

TEST(Stream, ByteViewStreamReadsTheLentBytesAndRefusesChanges) {
  const std::string bytes = "abcdef";
  // The string is declared first so that its bytes outlive the view.
  TByteViewStream s(bytes.data(), bytes.size());
  EXPECT_EQ(s.Size(), 6);
  EXPECT_EQ(s.Seek(-2, soEnd), 4);
  EXPECT_EQ(s.ReadRest(), (std::vector<std::uint8_t>{'e', 'f'}));
  char text[4] = {};
  EXPECT_EQ(s.Read(text, 1), 0u);
  EXPECT_THROW(s.ReadBuffer(text, 1), EReadError);
  // After ReadRest the position is 6, so -7 would land at -1.
  EXPECT_THROW(s.Seek(-7, soCurrent), EStreamError);
  s.SetPosition(1);
  s.ReadBuffer(text, 3);
  EXPECT_STREQ(text, "bcd");
  // Seeking past the end reads nothing rather than outside the bytes.
  s.SetPosition(100);
  EXPECT_EQ(s.Read(text, 1), 0u);
  EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
  EXPECT_THROW(s.SetSize(2), EWriteError);
  EXPECT_EQ(bytes, "abcdef");
}

TEST(Stream, FileStreamCreatesTruncatesAndReportsFailures) {
  std::string path = testing::TempDir() + "/stream-test.bin";
  {
    TFileStream f(path, fmCreate);
    f.WriteBuffer("hello world", 11);
  }
  {
    // fmCreate truncates the 11 bytes written before, leaving the 2 written now.
    TFileStream f(path, fmCreate);  // an existing file is replaced
    f.WriteBuffer("hi", 2);
  }
  TFileStream f(path, fmOpenRead);
  EXPECT_EQ(f.Size(), 2);
  TMemoryStream copy;
  // A count of 0 copied the whole 2-byte file.
  EXPECT_EQ(copy.CopyFrom(f, 0), 2);
  EXPECT_EQ(copy.Bytes(), (std::vector<std::uint8_t>{'h', 'i'}));
  std::remove(path.c_str());

  try {
    TFileStream missing(path, fmOpenRead);
    FAIL() << "opened a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "ファイル " + path + " は開けません");
  }
  // Opening a folder as a file fails, and so does creating a file in a missing folder.
  EXPECT_THROW(TFileStream(testing::TempDir(), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(testing::TempDir() + "/no-such-folder/x", fmCreate), EFCreateError);
}

}  // namespace
