/*
 * Tests the engine's INI reader and writer, which keep one global document in iniRec. A test
 * either loads a file from its temporary folder with ini_LoadFromFile or builds the document with
 * the write calls. It then checks sections and keys through iniRec and the read functions, and may
 * save with ini_SaveToFile to compare the file's exact bytes. Because iniRec is shared, the
 * fixture frees it after every test.
 */
#include "engine/zgl_ini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/zgl_log.h"
#include "platform/files.h"
#include "tests/common/temp_dir.h"

namespace {

using namespace zgl;

// TearDown calls ini_Free so the sections one test loads never carry into the next; dir gives each
// test a fresh folder.
class ZglIni_File : public ::testing::Test {
 protected:
  void TearDown() override { ini_Free(); }
  testing_support::TempDir dir;
};

TEST_F(ZglIni_File, RoundTripIsByteForByte) {
  // The text already uses the saver's layout: spaces inside brackets and around '=', CR LF line
  // ends, and a blank line between sections. That lets the saved copy equal it even with a
  // repeated section, an empty key name, a value holding '=' and multi-byte UTF-8.
  const std::string fixture =
      "[ Config ]\r\n"
      "Volume = 80\r\n"
      "FullScreen = TRUE\r\n"
      " = loose line\r\n"
      "Formula = a = b\r\n"
      "Player = J\xC3\xBCrgen\r\n"
      "\r\n"
      "[ Config ]\r\n"
      "Extra = 1\r\n"
      "\r\n"
      "[ Empty ]\r\n";
  dir.write("in.ini", fixture);
  ASSERT_TRUE(ini_LoadFromFile(dir.file("in.ini")));
  EXPECT_EQ(iniRec.FileName, dir.file("in.ini"));
  EXPECT_EQ(iniRec.Sections, 3);
  ASSERT_TRUE(ini_SaveToFile(dir.file("out.ini")));
  EXPECT_EQ(dir.read("out.ini"), fixture);
  EXPECT_EQ(platform::ListFolder(dir.path(), false), (std::vector<std::string>{"in.ini", "out.ini"}))
      << "the temporary file is gone";
}

TEST_F(ZglIni_File, ParsingRules) {
  dir.write("rules.ini",
            "orphan = dropped\n"
            "; a comment\r\n"
            "[Config]\n"
            "  Volume  =  7 \r\n"
            "volume=3\n"
            "Tabbed\t=\tx\t\n"
            "key = a = b\n"
            "   just words   \n"
            "\n"
            "Cr = a\rb\n"
            "  [NotASection]\n"
            "[ Other ]\n"
            "Last = no line end");
  ASSERT_TRUE(ini_LoadFromFile(dir.file("rules.ini")));
  ASSERT_EQ(iniRec.Sections, 2);
  const zglTINISection& config = iniRec.Section[0];
  EXPECT_EQ(config.Name, "Config");
  // Seven keys: Volume, volume, Tabbed, key, the nameless "just words" line, Cr and the indented
  // bracket line; the blank line adds none.
  EXPECT_EQ(config.Keys, 7u);
  EXPECT_EQ(ini_ReadKeyInt("Config", "Volume"), 7);
  EXPECT_EQ(ini_ReadKeyInt("Config", "volume"), 3);          // names are case-sensitive
  EXPECT_EQ(ini_ReadKeyStr("Config", "Tabbed\t"), "\tx\t");  // only spaces are trimmed
  EXPECT_EQ(ini_ReadKeyStr("Config", "key"), "a = b");
  // A line without '=' becomes a key with an empty name and the space-trimmed line as its value.
  EXPECT_EQ(config.Key[4].Name, "");
  EXPECT_EQ(config.Key[4].Value, "just words");
  EXPECT_EQ(ini_ReadKeyStr("Config", "Cr"), "a\rb");  // a lone CR belongs to the line
  EXPECT_EQ(config.Key[6].Name, "");                  // indented brackets: a key line, not a section
  EXPECT_EQ(config.Key[6].Value, "[NotASection]");
  EXPECT_EQ(ini_ReadKeyStr("Other", "Last"), "no line end");
  EXPECT_FALSE(ini_IsKey("Config", "orphan"));
  EXPECT_EQ(ini_ReadKeyStr("Missing", "Volume"), "");
  // A value that is not a number reads as 0.
  EXPECT_EQ(ini_ReadKeyInt("Other", "Last"), 0);
  EXPECT_FALSE(ini_ReadKeyBool("Other", "Nothing"));
}

// Asked for, a last line without its line end is told and left out, unless only the LF of its
// CR LF is lost; a file whose lines all end is whole.
TEST_F(ZglIni_File, ACutLastLineIsToldAndLeftOutWhenAskedFor) {
  // The cases are a line cut mid-value, one ending in a lone CR (told as cut, yet kept), both
  // complete line-end styles, and a cut section header.
  struct Case {
    const char* text;
    bool cut;
    const char* last;  // the value of "Last"
  } cases[] = {
      {"[Config]\r\nA = 1\r\nLast = TR", true, ""},
      {"[Config]\r\nA = 1\r\nLast = TRUE\r", true, "TRUE"},
      {"[Config]\r\nA = 1\r\nLast = TRUE\r\n", false, "TRUE"},
      {"[Config]\nA = 1\nLast = TRUE\n", false, "TRUE"},
      {"[Config]\r\nA = 1\r\n[Oth", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dir.write("cut.ini", c.text);
    // cut starts as the opposite of the expected answer, so the check proves the loader wrote it.
    bool cut = !c.cut;
    ASSERT_TRUE(ini_LoadFromFile(dir.file("cut.ini"), &cut));
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(ini_ReadKeyInt("Config", "A"), 1);
    EXPECT_EQ(ini_ReadKeyStr("Config", "Last"), c.last);
    // The cut "[Oth" header adds no section.
    EXPECT_EQ(iniRec.Sections, 1);
  }
}

TEST_F(ZglIni_File, SignatureIsSkipped) {
  dir.write("bom.ini", "\xEF\xBB\xBF[Config]\r\nSound = true\r\n");
  ASSERT_TRUE(ini_LoadFromFile(dir.file("bom.ini")));
  EXPECT_TRUE(ini_ReadKeyBool("Config", "Sound"));
}

TEST_F(ZglIni_File, FirstSectionOfANameWins) {
  dir.write("twice.ini", "[Config]\nA = 1\n[Config]\nB = 2\n");
  ASSERT_TRUE(ini_LoadFromFile(dir.file("twice.ini")));
  EXPECT_FALSE(ini_IsKey("Config", "B"));
  // On a miss, ini_GetID still sets idS to the first Config section and idK to -1.
  int32_t idS = 0;
  int32_t idK = 0;
  EXPECT_FALSE(ini_GetID("Config", "B", idS, idK));
  EXPECT_EQ(idS, 0);
  EXPECT_EQ(idK, -1);
  // The key goes into the first Config section, which grows from 1 to 2 keys while the second
  // keeps its one.
  EXPECT_FALSE(ini_WriteKeyInt("Config", "B", 5));  // added to the first section
  EXPECT_EQ(iniRec.Section[0].Keys, 2u);
  EXPECT_EQ(iniRec.Section[1].Keys, 1u);
  EXPECT_EQ(ini_ReadKeyInt("Config", "B"), 5);
}

TEST_F(ZglIni_File, WritingAndSaving) {
  EXPECT_FALSE(ini_WriteKeyStr("Game", "Name", "Ann"));  // new: false, but stored
  EXPECT_TRUE(ini_WriteKeyStr("Game", "Name", "Bob"));
  EXPECT_FALSE(ini_WriteKeyBool("Game", "Music", true));
  EXPECT_FALSE(ini_WriteKeyInt("Video", "Width", -1024));
  ini_Add("Video", "Width");  // already there: nothing changes
  // An empty key name saves as the nameless line " = ".
  ini_Add("Audio", "");
  EXPECT_EQ(ini_ReadKeyStr("Game", "Name"), "Bob");
  EXPECT_TRUE(ini_ReadKeyBool("Game", "Music"));
  ASSERT_TRUE(ini_SaveToFile(dir.file("saved.ini")));
  EXPECT_EQ(dir.read("saved.ini"),
            "[ Game ]\r\nName = Bob\r\nMusic = TRUE\r\n\r\n"
            "[ Video ]\r\nWidth = -1024\r\n\r\n"
            "[ Audio ]\r\n = \r\n");
  // Saving replaces the old contents, and an empty document gives an empty file.
  ini_Free();
  EXPECT_EQ(iniRec.Sections, 0);
  ASSERT_TRUE(ini_SaveToFile(dir.file("saved.ini")));
  EXPECT_EQ(dir.read("saved.ini"), "");
}

TEST_F(ZglIni_File, MissingFileAndFailedSave) {
  dir.write("old.ini", "[A]\nx = 1\n");
  ASSERT_TRUE(ini_LoadFromFile(dir.file("old.ini")));
  EXPECT_FALSE(ini_LoadFromFile(dir.file("missing.ini")));
  // A failed load still drops the document loaded before it.
  EXPECT_EQ(iniRec.Sections, 0);
  EXPECT_FALSE(ini_LoadFromFile(dir.path()));  // a folder cannot be read

  std::string logName = dir.file("log.txt");
  logFile = logName.data();
  // The log goes to the test's folder so the save failure's line can be read back.
  log_Init();
  ini_WriteKeyStr("A", "x", "2");
  std::string why;
  EXPECT_FALSE(ini_SaveToFile(dir.file("no/such/folder/x.ini"), &why));
  log_Close();
  EXPECT_EQ(why, "No such file or directory");
  EXPECT_NE(dir.read("log.txt").find("Cannot save INI file: " + dir.file("no/such/folder/x.ini") +
                                     " (No such file or directory)\r\n"),
            std::string::npos)
      << "the log says why";
  // A save that succeeds empties why again.
  ASSERT_TRUE(ini_SaveToFile(dir.file("x.ini"), &why));
  EXPECT_EQ(why, "");
}

TEST_F(ZglIni_File, FindsTheFileWithoutRegardToCase) {
  dir.write("Config.ini", "[Config]\nA = 1\n");
  // Only Config.ini exists; a name that differs in letter case still finds it.
  ASSERT_TRUE(ini_LoadFromFile(dir.file("config.INI")));
  ini_WriteKeyStr("Config", "A", "2");
  ASSERT_TRUE(ini_SaveToFile(dir.file("CONFIG.ini")));  // replaces the file that is there
  EXPECT_EQ(dir.read("Config.ini"), "[ Config ]\r\nA = 2\r\n");
}

}  // namespace
