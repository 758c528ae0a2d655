/*
 * Implements the game-side link that the board talks through. Most methods first check that
 * Game_Main::Game, the image list or the board's sprite engine exists; otherwise they do nothing
 * or return nullptr, (-1, -1) or their input. When the check passes they forward to the game, the
 * zgl mouse functions or a GameRoutines helper. Sprites created with new get the board's sprite
 * engine as parent and are not kept by the link. BoardLink returns the link set through
 * SetBoardLink when there is one, and otherwise a function-local default, so a link can be
 * installed or cleared between any two calls.
 */
#include "game/BoardGame.h"

#include "DevuredLib/phxTemplate.h"
#include "engine/zgl_mouse.h"
#include "game/BoardEffects.h"
#include "game/BoardPowers.h"
#include "game/FontEffects.h"
#include "game/Game.h"
#include "game/GameRoutines.h"
#include "game/Player.h"
#include "scene/phxHiddenObject_translations.h"

namespace Board {

// Each default link seeds its Mersenne Twister from random_device, so runs differ unless Randomize
// reseeds it.
TBoardGameLink::TBoardGameLink() : FRandom(std::random_device{}()) {}

namespace {

Player::TPlayer* JogadorDoJogo() {
  return Game_Main::Game != nullptr ? Game_Main::Game->GetPlayer() : nullptr;
}

phxImage::TPHXImageList* Imagens() {
  return Game_Main::Game != nullptr ? Game_Main::Game->GetImages() : nullptr;
}

}  // namespace

void TBoardGameLink::PlaySfx(const std::string& AName, float AX, float AY) {
  if (Game_Main::Game != nullptr) Game_Main::Game->PlaySfx(AName, AX, AY);
}

void TBoardGameLink::AdicionaScore(int32_t AScore) {
  // The player's score is a float, so adding 25 to 1000 gives 1025.0.
  if (Player::TPlayer* player = Jogador()) player->SetScore(player->GetScore() + float(AScore));
}

// (-1, -1) stands for no mouse and lies outside the virtual screen.
TVector2f TBoardGameLink::MousePos() {
  return Game_Main::GameMouse != nullptr ? Game_Main::GameMouse->GetMousePos() : Vector2f(-1, -1);
}

bool TBoardGameLink::MouseLeftDown() { return zgl::mouse_Down(0); }

bool TBoardGameLink::MouseLeftClick() { return zgl::mouse_Click(0); }

bool TBoardGameLink::MouseLeftUp() { return zgl::mouse_Up(0); }

// zgl button index 0 is the left button and 2 is the right.
bool TBoardGameLink::MouseRightDown() { return zgl::mouse_Down(2); }

void TBoardGameLink::SetMouseLeftDown(bool Value) {
  if (Game_Main::Game != nullptr) Game_Main::Game->SetMouseLeftDown(Value);
}

phxImage::TPHXImage* TBoardGameLink::FindImage(const std::string& AName) {
  phxImage::TPHXImageList* images = Imagens();
  return images != nullptr ? images->Find(AName) : nullptr;
}

void TBoardGameLink::CarregaImagem(const std::string& AImageName, const std::string& AName) {
  // Loading goes through GameRoutines and is skipped while the game has no image list.
  if (Imagens() != nullptr) GameRoutines::CarregaImagem(AImageName, AName);
}

phxParticle::TPHXParticleSystem* TBoardGameLink::AdicionaParticulas(
    const std::string& AName, float AX, float AY, const std::string& ATextureName,
    phxParticle::TPHXParticleManager* AManager) {
  phxParticle::TPHXParticleSystem* system = nullptr;
  // Nothing starts without the image list, or when no manager is passed and the game has none of
  // its own. Otherwise the helper writes the started system into system, which stays nullptr if it
  // starts none.
  if (Imagens() == nullptr || (AManager == nullptr && Game_Main::GameParticles == nullptr)) return nullptr;
  GameRoutines::AdicionaParticulas(AName, AX, AY, system, ATextureName, AManager);
  return system;
}

void TBoardGameLink::TextFadeOut(TBoard* ABoard, const TVector2f& Posicao, const std::string& AText,
                                 TTipoTextFadeOut ATipo) {
  if (ABoard == nullptr || ABoard->GetBoardSprites() == nullptr) return;
  // The pop-up is not stored here; its parent, the board's sprite engine, is what it is attached
  // to.
  new FontEffects::TTextFadeOut(Posicao, ABoard->GetBoardSprites(), Game_Main::Impact20Font, AText, ATipo);
}

void TBoardGameLink::CriaMana(TBoard* ABoard, TBoardTab* ATab, int32_t ATipo, int32_t AQtdeMana) {
  if (ABoard == nullptr || ABoard->GetBoardSprites() == nullptr) return;
  new TSpecialTokenMana(ABoard->GetBoardSprites(), ABoard, ATab, ATipo, AQtdeMana);
}

void TBoardGameLink::CriaSpecialTokenQuebrando(TBoard* ABoard, TBoardTab* ATab,
                                               const std::string& APatternName) {
  if (ABoard == nullptr || ABoard->GetBoardSprites() == nullptr) return;
  new TSpecialTokenQuebrando(ABoard->GetBoardSprites(), ABoard, ATab, APatternName);
}

void TBoardGameLink::CriaObjetoDerrubando(TBoard* ABoard, phxImage::TPHXImage* AImage,
                                          const std::string& APatternName, float AX, float AY) {
  if (ABoard == nullptr || ABoard->GetBoardSprites() == nullptr) return;
  // Image, pattern and position have to be set before Cai, because Cai builds the fall path from X
  // and Y.
  auto* copia = new TBoardObjectDerrubando(ABoard->GetBoardSprites());
  copia->SetBoard(ABoard);
  copia->SetImage(AImage);
  copia->SetPatternName(APatternName);
  copia->SetX(AX);
  copia->SetY(AY);
  copia->Cai();
}

void TBoardGameLink::ContaTokenDestruido(const std::string& APatternName) {
  Player::TPlayer* player = Jogador();
  Player::TPlayerStatistics* statistics = player != nullptr ? player->GetStatistics() : nullptr;
  if (statistics == nullptr) return;
  // Each name is compared separately and exactly. Only these four patterns are counted; any other
  // name leaves the statistics unchanged.
  if (APatternName == "token1") statistics->SetTreesTokens(statistics->GetTreesTokens() + 1);
  if (APatternName == "token2") statistics->SetMountainTokens(statistics->GetMountainTokens() + 1);
  if (APatternName == "token7") statistics->SetWaterTokens(statistics->GetWaterTokens() + 1);
  if (APatternName == "token8") statistics->SetFireTokens(statistics->GetFireTokens() + 1);
}

Player::TPlayer* TBoardGameLink::Jogador() { return JogadorDoJogo(); }

void TBoardGameLink::PlayMusic(const std::string& AName, bool AFazFadeIn, bool ALooped, float AFadeInSpeed,
                               float AFadeOutSpeed) {
  if (Game_Main::Game != nullptr)
    Game_Main::Game->PlayMusic(AName, AFazFadeIn, ALooped, AFadeInSpeed, AFadeOutSpeed);
}

void TBoardGameLink::Save() {
  if (Game_Main::Game != nullptr) Game_Main::Game->Save();
}

void TBoardGameLink::SaiParaTela(uint32_t AIdent) {
  phxTemplate::TPHXScreenManager* telas =
      Game_Main::Game != nullptr ? Game_Main::Game->GetScreenManager() : nullptr;
  // Without an active screen the request is dropped.
  if (telas != nullptr && telas->GetActive() != nullptr) telas->GetActive()->ExitScreen(AIdent);
}

std::string TBoardGameLink::TranslateTag(const std::string& ATag) {
  phxHiddenObject::TPHXGuiTranslations* tabela =
      Game_Main::Game != nullptr ? Game_Main::Game->GetTranslations() : nullptr;
  // Without a translation table the tag comes back unchanged, so "time" stays "time".
  return tabela != nullptr ? tabela->TranslateTag(ATag) : ATag;
}

int32_t TBoardGameLink::Random(int32_t Range) {
  // This guard keeps the distribution's upper bound, Range - 1, from falling below 0. For example,
  // Random(400) yields 0..399.
  if (Range <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, Range - 1)(FRandom);
}

namespace {
TBoardGameLink* InstalledLink = nullptr;
}

TBoardGameLink& BoardLink() {
  // The default link is built on first use and lives until the program ends. An installed link is
  // not owned here, so it must outlive its installation or be cleared with SetBoardLink(nullptr).
  static TBoardGameLink GameLink;
  return InstalledLink ? *InstalledLink : GameLink;
}

void SetBoardLink(TBoardGameLink* ALink) { InstalledLink = ALink; }

bool JogoComTempo() {
  Player::TPlayer* jogador = BoardLink().Jogador();
  return jogador != nullptr && jogador->GetTipoJogo() == Player::tjTimed;
}

}  // namespace Board
