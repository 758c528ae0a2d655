// Damaged data files: each kind the game reads, written whole by our own writers and then cut
// short. The loader that reads the file by name raises what the reader of its bytes raises, of the
// same type and with the same text, the file named ahead of it, so that the log and the box the
// player is shown say which file to mend.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxSkin.h"
#include "DevuredLib/phxStreams.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_textures_png.h"
#include "game/LevelFile.h"
#include "platform/exception.h"
#include "scene/phxHiddenObject_container.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/engine_fixture.h"
#include "tools/lib/game_data_art.h"
#include "tools/lib/game_data_gui.h"
#include "tools/lib/image_samples.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/particle_samples.h"

namespace {

using phxStreams::TStream;

// What a load raised: its type and its text; an empty type when nothing was raised.
struct Raised {
  std::string type;
  std::string text;
};

Raised RaisedBy(const std::function<void()>& Load) {
  try {
    Load();
  } catch (const platform::Exception& error) {
    return {typeid(error).name(), error.what()};
  }
  return {};
}

// One kind of data file: where the game keeps it, how our tools write it, and its loader reading
// it by name and from a stream of its bytes.
struct DataFile {
  const char* name;
  std::function<void(const std::string& Folder)> write;
  std::function<void(const std::string& FileName)> loadFile;
  std::function<void(TStream& Stream)> loadStream;
};

class DamagedDataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    phxGuiControls::RegisterGuiControls();
    phxHiddenObject::RegisterSceneControls();
  }
  testing_support::TempDir dir;
  engine_testing::EngineFixture engine{
      64, 64, {.texturePNG = zgl::png_Register, .textures = zgl::tex_StartUp}};
};

void LoadProject(const std::function<void(phxGuiProject::TPHXGuiProject&)>& Load) {
  phxGuiEngine::TPHXGuiEngine gui;
  Load(*gui.GetProject());
}

const tools::SamplePicture Picture = tools::PaintPatterns(16, 16, {{"Red", 0, 0, 8, 8}}, {0xFF0000FF});

const DataFile Files[] = {
    {"gui/formOptions.phxgui", [](const std::string& Folder) { game_data::WriteGuiProjects(Folder); },
     [](const std::string& FileName) {
       LoadProject([&](phxGuiProject::TPHXGuiProject& P) { P.LoadFromFile(FileName, true, false); });
     },
     [](TStream& Stream) {
       LoadProject([&](phxGuiProject::TPHXGuiProject& P) { P.LoadFromStream(Stream, true, false); });
     }},
    {"gui/Skin.phxskn", [](const std::string& Folder) { game_data::WriteSkin(Folder); },
     [](const std::string& FileName) { phxSkin::TPHXSkin().LoadFromFile(FileName); },
     [](TStream& Stream) { phxSkin::TPHXSkin().LoadFromStream(Stream); }},
    {"images/cards.phximg",
     [](const std::string& Folder) {
       tools::SavePhxImage(Folder + "images/cards.phximg", "cards", Picture, {{"Red", 0, 0, 8, 8}});
     },
     [](const std::string& FileName) { phxImage::TPHXImage().LoadFromFile(FileName); },
     [](TStream& Stream) { phxImage::TPHXImage().LoadFromStream(Stream); }},
    {"fonts/test.phxfnt",
     [](const std::string& Folder) {
       phxStreams::WriteFileReplacing(Folder + "fonts/test.phxfnt", phxfont_fixture::FontBytes());
     },
     [](const std::string& FileName) { phxFont::TPHXFont().LoadFromFile(FileName); },
     [](TStream& Stream) { phxFont::TPHXFont().LoadFromStream(Stream); }},
    {"particles/token_explode.phxpar",
     [](const std::string& Folder) {
       phxParticle::TPHXParticleEffect effect;
       tools::BuildSampleEffect("token_explode", effect);
       effect.SaveToFile(Folder + "particles/token_explode.phxpar");
     },
     [](const std::string& FileName) { phxParticle::TPHXParticleEffect().LoadFromFile(FileName); },
     [](TStream& Stream) { phxParticle::TPHXParticleEffect().LoadFromStream(Stream); }},
    {"levels/1.lvl",
     [](const std::string& Folder) {
       tools::LevelSketch sketch;
       sketch.rows = {"SSSS", "oooo", "o*oo", "oooo"};
       tools::WriteLevel(Folder + "levels/1.lvl", sketch);
     },
     [](const std::string& FileName) { LevelFile::LoadLevelFile(FileName); },
     [](TStream& Stream) { LevelFile::ReadLevelFile(Stream); }},
};

TEST_F(DamagedDataFiles, AFileCutShortIsNamedInWhatItsLoaderRaises) {
  const std::string folder = dir.path() + "data/";
  for (const DataFile& file : Files) {
    const std::string fileName = folder + file.name;
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
    file.write(folder);
    const std::string whole = dir.read(std::string("data/") + file.name);
    ASSERT_GT(whole.size(), 80u) << file.name;
    for (size_t length : {size_t{40}, whole.size() / 2}) {
      SCOPED_TRACE(std::string(file.name) + " cut to " + std::to_string(length) + " bytes");
      const std::string cut = whole.substr(0, length);
      dir.write(std::string("data/") + file.name, cut);
      phxStreams::TBytesStream bytes(cut);
      const Raised fromBytes = RaisedBy([&] { file.loadStream(bytes); });
      const Raised fromFile = RaisedBy([&] { file.loadFile(fileName); });
      ASSERT_FALSE(fromBytes.type.empty()) << "a cut file is refused";
      EXPECT_EQ(fromFile.type, fromBytes.type);
      EXPECT_EQ(fromFile.text, "Cannot read \"" + fileName + "\": " + fromBytes.text);
    }
  }
}

// The GUI project the player met cut short: the library's own words stand inside, as spelled.
TEST_F(DamagedDataFiles, TheOptionsWindowCutInItsNameKeepsTheStringLengthError) {
  const std::string folder = dir.path() + "data/";
  game_data::WriteGuiProjects(folder);
  const std::string whole = dir.read("data/gui/formOptions.phxgui");
  const std::string fileName = dir.write("data/gui/formOptions.phxgui", whole.substr(0, 40));
  const Raised raised = RaisedBy(
      [&] { LoadProject([&](phxGuiProject::TPHXGuiProject& P) { P.LoadFromFile(fileName, true, false); }); });
  EXPECT_EQ(raised.type, typeid(phxStreams::EReadError).name());
  EXPECT_EQ(raised.text,
            "Cannot read \"" + fileName + "\": Stream read error: String length larger than stream length");
}

// An error that names its file already is left as it is: a missing file, and a loader reading
// the same file through another.
TEST(NamingFile, LeavesOpenErrorsAndNamedErrorsAsTheyAre) {
  testing_support::TempDir dir;
  const std::string missing = dir.file("missing.phxgui");
  const Raised open =
      RaisedBy([&] { phxStreams::ReadFromFile(missing, phxStreams::fmOpenRead, [](TStream&) {}); });
  EXPECT_EQ(open.text, "Cannot open file \"" + missing + "\".");
  const std::string name = dir.write("a.bin", "x");
  const Raised twice = RaisedBy([&] {
    phxStreams::NamingFile(name, [&] {
      phxStreams::NamingFile(name, [] { throw phxStreams::EReadError("Stream read error"); });
    });
  });
  EXPECT_EQ(twice.type, typeid(phxStreams::EReadError).name());
  EXPECT_EQ(twice.text, "Cannot read \"" + name + "\": Stream read error");
}

}  // namespace
