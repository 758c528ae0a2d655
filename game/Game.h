#pragma once
// The game object TGame, which drives the whole game from the engine's callbacks, its settings
// record, and the game-wide globals every game module shares (the game object itself, the cursor,
// the extended GUI engine of the screen shown last, the camera, the folders, the particle managers,
// the fonts, the achievement pop-ups and the loading state).
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "DevuredLib/phxEvents.h"
#include "DevuredLib/phxTemplate.h"
#include "DevuredLib/phxTypes.h"
#include "engine/zgl_camera_2d.h"
#include "game/SaveNotice.h"
#include "platform/file_lock.h"

namespace phxImage {
class TPHXImageList;
class TPHXAnimationSet;
}  // namespace phxImage
namespace phxFont {
class TPHXFont;
class TPHXFontList;
}  // namespace phxFont
namespace phxParticle {
class TPHXParticleManager;
}
namespace AsphyreSprite {
class TSpriteEngine;
}
namespace MusicSFX {
class TMusicSFXEngine;
}
namespace phxSkin {
class TPHXSkin;
}
namespace phxHiddenObject {
class TPHXGuiEngineEX;
class TPHXGuiTranslations;
}  // namespace phxHiddenObject
namespace Player {
class TPlayer;
}
namespace achievements {
class TAchievements;
}
namespace GameRoutines {
class TMatch3GameMouse;
}

namespace Game_Main {

using namespace phxTypes;
using namespace phxEvents;

// The settings kept in "config.dat".
struct TGameSave {
  bool FullScreen = true;
  int32_t SfxVolume = 70;    // percent
  int32_t MusicVolume = 70;  // percent
  bool CustomCursor = true;
  int32_t MusicaTocando = 0;  // which level music plays next, 1..7
  int32_t DeviceWidth = 0;
  int32_t DeviceHeight = 0;
};

// The stereo position of a sound from a screen position ((512, 384) is the centre).
float CalcX2D(float X);
float CalcY2D(float Y);

// The size of the screen the game draws: every game position is in these virtual pixels.
constexpr int32_t VirtualWidth = 1280;
constexpr int32_t VirtualHeight = 720;

class TGame : public phxTemplate::TPHXApplication {
 public:
  TGame();
  ~TGame() override;
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  // The three start-up stages: before the engine starts, inside the load callback, behind the
  // first screen.
  void Init() override;
  void Comeca();
  // Part of Comeca: the image, font and animation lists, the screen manager and GameParticles.
  void CreateLists();
  void CarregaCoisas();
  // The game's texts from "en.lng"; without the file each text shows its tag, which the log says.
  void LoadTranslations();

  void Update(float MoveCount) override;
  void Render() override;
  void Shutdown() override;
  void KeyPressed(int32_t Key, TPHXShiftStates Shift) override;
  void KeyReleased(int32_t Key, TPHXShiftStates Shift) override;

  // Screen mode and camera fit.
  void ChangeFullScreen(bool AChange);
  void AdjustCorrectResolution();
  void AjustaCamera();
  void SetDeviceSize(TVector2i ASize);

  // Moves the cursor and posts the mouse edges to the top screen.
  void ControlaMouseTouch(float MoveCount);

  // Loading: each counted item draws a progress frame.
  void AtualizaLoading(const std::string& AName);
  phxFont::TPHXFont* CarregaFonte(const std::string& AFontName, bool FirstLoad);
  void CarregaParticula(const std::string& AParticleName);
  void CarregaSfx(const std::string& AFileName, const std::string& AName);
  void CarregaMusica(const std::string& AFileName, const std::string& AName);

  // Sound and music by name; positions are screen pixels, (0, 0) meaning the centre.
  int32_t PlaySfx(const std::string& AName, float AX = 0, float AY = 0);
  void PlayMusic(const std::string& AName, bool AFazFadeIn, bool ALooped, float AFadeInSpeed,
                 float AFadeOutSpeed);
  int32_t PlayStream(const std::string& FileName);
  void StopStream(int32_t AIndex);
  void StopMusic(bool FadeOut);
  void StopSfx(int32_t AIndex);
  bool PlayingSfx(const std::string& AName);
  void SetSFXVolume(int32_t AValue);
  void SetMusicVolume(int32_t AValue);
  void ChangeMusicaTocando();
  void ShowCustomCursor(bool AShow);

  // Texts of the current player, padded with zeros in front to ATamanho characters.
  static std::string FormataNumero(int32_t ANumero, int32_t ATamanho);
  std::string ScoreTexto(int32_t ATamanho) const;
  std::string ActiveLevelTexto(int32_t ATamanho) const;
  std::string LivesTexto(int32_t ATamanho) const;

