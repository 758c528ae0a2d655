// Level files on any bytes: the first byte picks the form. Even: the rest is a ".lvl" file, read
// whole, laid out on a board as the match-3 engine lays it out, played for a few seconds of frames
// and written back. Odd: the rest is the older pair, a 76-byte options file and the cell records
// after it, imported into a 9 x 9 board as the level editor imports it, then played the same way.
#include <algorithm>
#include <memory>
#include <string>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/phxImage.h"
#include "fuzz/fuzz_support.h"
#include "game/BoardGame.h"
#include "game/BoardSwap.h"
#include "game/BoardTab.h"
#include "game/LevelFile.h"

namespace {

using namespace Board;

// The game's side of a board, with nothing outside it: no sound, music, particles or saves, one
// image holding every pattern the board looks up.
class TFuzzLink : public TBoardGameLink {
 public:
  phxImage::TPHXImage* Image = nullptr;
  void PlaySfx(const std::string&, float, float) override {}
  TVector2f MousePos() override { return {-1, -1}; }
  bool MouseLeftDown() override { return false; }
  bool MouseLeftClick() override { return false; }
  void SetMouseLeftDown(bool) override {}
  phxImage::TPHXImage* FindImage(const std::string& AName) override {
    return AName == "gameobjects" ? Image : nullptr;
  }
  void CarregaImagem(const std::string&, const std::string&) override {}
  phxParticle::TPHXParticleSystem* AdicionaParticulas(const std::string&, float, float, const std::string&,
                                                      phxParticle::TPHXParticleManager*) override {
    return nullptr;
  }
  Player::TPlayer* Jogador() override { return nullptr; }
  void PlayMusic(const std::string&, bool, bool, float, float) override {}
  void Save() override {}
  void SaiParaTela(uint32_t) override {}
};

class TFuzzHost : public TBoardHost {
 public:
  TSpriteEngine Sprites{nullptr};
  TSpriteEngine* GetMatch3SpriteEngine() override { return &Sprites; }
  bool GetLevelEditor() const override { return false; }
  bool GetHideToken() const override { return false; }
  bool GetHidePath() const override { return false; }
  bool GetHideSpecial() const override { return false; }
  void DeleteBoardTab(TBoardTab* ABoardTab) override { ABoardTab->SetVisible(false); }
  void DrawBoardTabLevelEditor(TBoardTab*) override {}
};

TFuzzLink gameLink;
std::unique_ptr<phxImage::TPHXImage> image;

void MakeImage() {
  image = std::make_unique<phxImage::TPHXImage>();
  const char* names[] = {"tab",
                         "tab_focused",
                         "token_special_1",
                         "token_special_2",
                         "forcefield1",
                         "forcefield2",
                         "arrow",
                         "eye0",
                         "eye1",
                         "eye2",
                         "token_cage_1",
                         "token_cage_2",
                         "token_ice_1",
                         "token_root_1",
                         "token_root_2",
                         "chain1",
                         "token_box_bomb1",
                         "token_rock1",
                         "token_metal1",
                         "Bomb",
                         "stone0",
                         "stone2"};
  for (const char* name : names) image->GetPatterns().Add(name, 0, 0, 44, 44);
  for (int i = 1; i <= 17; ++i) image->GetPatterns().Add('b' + std::to_string(i), 0, 0, 44, 44);
  for (int i = 1; i <= 8; ++i) image->GetPatterns().Add("token" + std::to_string(i), 0, 0, 44, 44);
}

// Six seconds in a few long frames (every cell's animation runs each frame, so short ones would
// cost the run most of its speed): the board appears, play starts and the first tokens fall; then
// the board describes itself for a save.
void Play(TBoard& ABoard) {
  for (int frame = 0; frame < 8; ++frame) ABoard.doMove(0.75f);
  phxStreams::TMemoryStream saved;
  ABoard.SaveLevel(saved);
}

void PlayLevelFile(const uint8_t* Data, size_t Size) {
  LevelFile::TLevelFile level;
  if (!fuzz_support::ReadsStream(Data, Size,
                                 [&](phxStreams::TStream& s) { level = LevelFile::ReadLevelFile(s); }))
    return;
  TFuzzHost host;
  {
    TBoardSwap board(&host, 0, 0, 44, 44, 212, 0);
    board.setTipoLevel(level.TipoLevel);
    board.LoadLevel(level);
    Play(board);
  }
  host.Sprites.KillAll();
  host.Sprites.Dead();
}

void PlayOlderPair(const uint8_t* Data, size_t Size) {
  const size_t options = std::min<size_t>(Size, LevelFile::LevelOptionsSize);
  fuzz_support::WriteInput("level.opt", Data, options);
  const std::string cells = fuzz_support::WriteInput("level.dat", Data + options, Size - options);
  TFuzzHost host;
  {
    TBoardSwap board(&host, 9, 9, 44, 44, 212, 0);
    if (fuzz_support::Reads([&] { board.ImportOldQuorin(cells); })) Play(board);
  }
  host.Sprites.KillAll();
  host.Sprites.Dead();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::OpenLog();
  MakeImage();
  gameLink.Image = image.get();
  SetBoardLink(&gameLink);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  gameLink.Randomize(1234);
  if (Data[0] % 2 == 0)
    PlayLevelFile(Data + 1, Size - 1);
  else
    PlayOlderPair(Data + 1, Size - 1);
  return 0;
}
