// The data folder the tools write, held to the names the game's code asks for: every GUI project
// holds the controls the code looks up and calls only script functions the screens register,
// "en.lng" translates every tag the code and the captions name, every picture has the patterns
// drawn from it, and every font, particle effect and sound file the game loads is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxParticle.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_translations.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/art_atlas.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_data_text.h"
#include "tools/lib/game_sounds.h"

namespace {

using testing_support::TempDir;

class GameDataFolder : public testing::Test {
 protected:
  // One folder for the whole suite: writing it takes a few seconds.
  static void SetUpTestSuite() {
    phxLibrary::StartUp();
    phxHiddenObject::RegisterSceneControls();
    dir = new TempDir();
    game_data::DataParts parts;
    parts.Sounds = false;
    game_data::WriteDataFolder(dir->path(), parts);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
    phxLibrary::ShutDown();
  }
  static bool Exists(const std::string& File) { return std::filesystem::is_regular_file(dir->file(File)); }

  static TempDir* dir;
};
TempDir* GameDataFolder::dir = nullptr;

// Every caption of the tree (labels, buttons and check boxes), walked depth first.
void Captions(phxGuiEngine::TPHXContainer& Container, std::vector<std::string>& Out) {
  for (phxGuiEngine::TPHXControl* control : Container.GetControls()->GetList()) {
    if (auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(control)) {
      Out.push_back(phxClasses::Utf16ToUtf8(label->GetCaption()));
    } else if (auto* button = dynamic_cast<phxGuiControls::TPHXButton*>(control)) {
      Out.push_back(phxClasses::Utf16ToUtf8(button->GetCaption()));
    } else if (auto* box = dynamic_cast<phxGuiControls::TPHXCheckbox*>(control)) {
      Out.push_back(box->GetCaption());
    }
    if (auto* container = dynamic_cast<phxGuiEngine::TPHXContainer*>(control)) Captions(*container, Out);
  }
}

TEST_F(GameDataFolder, ProjectsHoldTheControlsAndCallTheFunctionsTheCodeNames) {
  phxHiddenObject::TPHXGuiTranslations table;
  table.LoadFromFile(dir->file("en.lng"));
  for (const game_data::GuiProjectNames& names : game_data::GuiProjects()) {
    SCOPED_TRACE(names.File);
    phxGuiEngine::TPHXGuiEngine engine;
    ASSERT_NO_THROW(engine.GetProject()->LoadFromFile(dir->file(names.File), true, false));
    for (const std::string& control : names.Controls) {
      EXPECT_NE(engine.GetRoot()->ComponentByName(control), nullptr) << control;
    }
    // The functions are called by name from the controls' events and the project's script.
    // Names are stored in two-byte characters: the zero bytes go, the letters stay.
    std::string bytes = dir->read(names.File);
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\0'), bytes.end());
    for (const std::string& function : names.Functions) {
      EXPECT_NE(bytes.find(function), std::string::npos) << function;
    }
    std::vector<std::string> captions;
    Captions(*engine.GetRoot(), captions);
    for (const std::string& caption : captions) {
      const std::string shown = table.TranslateText(caption);
      EXPECT_EQ(shown.find('<'), std::string::npos) << caption << " has a tag without text";
    }
  }
}

// Every check box and label of the tree, walked depth first.
template <class T>
void ControlsOf(phxGuiEngine::TPHXContainer& Container, std::vector<T*>& Out) {
  for (phxGuiEngine::TPHXControl* control : Container.GetControls()->GetList()) {
    if (auto* found = dynamic_cast<T*>(control)) Out.push_back(found);
    if (auto* container = dynamic_cast<phxGuiEngine::TPHXContainer*>(control)) ControlsOf(*container, Out);
  }
}

// The texts as the screens set them: a one-line label whose text is wider than its box shrinks it
// (the story's second line stood in smaller type than the others), and a check box's caption
// starts right after its box unless its font moves it on ("Show tutorials" touched its box).
TEST_F(GameDataFolder, TextsFitTheirLabelsAndCaptionsStandClearOfTheirBoxes) {
  phxHiddenObject::TPHXGuiTranslations table;
  table.LoadFromFile(dir->file("en.lng"));
  std::map<std::string, std::unique_ptr<phxFont::TPHXFont>> fonts;
  for (const game_data::GuiProjectNames& names : game_data::GuiProjects()) {
    SCOPED_TRACE(names.File);
    phxGuiEngine::TPHXGuiEngine engine;
    ASSERT_NO_THROW(engine.GetProject()->LoadFromFile(dir->file(names.File), true, false));
    std::vector<phxGuiControls::TPHXLabel*> labels;
    ControlsOf(*engine.GetRoot(), labels);
    for (phxGuiControls::TPHXLabel* label : labels) {
      const std::string text = table.TranslateText(phxClasses::Utf16ToUtf8(label->GetCaption()));
      if (label->GetMultiLine() || text.empty()) continue;
      const std::string file = "fonts/" + label->GetFont().GetName() + ".phxfnt";
      ASSERT_TRUE(Exists(file)) << label->GetName() << " " << file;
      std::unique_ptr<phxFont::TPHXFont>& font = fonts[file];
      if (!font) {
        font = std::make_unique<phxFont::TPHXFont>();
        font->LoadFont(dir->file(file));
      }
      EXPECT_LE(float(font->TextWidth(text)), label->GetWidth() + 10) << label->GetName() << ": " << text;
    }
    std::vector<phxGuiControls::TPHXCheckbox*> boxes;
    ControlsOf(*engine.GetRoot(), boxes);
    for (phxGuiControls::TPHXCheckbox* box : boxes) {
      EXPECT_GE(box->GetFont().GetOffsetX(), 8) << box->GetName() << ": " << box->GetCaption();
    }
  }
}

// The game-over page's title and text stand in the sky left of the castle on its hill: the text
// wraps inside its box, the one-line title is centred in its own.
TEST_F(GameDataFolder, TheGameOverTextsKeepClearOfTheCastle) {
  const art::SceneryBox castle = game_data::GameOverCastle();
  ASSERT_GT(castle.Right, castle.Left) << "the page's picture has its castle";
  phxHiddenObject::TPHXGuiTranslations table;
  table.LoadFromFile(dir->file("en.lng"));
  phxGuiEngine::TPHXGuiEngine engine;
  engine.GetProject()->LoadFromFile(dir->file("gui/gameover.phxgui"), true, false);
  auto* text = dynamic_cast<phxGuiControls::TPHXLabel*>(engine.GetRoot()->ComponentByName("lbGameOverText"));
  auto* title =
      dynamic_cast<phxGuiControls::TPHXLabel*>(engine.GetRoot()->ComponentByName("lbGameOverTitle"));
  ASSERT_TRUE(text && title);
  EXPECT_LT(text->GetClientRect().Right, castle.Left);
  phxFont::TPHXFont font;
  font.LoadFont(dir->file("fonts/" + title->GetFont().GetName() + ".phxfnt"));
  const phxTypes::TRectf box = title->GetClientRect();
  const std::string caption = table.TranslateText(phxClasses::Utf16ToUtf8(title->GetCaption()));
  EXPECT_LT((box.Left + box.Right + float(font.TextWidth(caption))) / 2, castle.Left) << caption;
}

TEST_F(GameDataFolder, TranslationsHoldEveryTagTheCodeTranslates) {
  phxHiddenObject::TPHXGuiTranslations table;
  table.LoadFromFile(dir->file("en.lng"));
  for (const std::string& tag : game_data::CodeTags()) {
    const int32_t index = table.getTranslationIndex(tag);
    ASSERT_GE(index, 0) << tag;
    EXPECT_FALSE(table.GetItem(index).Translation.empty()) << tag;
  }
  EXPECT_EQ(table.TranslateTag("alreadyexista"), game_data::TextOf("alreadyexista"));
  EXPECT_EQ(table.GetCount(), static_cast<int32_t>(game_data::Texts().size())) << "one line a tag";
}

TEST_F(GameDataFolder, PicturesFontsAndEffectsAreWritten) {
  for (const game_data::PictureNames& picture : game_data::Pictures()) {
    ASSERT_TRUE(Exists(picture.File)) << picture.File;
    if (picture.Patterns.empty()) continue;
    const std::string atlas =
        dir->read(std::filesystem::path(picture.File).replace_extension(".xml").string());
    for (const std::string& pattern : picture.Patterns) {
      EXPECT_NE(atlas.find("name=\"" + pattern + "\""), std::string::npos) << picture.File << " " << pattern;
    }
  }
  for (const std::string& font : game_data::FontFiles()) EXPECT_TRUE(Exists(font)) << font;
  EXPECT_TRUE(Exists("gui/Skin.phxskn"));
  EXPECT_TRUE(Exists("gui/Skin.png"));
  for (const std::string& effect : game_data::ParticleFiles()) {
    ASSERT_TRUE(Exists(effect)) << effect;
    phxParticle::TPHXParticleEffect loaded;
    EXPECT_NO_THROW(loaded.LoadFromFile(dir->file(effect))) << effect;
  }
}

TEST(GameDataNames, EverySoundTheGameLoadsIsSynthesised) {
  std::set<std::string> written;
  for (const auto& list : {game_sounds::MusicTracks(), game_sounds::SoundEffects()}) {
    for (const game_sounds::SoundFile& file : list) written.insert(file.Path);
  }
  for (const std::string& file : game_data::SoundFiles()) EXPECT_EQ(written.count(file), 1u) << file;
}

// Packing draws each picture over the sheet with the SOURCE operator; bounded to its rectangle,
// it leaves the pictures packed before it in place.
TEST(GameDataArt, AtlasKeepsEveryPicture) {
  art::Atlas atlas(64, 0);
  for (const char* name : {"a", "b", "c"}) {
    art::Canvas square(16, 16);
    cairo_rectangle(square.Cr(), 0, 0, 16, 16);
    art::SetColour(square.Cr(), art::Hex(0xFF0000));
    cairo_fill(square.Cr());
    atlas.Add(name, std::move(square));
  }
  const art::Atlas::Packed packed = atlas.Pack();
  for (const tools::SamplePattern& pattern : packed.Patterns) {
    const size_t at = (size_t(pattern.y + 8) * packed.Sheet.width + pattern.x + 8) * 4;
    EXPECT_EQ(packed.Sheet.rgba[at + 3], 255) << pattern.name;
    EXPECT_EQ(packed.Sheet.rgba[at], 255) << pattern.name;
  }
}

}  // namespace
