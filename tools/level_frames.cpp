// Plays a level headless on the software device and presents its frames:
//   level_frames <work folder>
// The board's picture (the game's board art), a baked font, the in-level display's and the
// achievements' pictures, the achievement pop-up's form, and a level with boxes, a rock, a metal
// block and a bomb box are written into the work folder; the level is loaded through the match-3
// engine and played by mouse swaps until it is won, and the level-completed window opens. The
// player has two powers unlocked (the green gauge full, the blue one half full) and one short of
// unlocking red; an achievement pops up a second into play.
// With TESSARY_CAPTURE naming a folder, every presented frame lands there as a PNG (without a
// display, or with TESSARY_VIDEO=headless, the frames are drawn headless).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxLibrary.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_main.h"
#include "engine/zgl_primitives_2d.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/Match3Engine.h"
#include "game/Player.h"
#include "game/achievements.h"
#include "scene/phxHiddenObject_engine.h"
#include "tools/lib/art_atlas.h"
#include "tools/lib/art_board.h"
#include "tools/lib/art_widgets.h"
#include "tools/lib/drawing_steps.h"
#include "tools/lib/hud_art.h"
#include "tools/lib/image_samples.h"
#include "tools/lib/level_windows.h"
#include "tools/lib/level_writer.h"
#include "tools/lib/phxfnt_baker.h"

namespace {

using namespace phxTypes;

std::string folder;
bool loaded = false;
int framesDrawn = 0;
constexpr int kMaxFrames = 260;
// Board time per presented frame, in steps of a fiftieth of a second.
constexpr int kStepsPerFrame = 4;
constexpr float kStep = 0.02f;

// The game's side of the board for this program: its image, a player, the mouse it scripts.
class FramesLink : public Board::TBoardGameLink {
 public:
  FramesLink() : player("Frames") {}
  TVector2f MousePos() override { return mouse; }
  bool MouseLeftDown() override { return down; }
  bool MouseLeftClick() override { return click; }
  void SetMouseLeftDown(bool) override {}
  phxImage::TPHXImage* FindImage(const std::string& AName) override { return images.Find(AName); }
  void CarregaImagem(const std::string&, const std::string&) override {}
  Player::TPlayer* Jogador() override { return &player; }
  void PlayMusic(const std::string&, bool, bool, float, float) override {}
  void Save() override {}