  // Folders, the import of old saves, and the settings file with the current profile.
  // GetDefaultFolders also takes the save folder for this game alone: while another copy holds it,
  // it raises GameSettings::EGameRunning before anything is written.
  void GetDefaultFolders();
  void Load();
  // Writes the settings and the current profile; a failure is logged with its reason and told to
  // the player (GetSaveNotice), never raised.
  void Save();
  // Loads a profile into a new player that becomes the current one only when the load succeeds,
  // so a damaged file never hands its name to the player playing now. A profile that cannot be
  // written back at once is logged and told to the player (GetSaveNotice) as a failed save.
  bool LoadPlayer(const std::string& AFileName);
  // Logs that a profile just loaded could not be written back, once per profile in a run: the
  // menu reads every stored profile again each time it lists them, and a disk that refused one
  // write-back refuses the next.
  void LogWriteBackFailure(const Player::TPlayer& AProfile);
  // The profile Load read, written back once the start can run: the window and its device are
  // there and the data the start reads is loaded. A start that cannot run has rewritten nothing.
  void WriteBackStartingPlayer();

  bool GetDebug() const { return FDebug; }
  void SetDebug(bool Value) { FDebug = Value; }
  phxTemplate::TPHXScreenManager* GetScreenManager() const { return FScreenManager.get(); }
  phxImage::TPHXImageList* GetImages() const { return FImages.get(); }
  phxFont::TPHXFontList* GetFonts() const { return FFonts.get(); }
  phxImage::TPHXAnimationSet* GetAnimations() const { return FAnimations.get(); }
  phxHiddenObject::TPHXGuiTranslations* GetTranslations() const { return FTranslations.get(); }
  Player::TPlayer* GetPlayer() const { return FPlayer.get(); }
  // The game owns the profile it is given; the previous one is freed.
  void SetPlayer(std::unique_ptr<Player::TPlayer> Value);
  bool GetLoading() const { return FLoading; }
  void SetLoading(bool Value) { FLoading = Value; }
  bool GetSaiDoJogo() const { return FSaiDoJogo; }
  void SetSaiDoJogo(bool Value) { FSaiDoJogo = Value; }
  float GetGameSpeed() const { return FGameSpeed; }
  void SetGameSpeed(float Value) { FGameSpeed = Value; }
  int32_t GetPuzzlePiecesAcabouEncontrar() const { return FPuzzlePiecesAcabouEncontrar; }
  void SetPuzzlePiecesAcabouEncontrar(int32_t Value) { FPuzzlePiecesAcabouEncontrar = Value; }
  bool GetLiberaSelecaoTodosLevels() const { return FLiberaSelecaoTodosLevels; }
  void SetLiberaSelecaoTodosLevels(bool Value) { FLiberaSelecaoTodosLevels = Value; }
  bool GetPrecisaLoading() const { return FPrecisaLoading; }
  void SetPrecisaLoading(bool Value) { FPrecisaLoading = Value; }
  bool GetDebugTime() const { return FDebugTime; }
  void SetDebugTime(bool Value) { FDebugTime = Value; }
  bool GetDebugProvider() const { return FDebugProvider; }
  void SetDebugProvider(bool Value) { FDebugProvider = Value; }
  bool GetMouseLeftDown() const { return FMouseLeftDown; }
  void SetMouseLeftDown(bool Value) { FMouseLeftDown = Value; }
  bool GetMouseLeftClicked() const { return FMouseLeftClicked; }
  void SetMouseLeftClicked(bool Value) { FMouseLeftClicked = Value; }
  bool GetMouseRightDown() const { return FMouseRightDown; }
  void SetMouseRightDown(bool Value) { FMouseRightDown = Value; }
  float GetManaParticle() const { return FManaParticle; }
  void SetManaParticle(float Value) { FManaParticle = Value; }
  bool GetLoadingInGame() const { return FLoadingInGame; }
  // Stores the flag and, once the screen manager exists, draws a frame.
  void SetLoadingInGame(bool Value);
  AsphyreSprite::TSpriteEngine* GetGlobalSpriteEngine() const { return FGlobalSpriteEngine.get(); }
  bool GetCheat() const { return FCheat; }
  void SetCheat(bool Value) { FCheat = Value; }
  MusicSFX::TMusicSFXEngine* GetMusicSfxEngine() const { return MusicSfxEngine.get(); }
  const TPHXEvent& GetEvent() const { return FEvent; }
  const SaveNotice::TSaveNotice& GetSaveNotice() const { return FSaveNotice; }
  // Tells the player, in the save notice's line over the screen, what no window shows.
  void TellPlayer(const std::string& ALine) { FSaveNotice.Tell(ALine); }

  std::unique_ptr<MusicSFX::TMusicSFXEngine> MusicSfxEngine;
  TGameSave GameSave;

 private:
  void PostEvent();
  // Posts a button's press or release; a release goes only to the screen its press went to.
  void PostButton(phxEvents::TPHXEventType Event, int32_t X, int32_t Y, int32_t Button);
  void FreeResources();
  // The settings file cannot be read whole (Why): the log says so and what of the settings is
  // Taken, and the file is renamed aside as the settings are next written.
  void NoteSettingsDamaged(const std::string& Why, const std::string& Taken);
  // Rename aside the damaged files the start read, once the game saves (a start that ends before
  // then leaves the save folder as it found it): the settings file as it is written anew, the
  // profile it names (or one a player chose) when the game saves or the player is not loaded.
  void KeepDamagedSettingsAside();
  void KeepDamagedProfileAside();
  // Each returns why it could not write, in the system's words; empty when it wrote.
  std::string WriteSettings();
  std::string WriteProfile();
  void TakeSaveFolder();
  // LoadPlayer without the writing back, nor the renaming of a damaged profile.
  bool ReadPlayer(const std::string& AFileName);
  void WriteBackPlayer();

