#pragma once
// What the board asks of the game around it: sounds, score, the virtual mouse, the left button,
// the shared images and particles, the text pop-ups and mana orbs, the player's token counts and
// the random source. Every such call goes through one link so that the board's rules run in a
// test without a window, a game object or a sound device: a test installs its own link, which
// can script the mouse, seed the random source and write down what was asked of it.
#include <cstdint>
#include <random>
#include <string>

#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxTypes.h"

namespace Player {
class TPlayer;
}

namespace Board {

using namespace phxTypes;

class TBoard;
class TBoardTab;

// The kinds of floating text the board shows.
enum TTipoTextFadeOut { tfoScoreSimples = 0, tfoPowerToken = 1, tfoSpecialToken = 2, tfoExtraFile = 3 };

class TBoardGameLink {
 public:
  TBoardGameLink();
  virtual ~TBoardGameLink() = default;

  // A sound effect by name at a screen position ((0, 0) is the centre).
  virtual void PlaySfx(const std::string& AName, float AX, float AY);
  // Adds to the current player's score; nothing without a player.
  virtual void AdicionaScore(int32_t AScore);
  // The mouse in the game's virtual 1280 x 720 pixels.
  virtual TVector2f MousePos();
  // The left button held now, and clicked since the mouse state was last cleared.
  virtual bool MouseLeftDown();
  virtual bool MouseLeftClick();
  // The left button released since the mouse state was last cleared; the right button held now.
  virtual bool MouseLeftUp();
  virtual bool MouseRightDown();
  // The game's own left-button flag (cleared when a board click has been handled).
  virtual void SetMouseLeftDown(bool Value);
  // A press that is not the board's (the screen around it decides: it began on a window, or
  // closed one): while it is set, the left button as the board takes it (below) reads as neither
  // held, nor clicked, nor let go.
  void SetPressaoAlheia(bool Value) { FPressaoAlheia = Value; }
  bool GetPressaoAlheia() const { return FPressaoAlheia; }
  // The left button as the board's own play takes it: held, clicked, let go.
  bool BoardLeftDown() { return !FPressaoAlheia && MouseLeftDown(); }
  bool BoardLeftClick() { return !FPressaoAlheia && MouseLeftClick(); }
  bool BoardLeftUp() { return !FPressaoAlheia && MouseLeftUp(); }
  // An image of the game's image list, or none.
  virtual phxImage::TPHXImage* FindImage(const std::string& AName);
  // Loads an image file (relative to the data folder) into the game's image list under a name.
  virtual void CarregaImagem(const std::string& AImageName, const std::string& AName);
  // Starts a particle effect textured with an image of the game's list at (AX, AY); none when
  // the texture, the effect or a free system is missing. A none manager means the game's own.
  virtual phxParticle::TPHXParticleSystem* AdicionaParticulas(const std::string& AName, float AX, float AY,
                                                              const std::string& ATextureName,
                                                              phxParticle::TPHXParticleManager* AManager);
  // A floating text centred on Posicao in the board's sprite engine.
  virtual void TextFadeOut(TBoard* ABoard, const TVector2f& Posicao, const std::string& AText,
                           TTipoTextFadeOut ATipo);
  // A mana orb of type ATipo (1..4) leaving ATab with AQtdeMana mana.
  virtual void CriaMana(TBoard* ABoard, TBoardTab* ATab, int32_t ATipo, int32_t AQtdeMana);
  // The flying piece of a broken special layer.
  virtual void CriaSpecialTokenQuebrando(TBoard* ABoard, TBoardTab* ATab, const std::string& APatternName);
  // A knocked-down copy of an object (image, pattern, position) that falls off the board.
  virtual void CriaObjetoDerrubando(TBoard* ABoard, phxImage::TPHXImage* AImage,
                                    const std::string& APatternName, float AX, float AY);
  // The player's statistics count one destroyed token of that pattern.
  virtual void ContaTokenDestruido(const std::string& APatternName);
  // The current player, or none.
  virtual Player::TPlayer* Jogador();
  // A music track by name (the game's PlayMusic).
  virtual void PlayMusic(const std::string& AName, bool AFazFadeIn, bool ALooped, float AFadeInSpeed,
                         float AFadeOutSpeed);
  // Saves the settings and the current profile.
  virtual void Save();
  // The active screen leaves for the screen of that ident.
  virtual void SaiParaTela(uint32_t AIdent);
  // The text of a tag of the game's translation table (the tag itself without one).
  virtual std::string TranslateTag(const std::string& ATag);
  // A whole number from 0 to Range - 1 (0 when Range is 0 or less).
  virtual int32_t Random(int32_t Range);
  // Seeds the random source.
  void Randomize(uint32_t Seed) { FRandom.seed(Seed); }

 protected:
  std::mt19937 FRandom;
  bool FPressaoAlheia = false;
};

// The link in use; the game's own unless another is installed.
TBoardGameLink& BoardLink();
// nullptr goes back to the game's own.
void SetBoardLink(TBoardGameLink* ALink);
// Whether the link's player plays against the clock (no player: not timed).
bool JogoComTempo();

}  // namespace Board
