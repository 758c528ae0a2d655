/*
 * Helpers built on the global Game object, its image list and the data folder. CarregaImagem
 * reports progress to the game's loading stage, and CarregaGUI applies the stored volumes only
 * when a game object exists. The cursor finds its picture at construction or on a later frame.
 */
#include "game/GameRoutines.h"

#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxParticle.h"
#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "engine/zgl_timers.h"
#include "game/Game.h"
#include "platform/files.h"
#include "scene/phxHiddenObject_engine.h"

namespace GameRoutines {

using Game_Main::Game;

void CarregaImagem(const std::string& AImageName, const std::string& AName) {
  phxImage::TPHXImageList* images = Game->GetImages();
  // An image already listed under AName is not reloaded, and no loading flag changes.
  if (images->IndexOf(AName) < 0) {
    // Outside a loading stage the load is flagged as in-game, so the progress step below is
    // skipped; the flag is cleared in every case afterwards.
    if (!Game->GetLoading()) Game->SetLoadingInGame(true);
    if (zgl::file_Exists(Game_Main::DataFolder + AImageName)) {
      images->LoadImage(Game_Main::DataFolder + AImageName, AName);
    } else {
      zgl::log_Add("Cannot read \"" + platform::ResolveName(Game_Main::DataFolder + AImageName) + "\"");
    }
    if (Game->GetLoading() && !Game->GetLoadingInGame()) Game->AtualizaLoading(AName);
    Game->SetLoadingInGame(false);
  }
  zgl::timer_Reset();
}

void CarregaGUI(phxHiddenObject::TPHXGuiEngineEX& AGUI, const std::string& AFileName, bool AEmpty) {
  AGUI.GetProject()->LoadFromFile(AFileName, AEmpty, false);
  const TViewporti viewport = AGUI.GetViewport();
  // Keeps the viewport's origin and forces its size to 1024 x 768.
  AGUI.SetViewport(TViewporti{viewport.X, viewport.Y, 1024, 768});
  Game_Main::LoadingQtde += 1;
  if (!Game_Main::Game) return;
  const Game_Main::TGameSave& settings = Game_Main::Game->GameSave;
  // Stored volumes run 0..100 and the engine takes 0..1, so 75 gives 0.75; the game object keeps
  // the raw value.
  AGUI.SetSFXVolume(settings.SfxVolume / 100.0f);
  Game_Main::Game->SetSFXVolume(settings.SfxVolume);
  AGUI.SetMusicVolume(settings.MusicVolume / 100.0f);
  Game_Main::Game->SetMusicVolume(settings.MusicVolume);
}

void DescarregaImagem(phxImage::TPHXImage* AImage) {
  if (AImage) Game->GetImages()->Remove(AImage);
}

void LogaCompleto(const std::string& ATexto) {}

phxPath::TPHXPathKey phxPathKey(float ATime, const TVector3f& APosition, float ARotation,
                                const TColor4f& AColor) {
  phxPath::TPHXPathKey key;
  key.Time = ATime;
  key.Position = APosition;
  key.Rotation.Z = ARotation;
  key.Color = AColor;
  return key;
}

phxPath::TPHXPathKey phxPathKey(float ATime, const TVector3f& APosition, float ARotation) {
  return phxPathKey(ATime, APosition, ARotation, clrWhite);
}

phxPath::TPHXPathKey phxPathKey(float ATime, const TVector3f& APosition) {
  return phxPathKey(ATime, APosition, 0, clrWhite);
}

void AdicionaParticulas(const std::string& AName, float AX, float AY,
                        phxParticle::TPHXParticleSystem*& FSystem, const std::string& ATextureName,
                        phxParticle::TPHXParticleManager* AParticleManager) {
  phxImage::TPHXImage* image = Game->GetImages()->Find(ATextureName);
  // Without the texture image, FSystem is left as the caller passed it.
  if (!image) return;
  phxParticle::TPHXParticleManager* manager = AParticleManager ? AParticleManager : Game_Main::GameParticles;
  manager->AddSystem(AName, FSystem);
  // AddSystem fills FSystem through the reference; a null result stops here.
  if (!FSystem) return;
  FSystem->SetTexture(image->GetTexture());
  FSystem->SetPosition({AX, AY, 1});
  FSystem->Update(0.0f);
  FSystem->Reset();
}

void AdicionaParticulas(const std::string& AName, float AX, float AY, const std::string& ATextureName,
                        phxParticle::TPHXParticleManager* AParticleManager) {
  phxParticle::TPHXParticleSystem* system = nullptr;
  AdicionaParticulas(AName, AX, AY, system, ATextureName, AParticleManager);
}

int32_t OnlyNumbers(const std::string& AText) {
  uint32_t value = 0;
  for (char c : AText) {
    // Digits are joined wherever they stand, so "a12b3" gives 123. The sum is kept unsigned, so a
    // long run wraps instead of overflowing.
    if (c >= '0' && c <= '9') value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(value);
}

namespace {

// "*" matches any run of characters, "?" one character; letters are compared without regard to
// ASCII case, as the file names of the data were written for a case-insensitive system.
bool MatchesMask(const char* Name, const char* Mask) {
  for (;; ++Name, ++Mask) {
    if (*Mask == '*') {
      while (*Mask == '*') ++Mask;
      // A trailing star matches the rest of the name, even an empty rest.
      if (!*Mask) return true;
      // Tries the rest of the mask at each later position of the name, backtracking by recursion;
      // "lv*.png" against "LV12.PNG" succeeds once the try at ".PNG" matches.
      for (; *Name; ++Name) {
        if (MatchesMask(Name, Mask)) return true;
      }
      return false;
    }
    // Matching ends when either string runs out and holds only if both end together, so "?" needs
    // a character.
    if (!*Name || !*Mask) return !*Name && !*Mask;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (*Mask != '?' && lower(*Name) != lower(*Mask)) return false;
  }
}

std::string WithoutExtension(const std::string& Name) {
  const size_t dot = Name.rfind('.');
  // "a.b.png" gives "a.b"; ".cfg" and "name" stay whole.
  return (dot == std::string::npos || dot == 0) ? Name : Name.substr(0, dot);
}

}  // namespace

void SearchFile(const std::string& PathName, const std::string& FileName, bool InDir,
                std::vector<std::string>& Files) {
  std::string folder = PathName;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  const std::string resolved = platform::ResolveName(folder);
  // Entries of both listings are matched and appended: first the true listing, which also feeds
  // the recursion, then the false one.
  for (bool folders : {true, false}) {
    for (const std::string& entry : platform::ListFolder(resolved, folders)) {
      if (entry == "." || entry == "..") continue;
      if (MatchesMask(entry.c_str(), FileName.c_str())) Files.push_back(WithoutExtension(entry));
    }
  }
  if (!InDir) return;
  for (const std::string& entry : platform::ListFolder(resolved, true)) {
    if (entry == "." || entry == "..") continue;
    // Names are appended without their folder, so a name found in two folders appears twice.
    SearchFile(folder + entry, FileName, true, Files);
  }
}

// ---- TValorSobeDesce ----

TValorSobeDesce::TValorSobeDesce(float AValorMin, float AValorMax, float ADelay)
    : FPath(std::make_unique<phxPath::TPHXPath>()) {
  // The value rides in the Z of a looped linear path through min, max, min, max; GetValor reads
  // that Z back.
  FPath->SetLooped(true);
  FPath->SetInterpolation(phxPath::ipLinear);
  for (float value : {AValorMin, AValorMax, AValorMin, AValorMax}) {
    FPath->Items().Add(ADelay, TVector3f{0, 0, value});
  }
  FPathState = std::make_unique<phxPath::TPHXPathState>(FPath.get());
}

TValorSobeDesce::~TValorSobeDesce() {
  FPathState.reset();
  FPath.reset();
}

void TValorSobeDesce::doMove(float MoveCount) { FPathState->Update(MoveCount); }
float TValorSobeDesce::GetValor() const { return FPathState->GetPosition().Z; }
void TValorSobeDesce::Reset() { FPathState->Reset(); }

// ---- TMatch3GameMouse ----

TMatch3GameMouse::TMatch3GameMouse(phxImage::TPHXImageList* AImages) : FImages(AImages) {
  // Without a list the picture stays empty; doMove fetches it from the game later.
  if (AImages) TakePicture(AImages, "hud", "cursor");
}

void TMatch3GameMouse::TakePicture(phxImage::TPHXImageList* Images, const std::string& ImageName,
                                   const std::string& PatternName) {
  FImage = Images ? Images->Find(ImageName) : nullptr;
  FPatternIndex = FImage ? FImage->PieceIndex(PatternName) : -1;
  // No image or no such pattern leaves index -1 and a default Pattern, which DoDraw treats as
  // nothing to draw.
  Pattern = FPatternIndex >= 0 ? FImage->GetPatterns().GetItem(FPatternIndex) : phxImage::TPHXPattern{};
}

void TMatch3GameMouse::doMove(float MoveCount) {
  // Retries each frame only while no image is held and a game exists; FImages, the list setCursor
  // uses, keeps what construction gave.
  if (!FImage && Game) TakePicture(Game->GetImages(), "hud", "cursor");
}

void TMatch3GameMouse::DoDraw() {
  if (!FImage || FPatternIndex < 0) return;
  FImage->Draw(FMousePos.X, FMousePos.Y, FPatternIndex, 1.0f, 0.0f, 255, 0xFFFFFF, true, phxImage::dfNormal,
               zgl::FX_BLEND, 1.0f, 1.0f);
}

void TMatch3GameMouse::setCursor(TManaPowerType Value) {
  FCursor = Value;
  FSelecionando = Value > mpNenhum;
  // mpDragon, mpNenhum and any other value keep this pattern.
  const char* pattern = "MouseCursor";
  switch (Value) {
    case mpHammer:
      pattern = "hammer_on";
      break;
    case mpEarthQuake:
      pattern = "earthquake_on";
      break;
    case mpLightning:
      pattern = "lightning_on";
      break;
    default:
      break;
  }
  // Power cursors come from the image "game_objects", looked up in the list given at construction.
  TakePicture(FImages, "game_objects", pattern);
}

}  // namespace GameRoutines
