/*
 * Drives and draws the HUD along the bottom of the 720-pixel-high screen. TBoardInterface owns a
 * standard interface and a timed one. Each frame it moves and draws the standard one, and moves
 * and draws the timed one as well while JogoComTempo holds. The standard interface shows level,
 * lives and score, plus a mana gauge per element that fills as current mana nears the power's
 * cost. Holding the left button over an affordable gauge picks its power, hovering a locked gauge
 * shows a hint, and the right button clears the active power. The timed interface adds a clock bar
 * that shrinks as the level statistics' time nears the level time.
 */
#include "game/BoardInterface.h"

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "engine/zgl_fx.h"
#include "game/BoardGame.h"
#include "game/Elements.h"
#include "game/Game.h"
#include "game/Tutorials.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_engine.h"

namespace Board {

using Elements::Elemento;
using Elements::TElementoInfo;
using Player::TElemento;

namespace {

// A gauge pattern is 47 x 47 pixels, drawn around its gauge point.
constexpr int32_t Gauge = 47;
// The timed clock's bar: its full width and height, and its place inside "timed_hud".
constexpr int32_t BarWidth = 185, BarHeight = 41, BarLeft = 183, BarTop = 16, TimedLeft = 160;
// White as a 24-bit RGB value, used as the tint in every Draw call here.
constexpr uint32_t Branco = 0xFFFFFF;

Player::TPlayer* Jogador() { return BoardLink().Jogador(); }

phxImage::TPHXImage* ImagemDoTabuleiro() { return BoardLink().FindImage("gameobjects"); }

void Texto(phxFont::TPHXFont* AFont, float ALeft, float ATop, float AWidth, float AHeight,
           const std::string& AText, float AScale) {
  if (AFont == nullptr) return;
  // The text is centred in the rectangle and converted from UTF-8 to UTF-16 for the font.
  AFont->TextOut(Rectf(ALeft, ATop, ALeft + AWidth, ATop + AHeight), phxClasses::Utf8ToUtf16(AText), taCenter,
                 clrWhite, clrWhite, AScale);
}

int32_t IndiceDe(phxImage::TPHXImage* AImage, const std::string& APattern) {
  // -1 marks a missing image or pattern, and the draw code checks for it.
  return AImage != nullptr ? AImage->PieceIndex(APattern) : -1;
}

int32_t AlturaDe(phxImage::TPHXImage* AImage, int32_t AIndex) {
  // A missing pattern gives height 0, which puts the HUD's top at 720.
  return AImage != nullptr && AIndex >= 0 ? AImage->GetPatterns()[AIndex].Height : 0;
}

}  // namespace

// ---- TGuiInterface ------------------------------------------------------------------------------

TGuiInterface::TGuiInterface(TBoardInterface* AParent)
    : FParent(AParent),
      FGlowValue(std::make_unique<GameRoutines::TValorSobeDesce>(50, 120, 0.5f)),
      FGlowValueTime(std::make_unique<GameRoutines::TValorSobeDesce>(150, 255, 0.2f)) {
  phxImage::TPHXImage* hud = FParent->GetImage();
  FGuiIndex = IndiceDe(hud, "gui");
  // The HUD rests on the bottom edge, so a "gui" pattern 100 pixels high gives FTop 620.
  FTop = 720 - AlturaDe(hud, FGuiIndex);
  for (TElemento elemento : Elements::Todos) {
    FPatternIndex[elemento] = IndiceDe(hud, Elemento(elemento).Gauge);
    // Each element's lock flash is five linear keys of 0.2 each, fading alpha 0, 1, about 0.59, 1,
    // 0. It plays after each Reset, including the one in the constructor.
    auto flash = std::make_unique<TPathObject>(false, phxPath::ipLinear);
    for (float alpha : {0.0f, 255.0f, 150.0f, 255.0f, 0.0f})
      flash->AddKey(0.2f, Vector3f_Zero, Vector3f_Zero, Color4f(clrWhite, alpha / 255));
    flash->Reset();
    FGlowLock[elemento] = std::move(flash);
  }
}

void TGuiInterface::LockGlow(TElemento AElemento) { FGlowLock[AElemento]->Reset(); }

void TGuiInterface::DoMove(float MoveCount) {
  FEye += MoveCount;
  // FEye cycles through 0..2 and, once rounded, picks the eye frame in DesenhaGauge.
  if (FEye > 2) FEye = 0;
  FGlowValue->doMove(MoveCount);
  FGlowValueTime->doMove(MoveCount);
  for (auto& flash : FGlowLock) flash->doMove(MoveCount);

  Player::TPlayer* jogador = Jogador();
  TBoard* board = FParent->GetParent();
  // Without a player or a board only the animations advance.
  if (jogador == nullptr || board == nullptr) return;
  const Player::TPowers& poderes = *jogador->GetPowers();
  TBoardGameLink& link = BoardLink();
  const TVector2f mouse = link.MousePos();
  for (TElemento elemento : Elements::Todos) {
    const TElementoInfo& info = Elemento(elemento);
    // The hover bounds are inclusive on all four sides.
    const bool dentro = mouse.X >= float(info.HoverLeft) && mouse.X <= float(info.HoverRight) &&
                        mouse.Y >= float(info.HoverTop) && mouse.Y <= float(info.HoverBottom);
    if (!dentro) continue;
    // A locked gauge shows its hint on every frame it is hovered. An unlocked gauge sets its power
    // while the board-side left button is held and current mana reaches the cost.
    if (poderes.GetLocked(elemento)) {
      MostraHintPoder(elemento, poderes);
    } else if (link.BoardLeftDown() && poderes.GetManaNow(elemento) >= info.Custo) {
      board->SetPoderAtivo(TTipoPoder(info.Poder));
    }
  }
  // This check runs after the loop, so a right press clears the power even if a left press set it
  // in the same frame.
  if (link.MouseRightDown()) board->SetPoderAtivo(tpNone);
}

void TGuiInterface::MostraHintPoder(TElemento AElemento, const Player::TPowers& APowers) {
  phxHiddenObject::TPHXGuiEngineEX* engine = Game_Main::GuiEngineEX;
  phxGuiEngine::TPHXControl* janela = Tutorials::Controle(engine, "fmHintPower");
  if (janela == nullptr) return;
  const TElementoInfo& info = Elemento(AElemento);
  janela->SetTag(info.HintTag);
  // The hint fades in with its left edge at the gauge's X and its bottom edge at the gauge's Y.
  janela->GetAnimation().AnimateAlpha(0.9f, 0, 0.5f, 0.5f, false);
  janela->SetLeft(float(info.GaugeX));
  janela->SetTop(float(info.GaugeY) - janela->GetHeight());
  if (auto* figura = dynamic_cast<phxGuiControls::TPHXPicture*>(Tutorials::Controle(engine, "manaLocked")))
    figura->GetImage().SetPatternName(info.Token);
  const std::string textos[][2] = {{"lbPowerName", BoardLink().TranslateTag(info.NomeTag)},
                                   {"lbMana", std::to_string(APowers.GetMana(AElemento))},
                                   {"lbUnlockWith", std::to_string(info.Desbloqueio)}};
  for (const auto& texto : textos) {
    auto* label = dynamic_cast<phxGuiControls::TPHXLabel*>(Tutorials::Controle(engine, texto[0]));
    if (label == nullptr) continue;
    label->SetCaption(phxClasses::Utf8ToUtf16(texto[1]));
    label->GetFont().SetColor1(info.CorFonte);
    label->GetFont().SetColor2(info.CorFonte);
  }
}

void TGuiInterface::DoDraw() {
  phxImage::TPHXImage* hud = FParent->GetImage();
  if (hud != nullptr && FGuiIndex >= 0)
    hud->Draw(float(FLeft), float(FTop), FGuiIndex, 1, 0, 255, Branco, true, phxImage::dfNormal,
              phxImage::FX_BLEND, 1, 1);
  TBoardGameLink& link = BoardLink();
  const char* const rotulos[] = {"level", "lives", "score"};
  const float lefts[] = {600, 710, 820}, widths[] = {82, 80, 145};
  Player::TPlayer* jogador = Jogador();
  // The level on the board, also while it fades out after its win has already moved the player on.
  const int32_t noTabuleiro = FParent->GetParent() != nullptr ? FParent->GetParent()->GetNumeroDoLevel() : 0;
  // When the board reports a level of 0 or less, the player's active level is used instead.
  const int32_t level = noTabuleiro > 0 ? noTabuleiro : jogador != nullptr ? jogador->GetActiveLevel() : 0;
  // FormataNumero receives 2, 2 and 7 for level, lives and score; the score is rounded to an int
  // first.
  const std::string valores[] = {
      Game_Main::TGame::FormataNumero(level, 2),
      Game_Main::TGame::FormataNumero(jogador != nullptr ? jogador->GetLives() : 0, 2),
      Game_Main::TGame::FormataNumero(jogador != nullptr ? platform::RoundToInt(jogador->GetScore()) : 0, 7)};
  for (int i = 0; i < 3; ++i) {
    // The small translated label sits at y 630, and its value goes in the 50-pixel box below it.
    Texto(Game_Main::Impact20ColorFont, lefts[i], 630, widths[i], 10, link.TranslateTag(rotulos[i]), 0.7f);
    Texto(Game_Main::Impact20Font, lefts[i], 640, widths[i], 50, valores[i], 1);
  }
  // Gauges need both the HUD image and a player, while the texts above draw without them.
  if (hud == nullptr || jogador == nullptr) return;
  for (TElemento elemento : Elements::Todos) DesenhaGauge(elemento, *jogador->GetPowers());
}

void TGuiInterface::DesenhaGauge(TElemento AElemento, const Player::TPowers& APowers) {
  phxImage::TPHXImage* hud = FParent->GetImage();
  const TElementoInfo& info = Elemento(AElemento);
  const float x = float(info.GaugeX), y = float(info.GaugeY);
  const int32_t indice = FPatternIndex[AElemento];
  // A locked gauge draws its full pattern and "locked", then returns. While LockGlow's flash path
  // runs, an additive copy of "locked" is drawn on top with the flash's alpha.
  if (APowers.GetLocked(AElemento)) {
    if (indice >= 0)
      hud->Draw(x, y, indice, 1, 0, 255, Branco, false, phxImage::dfNormal, phxImage::FX_BLEND, 1, 1);
    hud->Draw(x, y, "locked", 1, 0, 255, Branco, true, phxImage::dfADD);
    TPathObject& flash = *FGlowLock[AElemento];
    if (!flash.Status().GetDone())
      hud->Draw(x, y, "locked", 1, 0, platform::RoundToInt(flash.Status().GetColor().Alpha * 255), Branco,
                true, phxImage::dfADD);
    return;
  }
  // This is the fill fraction: 30 mana against a cost of 120 gives 0.25. Mana above the cost is
  // capped at 1.
  float cheio = float(APowers.GetManaNow(AElemento)) * 100 / float(info.Custo) / 100;
  if (cheio > 1) cheio = 1;
  if (indice >= 0) {
    if (cheio >= 1) {
      hud->Draw(x, y, indice, 1, 0, 255, Branco, false, phxImage::dfNormal, phxImage::FX_BLEND, 1, 1);
    } else if (cheio > 0) {
      // A partial gauge draws only its lower part. For a fill of 0.25, topo is round(47 - 11.75) =
      // 35, so the source rectangle starts at row 35 and is placed 35 pixels below the pattern's
      // top-left corner at (x - 24, y - 24).
      const int32_t topo = platform::RoundToInt(Gauge - Gauge * cheio);
      hud->DrawArea(int32_t(x) - 24, int32_t(y) - 24 + topo, Recti(0, topo, Gauge, Gauge), indice, Branco,
                    255);
    }
  }
  // The token and eye drawn over the gauge come from the board's "gameobjects" image, at scale 0.7
  // and alpha 200.
  if (phxImage::TPHXImage* objetos = ImagemDoTabuleiro()) {
    objetos->Draw(x - 5, y - 5, info.Token, 0.7f, 0, 200, Branco, true, phxImage::dfNormal);
    objetos->Draw(x, y - 3, "eye" + std::to_string(platform::RoundToInt(FEye)), 0.7f, 0, 200, Branco, true,
                  phxImage::dfNormal);
  }
  // A full gauge adds its glow pattern additively, using FGlowValue's current value as alpha.
  if (cheio >= 1)
    hud->Draw(x, y, info.Glow, 1, 0, platform::RoundToInt(FGlowValue->GetValor()), Branco, true,
              phxImage::dfADD);
}

// ---- TTimeInterface -----------------------------------------------------------------------------

TTimeInterface::TTimeInterface(TBoardInterface* AParent) : TGuiInterface(AParent) {
  phxImage::TPHXImage* hud = FParent->GetImage();
  FHudIndex = IndiceDe(hud, "timed_hud");
  FBarIndex = IndiceDe(hud, "timed_bar");
  // The timed HUD starts at x 160 and, like the standard one, rests on the bottom edge.
  FLeft = TimedLeft;
  FTop = 720 - AlturaDe(hud, FHudIndex);
}

void TTimeInterface::DoDraw() {
  phxImage::TPHXImage* hud = FParent->GetImage();
  TBoard* board = FParent->GetParent();
  if (hud != nullptr && FHudIndex >= 0)
    hud->Draw(float(FLeft), float(FTop), FHudIndex, 1, 0, 255, Branco, true, phxImage::dfNormal,
              phxImage::FX_BLEND, 1, 1);
  if (hud != nullptr && FBarIndex >= 0 && board != nullptr && board->GetLevelStatistics() != nullptr) {
    const float tempo = board->GetLevelStatistics()->Time;
    const float total = float(board->GetLevelTime());
    // This is the share of the level time already used. 90 s of a 120 s level gives 0.75 and a bar
    // round(185 - 138.75) = 46 pixels wide. A level time of 0 or less counts as fully used.
    float passado = total > 0 ? tempo * 100 / total / 100 : 1;
    if (passado > 1) passado = 1;
    const TRecti area = Recti(0, 0, platform::RoundToInt(BarWidth - BarWidth * passado), BarHeight);
    hud->DrawArea(BarLeft, FTop + BarTop, area, FBarIndex, Branco, 255);
    // The additive copy appears only when both the last 60 s and more than 90% used apply; for a
    // 120 s level that is from 108 s on. The blend mode is set back to normal right after, so
    // later draws keep normal blending.
    if (tempo >= total - 60 && passado > 0.9f) {
      zgl::fx_SetBlendMode(zgl::FX_BLEND_ADD);
      hud->DrawArea(BarLeft, FTop + BarTop, area, FBarIndex, Branco,
                    uint8_t(platform::RoundToInt(FGlowValueTime->GetValor())));
      zgl::fx_SetBlendMode(zgl::FX_BLEND_NORMAL);
    }
  }
  if (Game_Main::Impact20ColorFont != nullptr)
    Game_Main::Impact20ColorFont->TextOut(Rectf(180, 640, 390, 650),
                                          phxClasses::Utf8ToUtf16(BoardLink().TranslateTag("time")), taCenter,
                                          clrWhite, clrWhite, 0.7f);
}

// ---- TBoardInterface ----------------------------------------------------------------------------

TBoardInterface::TBoardInterface(TBoard* AParent, phxImage::TPHXImage* AImage)
    : FParent(AParent),
      FImage(AImage),
      FGuiInterface(std::make_unique<TGuiInterface>(this)),
      FTimeInterface(std::make_unique<TTimeInterface>(this)) {}

TBoardInterface::~TBoardInterface() = default;

void TBoardInterface::DoMove(float MoveCount) {
  if (FGuiInterface) FGuiInterface->DoMove(MoveCount);
  // JogoComTempo is asked every frame, so a change in the player's game type takes effect on the
  // next frame.
  if (JogoComTempo()) FTimeInterface->DoMove(MoveCount);
}

void TBoardInterface::DoDraw() {
  if (FGuiInterface) FGuiInterface->DoDraw();
  if (JogoComTempo()) FTimeInterface->DoDraw();
}

void TBoardInterface::LockGlow(TElemento AElemento) {
  if (FGuiInterface) FGuiInterface->LockGlow(AElemento);
}

}  // namespace Board
