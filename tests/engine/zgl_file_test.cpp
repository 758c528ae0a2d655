/*
 * Tests the engine's file functions against real files in temporary folders. It covers splitting
 * paths into name, extension and folder, and open, read, write and seek with their return values.
 * It also covers lookups that ignore case and accept backslashes, sorted listings, removal of
 * trees that leaves link targets alone, and existence checks and folder creation. Each test builds
 * its files with TempDir and reads them back with it to check the result on disk.
 */
#include "engine/zgl_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/common/temp_dir.h"

namespace {

using namespace zgl;

TEST(ZglFile_Names, Splitting) {
  struct Case {
    const char* path;
    const char* name;
    const char* extension;
    const char* directory;
  };
  // The name lies after the last separator and the extension after the last dot of that name. In
  // the third case a backslash after a forward slash stays part of the name. In "folder.d/readme"
  // the dot inside the folder gives no extension.
  const Case cases[] = {
      {"data/gui/a.b.png", "a.b", "png", "data/gui/"},
      {"C:\\data\\x.png", "x", "png", "C:\\data\\"},
      {"data/gui\\Skin.phxskn", "gui\\Skin", "phxskn", "data/"},
      {"archive.tar.gz", "archive.tar", "gz", ""},
      {"folder.d/readme", "readme", "", "folder.d/"},
      {"plain", "plain", "", ""},
      {"dir/", "", "", "dir/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_GetName(c.path), c.name) << c.path;
    EXPECT_EQ(file_GetExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(file_GetDirectory(c.path), c.directory) << c.path;
  }
  // GetDir adds "/" unless the string is empty or already ends with either separator.
  EXPECT_EQ(GetDir(""), "");
  EXPECT_EQ(GetDir("a"), "a/");
  EXPECT_EQ(GetDir("a/"), "a/");
  EXPECT_EQ(GetDir("a\\"), "a\\");
}

TEST(ZglFile_Io, WriteSeekReadAndSize) {
  testing_support::TempDir dir;
  zglTFile f = FILE_ERROR;
  ASSERT_TRUE(file_Open(f, dir.file("x.bin"), FOM_CREATE));
  EXPECT_EQ(file_Write(f, "hello world", 11), 11u);
  EXPECT_EQ(file_GetSize(f), 11u);
  // Seek returns the new position from the start of the file.
  EXPECT_EQ(file_Seek(f, 6, FSM_SET), 6u);
  char buffer[16] = {};
  // Asking for 16 bytes at position 6 of 11 gives the remaining 5.
  EXPECT_EQ(file_Read(f, buffer, 16), 5u);
  EXPECT_EQ(std::string(buffer), "world");
  // Five back from the end of 11 bytes is 6, and two more from there is 8.
  EXPECT_EQ(file_Seek(f, -5, FSM_END), 6u);
  EXPECT_EQ(file_Seek(f, 2, FSM_CUR), 8u);
  EXPECT_EQ(file_GetPos(f), 8u);
  // An unknown mode returns 0 and leaves the position at 8.
  EXPECT_EQ(file_Seek(f, 1, 9), 0u);  // unknown mode
  EXPECT_EQ(file_GetPos(f), 8u);
  file_Close(f);
  EXPECT_EQ(f, FILE_ERROR);

  ASSERT_TRUE(file_Open(f, dir.file("x.bin"), FOM_OPENR));
  EXPECT_EQ(file_Write(f, "!", 1), 0u);  // read only
  file_Close(f);
  ASSERT_TRUE(file_Open(f, dir.file("x.bin"), FOM_OPENRW));
  // FOM_OPENRW keeps the contents and writes from the start, so "h" becomes "J".
  EXPECT_EQ(file_Write(f, "J", 1), 1u);
  file_Close(f);
  EXPECT_EQ(dir.read("x.bin"), "Jello world");

  EXPECT_FALSE(file_Open(f, dir.file("missing.bin"), FOM_OPENR));
  EXPECT_EQ(f, FILE_ERROR);
  // A folder cannot be opened as a file.
  EXPECT_FALSE(file_Open(f, dir.path(), FOM_OPENR));  // a folder is no file
  EXPECT_EQ(file_Read(FILE_ERROR, buffer, 4), 0u);
}

TEST(ZglFile_Lookup, FindsNamesWithoutRegardToCaseAndBackslashes) {
  testing_support::TempDir dir;
  dir.write("Data/Gui/Skin.phxskn", "skin");
  zglTFile f = FILE_ERROR;
  // Each part of the path is matched without regard to case, with backslashes taken as separators.
  ASSERT_TRUE(file_Open(f, dir.file("data\\gui\\SKIN.PHXSKN"), FOM_OPENR));
  char buffer[4];
  EXPECT_EQ(file_Read(f, buffer, 4), 4u);
  file_Close(f);
  EXPECT_TRUE(file_Exists(dir.file("DATA/gui/skin.phxskn")));
  EXPECT_TRUE(file_Exists(dir.file("data/GUI")));
  EXPECT_FALSE(file_Exists(dir.file("data/gui/other")));
  // A new file lands in the folder found without regard to case.
  ASSERT_TRUE(file_Open(f, dir.file("DATA/gui/new.txt"), FOM_CREATE));
  file_Close(f);
  EXPECT_EQ(dir.read("Data/Gui/new.txt"), "");
  EXPECT_TRUE(file_Exists(dir.file("Data/Gui/new.txt")));
}

TEST(ZglFile_Lookup, ExactMatchFirstElseFirstInByteOrder) {
  testing_support::TempDir dir;
  dir.write("ab", "lower");
  dir.write("AB", "upper");
  dir.write("Ab", "mixed");
  auto contents = [&](const std::string& name) {
    zglTFile f = FILE_ERROR;
    if (!file_Open(f, dir.file(name), FOM_OPENR)) return std::string("<none>");
    char buffer[16] = {};
    file_Read(f, buffer, 15);
    file_Close(f);
    return std::string(buffer);
  };
  EXPECT_EQ(contents("Ab"), "mixed");
  // "aB" matches all three without regard to case, so the first in byte order wins: "AB" (0x41
  // 0x42) sorts before "Ab" (0x41 0x62).
  EXPECT_EQ(contents("aB"), "upper");  // "AB" < "Ab" < "ab" by bytes
}

TEST(ZglFile_Find, SortedFilesAndFolders) {
  testing_support::TempDir dir;
  dir.write("b.png", "");
  dir.write("B.png", "");
  dir.write("a.png", "");
  dir.write("sub/x", "");
  zglTStringList files;
  file_Find(dir.path(), files, false);
  EXPECT_EQ(files.Count, 3);
  // Byte order puts upper case first. Folders are left out of this listing.
  EXPECT_EQ(files.Items, (std::vector<std::string>{"B.png", "a.png", "b.png"}));
  zglTStringList folders;
  file_Find(dir.path(), folders, true);
  // Folder listings on disk include "." and "..".
  EXPECT_EQ(folders.Items, (std::vector<std::string>{".", "..", "sub"}));
  // Two names come sorted too: the system's own order is arbitrary here.
  testing_support::TempDir two;
  two.write("z", "");
  two.write("a", "");
  file_Find(two.path(), files, false);
  EXPECT_EQ(files.Items, (std::vector<std::string>{"a", "z"}));
  // The list is reused; a missing folder leaves it empty instead of keeping "a" and "z".
  file_Find(dir.file("missing/"), files, false);
  EXPECT_EQ(files.Count, 0);
}

TEST(ZglFile_Remove, TreeWithoutFollowingLinks) {
  testing_support::TempDir outside;
  outside.write("keep/precious.txt", "keep me");
  testing_support::TempDir dir;
  dir.write("tree/a.txt", "a");
  dir.write("tree/sub/deeper/b.txt", "b");
  // A name that starts with two dots must be removed like any other and not taken for "..".
  dir.write("tree/..hidden/c", "c");
  ASSERT_EQ(symlink(outside.file("keep").c_str(), dir.file("tree/sub/link").c_str()), 0);
  ASSERT_EQ(symlink(outside.file("keep/precious.txt").c_str(), dir.file("tree/filelink").c_str()), 0);
  EXPECT_TRUE(file_Remove(dir.file("tree")));
  EXPECT_FALSE(file_Exists(dir.file("tree")));
  // The link into the outside folder is removed as a link, so its target survives.
  EXPECT_EQ(outside.read("keep/precious.txt"), "keep me");
  // A second removal fails because nothing is left.
  EXPECT_FALSE(file_Remove(dir.file("tree")));

  // A link named with a trailing separator is removed itself, not what it points at.
  ASSERT_EQ(symlink(outside.file("keep").c_str(), dir.file("dirlink").c_str()), 0);
  // The trailing separator must not lead removal through the link into the folder it points to.
  EXPECT_TRUE(file_Remove(dir.file("dirlink/")));
  EXPECT_EQ(outside.read("keep/precious.txt"), "keep me");

  dir.write("single.txt", "x");
  // Removal finds its file without regard to case.
  EXPECT_TRUE(file_Remove(dir.file("SINGLE.txt")));
  EXPECT_FALSE(file_Exists(dir.file("single.txt")));
}

TEST(ZglFile_Exists, DanglingLinkAndFolders) {
  testing_support::TempDir dir;
  ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("dangling").c_str()), 0);
  // A link whose target is missing still counts as existing.
  EXPECT_TRUE(file_Exists(dir.file("dangling")));
  EXPECT_TRUE(file_Exists(dir.path()));
  EXPECT_TRUE(file_MakeDir(dir.file("new")));
  EXPECT_FALSE(file_MakeDir(dir.file("new")));
  // The parent "a" does not exist, and only the last level is created.
  EXPECT_FALSE(file_MakeDir(dir.file("a/b")));  // one level only
  EXPECT_TRUE(file_Exists(dir.file("NEW")));
}

}  // namespace
