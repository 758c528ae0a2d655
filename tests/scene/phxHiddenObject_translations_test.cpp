/*
 * Checks the translation table that maps tags to localized text. It covers single lines parsed
 * into a tag and text, whole language files loaded and saved, lookups by tag, bracketed tags
 * replaced inside longer text, and GUI captions rewritten across a control tree and then restored.
 * Each test builds its own TPHXGuiTranslations, so no entries carry over between tests. File tests
 * write through a temporary folder.
 */
#include "scene/phxHiddenObject_translations.h"

#include <gtest/gtest.h>

#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "tests/common/temp_dir.h"

using phxGuiEngine::NewControl;
using phxGuiEngine::TPHXGuiEngine;
using phxHiddenObject::TPHXGuiTranslations;

namespace {

struct LineCase {
  const char* line;
  const char* tag;
  const char* translation;
};

}  // namespace

TEST(PhxTranslations_Lines, ParsesTagAndText) {
  // Each case shows one parsing rule. One space after the tag is dropped and any further spaces
  // are kept, '|' becomes a newline, and text before the first '<' is skipped. Trailing spaces
  // stay, and back-to-back tags join, so "<a><b>" gives the tag "ab".
  const LineCase cases[] = {
      {"<relaxed> Relaxed mode", "relaxed", "Relaxed mode"},
      {"<t>  word", "t", " word"},
      {"<t>x|y", "t", "x\ny"},
      {"<t>", "t", ""},
      {"\xEF\xBB\xBFjunk <t> a", "t", "a"},
      {"<t> trailing  ", "t", "trailing  "},
      {"<a><b> joined", "ab", "joined"},
      {"<t> caf\xC3\xA9", "t", "caf\xC3\xA9"},
  };
  for (const LineCase& c : cases) {
    TPHXGuiTranslations table;
    table.ProcessThisLine(c.line);
    ASSERT_EQ(table.GetCount(), 1) << c.line;
    EXPECT_EQ(table.GetItem(0).Tag, c.tag) << c.line;
    EXPECT_EQ(table.GetItem(0).Translation, c.translation) << c.line;
  }
}

TEST(PhxTranslations_Lines, LineWithoutTagAddsNothing) {
  TPHXGuiTranslations table;
  table.ProcessThisLine("no tag here");
  table.ProcessThisLine("");
  EXPECT_EQ(table.GetCount(), 0);
}

TEST(PhxTranslations_File, CrLfAndLfGiveTheSameTable) {
  testing_support::TempDir dir;
  // The lone '\r' inside the third line does not break it in either file: the expected translation
  // "x\ry" keeps it, while "\r\n" and "\n" both end a line.
  dir.write("crlf.lng", "<a> one\r\n<b> two\r\n<c> x\ry\r\n");
  dir.write("lf.lng", "<a> one\n<b> two\n<c> x\ry");
  TPHXGuiTranslations crlf, lf;
  crlf.LoadFromFile(dir.file("crlf.lng"));
  lf.LoadFromFile(dir.file("lf.lng"));
  ASSERT_EQ(crlf.GetCount(), 3);
  ASSERT_EQ(lf.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(crlf.GetItem(i).Tag, lf.GetItem(i).Tag);
    EXPECT_EQ(crlf.GetItem(i).Translation, lf.GetItem(i).Translation);
  }
  EXPECT_EQ(lf.GetItem(2).Translation, "x\ry");
}

TEST(PhxTranslations_File, MissingFileLeavesTableAndTagsTranslateToThemselves) {
  testing_support::TempDir dir;
  TPHXGuiTranslations table;
  // The entry added before loading survives, so a language file that is absent does not clear the
  // table.
  table.Add("kept", "K");
  table.LoadFromFile(dir.file("en.lng"));
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.TranslateTag("other"), "other");
}

