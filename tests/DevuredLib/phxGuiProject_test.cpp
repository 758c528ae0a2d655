/*
 * Checks reading and writing whole GUI project files, merging one project into another, and a
 * project's lifetime effects on the engine. Byte builders mirror the layout the code writes: a
 * header, then by version a GUI path and an image list, then project fields, controls, actions,
 * languages and the cursor. `TestBox` adds its own block after the base control record, and can be
 * made to fail a write or to show a translated caption. Each test first creates a `Registered`
 * object so the factory can build `TestBox` and `TPHXContainer` records by class name.
 */
#include "DevuredLib/phxGuiProject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "DevuredLib/phxImage.h"
#include "engine/zgl_file.h"
#include "platform/exception.h"
#include "tests/DevuredLib/phxGuiBytes.h"
#include "tests/common/temp_dir.h"

using namespace phxGuiProject;
using namespace phxGuiBytes;
using phxGuiEngine::NewControl;
using phxGuiEngine::TPHXControl;
using phxGuiEngine::TPHXControlFactory;

namespace {

// A control class with a block of its own after the base record: one Int32.
class TestBox : public TPHXControl {
  PHX_GUI_CLASS(TestBox, TPHXControl)

 public:
  using TPHXControl::TPHXControl;
  // The base record must be read first, exactly as `SaveToStream` writes it, or `Value` would be
  // read from the wrong bytes.
  void LoadFromStream(TStream& Stream) override {
    TPHXControl::LoadFromStream(Stream);
    Value = Stream.ReadValue<int32_t>();
  }
  void SaveToStream(TStream& Stream) override {
    TPHXControl::SaveToStream(Stream);
    // The throw comes after the base record is already written, which lets a test make a save fail
    // half-way.
    if (Value < 0) throw EWriteError("a box that cannot be written");
    Stream.WriteValue<int32_t>(Value);
  }
  void SetLocale(const std::string& Locale) override {
    // Called through the engine's locale change; the caption is whatever the project's languages
    // give for "Play".
    Caption = GetEngine()->GetLanguages()->Translate(Locale, "Play");
  }
  int32_t Value = 0;
  std::u16string Caption;
};

struct Registered {
  // `Finalize` runs before registering and again on destruction, so the registrations last only
  // for the test that holds this object.
  Registered() {
    TPHXControlFactory::Finalize();
    TPHXControlFactory::Add<TestBox>();
    TPHXControlFactory::Add<phxGuiEngine::TPHXContainer>();
  }
  ~Registered() { TPHXControlFactory::Finalize(); }
};

// The float's raw 4 bytes in host order.
std::string F(float f) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &f, 4);
  return s;
}

// The record of a TestBox named Name at (10, 20), 30 x 40, its block holding Value.
std::string BoxRecord(const std::string& name, int32_t value, uint32_t version = 90) {
  // Version 90 is the control version the code accepts, as the mismatch message below shows. The
  // four floats after the two bytes place the box at (10, 20), 30 x 40.
  std::string s = "PHXGUI" + Le32(int32_t(version)) + Wide(name) + Wide("") + Le32(0) + Bytes({1, 1}) +
                  F(10) + F(20) + F(30) + F(40) + F(0) + F(1) + F(1) + F(1) + F(1) +
                  Bytes({phxGuiEngine::anLeft | phxGuiEngine::anTop}) + F(15) + F(20) + Wide("") + Wide("") +
                  Wide("") + Wide("") + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Bytes({1});
  return s + Le32(value);
}

std::string LanguageSet(const std::string& name, const std::string& locale, const std::string& tag,
                        const std::string& text) {
  // One set holding one language with one entry, in the layout the translation tests use.
  return LangTag() + Le32(1) + Le32(1) + LangTag() + Le32(1) + Wide(name) + Wide(locale) + Le32(1) +
         Narrow(tag) + Wide(text);
}

// A set with no languages.
std::string NoLanguages() { return LangTag() + Le32(1) + Le32(0); }

std::string Action(const std::string& name, const std::string& script) {
  // The caption is the name with "!", the category "Main", and the byte 1 the enabled flag.
  return Wide(name) + Wide(name + "!") + Wide("") + Wide("Main") + Bytes({1}) + Wide(script) + Wide("") +
         Wide("");
}

