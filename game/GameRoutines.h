#pragma once
// Routines every game module shares: loading and unloading images of the game's image list, the
// game's log hook, path-key makers, starting particle systems at a position, the number inside a
// pattern name, listing files, a value swinging between two limits, and the game cursor, which
// also holds the mouse position in the game's virtual pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxPath.h"
#include "DevuredLib/phxTypes.h"

namespace phxHiddenObject {
class TPHXGuiEngineEX;
}
namespace phxParticle {
class TPHXParticleManager;
class TPHXParticleSystem;
}  // namespace phxParticle

namespace GameRoutines {

using namespace phxTypes;

// Loads DataFolder + AImageName into the game's image list under AName, unless an image of that
// name is there already; the engine clock is reset afterwards in every case.
void CarregaImagem(const std::string& AImageName, const std::string& AName);
// Loads the GUI project AFileName into the engine (replacing its project when AEmpty, else adding
// to it) and gives the engine the game's 1024 x 768 viewport and its volumes; a file that cannot
// be opened raises its open error.
void CarregaGUI(phxHiddenObject::TPHXGuiEngineEX& AGUI, const std::string& AFileName, bool AEmpty);
// Removes the image from the game's image list and frees it; nothing for none.
void DescarregaImagem(phxImage::TPHXImage* AImage);
// The game's log hook: it writes nothing.
void LogaCompleto(const std::string& ATexto);

phxPath::TPHXPathKey phxPathKey(float ATime, const TVector3f& APosition, float ARotation,
                                const TColor4f& AColor);
phxPath::TPHXPathKey phxPathKey(float ATime, const TVector3f& APosition, float ARotation);
phxPath::TPHXPathKey phxPathKey(float ATime, const TVector3f& APosition);

// Starts a system of effect AName at (AX, AY) with the texture of image ATextureName, in
// AParticleManager or, when none, in GameParticles. Nothing without that image.
void AdicionaParticulas(const std::string& AName, float AX, float AY,
                        phxParticle::TPHXParticleSystem*& FSystem, const std::string& ATextureName,
                        phxParticle::TPHXParticleManager* AParticleManager);
void AdicionaParticulas(const std::string& AName, float AX, float AY, const std::string& ATextureName,
                        phxParticle::TPHXParticleManager* AParticleManager);

// The number the digits of AText make, in order; 0 without digits.
int32_t OnlyNumbers(const std::string& AText);

// Appends the names (without extension or path) of the entries of PathName matching the mask
// FileName ("*" and "?"); with InDir, searches every subfolder too.
void SearchFile(const std::string& PathName, const std::string& FileName, bool InDir,
                std::vector<std::string>& Files);

// A value rising linearly from AValorMin to AValorMax in ADelay seconds and falling back, forever.
class TValorSobeDesce {
 public:
  TValorSobeDesce(float AValorMin, float AValorMax, float ADelay);
  virtual ~TValorSobeDesce();
  TValorSobeDesce(const TValorSobeDesce&) = delete;
  TValorSobeDesce& operator=(const TValorSobeDesce&) = delete;

  void doMove(float MoveCount);
  float GetValor() const;
  void Reset();

 private:
  std::unique_ptr<phxPath::TPHXPath> FPath;
  std::unique_ptr<phxPath::TPHXPathState> FPathState;
};

enum TManaPowerType : uint8_t { mpHammer = 0, mpDragon = 1, mpEarthQuake = 2, mpLightning = 3, mpNenhum = 4 };

// The game's cursor and the mouse position in virtual pixels.
class TMatch3GameMouse {
 public:
  explicit TMatch3GameMouse(phxImage::TPHXImageList* AImages);
  virtual ~TMatch3GameMouse() = default;

  // Takes the "cursor" pattern of the image "hud" once the game's image list holds it.
  virtual void doMove(float MoveCount);
  // Draws the cursor with its top-left corner at the mouse position (nothing without a picture).
  virtual void DoDraw();

  void* GetMatch3Engine() const { return FMatch3Engine; }
  void SetMatch3Engine(void* Value) { FMatch3Engine = Value; }
  TManaPowerType GetCursor() const { return FCursor; }
  void setCursor(TManaPowerType Value);
  TVector2f GetMousePos() const { return FMousePos; }
  void SetMousePos(const TVector2f& Value) { FMousePos = Value; }
  phxImage::TPHXImage* GetImage() const { return FImage; }
  int32_t GetPatternIndex() const { return FPatternIndex; }
  bool GetSelecionando() const { return FSelecionando; }

  phxImage::TPHXPattern Pattern;

 private:
  void TakePicture(phxImage::TPHXImageList* Images, const std::string& ImageName,
                   const std::string& PatternName);

  void* FMatch3Engine = nullptr;
  TManaPowerType FCursor = mpNenhum;
  TVector2f FMousePos{-1, -1};
  phxImage::TPHXImage* FImage = nullptr;
  phxImage::TPHXImageList* FImages = nullptr;
  int32_t FPatternIndex = -1;
  bool FSelecionando = false;
};

}  // namespace GameRoutines
