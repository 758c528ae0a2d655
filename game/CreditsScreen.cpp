/*
 * Runs the credits screen. Show builds a list of text and picture entries, placing each one by the
 * shared running cursor PosicaoY. Every entry adds the shared scroll offset CreditsY when it
 * draws, so all entries move together. Update fades the logo in, holds it and fades it out, and
 * scrolls the entries until the last one is near mid-screen. A click leaves the screen. Hide frees
 * everything and restores the screen the credits were opened from.
 */
#include "game/CreditsScreen.h"

#include <cmath>

#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_sprite_2d.h"
#include "game/Game.h"
#include "game/GameText.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"

namespace CreditsScreen {

using namespace phxTypes;
using Game_Main::DefaultFont;
using platform::RoundToInt;

// Shared by every entry. It is zero at Show and decreases as the credits scroll up.
double CreditsY = 0;
// The running placement cursor used by AdicionaCredito. Show resets it to 950.
double PosicaoY = 0;

namespace {
int32_t TextWidth(const std::string& Text) { return DefaultFont ? DefaultFont->TextWidth(Text) : 0; }
}  // namespace

TCreditsTexto::TCreditsTexto(int32_t AY, TCreditsAlign Align, const std::string& ATexto)
    : FTexto(ATexto), FY(AY + 718) {
  // A '*' anywhere in the text selects white and is removed. Text without one draws in yellow.
  const size_t star = FTexto.find('*');
  FColor = star != std::string::npos ? 1 : 2;
  if (star != std::string::npos) FTexto.erase(star, 1);
  const int32_t width = TextWidth(FTexto);
  switch (Align) {
    case caCenter:
      FScale = 1.0f;
      while (width * FScale > 1280) FScale -= 0.01f;
      FX = RoundToInt(640 - width * FScale / 2);
      break;
    case caLeft:
      // Left and right entries are centred on the quarter points 320 and 960.
      FX = RoundToInt(320 - width / 2.0);
      break;
    case caRight:
      FX = RoundToInt(960 - width / 2.0);
      break;
    default:
      break;
  }
}

int32_t TCreditsTexto::GetY() const { return RoundToInt(FY + CreditsY); }

void TCreditsTexto::Draw() {
  if (!DefaultFont) return;
  const std::u16string text = phxClasses::Utf8ToUtf16(FTexto);
  const float x = static_cast<float>(FX), y = static_cast<float>(GetY());
  const TColor4f black{0, 0, 0, 1};
  const TColor4f color = FColor == 1 ? TColor4f{1, 1, 1, 1} : TColor4f{1, 1, 0, 1};
  // A black copy one pixel down and right gives the text a shadow.
  DefaultFont->TextOut(x + 1, y + 1, text, black, black, 0, FScale);
  DefaultFont->TextOut(x, y, text, color, color, 0, FScale);
}

TCreditsImagem::TCreditsImagem(int32_t AY, uint8_t AType, zgl::zglPTexture ATexture)
    : FImagem(ATexture), FY(AY + 768) {
  static const int32_t columns[] = {256, 512, 832, 128, 384, 640, 896};
  // Types outside 0 to 6 fall back to the first column. For example, type 2 with a 200-wide
  // texture gives FX = 832 − 100 + 128 = 860.
  const int32_t column = columns[AType < 7 ? AType : 0];
  const double width = ATexture ? ATexture->Width : 0;
  FX = RoundToInt(column - width / 2) + 128;
}

void TCreditsImagem::Draw() {
  if (!FImagem) return;
  zgl::asprite2d_Draw(FImagem, static_cast<float>(FX), static_cast<float>(FY + CreditsY),
                      static_cast<float>(FImagem->Width), static_cast<float>(FImagem->Height), 0, 1, 255);
}

void AdicionaCredito(std::vector<std::unique_ptr<TCredits>>& List, std::unique_ptr<TCreditsTexto> Entry,
                     int32_t AGap) {
  // The gap is added before placing the entry, so it is the space above that entry.
  PosicaoY += AGap;
  Entry->SetY(RoundToInt(PosicaoY));
  List.push_back(std::move(Entry));
}

// ---- the screen -----------------------------------------------------------------------------------

namespace {

// The credit pictures A to F, in the order the screen keeps them.
const char* const kPictures[6] = {"credits/devuredlib.png", "credits/engine.png",        "credits/LUA.png",
                                  "credits/openAL.png",     "credits/TexturePacker.png", "credits/SDL.png"};

zgl::zglPTexture LoadTexture(const std::string& AFile) {
  return zgl::tex_LoadFromFile(Game_Main::DataFolder + AFile, zgl::TEX_NO_COLORKEY, zgl::TEX_DEFAULT_2D);
}

void FreeTexture(zgl::zglPTexture& Texture) {
  if (Texture) zgl::tex_Del(Texture);
  Texture = nullptr;
}

}  // namespace

TSCREEN_CREDITS::TSCREEN_CREDITS(phxTemplate::TPHXScreenManager* Manager, uint32_t Ident, void* Data)
    : TPHXGameScreenEX(Manager, Ident, Data) {}

TSCREEN_CREDITS::~TSCREEN_CREDITS() { FreeTextures(); }

// No GUI engine: the credits draw everything themselves.
void TSCREEN_CREDITS::Init() { FCreditsLists.clear(); }

void TSCREEN_CREDITS::Show() {
  TPHXGameScreenEX::Show();
  FTickCountAnimacao = 0;
  FImagem = 1;
  CreditsY = 0;
  FreeTextures();
  bk = LoadTexture("images/bk11.jpg");
  Logo = LoadTexture("credits/logo.png");
  for (int i = 0; i < 6; ++i) FPictures[i] = LoadTexture(kPictures[i]);
  FSaindo = false;
  // Starting at 950, the first title lands at 950 + 718 = 1668, well below the screen. The gaps in
  // the table add up to 1500, which leaves p at 2450.
  PosicaoY = 950;
  FCreditsLists.clear();

  AdicionaCredito(FCreditsLists, std::make_unique<TCreditsTexto>(0, caCenter, "Quorin - Velkaris*"), 0);
  struct Line {
    const char* Tag;
    int32_t Gap;
  };
  static const Line lines[] = {
      {"gameversion", 50}, {"credits1", 100}, {"credits2", 50},   {"credits3", 100}, {"credits4", 50},
      {"credits5", 50},    {"credits6", 100}, {"credits7", 50},   {"credits8", 100}, {"credits9", 50},
      {"credits10", 100},  {"credits11", 50}, {"credits12", 100}, {"credits13", 50}, {"credits14", 100},
      {"credits15", 50},   {"credits16", 50}, {"credits17", 50},  {"credits18", 50}, {"credits19", 200}};
  for (const Line& line : lines) {
    AdicionaCredito(FCreditsLists,
                    std::make_unique<TCreditsTexto>(0, caCenter, GameText::Translate(line.Tag)), line.Gap);
  }

  const double p = PosicaoY;
  // The pictures are placed from the final cursor. With p = 2450, top is 1780, and the pictures'
  // FY becomes 1780 + 768 = 2548.
  const int32_t top = platform::RoundToInt(p) - 670;
  FCreditsLists.push_back(std::make_unique<TCreditsImagem>(top, 0, FPictures[0]));
  FCreditsLists.push_back(
      std::make_unique<TCreditsImagem>(platform::RoundToInt(p - 670 + 70), 2, FPictures[1]));
  FCreditsLists.push_back(std::make_unique<TCreditsImagem>(top + 300, 3, FPictures[4]));
  FCreditsLists.push_back(std::make_unique<TCreditsImagem>(top + 300, 4, FPictures[5]));
  FCreditsLists.push_back(std::make_unique<TCreditsImagem>(top + 300, 5, FPictures[3]));
  FCreditsLists.push_back(
      std::make_unique<TCreditsImagem>(platform::RoundToInt(p - 670 + 300), 6, FPictures[2]));

  // With p = 2450, this text is placed at 2660 and its FY is 3378. It is the last entry to appear,
  // and its position is what stops the scrolling.
  auto last = std::make_unique<TCreditsTexto>(platform::RoundToInt(p - 690 + 900), caCenter,
                                              GameText::Translate("thanksforplaying"));
  FUltimoCredito = last.get();
  FCreditsLists.push_back(std::move(last));

  Grid.Cols = 20;
  Grid.Rows = 15;
  // The logo is warped through a grid of 20 by 15 points.
  Grid.Grid.assign(20, std::vector<zgl::zglTPoint2D>(15));
  FAlpha = 0;
  FAlphaUD = 1;
  if (Game_Main::Game) Game_Main::Game->PlayMusic("GameHistoryMusic", true, false, 1.0f, 1.0f);
}

void TSCREEN_CREDITS::Update(float MoveCount) {
  TPHXGameScreenEX::Update(MoveCount);
  if (FSaindo) return;
  FTickCountAnimacao += MoveCount;
  // Nothing fades or scrolls during the first unit.
  if (FTickCountAnimacao > 1.0f) {
    switch (FAlphaUD) {
      case 1:
        // FAlphaUD runs through 1 (fade in at 175 per unit), 3 (hold for 3 units), 2 (fade out at
        // 200 per unit) and 0 (done). During fades the animation clock advances twice, which
        // speeds up the logo's wave.
        FAlpha += MoveCount * 175;
        FTickCountAnimacao += MoveCount;
        if (FAlpha > 255) {
          FAlpha = 255;
          FAlphaUD = 3;
          FTickCount = 0;
        }
        break;
      case 2:
        FAlpha -= MoveCount * 200;
        FTickCountAnimacao += MoveCount;
        if (FAlpha < 0) {
          FAlpha = 0;
          FAlphaUD = 0;
        }
        break;
      case 3:
        FTickCount += MoveCount;
        if (FTickCount > 3.0f) {
          FAlphaUD = 2;
          FTickCount = 0;
        }
        break;
      default:
        break;
    }
    // Scrolls at 55 per unit until the last entry's top reaches 350, where it stays.
    if (FUltimoCredito && FUltimoCredito->GetY() > 350) CreditsY -= MoveCount * 55;
  }
  if (!FSaindo && Game_Main::Game && Game_Main::Game->GetMouseLeftDown()) {
    // FSaindo lets a held button trigger the exit only once.
    FSaindo = true;
    ReturnToTheOpener();
  }
}

void TSCREEN_CREDITS::ReturnToTheOpener() {
  const auto opener = static_cast<uint32_t>(Game_Main::TelaVoltaCreditos);
  // Opened over a screen that still stands under them, the credits only leave; otherwise the
  // screen they return to is shown anew.
  if (GetManager()->IsVisible(opener))
    ExitScreen();
  else
    ExitScreen(opener);
}

void TSCREEN_CREDITS::UncoverTheOpener() {
  // Does nothing unless the active screen is the one the credits were opened from.
  phxTemplate::TPHXGameScreen* under = GetManager()->GetActive();
  if (under == nullptr || under->GetIdent() != static_cast<uint32_t>(Game_Main::TelaVoltaCreditos)) return;
  // It comes back as it was left, fading in from black, with its own engine answering the
  // options' functions again, and no control lit by a pointer that has moved on meanwhile; the
  // credits' music goes with them.
  under->SetState(phxTemplate::scTransitionOn);
  under->SetTransitionPosition(0);
  if (auto* screen = dynamic_cast<TPHXGameScreenEX*>(under)) {
    Game_Main::GuiEngineEX = screen->GetGuiEngine();
    if (Game_Main::GuiEngineEX) Game_Main::GuiEngineEX->SetHover(nullptr);
  }
  if (Game_Main::Game && Game_Main::Game->GetMusicSfxEngine())
    Game_Main::Game->GetMusicSfxEngine()->FadeOutMusicas(1.0f);
}

void TSCREEN_CREDITS::Render() {
  if (bk) zgl::asprite2d_Draw(bk, 0, 0, Game_Main::VirtualWidth, Game_Main::VirtualHeight, 0, 1, 255);
  if (Logo) {
    const float width = Logo->Width, height = Logo->Height;
    for (int i = 0; i < Grid.Cols; ++i) {
      for (int j = 0; j < Grid.Rows; ++j) {
        // Each point's offset grows with the other grid index, so the grid's first row and first
        // column stay still while the far corner sways most.
        Grid.Grid[i][j].X = static_cast<float>(std::cos(i + FTickCountAnimacao) * j * 0.3 + i * width / 20);
        Grid.Grid[i][j].Y = static_cast<float>(std::sin(j + FTickCountAnimacao) * i * 0.3 + j * height / 15);
      }
    }
    zgl::sgrid2d_Draw(Logo, 640 - width / 2, 360 - height / 2, &Grid,
                      static_cast<uint8_t>(std::clamp(platform::RoundToInt(FAlpha), 0, 255)));
  }
  for (const std::unique_ptr<TCredits>& entry : FCreditsLists) entry->Draw();
  // The black bars at the top and bottom hide entries as they enter and leave the band in between.
  zgl::pr2d_Rect(0, 0, 1280, 120, 0x000000, 255, zgl::PR2D_FILL);
  zgl::pr2d_Rect(0, 600, 1280, 720, 0x000000, 255, zgl::PR2D_FILL);
  DrawTransition();
}

void TSCREEN_CREDITS::FreeTextures() {
  FreeTexture(bk);
  FreeTexture(Logo);
  for (zgl::zglPTexture& picture : FPictures) FreeTexture(picture);
}

void TSCREEN_CREDITS::Hide() {
  // The list is cleared before the textures are freed, and FUltimoCredito is cleared because it
  // pointed into that list.
  FCreditsLists.clear();
  FreeTextures();
  FUltimoCredito = nullptr;
  TPHXGameScreenEX::Hide();
  // The opener is uncovered only after the base class has hidden the credits.
  UncoverTheOpener();
}

void TSCREEN_CREDITS::Shutdown() {
  FCreditsLists.clear();
  TPHXGameScreenEX::Shutdown();
}

}  // namespace CreditsScreen