// A project file of the given version with the given root children (count and records).
std::string ProjectBytes(uint32_t version, const std::string& script, const std::string& controls,
                         const std::string& actions, const std::string& languages) {
  // Version 3 adds the GUI path. Version 4 adds an image list holding one entry, "bg", with
  // behaviour 0.
  std::string s = "PHXGUI" + Le32(int32_t(version));
  if (version >= 3) s += Wide("gui\\");
  if (version >= 4) s += Le32(1) + Narrow("bg") + Narrow("images/bg.png") + Le32(0);
  return s + Wide("Menu") + Wide("Ana") + Wide("1.0") + Le32(320) + Le32(200) + Wide(script) + controls +
         actions + languages + Wide("cursor") + Wide("arrow");
}

// One root child: a count of 1, the narrow class name, then a box record whose block holds 77.
std::string OneBox(const std::string& name) { return Le32(1) + Narrow("TestBox") + BoxRecord(name, 77); }

}  // namespace

TEST(PhxGuiProject_File, GoldenBytesRoundTrip) {
  Registered registered;
  TPHXGuiEngine engine;
  TPHXGuiProject& project = *engine.GetProject();
  // A fresh engine's project starts named "Project" and 800 wide.
  EXPECT_EQ(project.GetName(), "Project");
  EXPECT_EQ(project.GetWidth(), 800);
  project.SetGuiDefaultPath("gui\\");
  project.ImagesControlLoading->Adiciona("bg", "images/bg.png");
  project.SetName("Menu");
  project.SetAuthor("Ana");
  project.SetVersion("1.0");
  project.SetWidth(320);
  project.SetHeight(200);
  project.SetScript("x=1");
  TestBox* box = NewControl<TestBox>(&engine, project.GetRoot());
  box->SetName("Box");
  box->SetLeft(10);
  box->SetTop(20);
  box->SetWidth(30);
  box->SetHeight(40);
  box->Value = 77;
  TPHXAction* action = project.GetActions()->Add();
  action->SetName("Go");
  action->SetCaption("Go!");
  action->SetCategory("Main");
  action->SetEnabled(true);
  action->SetScript("Start()");
  project.GetTranslations()->Add("English", "en")->Add("Play", u"Jogar");
  project.GetCursor()->SetImageName("cursor");
  project.GetCursor()->SetPatternName("arrow");

  const std::string expected = ProjectBytes(4, "x=1", OneBox("Box"), Le32(1) + Action("Go", "Start()"),
                                            LanguageSet("English", "en", "Play", "Jogar"));
  TMemoryStream out;
  project.SaveToStream(out);
  EXPECT_EQ(out.ToString(), expected);

  TPHXGuiEngine other;
  TMemoryStream in = StreamOf(expected);
  // The second argument true makes this a main load, not a merge. The third, false, loads
  // everything rather than the header only.
  other.GetProject()->LoadFromStream(in, true, false);
  TPHXGuiProject& back = *other.GetProject();
  EXPECT_EQ(back.GetGuiDefaultPath(), "gui\\");
  EXPECT_EQ(back.GetName(), "Menu");
  EXPECT_EQ(back.GetAuthor(), "Ana");
  EXPECT_EQ(back.GetOriginalScript(), "x=1");
  // The project's width and height are carried into the engine viewport.
  EXPECT_EQ(other.GetViewport().Width, 320);
  EXPECT_EQ(other.GetViewport().Height, 200);
  ASSERT_EQ(back.GetControls()->GetCount(), 1);
  auto* boxBack = dynamic_cast<TestBox*>(back.GetControls()->GetItem(0));
  ASSERT_NE(boxBack, nullptr);
  EXPECT_EQ(boxBack->Value, 77);
  // Loaded controls are parented to the project root.
  EXPECT_EQ(boxBack->GetParent(), back.GetRoot());
  // Action lookup by name ignores case, and gives nullptr when no action matches.
  EXPECT_EQ(back.GetActions()->Find("GO")->GetScript(), "Start()");
  EXPECT_EQ(back.GetActions()->Find("none"), nullptr);
  EXPECT_EQ(back.GetCursor()->GetPattern(), "arrow");
  EXPECT_EQ(back.GetTranslations()->Translate("EN", "play"), u"Jogar");
  TMemoryStream again;
  back.SaveToStream(again);
  // Saving the loaded project again gives the same bytes, so nothing is lost or reordered.
  EXPECT_EQ(again.ToString(), expected);
}

