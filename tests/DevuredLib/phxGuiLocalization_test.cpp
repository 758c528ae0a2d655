/*
 * Checks how translation sets and languages are written to and read from streams and files, and
 * how text is looked up in them. Expected bytes are built with the `phxGuiBytes` helpers in the
 * same order the code writes them. A set holds a tag, a version, a language count and that many
 * language records. Each record holds a tag, a version, a name, a locale, an entry count and the
 * entries. Further tests cover refused input and what survives it, case-blind lookup with fallback
 * to the tag, and how the entry list grows.
 */
#include "DevuredLib/phxGuiLocalization.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/temp_dir.h"

using namespace phxGuiLocalization;
using namespace phxGuiBytes;

namespace {

// The count is passed apart from the entries so a test can write a count that disagrees with them,
// such as 0x10000000 or -5.
std::string LanguageBytes(int32_t version, const std::string& name, const std::string& locale,
                          const std::string& entries, int32_t count) {
  return LangTag() + Le32(version) + Wide(name) + Wide(locale) + Le32(count) + entries;
}

// An entry is the narrow tag followed by the wide text, with nothing between them.
std::string Entry(const std::string& tag, const std::string& text) { return Narrow(tag) + Wide(text); }

}  // namespace

TEST(PhxGuiLocalization_Format, WritesGoldenBytesAndReadsThemBack) {
  TPHXGuiTranslations set;
  TPHXGuiLanguage* pt = set.Add("Portugues", "pt");
  pt->Add("Play", u"Jogar");
  pt->Add("Quit", u"");
  set.Add("English", "en");

  TMemoryStream stream;
  set.SaveToStream(stream);
  // The "Quit" entry with empty text is still written as a full entry, so the Portuguese record
  // carries a count of 2.
  const std::string expected =
      LangTag() + Le32(1) + Le32(2) +
      LanguageBytes(1, "Portugues", "pt", Entry("Play", "Jogar") + Entry("Quit", ""), 2) +
      LanguageBytes(1, "English", "en", "", 0);
  EXPECT_EQ(stream.ToString(), expected);

  TPHXGuiTranslations back;
  TMemoryStream in = StreamOf(expected);
  back.LoadFromStream(in);
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetItem(0)->GetName(), "Portugues");
  EXPECT_EQ(back.GetItem(0)->GetLocale(), "pt");
  ASSERT_EQ(back.GetItem(0)->GetCount(), 2);
  EXPECT_EQ(back.GetItem(0)->GetItem(0).Text, u"Jogar");
  EXPECT_EQ(back.GetItem(1)->GetLocale(), "en");
  // Nothing left in the stream shows the load consumed exactly the bytes the save produced.
  EXPECT_EQ(in.Remaining(), 0);
}

// The set version 99 and the language version 7 are both accepted. Loading into a set that already
// holds "Old" keeps it and appends after it.
TEST(PhxGuiLocalization_Format, AnyVersionReadsAndLoadsAppend) {
  const std::string one = LanguageBytes(7, "Deutsch", "de", Entry("Play", "Spielen"), 1);
  TMemoryStream in = StreamOf(LangTag() + Le32(99) + Le32(1) + one);
  TPHXGuiTranslations set;
  set.Add("Old", "de");
  set.LoadFromStream(in);
  ASSERT_EQ(set.GetCount(), 2);
  // The first language of a locale wins the lookup.
  EXPECT_EQ(set.Translate("DE", "Play"), u"Play");
  // Asked of the loaded language directly, "play" finds "Play", so tag lookup ignores case.
  EXPECT_EQ(set.GetItem(1)->Translate("play"), u"Spielen");
}

// Unlike a set, a language load drops the entries it held before reading.
TEST(PhxGuiLocalization_Format, LanguageLoadReplacesEntries) {
  TPHXGuiLanguage lang;
  lang.Add("Old", u"Alt");
  TMemoryStream in = StreamOf(LanguageBytes(1, "N", "x", Entry("New", "Neu"), 1));
  lang.LoadFromStream(in);
  ASSERT_EQ(lang.GetCount(), 1);
  EXPECT_EQ(lang.IndexOf("Old"), -1);
  EXPECT_EQ(lang.Translate("NEW"), u"Neu");
}

TEST(PhxGuiLocalization_Format, FileRoundTrip) {
  testing_support::TempDir dir;
  TPHXGuiLanguage lang;
  // A name holding bytes outside ASCII must come back from the file unchanged.
  lang.SetName(
      "Fran\xC3\xA7"
      "ais");
  lang.SetLocale("fr");
  lang.Add("Play", u"Jouer \u00E9");
  lang.SaveToFile(dir.file("fr.lang"));
  TPHXGuiLanguage back;
  back.LoadFromFile(dir.file("fr.lang"));
  EXPECT_EQ(back.GetName(), lang.GetName());
  EXPECT_EQ(back.Translate("play"), u"Jouer \u00E9");

  TPHXGuiTranslations set;
  // `Add` on a set returns the new language, so an entry can be chained onto it.
  set.Add("A", "a")->Add("k", u"v");
  set.SaveToFile(dir.file("set.lang"));
  TPHXGuiTranslations setBack;
  setBack.LoadFromFile(dir.file("set.lang"));
  // Both the locale "A" and the tag "K" are matched regardless of case after the file round trip.
  EXPECT_EQ(setBack.Translate("A", "K"), u"v");
}

