// Seeds and regression inputs of the library's, the GUI's, the scene's and the game's readers.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiLocalization.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxPath.h"
#include "DevuredLib/phxSkin.h"
#include "DevuredLib/phxStreams.h"
#include "fuzz/seeds/seed_writer.h"
#include "game/Game.h"
#include "game/GameSettings.h"
#include "game/LevelFile.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_dialogs.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_fontbuttons.h"
#include "scene/phxHiddenObject_layer.h"
#include "scene/phxHiddenObject_pieceskins.h"
#include "scene/phxHiddenObject_variables.h"
#include "tools/lib/font_baker.h"
#include "tools/lib/image_samples.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/particle_samples.h"
#include "tools/lib/phxfnt_baker.h"
#include "tools/lib/sprite_scene.h"

namespace fuzz_seeds {

namespace {

using namespace phxClasses;
using phxStreams::TMemoryStream;
using phxStreams::TStream;

// The bytes a writer puts into a memory stream.
std::string Written(const std::function<void(TStream&)>& write) {
  // Each seed gets a fresh stream, so its bytes are only what that one writer put in, with nothing
  // left from an earlier seed.
  TMemoryStream stream;
  write(stream);
  return stream.ToString();
}

// A small picture of four flat quarters.
tools::SamplePicture Quarters(int32_t width, int32_t height) {
  // Only two patterns are named: "a" on the top-left quarter and "b" on the bottom-right. For 32 x
  // 32 both are 16 x 16, at (0,0) and (16,16). Odd sizes round down, so a width of 33 gives
  // 16-wide patterns and leaves the last column outside both.
  return tools::PaintPatterns(
      width, height,
      {{"a", 0, 0, width / 2, height / 2}, {"b", width / 2, height / 2, width / 2, height / 2}},
      {0xFF2040E0u, 0xFF30C040u});
}

// The streams target reads the form its first byte picks (its order of forms).
void WriteStreamSeeds(const SeedWriter& out) {
  // A seed is one selector byte followed by the form's own bytes, so each index here has to match
  // the form at that place in the target's order.
  auto form = [](uint8_t index, const std::string& bytes) {
    return std::string(1, static_cast<char>(index)) + bytes;
  };
  out.Seed("streams", "string8", form(0, Written([](TStream& s) { WriteString(s, std::string("Quorin")); })));
  out.Seed("streams", "string16",
           form(1, Written([](TStream& s) { WriteString(s, std::u16string(u"Velkaris \u0416")); })));
  out.Seed("streams", "ansi", form(2, Written([](TStream& s) { WriteAnsiString(s, "plain text"); })));
  // The same short-string writer is seeded at two sizes, 128 and 32, each under its own selector
  // byte.
  out.Seed("streams", "short128", form(3, Written([](TStream& s) { WriteShortString(s, "pattern", 128); })));
  out.Seed("streams", "short32", form(4, Written([](TStream& s) { WriteShortString(s, "tag", 32); })));
  out.Seed("streams", "list",
           form(5, Written([](TStream& s) {
                  // The header's count of 2 matches the two strings written after it. A count that
                  // differs from the strings that follow is left for the fuzzer to make.
                  TPHXListHeader header{{'P', 'H', 'X', 'L', 'I', 'S', 'T'}, PHXLIST_VERSION, 2};
                  s.WriteValue(header);
                  WriteString(s, std::string("first"));
                  WriteString(s, std::string("second"));
                })));
  out.Seed("streams", "color",
           form(6, Written([](TStream& s) { TPHXColor(0.5f, 1, 0.25f, 1).SaveToStream(s); })));
  out.Seed("streams", "rect", form(7, Written([](TStream& s) { TPHXRecti(1, 2, 30, 40).SaveToStream(s); })));
  // The negative value gives the fuzzer a second sign to change beside 1.5.
  out.Seed("streams", "singles", form(8, Written([](TStream& s) {
                                        TPHXSingleList list;
                                        list.Add(1.5f);
                                        list.Add(-2);
                                        list.SaveToStream(s);
                                      })));
  out.Seed("streams", "vectors", form(9, Written([](TStream& s) {
                                        TPHXVectorList3f list;
                                        list.Add(1, 2, 3);
                                        list.SaveToStream(s);
                                      })));
  out.Seed("streams", "colors", form(10, Written([](TStream& s) {
                                       TPHXColorList4f list;
                                       list.Add(1, 0, 0);
                                       list.SaveToStream(s);
                                     })));
  // This form holds two lists one after the other: one vertex, then one index that points at it.
  out.Seed("streams", "vertices", form(11, Written([](TStream& s) {
                                         TPHXVertexList vertices;
                                         vertices.Add(TPHXVertex{});
                                         vertices.SaveToStream(s);
                                         TPHXIndexList indices;
                                         indices.Add(0);
                                         indices.SaveToStream(s);
                                       })));
}

void WritePathSeeds(const SeedWriter& out) {
  phxPath::TPHXPath path;
  path.SetName("swing");
  // The third item is added with its arguments left to their defaults, so the seed also carries
  // the values the path fills in for itself.
  path.Items().Add(0.5f, {0, 0, 0}, phxTypes::TColor4f{1, 1, 1, 1}, {0, 0, 0}, "a");
  path.Items().Add(1.0f, {40, 10, 0}, phxTypes::TColor4f{1, 0, 0, 0.5f}, {0, 0, 90}, "b");
  path.Items().Add(0.25f, {10, 60, 0});
  out.Seed("phxpath", "linear.phxpath", Written([&](TStream& s) { path.SaveToStream(s); }));
  // The same three-item path is written again after the switch to cubic interpolation and looping
  // off, so the two seeds differ only in those settings.
  path.SetInterpolation(phxPath::ipCubic);
  path.SetLooped(false);
  out.Seed("phxpath", "cubic.phxpath", Written([&](TStream& s) { path.SaveToStream(s); }));
}

void WriteParticleSeeds(const SeedWriter& out) {
  // Every effect is added to this one manager, which keeps them all until the function returns.
  // Each pointer stays usable only while the manager lives, and the loop writes each effect right
  // after it is built.
  phxParticle::TPHXParticleManager manager(nullptr, 1);
  for (const std::string& name : tools::GameParticleEffectNames()) {
    phxParticle::TPHXParticleEffect* effect = manager.GetEffects()->Add();
    tools::BuildSampleEffect(name, *effect);
    out.Seed("phxpar", name + ".phxpar", Written([&](TStream& s) { effect->SaveToStream(s); }));
  }
}

void WriteSpriteSeeds(const SeedWriter& out) {
  out.Seed("coolsprite", "robot.txt", tools::RobotSpriteText());
  std::string noNumber = tools::RobotSpriteText();
  // The two characters where "32 48\r\n0 48" starts become "nan", so the line reads "nan 48". If
  // the sample text ever loses that run, find returns npos and std::string::replace throws
  // std::out_of_range, so seed writing stops rather than writing an unchanged file.
  noNumber.replace(noNumber.find("32 48\r\n0 48"), 2, "nan");
  out.Regression("coolsprite", "outline-point-nan.txt", noNumber);
}

void WriteFontSeeds(const SeedWriter& out) {
  const std::string source = tools::FindDejaVuSans();
  // A missing font throws here, so the seed run fails instead of quietly leaving out the phxfnt
  // seed.
  if (source.empty()) throw std::runtime_error("DejaVu Sans is not installed");
  tools::BakeOptions options;
  options.pixelSize = 9;
  options.pageSize = 64;
  options.codes = {32, 65, 86, 87, 97, 103, 0x416};
  out.Seed("phxfnt", "dejavu9.phxfnt", tools::BakePhxFnt(source, "DejaVu", options));
}

void WriteSkinSeeds(const SeedWriter& out) {
  phxSkin::TPHXSkin skin;
  skin.SetWidth(32);
  skin.SetHeight(32);
  // The button takes the left 16 x 16 with 4-pixel fixed margins on each side. The window element
  // takes the right half at its full 32 height, so together they cover the 32 x 32 skin.
  skin.GetElements().Add("Button.Normal", 0, 0, 16, 16)->SetFixedMargins({4, 4, 4, 4});
  skin.GetElements().Add("Window.Normal", 16, 0, 16, 32);
  // The skin's stream is followed by the texture block in the same seed, since the phxskin target
  // reads the skin and its texture from one input.
  out.Seed("phxskin", "skin.phxskn", Written([&](TStream& s) {
                                       skin.SaveToStream(s);
                                     }) + tools::EncodeTextureBlock("skin", Quarters(32, 32)));
}

void WriteImageSeeds(const SeedWriter& out) {
  const std::vector<tools::SamplePattern> patterns = {
      {"ball", 0, 0, 16, 16, 8, 8}, {"box", 16, 0, 16, 8, 0, 0}, {"bar", 0, 16, 32, 4, 16, 2}};
  out.Seed("phximg", "sheet.phximg", tools::EncodePhxImage("sheet", Quarters(32, 32), patterns));
  // A pattern whose right edge, as a 32-bit sum, lies beyond the largest int.
  out.Regression(
      "phximg", "pattern-edge-beyond-int.phximg",
      tools::EncodePhxImage("sheet", Quarters(32, 32), {{"far", 1414748232, 0, 1744892927, 16, 0, 0}}));
  out.Seed("atlas", "sheet.xml", tools::EncodeAtlasXml("sheet.png", patterns));
  phxImage::TPHXAnimation animation;
  animation.SetName("spin");
  animation.SetImageName("sheet");
  animation.SetLooped(true);
  // The frames are named f0 to f3, with times 0.04, 0.08, 0.12 and 0.16 and the frame index as the
  // third value.
  for (int32_t i = 0; i < 4; ++i) animation.GetFrames().Add('f' + std::to_string(i), 0.04f * (i + 1), i);
  out.Seed("phxani", "spin.phxani", Written([&](TStream& s) { animation.SaveToStream(s); }));
}

// A project with one of each standard control inside a window, an action and a language.
void WriteGuiSeeds(const SeedWriter& out) {
  using namespace phxGuiControls;
  phxGuiEngine::TPHXGuiEngine engine;
  phxGuiProject::TPHXGuiProject& project = *engine.GetProject();
  project.SetName("Menu");
  project.SetWidth(320);
  project.SetHeight(240);
  // place sets the name, the position and a 60 x 20 size. Any size set after it, as for the window
  // and the list, replaces that default.
  auto place = [](phxGuiEngine::TPHXControl* control, const std::string& name, float left, float top) {
    control->SetName(name);
    control->SetLeft(left);
    control->SetTop(top);
    control->SetWidth(60);
    control->SetHeight(20);
  };
  // Every other control is a child of this window, so the whole set is saved under it in the
  // project's tree.
  auto* window = phxGuiEngine::NewControl<TPHXWindow>(&engine, project.GetRoot());
  place(window, "Window", 10, 10);
  window->SetWidth(300);
  window->SetHeight(220);
  place(phxGuiEngine::NewControl<TPHXLabel>(&engine, window), "Label", 5, 5);
  place(phxGuiEngine::NewControl<TPHXButton>(&engine, window), "Button", 70, 5);
  place(phxGuiEngine::NewControl<TPHXCheckbox>(&engine, window), "Check", 135, 5);
  place(phxGuiEngine::NewControl<TPHXEdit>(&engine, window), "Edit", 5, 30);
  place(phxGuiEngine::NewControl<TPHXPicture>(&engine, window), "Picture", 70, 30);
  auto* slider = phxGuiEngine::NewControl<TPHXSlider>(&engine, window);
  place(slider, "Slider", 135, 30);
  slider->SetMax(10);
  slider->SetPosition(4);
  auto* scroll = phxGuiEngine::NewControl<TPHXScrollBar>(&engine, window);
  place(scroll, "Scroll", 5, 55);
  scroll->SetMax(20);
  scroll->SetPosition(7);
  auto* list = phxGuiEngine::NewControl<TPHXListBox>(&engine, window);
  place(list, "List", 70, 55);
  list->SetHeight(60);
  list->SetItems({"one", "two", "three"});
  auto* combo = phxGuiEngine::NewControl<TPHXComboBox>(&engine, window);
  place(combo, "Combo", 135, 55);
  combo->SetItems({"red", "green"});
  place(phxGuiEngine::NewControl<TPHXSpinner>(&engine, window), "Spinner", 5, 120);
  place(phxGuiEngine::NewControl<TPHXKeyBinder>(&engine, window), "Keys", 70, 120);
  place(phxGuiEngine::NewControl<TPHXMessageBox>(&engine, window), "Message", 135, 120);
  place(phxGuiEngine::NewControl<TPHXActionBar>(&engine, window), "Actions", 5, 150);
  place(phxGuiEngine::NewControl<TPHXPageControl>(&engine, window), "Pages", 70, 150);
  phxGuiProject::TPHXAction* action = project.GetActions()->Add();
  action->SetName("Go");
  action->SetCaption("Go!");
  // The language's add returns the language, so the "Play" line goes into English.
  project.GetTranslations()->Add("English", "en")->Add("Play", u"Play");
  out.Seed("phxgui", "menu.phxgui", Written([&](TStream& s) { project.SaveToStream(s); }));
  // A scroll bar spread across the whole 32-bit range: its track's edges each fit 32 bits, the
  // span between them does not.
  scroll->SetTop(-2135425280.0f);
  scroll->SetHeight(4270850816.0f);
  // The same project is saved again after only the scroll bar changed, so this regression is the
  // seed above with one control altered.
  out.Regression("phxgui", "scroll-bar-across-32-bits.phxgui",
                 Written([&](TStream& s) { project.SaveToStream(s); }));
}

// The languages target reads a set when its first byte is even, one language when odd.
void WriteLanguageSeeds(const SeedWriter& out) {
  phxGuiLocalization::TPHXGuiTranslations translations;
  phxGuiLocalization::TPHXGuiLanguage* english = translations.Add("English", "en");
  english->Add("Play", u"Play");
  // An empty text is kept as a line of its own, so the reader also meets a zero-length string.
  english->Add("Quit", u"");
  translations.Add("Deutsch", "de")->Add("Play", u"Spielen \u00fc");
  // Selector byte 0 is even, so the target reads a whole set. Byte 1 below is odd, so it reads the
  // English language alone.
  out.Seed("phxlang", "set.phxlang",
           std::string(1, '\0') + Written([&](TStream& s) { translations.SaveToStream(s); }));
  out.Seed("phxlang", "one.phxlang",
           std::string(1, '\1') + Written([&](TStream& s) { english->SaveToStream(s); }));
}

void WriteSceneSeeds(const SeedWriter& out) {
  phxHiddenObject::TPHXGameVariables variables;
  variables.getInteger("Chapter", 3);
  variables.getString("Name")->SetValue("Anna");
  variables.setStringinlist("Doors", "Red", "open");
  // The inventory list is assigned directly, so one item holds a "|" and one does not.
  variables.GetItemsInventario() = {"items|key", "lamp"};
  variables.SetItemInventarioNaMao("items|coin");
  out.Seed("sceneglobal", "global.sav", Written([&](TStream& s) { variables.SaveGlobalToStream(s); }));
  // The scene classes are registered before the scene engine is made and before the factory list
  // is walked below, so the walk reaches them too.
  phxHiddenObject::RegisterSceneControls();
  phxHiddenObject::TPHXGuiEngineEX engine(nullptr, nullptr, false);
  phxGuiProject::TPHXGuiProject& project = *engine.GetProject();
  project.SetWidth(320);
  project.SetHeight(240);
  auto* scene = phxGuiEngine::NewControl<phxHiddenObject::TPHXGameContainer>(&engine, project.GetRoot());
  scene->SetName("Scene");
  scene->SetWidth(320);
  scene->SetHeight(240);
  auto* layer = phxGuiEngine::NewControl<phxHiddenObject::TPHXLayer>(&engine, scene);
  layer->SetName("Door");
  layer->SetWidth(40);
  layer->SetHeight(80);
  phxGuiEngine::NewControl<phxHiddenObject::TPHXButtonFont>(&engine, scene)->SetName("Leave");
  phxGuiEngine::NewControl<phxHiddenObject::TPHXLabelWriting>(&engine, scene)->SetName("Story");
  // This seed is written before the "Every" container is added, so it holds only the small scene.
  out.Seed("scenesave", "scene.sav", Written([&](TStream& s) { project.SaveToStream(s); }));
  // The same scene with one control of every registered class beside it, so that each class's
  // own record is there to be changed.
  auto* every = phxGuiEngine::NewControl<phxHiddenObject::TPHXGameContainer>(&engine, project.GetRoot());
  every->SetName("Every");
  for (const phxGuiEngine::TPHXControlFactoryItem& item : phxGuiEngine::TPHXControlFactory::List())
    phxGuiEngine::TPHXControlFactory::CreateControl(item.Name, &engine, every)->SetName("A" + item.Name);
  out.Seed("scenesave", "every.sav", Written([&](TStream& s) { project.SaveToStream(s); }));
  // A game dialog read with a name no control may be given (a space in it, where the writer had
  // an "X"): its close button, named after it in every frame, must not make the frame raise.
  {
    phxHiddenObject::TPHXGuiEngineEX dialogs(nullptr, nullptr, false);
    phxGuiEngine::NewControl<phxHiddenObject::TGameDialog>(&dialogs, dialogs.GetProject()->GetRoot())
        ->SetName("formXOptions");
    // The dialog lives in its own engine, so its bytes do not carry the scene above.
    std::string bytes = Written([&](TStream& s) { dialogs.GetProject()->SaveToStream(s); });
    const std::string written = Written([](TStream& s) { WriteWideString(s, "formXOptions"); });
    const std::string unfit = Written([](TStream& s) { WriteWideString(s, "form Options"); });
    // The two names have the same number of characters, so the swap keeps the project's length.
    // Only the first place the name appears is changed.
    const size_t at = bytes.find(written);
    if (at == std::string::npos)
      throw std::runtime_error("scenesave: the dialog's name is not in its project");
    bytes.replace(at, written.size(), unfit);
    out.Regression("scenesave", "dialog-name-with-space.sav", bytes);
  }
  // A window piece skin preset with every inset and corner offset set.
  phxGuiEngine::TPHXGuiEngine plain;
  std::unique_ptr<phxGuiEngine::TPHXControl> owner(
      phxGuiEngine::NewControl<phxGuiEngine::TPHXControl>(&plain, nullptr));
  // The skin is made with no picture, since only its saved offsets are needed here.
  phxHiddenObject::TWindowPegaPedacos pieces(owner.get(), nullptr);
  pieces.GetBackgroundOffSet()->SetLeft(3);
  pieces.GetBackgroundOffSet()->SetBottom(4);
  pieces.GetBorderOffSet()->SetTop(2);
  pieces.GetBorderOffSet()->SetRight(1);
  pieces.GetCornerUpRight()->SetX(-2);
  pieces.GetCornerDownLeft()->SetY(5);
  pieces.SetCenterDownVisible(false);
  out.Seed("pieceskin", "window.pieces", Written([&](TStream& s) { pieces.SaveToStream(s); }));
  // Insets and offsets at the ends of the 32-bit range: the background would be tiled billions of
  // times, and the frame's sums overflow.
  pieces.GetBackgroundOffSet()->SetLeft(INT32_MIN);
  pieces.GetBackgroundOffSet()->SetTop(INT32_MIN);
  pieces.GetBorderOffSet()->SetRight(INT32_MIN);
  pieces.GetCornerDownRight()->SetY(INT32_MAX);
  pieces.SetCenterUpOffSetY(INT32_MAX);
  out.Regression("pieceskin", "far-insets.pieces", Written([&](TStream& s) { pieces.SaveToStream(s); }));
  // The four lines cover a tag with its text, a tag with a longer phrase, a tag with no text and a
  // line with no tag.
  out.Seed("scenetranslations", "en.lng",
           "<Play> Play\r\n<Quit> Leave the game\r\n<Empty>\r\nno tag here\r\n");
}

// A level of every kind of cell through the level writer, and the older pair (options, then cell
// records) the level editor imports; the first byte tells the target which form follows.
void WriteLevelSeeds(const SeedWriter& out) {
  tools::LevelSketch sketch;
  // Five rows of five characters, each character a cell for the level writer's sketch.
  sketch.rows = {"SSSS.", "o1*2o", "#BKRM", "oc7ie", ".8oo."};
  sketch.background = "bk2";
  sketch.totalCaveira = 3;
  const LevelFile::TLevelFile level = tools::BuildLevel(sketch);
  // Selector byte 0 picks the level file form. The older pair below gets byte 1.
  out.Seed("level", "level.lvl",
           std::string(1, '\0') + Written([&](TStream& s) { LevelFile::WriteLevelFile(s, level); }));
  LevelFile::TLevelOptions options;
  options.TotalTime = 300;
  options.FBackground = 4;
  options.Music = "level1";
  options.SpriteTree = options.SpriteRed = options.SpriteGota = options.SpriteFire = true;
  options.SpriteCaveira = 2;
  const std::string older = Written([&](TStream& s) {
    LevelFile::WriteLevelOptions(s, options);
    // Each state from 0 up to ForceField2 gets three bricks, at x from 0 to 2, with the last field
    // true only for the first brick.
    for (uint8_t state = 0; state <= LevelFile::ForceField2; ++state)
      for (int32_t x = 0; x < 3; ++x) LevelFile::WriteBrick(s, {x + state, x, 0, state, x == 0});
  });
  out.Seed("level", "older.dat", std::string(1, '\1') + older);
}

std::string FileBytes(const std::string& name) {
  phxStreams::TFileStream file(name, phxStreams::fmOpenRead);
  // The whole file is read in one call, sized from the stream, so the seed is exactly the bytes on
  // disk.
  std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
  file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

// The profile and the settings naming it, written in a folder of the seed program's own.
void WriteGameSeeds(const SeedWriter& out, const std::string& folder) {
  Game_Main::InitGlobals();
  // The save folder is set before the player saves, so anna.sav is written where FileBytes reads
  // it back.
  Game_Main::SaveGameFolder = folder;
  auto player = std::make_unique<Player::TPlayer>("anna");
  player->SetFileName("anna.sav");
  player->SetScore(1520.5f);
  player->SetActiveLevel(12);
  player->GetPowers()->SetRedMana(40);
  player->Save();
  const std::string bytes = FileBytes(folder + "anna.sav");
  out.Seed("profile", "anna.sav", bytes);
  // Old saves as the older game wrote them: the record alone (after the target's name prefix),
  // one in relaxed play, one in timed play with the rest of its file after the record.
  const auto oldSave = [&](const std::string& name, const GameSettings::TJogadorSave& record,
                           const std::string& rest) {
    // The first byte holds the name's length, then come the name and the record's raw bytes in
    // this build's memory layout. For "anna" the seed starts with byte 4 and then the four
    // letters.
    out.Seed("oldsave", name + ".savegame",
             std::string(1, static_cast<char>(name.size())) + name +
                 std::string(reinterpret_cast<const char*>(&record), sizeof record) + rest);
  };
  oldSave("anna", {12, 15200, 3, 1, {0, 0, 0}}, "");
  // The timed save's file goes on past the record with 24 bytes of 0x7f.
  oldSave("bob", {40, 98000, 1, 0, {0, 0, 0}}, std::string(24, '\x7f'));
  // Counters that overflowed when the game counted on from them: the last of the five play
  // counters (levels won in a row without a power) and the first (tree tokens), each at the most
  // a 32-bit number holds.
  for (const auto& [name, fromEnd] :
       {std::pair{"levels-without-power-at-most.sav", 4}, std::pair{"tree-tokens-at-most.sav", 20}}) {
    // Each regression changes a copy of the written profile. Four bytes at size minus fromEnd are
    // overwritten with INT32_MAX in the machine's byte order. fromEnd 4 is the last counter. 20,
    // five counters of four bytes back, is the first.
    std::string changed = bytes;
    const int32_t most = INT32_MAX;
    std::memcpy(changed.data() + changed.size() - fromEnd, &most, sizeof most);
    out.Regression("profile", name, changed);
  }
  // The level seeds are written here, inside the game seeds, and so after the save folder is set.
  WriteLevelSeeds(out);
  out.Seed("config", "config.dat",
           "[Config]\r\nDeviceWidth=1024\r\nDeviceHeight=768\r\nFullScreen=0\r\nCustomCursom=1\r\n"
           "SFXVolume=70\r\nMusicVolume=55\r\nMusicPlaying=1\r\nPlayer=anna.sav\r\n");
  // The settings as the game writes them, with the level music that overflowed as it moved on.
  Game_Main::TGame game;
  game.GameSave.MusicaTocando = 4;
  // The player is moved into the game, so game.Save writes the settings naming anna.sav. The local
  // pointer is empty after this line.
  game.SetPlayer(std::move(player));
  game.Save();
  std::string settings = FileBytes(folder + "config.dat");
  const std::string playing = "MusicPlaying = 4";
  // The settings the game wrote must contain "MusicPlaying = 4". Otherwise find gives npos and
  // replace throws std::out_of_range.
  settings.replace(settings.find(playing), playing.size(), "MusicPlaying = 2147483647");
  out.Regression("config", "music-playing-at-most.dat", settings);
}

}  // namespace

void WriteLibrarySeeds(const SeedWriter& out) {
  // StartUp comes before any writer and ShutDown after all of them. The game seeds come last and
  // write into the scratch folder the seed writer gives.
  phxLibrary::StartUp();
  WriteStreamSeeds(out);
  WritePathSeeds(out);
  WriteParticleSeeds(out);
  WriteSpriteSeeds(out);
  WriteFontSeeds(out);
  WriteSkinSeeds(out);
  WriteImageSeeds(out);
  WriteGuiSeeds(out);
  WriteLanguageSeeds(out);
  WriteSceneSeeds(out);
  WriteGameSeeds(out, out.Scratch());
  phxLibrary::ShutDown();
}

}  // namespace fuzz_seeds