TEST(PhxGuiProject_File, OlderVersionsAndLoadingInfoOnly) {
  Registered registered;
  struct Case {
    uint32_t version;
    bool hasPath, hasList;
  };
  // Each version adds one optional block, and every one must be read to the last byte.
  for (const Case& c : {Case{2, false, false}, Case{3, true, false}, Case{4, true, true}}) {
    SCOPED_TRACE(c.version);
    TPHXGuiEngine engine;
    TMemoryStream in = StreamOf(ProjectBytes(c.version, "", OneBox("Box"), Le32(0), NoLanguages()));
    engine.GetProject()->LoadFromStream(in, true, false);
    EXPECT_EQ(engine.GetProject()->GetGuiDefaultPath(), c.hasPath ? "gui\\" : "");
    EXPECT_EQ(engine.GetProject()->ImagesControlLoading->GetCount(), c.hasList ? 1 : 0);
    EXPECT_EQ(engine.GetProject()->GetControls()->GetCount(), 1);
    EXPECT_EQ(in.Remaining(), 0);
  }
  TPHXGuiEngine engine;
  TMemoryStream in = StreamOf(ProjectBytes(4, "", OneBox("Box"), Le32(0), NoLanguages()));
  // With the third argument true, the image list is still read, but the name stays at its default
  // and no controls are made.
  engine.GetProject()->LoadFromStream(in, true, true);
  EXPECT_EQ(engine.GetProject()->GetName(), "Project");
  EXPECT_EQ(engine.GetProject()->ImagesControlLoading->GetCount(), 1);
  EXPECT_EQ(engine.GetProject()->GetControls()->GetCount(), 0);
}

TEST(PhxGuiProject_File, BadFilesAreRefusedWithTheirMessages) {
  Registered registered;
  std::string badTag = ProjectBytes(4, "", Le32(0), Le32(0), NoLanguages());
  // Index 5 is the last byte of the "PHXGUI" tag.
  badTag[5] = 'X';
  std::string badLanguage = ProjectBytes(4, "", Le32(0), Le32(0), NoLanguages());
  const size_t cursorBytes = Wide("cursor").size() + Wide("arrow").size();
  // The offset lands two bytes into the translation set's tag, which sits just before the cursor
  // strings.
  badLanguage[badLanguage.size() - cursorBytes - NoLanguages().size() + 2] = 'Y';
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;  // empty: any stream error
    int32_t controlsLeft;
  };
  // `controlsLeft` is how many controls the engine holds after each failure, starting from the
  // single "Before" control.
  const Case cases[] = {
      {"project tag", badTag, "Not a valid Devured Gui File.", 1},
      {"control tag",
       ProjectBytes(4, "", Le32(1) + Narrow("TestBox") + "PHXGUX" + Le32(90), Le32(0), NoLanguages()),
       "Not a valid Devured Gui File.", 1},
      {"control version",
       ProjectBytes(4, "", Le32(1) + Narrow("TestBox") + BoxRecord("B", 1, 91), Le32(0), NoLanguages()),
       "Gui File version missmatch [File: 91 Code: 90].", 1},
      {"unknown class", ProjectBytes(4, "", Le32(1) + Narrow("TPHXNothing"), Le32(0), NoLanguages()),
       "Failed to create control\rUnregistered controll class: TPHXNothing", 0},
      {"translations tag", badLanguage, "Not a valid Devured Translation.", 0},
      {"truncated", ProjectBytes(4, "", OneBox("Box"), Le32(0), NoLanguages()).substr(0, 120), "", 1},
      {"action count beyond the file", ProjectBytes(4, "", Le32(0), Le32(0x7FFFFFFF), NoLanguages()), "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPHXGuiEngine engine;
    NewControl<TestBox>(&engine, engine.GetRoot())->SetName("Before");
    TMemoryStream in = StreamOf(c.bytes);
    try {
      engine.GetProject()->LoadFromStream(in, true, false);
      ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& e) {
      if (!c.message.empty()) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
    }
    EXPECT_EQ(engine.GetProject()->GetControls()->GetCount(), c.controlsLeft);
  }

  TPHXGuiEngine engine;
  testing_support::TempDir dir;
  // A missing file throws before the file name is stored, so it stays empty.
  EXPECT_THROW(engine.GetProject()->LoadFromFile(dir.file("missing.phxgui"), true, false),
               phxStreams::EFOpenError);
  EXPECT_EQ(engine.GetProject()->GetFileName(), "");
}