  bool FDebug = false;
  std::unique_ptr<phxTemplate::TPHXScreenManager> FScreenManager;
  std::unique_ptr<phxImage::TPHXImageList> FImages;
  std::unique_ptr<phxFont::TPHXFontList> FFonts;
  std::unique_ptr<phxHiddenObject::TPHXGuiTranslations> FTranslations;
  std::unique_ptr<Player::TPlayer> FPlayer;
  bool FLoading = false;
  bool FSaiDoJogo = false;
  float FGameSpeed = 1.0f;
  std::unique_ptr<phxImage::TPHXAnimationSet> FAnimations;
  int32_t FPuzzlePiecesAcabouEncontrar = 0;
  bool FPrecisaLoading = false;
  bool FLiberaSelecaoTodosLevels = false;
  bool FDebugTime = false;
  bool FDebugProvider = false;
  bool FMouseLeftClicked = false;
  bool FMouseLeftDown = false;
  bool FMouseRightDown = false;
  // The top screen each button's press was posted to (left, right), or none.
  const phxTemplate::TPHXGameScreen* FPressScreen[2] = {nullptr, nullptr};
  float FManaParticle = 0;
  bool FLoadingInGame = false;
  std::unique_ptr<AsphyreSprite::TSpriteEngine> FGlobalSpriteEngine;
  bool FCheat = false;
  TPHXEvent FEvent{};
  // Held from the start to the end of this game, so no second copy writes the same saves.
  platform::FileLock FSaveFolderLock;
  SaveNotice::TSaveNotice FSaveNotice;
  // The profiles (by file name) whose failed write-back the log holds already.
  std::set<std::string> FWriteBackFailuresLogged;
  // What those rename: the settings file, and a profile with why it is damaged.
  bool FSettingsDamaged = false;
  std::string FDamagedProfile, FProfileDamage;
};

// ---- game-wide globals ----
// The objects named here are owned by GameObjects() (game/GameObjects.h), which points these names
// at what it holds; the fonts name entries of the game's font list and GuiEngineEX the engine of a
// screen, so they own nothing either.
extern TGame* Game;
extern GameRoutines::TMatch3GameMouse* GameMouse;
// The extended GUI engine of the screen that ran Init or Show last.
extern phxHiddenObject::TPHXGuiEngineEX* GuiEngineEX;
// Owns every particle effect the game loads; the three others share its effect list.
extern phxParticle::TPHXParticleManager* GameParticles;
extern phxParticle::TPHXParticleManager* FrontLayerParticles;
extern phxParticle::TPHXParticleManager* ParticlesManuais;
extern phxParticle::TPHXParticleManager* ParticlesBoard;
extern zgl::zglTCamera2D Camera;
// The size the game fits its virtual screen into: the engine's corrected screen, 1280 x 720 in
// both modes (the window's own size is in GameSave).
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
// Horizontal and vertical corrections of the mouse mapping.
extern double Off;
extern double OffY;
extern std::string DirApp;
extern std::string DirHome;
// Both end with a path separator.
extern std::string DataFolder;
extern std::string SaveGameFolder;
extern std::string LevelFolder;
constexpr const char* Splash1 = "splash1.jpg";
extern int32_t LoadingQtde;
extern std::string LoadingMessage;
// The next draw callback resets the engine clock first.
extern bool NeedResetTimer;
extern phxFont::TPHXFont* DefaultFont;
extern phxFont::TPHXFont* Impact20Font;
extern phxFont::TPHXFont* Impact20ColorFont;
extern phxFont::TPHXFont* Foo72Font;
extern achievements::TAchievements* FAchievements;
// The screen the credits screen returns to.
extern int32_t TelaVoltaCreditos;
extern bool CompletouLevelMasFaltaMudarPlayer;
extern bool JogandoPuzzle;
extern bool AcabouCompletarLevel;
extern bool UsouElemental;
extern int32_t QuorinStreamId;
extern bool VindoDoLoading;
extern bool CarregouImagemLoading;
extern float LogoX;
extern float LogoY;
extern int32_t oldMusicVolume;
extern int32_t oldSfxVolume;
extern bool GameComecou;
extern TColor4f VermelhoClaro;
extern TColor4f AmareloEspecial;
extern TColor4f Laranja;
// The skin shared by the GUI engines of all screens.
extern phxSkin::TPHXSkin* GlobalSkin;

// Ends the objects GameObjects() holds and puts every global back to its program-start value (the
// colours included).
void InitGlobals();

}  // namespace Game_Main
