/*
 * Tests for the memory and file streams: short reads against reads that must fill, seeks, growing
 * and shrinking a stream, copying, and which open and write failures raise which exception.
 */
#include <gtest/gtest.h>

#include "DevuredLib/phxStreams.h"
#include "tests/common/temp_dir.h"

using namespace phxStreams;

TEST(PhxStreams_Memory, ShortReadsAndSeeks) {
  TMemoryStream s;
  s.WriteValue<int32_t>(0x01020304);
  s.WriteBuffer("ab", 2);
  EXPECT_EQ(s.GetSize(), 6);
  s.SetPosition(4);
  char buffer[4] = {};
  EXPECT_EQ(s.Read(buffer, 4), 2);
  EXPECT_EQ(s.Remaining(), 0);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadValue<int32_t>(), 0x01020304);
  s.Seek(-1, TSeekOrigin::soEnd);
  EXPECT_THROW(s.ReadValue<int32_t>(), EReadError);
  // Shrinking the memory stream to 2 bytes below its position pulls the position back to the new
  // end.
  s.SetSize(2);
  EXPECT_EQ(s.GetPosition(), 2);
}

TEST(PhxStreams_File, CreateReadSeekAndErrors) {
  testing_support::TempDir dir;
  {
    TFileStream f(dir.file("a.bin"), fmCreate);
    f.WriteBuffer("hello", 5);
    f.SetSize(7);
    EXPECT_EQ(f.GetPosition(), 5);
    EXPECT_THROW(f.SetSize(2), EWriteError);
  }
  EXPECT_EQ(dir.read("a.bin"), std::string("hello\0\0", 7));
  TFileStream r(dir.file("a.bin"), fmOpenRead | fmShareDenyWrite);
  r.Seek(1, TSeekOrigin::soBeginning);
  char c[4];
  r.ReadBuffer(c, 4);
  EXPECT_EQ(std::string(c, 4), "ello");
  EXPECT_EQ(r.Write("x", 1), 0);  // opened for reading only
  TMemoryStream copy;
  // A count of 0 copies the whole source from its start: the copy gets all 7 bytes although r
  // stood at position 5.
  copy.CopyFrom(r, 0);
  EXPECT_EQ(copy.ToString(), std::string("hello\0\0", 7));
  // Names are found as the file layer finds them.
  EXPECT_NO_THROW(TFileStream(dir.file("A.BIN"), fmOpenRead));
  EXPECT_THROW(TFileStream(dir.file("none.bin"), fmOpenRead), EFOpenError);
  EXPECT_THROW(TFileStream(dir.file("no/such/dir.bin"), fmCreate), EFOpenError);
}
