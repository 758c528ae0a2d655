/*
 * Tests for zglTMemory blocks. mem_LoadFromFile reads a whole file into Memory and Size with
 * Position at 0, and finds it despite backslashes and different letter case in the path. mem_Read
 * and mem_ReadSwap advance Position and clip at the end, and ReadSwap reverses the bytes it read.
 * mem_Seek moves from the start, current position or end, and mem_Free zeroes all three fields.
 * Missing files and folders fail, and an empty file loads with size 0.
 */
#include "engine/zgl_memory.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/temp_dir.h"

namespace {

using namespace zgl;

TEST(ZglMemory_Block, LoadReadSeekAndFree) {
  testing_support::TempDir dir;
  dir.write("Data/block.bin", std::string("\x01\x02\x03\x04\x05\x06", 6));
  zglTMemory memory;
  ASSERT_TRUE(mem_LoadFromFile(memory, dir.file("data\\BLOCK.bin")));
  EXPECT_EQ(memory.Size, 6u);
  EXPECT_EQ(memory.Position, 0u);

  uint8_t bytes[8] = {};
  EXPECT_EQ(mem_Read(memory, bytes, 2), 2u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[1], 2);
  uint32_t bigEndian = 0;
  EXPECT_EQ(mem_ReadSwap(memory, &bigEndian, 4), 4u);
  EXPECT_EQ(bigEndian, 0x03040506u);
  EXPECT_EQ(mem_Read(memory, bytes, 1), 0u);  // at the end

  // Two back from the end of six bytes gives position 4.
  EXPECT_EQ(mem_Seek(memory, -2, FSM_END), 4u);
  uint8_t tail[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  // Only bytes 5 and 6 remain, so the reversal covers just those two, giving 6 then 5, and leaves
  // the rest untouched.
  EXPECT_EQ(mem_ReadSwap(memory, tail, 4), 2u);  // clipped: the two bytes read, reversed
  EXPECT_EQ(tail[0], 6);
  EXPECT_EQ(tail[1], 5);
  EXPECT_EQ(tail[2], 0xEE);
  EXPECT_EQ(mem_Seek(memory, 1, FSM_SET), 1u);
  EXPECT_EQ(mem_Seek(memory, 2, FSM_CUR), 3u);
  // An unknown mode leaves the position at 3. Seeking past the end is allowed, but reads there
  // return 0.
  EXPECT_EQ(mem_Seek(memory, 2, 7), 3u);  // unknown mode
  EXPECT_EQ(mem_Read(memory, bytes, 0), 0u);
  EXPECT_EQ(mem_Seek(memory, 100, FSM_SET), 100u);
  EXPECT_EQ(mem_Read(memory, bytes, 4), 0u);  // past the end
  EXPECT_EQ(mem_ReadSwap(memory, bytes, 4), 0u);

  mem_Free(memory);
  EXPECT_EQ(memory.Memory, nullptr);
  EXPECT_EQ(memory.Size, 0u);
  EXPECT_EQ(memory.Position, 0u);
}

TEST(ZglMemory_Block, MissingAndEmptyFiles) {
  testing_support::TempDir dir;
  zglTMemory memory;
  EXPECT_FALSE(mem_LoadFromFile(memory, dir.file("missing")));
  EXPECT_EQ(memory.Memory, nullptr);
  EXPECT_FALSE(mem_LoadFromFile(memory, dir.path()));  // a folder cannot be read
  dir.write("empty", "");
  ASSERT_TRUE(mem_LoadFromFile(memory, dir.file("empty")));
  EXPECT_EQ(memory.Size, 0u);
  uint8_t byte = 0;
  EXPECT_EQ(mem_Read(memory, &byte, 1), 0u);
  mem_Free(memory);
}

}  // namespace
