/*
 * Tests the engine's file layer while a zip archive is open: lookups go into the archive without
 * regard to case or backslashes, and entries are read only. While it is open, writes, folder
 * creation and removal fail, except writes to the file held in zgl::log. WriteArchive builds each
 * archive with libzip in a temporary folder before the engine opens it. Closing the archive sends
 * lookups back to the file system and leaves handles opened from it unreadable.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "engine/zgl_file.h"
#include "engine/zgl_log.h"
#include "tests/common/temp_dir.h"

namespace {

using namespace zgl;

// Writes a zip archive with the given entries (names ending with "/" are folders).
void WriteArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : entries) {
    if (name.back() == '/') {
      // A folder entry is added under its name without the trailing "/", and it holds no data.
      zip_dir_add(archive, name.substr(0, name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // The source borrows the bytes without freeing them (last argument 0), and libzip reads them
    // only at zip_close, so the entries vector must outlive that call.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

TEST(ZglFile_Archive, ReadsFromTheOpenArchiveOnly) {
  testing_support::TempDir dir;
  WriteArchive(dir.file("data.zip"), {{"gui/", ""},
                                      {"gui/Skin.txt", "skin bytes"},
                                      {"gui/b.txt", "b"},
                                      {"gui/a.txt", "a"},
                                      {"gui/sub/", ""},
                                      {"gui/sub/deep.txt", "deep"},
                                      {"top.txt", "top"}});
  ASSERT_TRUE(file_OpenArchive(dir.file("data.zip")));

  // A backslash and a different case still find "gui/Skin.txt".
  EXPECT_TRUE(file_Exists("gui\\skin.txt"));
  EXPECT_FALSE(file_Exists("gui/none.txt"));
  zglTFile f = FILE_ERROR;
  EXPECT_FALSE(file_Open(f, "gui/Skin.txt", FOM_CREATE));
  EXPECT_FALSE(file_Open(f, "gui/Skin.txt", FOM_OPENRW));
  ASSERT_TRUE(file_Open(f, "GUI/SKIN.TXT", FOM_OPENR));
  EXPECT_EQ(file_GetSize(f), 10u);
  // Seeking inside an entry is expected to return 0 and leave the position at 0.
  EXPECT_EQ(file_Seek(f, 2, FSM_SET), 0u);
  EXPECT_EQ(file_GetPos(f), 0u);
  char buffer[32] = {};
  // The read asks for 31 bytes but stops at the entry's size of 10.
  EXPECT_EQ(file_Read(f, buffer, 31), 10u);
  EXPECT_EQ(std::string(buffer), "skin bytes");
  EXPECT_EQ(file_Write(f, "x", 1), 0u);
  file_Close(f);
  // Closing resets the handle to FILE_ERROR.
  EXPECT_EQ(f, FILE_ERROR);

  zglTStringList list;
  file_Find("gui/", list, false);
  // The names come in byte order, so "Skin.txt" ('S' is 0x53) sorts before "a.txt" (0x61). Only
  // direct children of "gui/" are listed.
  EXPECT_EQ(list.Items, (std::vector<std::string>{"Skin.txt", "a.txt", "b.txt"}));
  file_Find("gui/", list, true);
  // Unlike a folder on disk, the archive lists no "." or ".." entries.
  EXPECT_EQ(list.Items, (std::vector<std::string>{"sub"}));
  EXPECT_FALSE(file_MakeDir(dir.file("made")));
  EXPECT_FALSE(file_Remove(dir.file("data.zip")));

  // Only the log may still be written while the archive is open.
  zglTFile saved = zgl::log;
  // The plain file is opened before the archive, so the later failed write comes from the open
  // archive and not from the handle.
  zglTFile plain = FILE_ERROR;
  file_CloseArchive();
  ASSERT_TRUE(file_Open(plain, dir.file("plain.txt"), FOM_CREATE));
  ASSERT_TRUE(file_OpenArchive(dir.file("data.zip")));
  EXPECT_EQ(file_Write(plain, "x", 1), 0u);
  zgl::log = plain;
  // The write succeeds only once the handle is the one in zgl::log.
  EXPECT_EQ(file_Write(plain, "y", 1), 1u);
  zgl::log = saved;
  file_CloseArchive();
  file_Close(plain);
  // Only the "y" written through the log reached the disk.
  EXPECT_EQ(dir.read("plain.txt"), "y");

  // Back on the file system.
  EXPECT_TRUE(file_Exists(dir.file("data.zip")));
  // With the archive closed, this relative name is looked up on disk, where it does not exist.
  EXPECT_FALSE(file_Exists("gui/Skin.txt"));
  EXPECT_FALSE(file_OpenArchive(dir.file("missing.zip")));
}

TEST(ZglFile_Archive, ClosingTheArchiveClosesItsFiles) {
  testing_support::TempDir dir;
  WriteArchive(dir.file("a.zip"), {{"x.txt", "x"}});
  ASSERT_TRUE(file_OpenArchive(dir.file("a.zip")));
  zglTFile f = FILE_ERROR;
  ASSERT_TRUE(file_Open(f, "x.txt", FOM_OPENR));
  file_CloseArchive();  // must not leak the open entry
  char c = 0;
  // The handle still holds its old value, but closing the archive has closed the entry, so the
  // read gets nothing.
  EXPECT_EQ(file_Read(f, &c, 1), 0u);
}

}  // namespace
