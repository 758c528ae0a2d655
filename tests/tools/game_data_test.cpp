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
#include "game/Elements.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_translations.h"
#include "tests/common/temp_dir.h"
#include "tools/lib/art_atlas.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_data_names.h"
#include "tools/lib/game_data_text.h"
#include "tools/lib/game_sounds.h"
#include "tools/lib/level_set.h"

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

// The hints the level shows read whole: each text the game puts in a hint's label, broken into
// lines as the label breaks it in the font it names, fits the label, and the label its window.
TEST_F(GameDataFolder, HintTextsFitTheirBoxes) {
  phxHiddenObject::TPHXGuiTranslations table;
  table.LoadFromFile(dir->file("en.lng"));
  phxGuiEngine::TPHXGuiEngine engine;
  ASSERT_NO_THROW(engine.GetProject()->LoadFromFile(dir->file("gui/level.phxgui"), true, false));
  struct Hint {
    const char* window;
    const char* label;
    std::vector<std::string> tags;
  } hints[] = {{"fmUnlockPower", "lbUnlockText", {}},
               {"fmHintPower", "lbPowerName", {}},
               {"formHelp",
                "lbHelp",
                {"helpmatch3", "helpwood", "helpiron", "helpblueforcefield", "helporangeforcefield"}}};
  for (Player::TElemento element : Elements::Todos) {
    const Elements::TElementoInfo& info = Elements::Elemento(element);
    hints[0].tags.insert(hints[0].tags.end(), {info.Desbloqueado.TextTag, info.Cheio.TextTag});
    hints[1].tags.push_back(info.NomeTag);
  }
  for (const Hint& hint : hints) {
    phxGuiEngine::TPHXControl* window = engine.GetRoot()->ComponentByName(hint.window);
    auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(engine.GetRoot()->ComponentByName(hint.label));
    ASSERT_TRUE(window && label) << hint.label;
    const phxTypes::TRectf box = label->GetClientRect(), frame = window->GetClientRect();
    EXPECT_TRUE(box.Left >= frame.Left && box.Right <= frame.Right && box.Top >= frame.Top &&
                box.Bottom <= frame.Bottom)
        << hint.label << " inside " << hint.window;
    ASSERT_TRUE(label->GetMultiLine()) << hint.label;
    phxFont::TPHXFont font;
    font.LoadFont(dir->file("fonts/" + label->GetFont().GetName() + ".phxfnt"));
    const float scale = label->GetScale();
    for (const std::string& tag : hint.tags) {
      const std::string text = table.TranslateTag(tag);
      SCOPED_TRACE(tag + ": " + text);
      // Lines break at spaces: a text whose every word fits breaks into lines that fit.
      for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find(' ', start), text.size());
        EXPECT_LE(scale * float(font.TextWidth(text.substr(start, end - start))), box.Right - box.Left);
        start = end + 1;
      }
      EXPECT_LE(float(font.WrapTextHeight(box, text, label->GetAlignment(), scale)), box.Bottom - box.Top);
    }
  }
}

// A power's tutorial stays shown once it has come: where the game puts it, it stands clear of
// every cell of every board of the map, so that it hides nothing the player needs.
TEST_F(GameDataFolder, APowersTutorialCoversNoCellOfAnyBoard) {
  phxGuiEngine::TPHXGuiEngine engine;
  ASSERT_NO_THROW(engine.GetProject()->LoadFromFile(dir->file("gui/level.phxgui"), true, false));
  phxGuiEngine::TPHXControl* window = engine.GetRoot()->ComponentByName("fmUnlockPower");
  ASSERT_NE(window, nullptr);
  std::vector<std::pair<std::string, phxTypes::TRectf>> places;
  for (Player::TElemento element : Elements::Todos) {
    const Elements::TElementoInfo& info = Elements::Elemento(element);
    for (const Elements::TTutorialPoder* tutorial : {&info.Desbloqueado, &info.Cheio}) {
      const float left = float(tutorial->Left), top = float(tutorial->Top);
      places.emplace_back(tutorial->TextTag,
                          phxTypes::TRectf{left, left + window->GetWidth(), top, top + window->GetHeight()});
    }
  }
  // Every variant a level may be written in has its board where the level's number puts it.
  for (int32_t number = 1; number <= tools::kLevelCount; ++number) {
    for (uint32_t variant = 0; variant < 8; ++variant) {
      const tools::LevelSketch sketch = tools::DesignLevel(number, variant);
      for (size_t r = 0; r < sketch.rows.size(); ++r) {
        for (size_t c = 0; c < sketch.rows[r].size(); ++c) {
          if (sketch.rows[r][c] == '.') continue;
          const float left = float(tools::kBoardOriginX + int32_t(c) * sketch.tabSize);
          const float top = float(tools::kBoardOriginY + int32_t(r) * sketch.tabSize);
          for (const auto& [tag, rect] : places) {
            const bool apart = rect.Right <= left || rect.Left >= left + float(sketch.tabSize) ||
                               rect.Bottom <= top || rect.Top >= top + float(sketch.tabSize);
            ASSERT_TRUE(apart) << tag << " over level " << number << "'s cell " << c << ", " << r;
          }
        }
      }
    }
  }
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