TEST(PhxTranslations_File, SavesWhatItReadsBack) {
  testing_support::TempDir dir;
  TPHXGuiTranslations table;
  table.Add("Tag1", "Mensagem de Teste 1");
  table.Add("acento", "caf\xC3\xA9");
  table.SaveToFile(dir.file("en.lng"));
  // Each entry is written as "<tag> text" ending in "\r\n". The second translation is written with
  // other bytes than those given to Add, so saving converts the text rather than copying it. The
  // reload below finds "Tag1" under "TAG1".
  EXPECT_EQ(dir.read("en.lng"), "<Tag1> Mensagem de Teste 1\r\n<acento> caf\xE9\r\n");
  TPHXGuiTranslations again;
  again.LoadFromFile(dir.file("en.lng"));
  ASSERT_EQ(again.GetCount(), 2);
  EXPECT_EQ(again.TranslateTag("TAG1"), "Mensagem de Teste 1");
}

TEST(PhxTranslations_Lookup, CaseInsensitiveAndCollectsMissingTags) {
  TPHXGuiTranslations table;
  table.ProcessThisLine("<Relaxed> Calm");
  EXPECT_EQ(table.TranslateTag("rElAxEd"), "Calm");
  // A tag that differs only in case replaces the translation in place: the count stays 1 and the
  // first spelling, "Relaxed", remains the tag.
  table.Add("RELAXED", "Quiet");
  EXPECT_EQ(table.GetCount(), 1);
  EXPECT_EQ(table.GetItem(0).Tag, "Relaxed");
  EXPECT_EQ(table.TranslateTag("relaxed"), "Quiet");

  // An unknown tag comes back unchanged and is also appended as an entry with an empty
  // translation, which is why the count becomes 2.
  EXPECT_EQ(table.TranslateTag("missing"), "missing");
  ASSERT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.GetItem(1).Tag, "missing");
  EXPECT_EQ(table.GetItem(1).Translation, "");
  // The static overload with no table returns the tag itself.
  EXPECT_EQ(TPHXGuiTranslations::TranslateTag(nullptr, "tag"), "tag");
}

TEST(PhxTranslations_Text, ReplacesBracketedTagsOnly) {
  TPHXGuiTranslations table;
  table.Add("mode", "Relaxed");
  // Replacement ignores case. An unknown "<unknown>" loses its brackets and is recorded like a
  // TranslateTag miss, at index 1 after "mode". An empty "<>" stays as written.
  EXPECT_EQ(table.TranslateText("Play <MODE> now, <mode>!"), "Play Relaxed now, Relaxed!");
  EXPECT_EQ(table.TranslateText("a <unknown> b"), "a unknown b");
  EXPECT_EQ(table.getTranslationIndex("unknown"), 1);
  EXPECT_EQ(table.TranslateText("no tags <> here"), "no tags <> here");
}

TEST(PhxTranslations_Engine, TranslatesCaptionsUnderNestedContainersAndBack) {
  using namespace phxGuiControls;
  TPHXGuiEngine engine;
  TPHXWindow* window = NewControl<TPHXWindow>(&engine, engine.GetRoot());
  TPHXButton* button = NewControl<TPHXButton>(&engine, window);
  button->SetCaption(u"<play> now");
  TPHXLabel* label = NewControl<TPHXLabel>(&engine, engine.GetRoot());
  label->SetCaption(u"<title>");
  TPHXCheckbox* check = NewControl<TPHXCheckbox>(&engine, engine.GetRoot());
  check->SetCaption("<music>");

  TPHXGuiTranslations table;
  table.Add("play", "Jogar");
  table.Add("title", "Quorin");
  table.Add("music", "Musica");
  // Translation starts at the root and reaches the button inside the window as well as the root's
  // direct children. A tag may sit among other words, as "<play> now" gives "Jogar now". Captions
  // set from both wide and narrow literals are handled.
  table.TranslateEngine(engine.GetRoot());
  EXPECT_EQ(button->GetCaptionLocalized(), "Jogar now");
  EXPECT_EQ(label->GetCaptionLocalized(), "Quorin");
  EXPECT_EQ(check->GetCaptionLocalized(), "Musica");

  // Untranslating restores each caption with its original tags, the tags intact and the trailing
  // words kept.
  table.UnTranslateEngine(engine.GetRoot());
  EXPECT_EQ(button->GetCaptionLocalized(), "<play> now");
  EXPECT_EQ(label->GetCaptionLocalized(), "<title>");
  EXPECT_EQ(check->GetCaptionLocalized(), "<music>");
}