// `survivors` is the language count left after the throw. In the language-tag case the first, good
// record stays in the set.
TEST(PhxGuiLocalization_BadFiles, RefusedWithTheirMessages) {
  std::string badTag = LangTag();
  badTag[0] = 'Q';
  const std::string goodLang = LanguageBytes(1, "A", "a", Entry("t", "x"), 1);
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;  // nullptr: any read error
    int survivors;
  };
  // The two count cases claim more records than the remaining bytes could hold; each must still
  // end in an exception with nothing kept.
  const Case cases[] = {
      {"set tag", badTag + Le32(1) + Le32(0), "Not a valid Devured Translation.", 0},
      {"language tag", LangTag() + Le32(1) + Le32(2) + goodLang + badTag + Le32(1),
       "Not a valid Devured Gui File.", 1},
      {"truncated tag", LangTag().substr(0, 5), nullptr, 0},
      {"truncated entry", LangTag() + Le32(1) + Le32(1) + goodLang.substr(0, goodLang.size() - 3), nullptr,
       0},
      {"language count beyond the stream", LangTag() + Le32(1) + Le32(0x7FFFFFFF), nullptr, 0},
      {"entry count beyond the stream",
       LangTag() + Le32(1) + Le32(1) + LanguageBytes(1, "A", "a", "", 0x10000000), nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPHXGuiTranslations set;
    TMemoryStream in = StreamOf(c.bytes);
    try {
      set.LoadFromStream(in);
      // Reached only when the load returns instead of throwing.
      ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
      if (c.message) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
    // Checked whether or not an exception came, so a partly filled set is caught too.
    EXPECT_EQ(set.GetCount(), c.survivors);
  }
}

// A negative entry count (-5) is not an error: the language loads with no entries.
TEST(PhxGuiLocalization_BadFiles, NegativeCountsReadAsEmpty) {
  TMemoryStream in = StreamOf(LangTag() + Le32(1) + Le32(1) + LanguageBytes(1, "A", "a", "", -5));
  TPHXGuiTranslations set;
  set.LoadFromStream(in);
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_EQ(set.GetItem(0)->GetCount(), 0);
}

TEST(PhxGuiLocalization_Lookup, TranslateFallsBackToTheTag) {
  TPHXGuiTranslations set;
  TPHXGuiLanguage* pt = set.Add("Portugues", "pt-BR");
  pt->Add("Start", u"");
  pt->Add("Quit", u"Sair");
  // The returned fallback is the tag as asked ("start"), not as stored ("Start").
  EXPECT_EQ(set.Translate("PT-br", "start"), u"start");  // empty text: the tag
  EXPECT_EQ(set.Translate("pt-br", "QUIT"), u"Sair");
  EXPECT_EQ(set.Translate("de", "Quit"), u"Quit");  // no such locale
  EXPECT_EQ(set.Translate("pt-BR", "Missing"), u"Missing");
  // `IndexOf` accepts either the language pointer or a locale, and gives -1 when nothing matches.
  EXPECT_EQ(set.IndexOf(pt), 0);
  EXPECT_EQ(set.IndexOf("en"), -1);
}

TEST(PhxGuiLocalization_List, GrowthDeleteAndBounds) {
  TPHXGuiLanguage lang;
  // Capacity after each Add that fills it: +4 below 9, +16 below 65, then a quarter.
  const int32_t expected[] = {4, 8, 12, 28, 44, 60, 76, 95};
  int step = 0;
  int32_t last = 0;
  // Ninety adds end inside capacity 95, so exactly eight capacity changes are seen. After 60 fills
  // it becomes 76 (+16), and after 76 fills it becomes 95 (76 / 4 = 19).
  for (int i = 0; i < 90; ++i) {
    lang.Add('t' + std::to_string(i), u"x");
    if (lang.GetCapacity() != last) {
      last = lang.GetCapacity();
      ASSERT_LT(step, 8);
      EXPECT_EQ(last, expected[step++]) << "after " << i + 1;
    }
  }
  EXPECT_EQ(step, 8);
  // Deleting index 0 shifts every later entry down by one.
  lang.Delete(0);
  EXPECT_EQ(lang.GetCount(), 89);
  EXPECT_EQ(lang.GetItem(0).Tag, "t1");
  // With 89 entries left, index 89 is one past the end and throws, as does -1.
  EXPECT_THROW(lang.Delete(89), std::exception);
  EXPECT_THROW(lang.Delete(-1), std::exception);
  // `Clear` releases the storage as well as the entries, so capacity drops to 0.
  lang.Clear();
  EXPECT_EQ(lang.GetCount(), 0);
  EXPECT_EQ(lang.GetCapacity(), 0);
}