TEST(PhxGuiProject_Merge, ScriptsControlsActionsAndLanguages) {
  Registered registered;
  testing_support::TempDir dir;
  const std::string main =
      dir.write("data/gui/main.phxgui", ProjectBytes(4, "A", OneBox("Box"), Le32(1) + Action("First", "f()"),
                                                     LanguageSet("English", "en", "Play", "Play!")));
  const std::string extra = dir.write("data/gui/extra.phxgui",
                                      ProjectBytes(4, "B", OneBox("Other"), Le32(1) + Action("Second", "g()"),
                                                   LanguageSet("Other English", "en", "Play", "Second")));
  TPHXGuiEngine engine;
  TPHXGuiProject& project = *engine.GetProject();
  project.LoadFromFile(main, true, false);
  EXPECT_EQ(engine.WaitToUpdate, 0);
  EXPECT_EQ(project.GetFileName(), main) << "the stored name keeps its separators";
  // The false argument merges this file into the loaded project.
  project.LoadFromFile(extra, false, false);
  // Merged scripts are joined with "\r", while the original script keeps only the main file's.
  EXPECT_EQ(project.GetScript(), "A\rB");
  EXPECT_EQ(project.GetOriginalScript(), "A");
  ASSERT_EQ(project.GetControls()->GetCount(), 2);
  // A merged control is marked not saveable.
  EXPECT_FALSE(project.GetControls()->GetItem(1)->GetSaveable());
  ASSERT_EQ(project.GetActions()->GetCount(), 1);
  // The merged actions replace the main file's rather than joining them.
  EXPECT_EQ(project.GetActions()->GetAction(0)->GetName(), "Second");
  EXPECT_EQ(project.GetTranslations()->GetCount(), 2);
  EXPECT_EQ(project.GetTranslations()->Translate("en", "Play"), u"Play!");  // the first wins
  EXPECT_EQ(project.ImagesControlLoading->GetCount(), 2);                   // a merge appends

  // Caption translation runs through the engine's locale and the project's languages.
  engine.SetLocale("en");
  EXPECT_EQ(dynamic_cast<TestBox*>(project.GetControls()->GetItem(0))->Caption, u"Play!");

  struct Case {
    const char* locale;
    const char* caption;
    const char* shown;
  };
  // An empty locale, an unknown locale or an unknown tag gives the caption back. An empty caption
  // gives the third argument, and the locale "EN" matches "en".
  for (const Case& c : {Case{"", "Play", "Play"}, Case{"EN", "play", "Play!"}, Case{"en", "", "old"},
                        Case{"fr", "Play", "Play"}, Case{"en", "Quit", "Quit"}}) {
    SCOPED_TRACE(std::string(c.locale) + "/" + c.caption);
    EXPECT_EQ(LocalizedCaption(&engine, c.locale, c.caption, "old"), c.shown);
  }

  // The stale `.load_img` file beside the target must be gone after the save, and an empty
  // `.load_sfx` must exist.
  dir.write("data/gui/saved.load_img", "stale");
  const std::string saved = dir.file("data/gui/saved.phxgui");
  project.SaveToFile(saved, true);
  EXPECT_EQ(project.GetScript(), "A\rB");  // restored after the write
  EXPECT_FALSE(zgl::file_Exists(dir.file("data/gui/saved.load_img")));
  EXPECT_TRUE(zgl::file_Exists(dir.file("data/gui/saved.load_sfx")));
  EXPECT_EQ(dir.read("data/gui/saved.load_sfx"), "");

  TPHXGuiEngine reloaded;
  reloaded.GetProject()->LoadFromFile(saved, true, false);
  EXPECT_EQ(reloaded.GetProject()->GetScript(), "A");
  // The reload shows the save kept only the original script and left the not-saveable merged box
  // out.
  EXPECT_EQ(reloaded.GetProject()->GetControls()->GetCount(), 1);  // the merged box is left out
  EXPECT_EQ(reloaded.GetProject()->GetControls()->GetItem(0)->GetName(), "Box");
}

// Each main load starts the languages afresh: loading a project again, or another one, never leaves
// the languages of the one before in front of its own.
TEST(PhxGuiProject_Merge, AMainLoadReplacesTheLanguages) {
  Registered registered;
  testing_support::TempDir dir;
  const std::string first = dir.write(
      "first.phxgui", ProjectBytes(4, "", OneBox("Box"), Le32(0), LanguageSet("Old", "en", "Play", "Old")));
  const std::string second = dir.write(
      "second.phxgui", ProjectBytes(4, "", OneBox("Box"), Le32(0), LanguageSet("New", "en", "Play", "New")));
  TPHXGuiEngine engine;
  TPHXGuiProject& project = *engine.GetProject();
  project.LoadFromFile(first, true, false);
  project.LoadFromFile(second, true, false);
  EXPECT_EQ(project.GetTranslations()->GetCount(), 1);
  EXPECT_EQ(project.GetTranslations()->Translate("en", "Play"), u"New");
  project.LoadFromFile(second, true, false);
  // Loading the same file again still leaves a single language.
  EXPECT_EQ(project.GetTranslations()->GetCount(), 1);
}