  phxImage::TPHXImageList images;
  Player::TPlayer player;
  TVector2f mouse{-1, -1};
  bool down = false, click = false;
};

std::unique_ptr<FramesLink> link;
std::unique_ptr<phxFont::TPHXFontList> fonts;
std::unique_ptr<phxHiddenObject::TPHXGuiEngineEX> gui;
std::unique_ptr<Match3Engine::TMatch3Engine> engine;
std::unique_ptr<achievements::TAchievements> popups;

// The board's picture as the game paints it, with the completed window's panel.
bool WriteBoardImage(const std::string& fileName) {
  art::Atlas atlas(1024);
  art::AddBoardPatterns(atlas, 44);
  atlas.Add("dialog", art::PaintPanel(400, 240, art::PanelKind::Parchment, 24));
  const art::Atlas::Packed packed = atlas.Pack();
  return tools::SavePhxImage(fileName, "gameobjects", packed.Sheet, packed.Patterns);
}

void BuildWindow() {
  using namespace phxGuiControls;
  gui->GetProject()->SetWidth(1280);
  gui->GetProject()->SetHeight(720);
  auto* window = phxGuiEngine::NewControl<TPHXWindow>(gui.get(), gui->GetRoot());
  window->SetName("formLevelCompleted");
  window->SetWidth(400);
  window->SetHeight(240);
  window->SetVisible(false);
  // Pictures draw their pattern centred on their place, as in the game.
  auto* panel = phxGuiEngine::NewControl<TPHXPicture>(gui.get(), window);
  panel->SetLeft(200);
  panel->SetTop(120);
  panel->SetWidth(400);
  panel->SetHeight(240);
  panel->GetImage().SetImageName("gameobjects");
  panel->GetImage().SetPatternName("dialog");
  int32_t top = 30;
  for (const char* name : {"lbMatches", "lbTimeLeft", "lbBonus"}) {
    auto* label = phxGuiEngine::NewControl<TPHXLabel>(gui.get(), window);
    label->SetName(name);
    label->SetLeft(40);
    label->SetTop(float(top));
    label->SetWidth(320);
    label->SetHeight(40);
    label->GetFont().SetName("frames");
    top += 60;
  }
  auto* button = phxGuiEngine::NewControl<TPHXButton>(gui.get(), window);
  button->SetName("btContinue");
  button->SetLeft(136);
  button->SetTop(190);
}

void Load() {
  try {
    link = std::make_unique<FramesLink>();
    link->images.LoadImage(folder + "gameobjects.phximg");
    link->images.LoadImage(folder + "images/hud.png");
    Player::TPowers& powers = *link->player.GetPowers();
    powers.SetLocked(Player::elGreen, false);
    powers.SetLocked(Player::elBlue, false);
    powers.SetManaNow(Player::elGreen, 40);
    powers.SetManaNow(Player::elBlue, 35);
    powers.SetMana(Player::elRed, 218);
    link->player.SetScore(12345);
    link->Randomize(77);
    Board::SetBoardLink(link.get());
    fonts = std::make_unique<phxFont::TPHXFontList>();
    phxFont::TPHXFont* font = fonts->LoadFont(folder + "frames.phxfnt", "frames");
    Game_Main::Impact20Font = font;
    Game_Main::Impact20ColorFont = font;
    Game_Main::DefaultFont = font;
    popups = std::make_unique<achievements::TAchievements>(&link->images, nullptr, folder, fonts.get());
    gui = std::make_unique<phxHiddenObject::TPHXGuiEngineEX>(nullptr, nullptr, false);
    gui->SetImages(&link->images);
    gui->SetFonts(fonts.get());
    BuildWindow();
    Game_Main::GuiEngineEX = gui.get();
    engine = std::make_unique<Match3Engine::TMatch3Engine>(fonts.get(), &link->images, false, false);
    engine->SetGuiEngine(gui.get());
    engine->LoadLevel(folder + "frames.lvl");
    loaded = true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level_frames: %s\n", e.what());
  }
}

// The scripted player: waits for play, then swaps the first valid pair it finds, a click on
// each token, and lets the board settle between swaps.
int swapsLeft = 4;
int pauseSteps = 0;
int clickStep = -1;
int steps = 0;
TVector2i cellA, cellB;

void Click(const TVector2i& cell, bool down) {
  Board::TBoard& board = *engine->GetBoard();
  link->mouse = Vector2f(float(board.BoardXToX(cell.X) + 22), float(board.BoardYToY(cell.Y) + 22));
  link->down = down;
  link->click = down;
}

void Step() {
  Board::TBoard& board = *engine->GetBoard();
  board.SetLevelStartTickCount(board.GetLevelStartTickCount() + kStep);
  link->click = false;
  if (clickStep >= 0) {
    const int phase = clickStep++;
    if (phase == 0) Click(cellA, true);
    if (phase == 1) Click(cellA, false);
    if (phase == 2) Click(cellB, true);
    if (phase == 3) {
      Click(cellB, false);
      clickStep = -1;
      pauseSteps = 60;
    }
  } else if (board.GetLevelStatus() == Board::lsPlaying && swapsLeft > 0 && --pauseSteps < 0 &&
             board.TaTudoParado() && board.TemMovimentoValido(&cellA, &cellB)) {
    --swapsLeft;
    clickStep = 0;
  }
  engine->DoMove(kStep);
  if (++steps == 50) popups->Add("acPowerofFire", "achievements", "Power of Fire", "power_of_fire");
  popups->Update(kStep);
  if (AsphyreSprite::TSprite* dialog = board.GetLevelCompletedDialog()) dialog->doMove(kStep);
  gui->Update(kStep);
}

void Draw() {
  if (!loaded) {
    zgl::zgl_Exit();
    return;
  }
  for (int i = 0; i < kStepsPerFrame; ++i) Step();
  zgl::pr2d_Rect(0, 0, 1280, 720, 0x101018, 255, zgl::PR2D_FILL);
  engine->DoDraw();
  engine->DoDrawFrente();
  gui->Render();
  popups->Render();
  if (++framesDrawn >= kMaxFrames) zgl::zgl_Exit();
}

void Exit() {
  engine.reset();
  popups.reset();
  Game_Main::GuiEngineEX = nullptr;
  gui.reset();
  Game_Main::Impact20Font = nullptr;
  Game_Main::Impact20ColorFont = nullptr;
  Game_Main::DefaultFont = nullptr;
  fonts.reset();
  Board::SetBoardLink(nullptr);
  link.reset();
}

bool WriteFiles() {
  if (!WriteBoardImage(folder + "gameobjects.phximg")) return false;
  const std::string dejaVu = tools::FindDejaVuSans();
  if (dejaVu.empty()) return false;
  tools::BakeOptions options;
  options.pixelSize = 28;
  if (!tools::SavePhxFnt(dejaVu, "frames", options, folder + "frames.phxfnt")) return false;
  art::WriteHudImages(folder + "images");
  std::filesystem::create_directories(folder + "gui");
  tools::SaveAchievementForm(folder + "gui/formachievement.phxgui", "frames");
  tools::LevelSketch sketch;
  sketch.rows = {"..........", ".SSSSSSSS.", ".oooooooo.", ".ooBooRoo.", ".oooooooo.",
                 ".oMooooKo.", ".oooooooo.", ".oooBoooo.", ".oooooooo.", ".........."};
  tools::WriteLevel(folder + "frames.lvl", sketch);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: level_frames <work folder>\n");
    return 2;
  }
  folder = argv[1];
  if (folder.back() != '/') folder += '/';
  phxLibrary::StartUp();
  try {
    if (!WriteFiles()) {
      std::fprintf(stderr, "level_frames: cannot write the level's files into %s\n", folder.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level_frames: %s\n", e.what());
    return 1;
  }
  zgl::zgl_StartUp(tools::DrawingSteps());
  tools::RunDrawing(1280, 720, Load, Draw, Exit);
  phxLibrary::ShutDown();
  if (!loaded) return 1;
  std::printf("%d frames drawn\n", framesDrawn);
  return 0;
}