// A save that fails half-way keeps the previous file whole.
TEST(PhxGuiProject_File, AFailedSaveKeepsThePreviousFile) {
  Registered registered;
  testing_support::TempDir dir;
  TPHXGuiEngine engine;
  TPHXGuiProject& project = *engine.GetProject();
  auto* box = NewControl<TestBox>(&engine, project.GetRoot());
  box->Value = 5;
  const std::string file = dir.file("menu.phxgui");
  project.SaveToFile(file, false);
  const std::string saved = dir.read("menu.phxgui");
  ASSERT_FALSE(saved.empty());
  // A negative value makes `TestBox` throw after its base record is written. The file must still
  // hold the bytes of the first save.
  box->Value = -1;
  EXPECT_THROW(project.SaveToFile(file, false), EWriteError);
  EXPECT_EQ(dir.read("menu.phxgui"), saved);
}

TEST(PhxGuiProject_Life, UnloadsMarkedImagesAndActionsRunScripts) {
  phxImage::TPHXImageList images;
  images.Add("bg");
  images.Add("particle_star");
  images.Add("keep");
  {
    TPHXGuiEngine engine;
    engine.SetImages(&images);
    TPHXGuiProject& project = *engine.GetProject();
    // Unload behaviour 1 marks an entry. Only "bg" disappears when the engine goes: the marked
    // "particle_star" stays, as does the unmarked "keep".
    project.ImagesControlLoading->Adiciona("bg", "bg.png")->FDefaultUnloadBehavior = 1;
    project.ImagesControlLoading->Adiciona("particle_star", "p.png")->FDefaultUnloadBehavior = 1;
    project.ImagesControlLoading->Adiciona("keep", "k.png");

    // `cActionCounter` numbers new actions, so the next name is "Action" plus the counter plus
    // one.
    const int32_t before = cActionCounter;
    TPHXAction* action = project.GetActions()->Add();
    EXPECT_EQ(action->GetName(), "Action" + std::to_string(before + 1));
    EXPECT_FALSE(action->GetEnabled());
    action->SetScript("function Check() return 9 end");
    // Executing the script defines `Check` in the engine, so the event call returns 9.
    action->Execute();
    EXPECT_EQ(engine.ExecuteEvent(nullptr, "Check"), 9);
  }
  EXPECT_EQ(images.Find("bg"), nullptr);
  EXPECT_NE(images.Find("particle_star"), nullptr);
  EXPECT_NE(images.Find("keep"), nullptr);
}

TEST(PhxGuiProject_AutoLoad, GoldenBytesRoundTripAndLookup) {
  TPHXAutoLoadImages list;
  list.Adiciona("Fundo", "imgs\\fundo.png");
  list.Adiciona("particle1", "p.png")->FDefaultUnloadBehavior = 1;
  TMemoryStream out;
  list.SaveToStream(out);
  // Each entry holds a narrow name, a narrow file name and a 4-byte unload behaviour, after a
  // 4-byte count.
  const std::string expected = Le32(2) + Narrow("Fundo") + Narrow("imgs\\fundo.png") + Le32(0) +
                               Narrow("particle1") + Narrow("p.png") + Le32(1);
  EXPECT_EQ(out.ToString(), expected);

  TPHXAutoLoadImages back;
  back.Adiciona("Kept", "k.png");
  TMemoryStream in = StreamOf(expected);
  back.LoadFromStream(in, false);  // a merge appends
  ASSERT_EQ(back.GetCount(), 3);
  EXPECT_EQ(back.GetItem(2)->FDefaultUnloadBehavior, 1);
  // `TemImagem` matches names exactly, case included.
  EXPECT_TRUE(back.TemImagem("Fundo"));
  EXPECT_FALSE(back.TemImagem("fundo"));  // exact names only
  EXPECT_EQ(back.Find("particle1")->FFileName, "p.png");
  EXPECT_EQ(back.Find("none"), nullptr);

  TMemoryStream again = StreamOf(expected);
  back.LoadFromStream(again, true);  // a main load replaces
  EXPECT_EQ(back.GetCount(), 2);
}

TEST(PhxGuiProject_AutoLoad, BadStreamsAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"count beyond the stream", Le32(0x40000000)},
      {"truncated entry", Le32(1) + Narrow("A") + Narrow("B")},
      {"missing count", std::string(2, '\0')},
  };
  // Each bad stream must throw and leave the list empty: a half-read entry is not kept, and two
  // bytes are too few for the count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPHXAutoLoadImages list;
    TMemoryStream in = StreamOf(c.bytes);
    EXPECT_THROW(list.LoadFromStream(in, true), std::exception);
    EXPECT_EQ(list.GetCount(), 0);
  }
}
