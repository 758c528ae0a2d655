#include "game/Game.h"

#include <algorithm>
#include <string>

#include "DevuredLib/AsphyreSprite.h"
#include "DevuredLib/MusicSFX.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxParticle.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_camera_2d.h"
#include "engine/zgl_file.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_main.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_sound.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_timers.h"
#include "engine/zgl_window.h"
#include "game/DataFiles.h"
#include "game/GameLog.h"
#include "game/GameObjects.h"
#include "game/GameRoutines.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "platform/files.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_translations.h"

namespace Game_Main {

using GameRoutines::TMatch3GameMouse;

TGame* Game = nullptr;
TMatch3GameMouse* GameMouse = nullptr;
phxHiddenObject::TPHXGuiEngineEX* GuiEngineEX = nullptr;
phxParticle::TPHXParticleManager* GameParticles = nullptr;
phxParticle::TPHXParticleManager* FrontLayerParticles = nullptr;
phxParticle::TPHXParticleManager* ParticlesManuais = nullptr;
phxParticle::TPHXParticleManager* ParticlesBoard = nullptr;
zgl::zglTCamera2D Camera;
int32_t ScreenWidth = 0;
int32_t ScreenHeight = 0;
double Off = 0;
double OffY = 0;
std::string DirApp;
std::string DirHome;
std::string DataFolder;
std::string SaveGameFolder;
std::string LevelFolder;
int32_t LoadingQtde = 0;
std::string LoadingMessage;
bool NeedResetTimer = false;
phxFont::TPHXFont* DefaultFont = nullptr;
phxFont::TPHXFont* Impact20Font = nullptr;
phxFont::TPHXFont* Impact20ColorFont = nullptr;
phxFont::TPHXFont* Foo72Font = nullptr;
achievements::TAchievements* FAchievements = nullptr;
int32_t TelaVoltaCreditos = 0;
bool CompletouLevelMasFaltaMudarPlayer = false;
bool JogandoPuzzle = false;
bool AcabouCompletarLevel = false;
bool UsouElemental = false;
int32_t QuorinStreamId = 0;
bool VindoDoLoading = false;
bool CarregouImagemLoading = false;
float LogoX = 0;
float LogoY = 0;
int32_t oldMusicVolume = 0;
int32_t oldSfxVolume = 0;
bool GameComecou = false;
TColor4f VermelhoClaro{};
TColor4f AmareloEspecial{};
TColor4f Laranja{};
phxSkin::TPHXSkin* GlobalSkin = nullptr;

void InitGlobals() {
  GameObjects().FreeAll();
  Game = nullptr;
  GameMouse = nullptr;
  GuiEngineEX = nullptr;
  GameParticles = FrontLayerParticles = ParticlesManuais = ParticlesBoard = nullptr;
  Camera = zgl::zglTCamera2D{};
  ScreenWidth = ScreenHeight = 0;
  Off = OffY = 0;
  DirApp.clear();
  DirHome.clear();
  DataFolder.clear();
  SaveGameFolder.clear();
  LevelFolder.clear();
  LoadingQtde = 0;
  LoadingMessage.clear();
  NeedResetTimer = false;
  DefaultFont = Impact20Font = Impact20ColorFont = Foo72Font = nullptr;
  FAchievements = nullptr;
  TelaVoltaCreditos = 0;
  CompletouLevelMasFaltaMudarPlayer = JogandoPuzzle = AcabouCompletarLevel = UsouElemental = false;
  QuorinStreamId = 0;
  VindoDoLoading = CarregouImagemLoading = false;
  LogoX = LogoY = 0;
  oldMusicVolume = oldSfxVolume = 0;
  GameComecou = false;
  VermelhoClaro = {250 / 255.0f, 160 / 255.0f, 160 / 255.0f, 1};
  AmareloEspecial = {1, 254 / 255.0f, 0, 1};
  Laranja = {1, 113 / 255.0f, 18 / 255.0f, 1};
  GlobalSkin = nullptr;
}

namespace {

// The game-wide fonts are loaded into the game's font list and go with it; a font of another
// list stays.
void ForgetFontsOf(const phxFont::TPHXFontList& Fonts) {
  const std::vector<phxFont::TPHXFont*>& loaded = Fonts.GetList();
  for (phxFont::TPHXFont** font : {&DefaultFont, &Impact20Font, &Impact20ColorFont, &Foo72Font}) {
    if (std::find(loaded.begin(), loaded.end(), *font) != loaded.end()) *font = nullptr;
  }
}

}  // namespace

float CalcX2D(float X) { return (X - 512) * 0.00048828125f; }
float CalcY2D(float Y) { return (Y - 384) / 1536; }

// ---- construction ----

TGame::TGame() = default;

// Frees the profile without saving it (closing the window saves nothing), and whatever an orderly
// stop has not freed already.
TGame::~TGame() { FreeResources(); }

void TGame::SetPlayer(std::unique_ptr<Player::TPlayer> Value) { FPlayer = std::move(Value); }

void TGame::KeyPressed(int32_t Key, TPHXShiftStates Shift) {}
void TGame::KeyReleased(int32_t Key, TPHXShiftStates Shift) {}

// ---- start-up ----

void TGame::Init() {
  FLoading = true;
  FLoadingInGame = false;
  FSaiDoJogo = false;
  FGameSpeed = 1.0f;
  FManaParticle = 0;
  GameSave = TGameSave{};
  FLiberaSelecaoTodosLevels = false;
  FDebugTime = false;
  GetDefaultFolders();
  Load();
  FGlobalSpriteEngine = std::make_unique<AsphyreSprite::TSpriteEngine>();
  FGlobalSpriteEngine->SetImages(FImages.get());
  MusicSfxEngine = std::make_unique<MusicSFX::TMusicSFXEngine>();
  SetSFXVolume(GameSave.SfxVolume);
  SetMusicVolume(GameSave.MusicVolume);
  GameObjects().GameMouse.Make(FImages.get());
}

void TGame::Comeca() {
  // The log is open now: what start-up found wrong before goes into it first.
  GameLog::Flush();
  GameComecou = true;
  AdjustCorrectResolution();
  AjustaCamera();
  FDebug = false;
  FDebugProvider = false;
  FTranslations = std::make_unique<phxHiddenObject::TPHXGuiTranslations>();
  LoadTranslations();
  ShowCustomCursor(GameSave.CustomCursor);
  CreateLists();

  Impact20Font = CarregaFonte("fonts\\impact20.zfi", false);
  Impact20ColorFont = CarregaFonte("fonts\\impact20Color.zfi", false);
  Foo72Font = CarregaFonte("fonts\\foo_regular_65.zfi", false);
  DefaultFont = Impact20Font;

  if (zgl::file_Exists(DataFolder + "logos" + "\\" + Splash1)) {
    GameScreens::ShowFirstScreen(*this, GameScreens::ScreenSplash);
  } else {
    GameScreens::ShowFirstScreen(*this, GameScreens::ScreenLoading);
    FPrecisaLoading = true;
  }

  zgl::snd_Init();
  AjustaCamera();
  zgl::scr_Clear();
  zgl::scr_Flush();
  NeedResetTimer = true;

  CarregaMusica("musicsfx\\music\\MainMenuMusic.ogg", "MainMenuMusic");
  PlayMusic("MainMenuMusic", true, true, 1.0f, 1.0f);
  MusicSfxEngine->SetMusicVolume(static_cast<float>(GameSave.MusicVolume));
  CarregaMusica("musicsfx\\music\\MapMusic.ogg", "MapMusic");
  CarregaMusica("musicsfx\\music\\GameHistoryMusic.ogg", "GameHistoryMusic");
  for (int i = 1; i <= 7; ++i) {
    const std::string name = "levelmusic" + std::to_string(i);
    CarregaMusica("musicsfx\\music\\" + name + ".ogg", name);
  }
  // The track a won level plays.
  CarregaMusica("musicsfx\\music\\LevelCompleted.ogg", "LevelCompleted");

  static const char* const effects[][2] = {
      {"sfx_click", "sfx_click.ogg"},
      {"sfx_extralife", "sfx_extralife.ogg"},
      {"click", "sfx_click.ogg"},
      {"sfx_swap", "sfx_swap.ogg"},
      {"sfx_swap_back", "sfx_swap_back.ogg"},
      {"sfx_match", "sfx_match.ogg"},
      {"sfx_levelstart", "sfx_levelstart.ogg"},
      {"sfx_roll", "sfx_roll.ogg"},
      {"sfx_break_wood", "sfx_break_wood.ogg"},
      {"sfx_metal_break", "sfx_metal_break.ogg"},
      {"sfx_wrong", "sfx_wrong.ogg"},
      {"sfx_break_map", "sfx_break_map.ogg"},
      {"sfx_powerfull", "sfx_powerfull.ogg"},
      {"sfx_magicdust", "sfx_magicdust.ogg"},
      {"sfx_use_magic", "sfx_use_magic.ogg"},
      {"sfx_water", "sfx_water.ogg"},
      {"sfx_fire", "sfx_fire.ogg"},
      {"sfx_timeending", "sfx_timeending.ogg"},
      {"sfx_levelcompleted", "sfx_levelcompleted.ogg"},
      {"sfx_points", "sfx_points.ogg"},
      {"sfx_forcefield", "sfx_forcefield.ogg"},
      // Played by the board, its obstacles, the mana orbs and the scene engine's windows.
      {"sfx_token_move", "sfx_token_move.ogg"},
      {"sfx_manafill", "sfx_manafill.ogg"},
      {"sfx_bomb_explode", "sfx_bomb_explode.ogg"},
      {"sfx_pavio", "sfx_pavio.ogg"},
      {"sfx_rock_breaking", "sfx_rock_breaking.ogg"},
      {"sfx_root_break", "sfx_root_break.ogg"},
      {"sfx_chain_breaking", "sfx_chain_breaking.ogg"},
      {"sfx_cage_break", "sfx_cage_break.ogg"},
      {"sfx_box_breaking", "sfx_box_breaking.ogg"},
      {"sfx_dialogmove", "sfx_dialogmove.ogg"},
  };
  for (const auto& effect : effects) {
    CarregaSfx(std::string("musicsfx\\sfx\\") + effect[1], effect[0]);
  }
  CarregaSfx("musicsfx\\sfx\\achievement.ogg", "achievement");

  static const char* const particles[] = {
      "box",
      "specialhint",
      "mapexplode",
      "blue",
      "red",
      "green",
      "yellow",
      "blueunlock",
      "redunlock",
      "greenunlock",
      "yellowunlock",
      "blueforce",
      "orangeforce",
      "greenuse",
      "reduse",
      "yellowuse",
      "blueuse",
      "mainmenuleft",
      "mainmenufire",
      // Started by the board's tokens, cells and obstacles.
      "token_explode",
      "SmokeExplode",
      "bombparticle",
      "rock_quebrando",
      "cage_quebrando_1",
      "cage_quebrando_2",
      "ice_quebrando",
      "root_quebrando_1",
      "root_quebrando_2",
  };
  for (const char* particle : particles) {
    CarregaParticula(std::string("particles/") + particle + ".phxpar");
  }

  GameRoutines::CarregaImagem("images\\particlesexplode.png", "particlesexplode");
  if (phxImage::TPHXImage* explode = FImages->Find("particlesexplode")) {
    zgl::zglPTexture texture = explode->GetTexture();
    if (texture) zgl::tex_SetFrameSize(texture, 64, 64);
  }
  FPuzzlePiecesAcabouEncontrar = 0;
  GameScreens::CreateAchievements(*this);
  zgl::scr_Clear();
  zgl::scr_Flush();
}

void TGame::CreateLists() {
  FImages = std::make_unique<phxImage::TPHXImageList>();
  FFonts = std::make_unique<phxFont::TPHXFontList>();
  FAnimations = std::make_unique<phxImage::TPHXAnimationSet>();
  LoadingQtde = 0;
  FScreenManager = std::make_unique<phxTemplate::TPHXScreenManager>();
  GameObjects().GameParticles.Make(nullptr, 500);
}

void TGame::LoadTranslations() {
  const std::string texts = DataFolder + "en.lng";
  if (zgl::file_Exists(texts)) {
    FTranslations->LoadFromFile(texts);
  } else {
    GameLog::Add("Cannot read \"" + platform::ResolveName(texts) + "\": every text shows its tag");
  }
}

// Whatever the start cannot run without is read here, before the first thing is written: the
// menu, registered last, lists the stored profiles and writes each back, and the profile of the
// last run is written back after it. A start that ends on a missing or damaged file has written
// nothing.
void TGame::CarregaCoisas() {
  zgl::cam2d_Set(&Camera);
  GameRoutines::CarregaImagem("images\\gameobjects.png", "gameobjects");
  // Every cell of the board is drawn with its piece "tab".
  DataFiles::RequirePiece(FImages->Find("gameobjects"), DataFolder + "images/gameobjects.png", "tab");
  DataFiles::RequireWindows(DataFolder, *FImages, *FFonts);
  // The level's panels ("gui") and the game's cursor are cut from it.
  GameRoutines::CarregaImagem("images\\hud.png", "hud");
  DataFiles::RequirePiece(FImages->Find("hud"), DataFolder + "images/hud.png", "gui");
  // Every font the game holds: its own, for the level's figures and its messages, and the windows'.
  for (const phxFont::TPHXFont* font : FFonts->GetList()) DataFiles::RequireFont(font, font->FileName);
  GameRoutines::CarregaImagem("images\\particles.png", "particles");
  // The pieces that break off locked tokens and rocks fly with their own picture.
  GameRoutines::CarregaImagem("images\\particulasquebrando.png", "particulasquebrando");
  for (const char* name : {"particles", "particulasquebrando"}) {
    phxImage::TPHXImage* particles = FImages->Find(name);
    zgl::zglPTexture texture = particles ? particles->GetTexture() : nullptr;
    if (texture) zgl::tex_SetFrameSize(texture, 32, 32);
  }
  GameScreens::RegisterOtherScreens(*this);
  GameScreens::RegisterMainMenu(*this);
  FLoading = false;
  WriteBackStartingPlayer();
}

// ---- loading ----

void TGame::AtualizaLoading(const std::string& AName) {
  if (FLoadingInGame) return;
  LoadingQtde += 1;
  LoadingMessage = ' ' + std::to_string(LoadingQtde) + " - " + AName;
  AjustaCamera();
  zgl::cam2d_Set(&Camera);
  Render();
}

phxFont::TPHXFont* TGame::CarregaFonte(const std::string& AFontName, bool FirstLoad) {
  std::string path = DataFolder + AFontName;
  if (!zgl::file_Exists(path)) {
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("/\\");
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) {
      path.erase(dot);
    }
    path += ".zfi";
  }
  phxFont::TPHXFont* font = FFonts->LoadFont(path);
  if (FLoading && !FirstLoad) AtualizaLoading(AFontName);
  return font;
}

void TGame::CarregaParticula(const std::string& AParticleName) {
  phxParticle::TPHXParticleEffect* effect = GameParticles->GetEffects()->Add();
  effect->LoadFromFile(DataFolder + AParticleName);
  AtualizaLoading(AParticleName);
}

void TGame::CarregaSfx(const std::string& AFileName, const std::string& AName) {
  MusicSfxEngine->LoadSfx(AName, DataFolder + AFileName);
  AtualizaLoading(AName);
}

void TGame::CarregaMusica(const std::string& AFileName, const std::string& AName) {
  MusicSfxEngine->LoadMusic(AName, DataFolder + AFileName);
  AtualizaLoading(AName);
}

void TGame::SetLoadingInGame(bool Value) {
  FLoadingInGame = Value;
  if (FScreenManager) Render();
}

// ---- frame ----

void TGame::Update(float MoveCount) {
  FManaParticle += MoveCount;
  const double x = zgl::mouse_X() / static_cast<double>(Camera.Zoom.X) + Camera.X + Off;
  const double y = zgl::mouse_Y() / static_cast<double>(Camera.Zoom.Y) + Camera.Y + OffY;
  if (GameMouse) {
    GameMouse->SetMousePos(
        {static_cast<float>(platform::RoundToInt(x)), static_cast<float>(platform::RoundToInt(y))});
  }
  if (FSaiDoJogo) {
    Shutdown();
    return;
  }
  if (MusicSfxEngine) MusicSfxEngine->Update(MoveCount);
  FSaveNotice.Update(MoveCount);
  if (FScreenManager) FScreenManager->Update(MoveCount * FGameSpeed);
  if (FPrecisaLoading) {
    phxTemplate::TPHXGameScreen* top = FScreenManager ? FScreenManager->GetActive() : nullptr;
    if (top && top->GetTransitionPosition() < 1.0f) return;
    FPrecisaLoading = false;
    CarregaCoisas();
  }
  if (FGlobalSpriteEngine) {
    FGlobalSpriteEngine->Move(MoveCount);
    FGlobalSpriteEngine->Dead();
  }
  ControlaMouseTouch(MoveCount);
  zgl::key_ClearState();
  GameScreens::UpdateAchievements(MoveCount);
}

void TGame::PostEvent() {
  if (FScreenManager) FScreenManager->HandleEvent(FEvent);
}

void TGame::ControlaMouseTouch(float MoveCount) {
  FMouseLeftClicked = false;
  if (!GameMouse) return;
  GameMouse->doMove(MoveCount * FGameSpeed);
  const int32_t x = static_cast<int32_t>(GameMouse->GetMousePos().X);
  const int32_t y = static_cast<int32_t>(GameMouse->GetMousePos().Y);
  if (FEvent.Mouse.X != x || FEvent.Mouse.Y != y) {
    FEvent.Event = PHX_MOUSE_MOVED;
    FEvent.Mouse.X = x;
    FEvent.Mouse.Y = y;
    PostEvent();
  }
  const bool left = zgl::mouse_Down(0);
  if (left && !FMouseLeftDown) {
    FMouseLeftDown = true;
    PostButton(PHX_MOUSE_PRESSED, x, y, 0);
    FMouseLeftClicked = false;
  } else if (!left && FMouseLeftDown) {
    FMouseLeftDown = false;
    PostButton(PHX_MOUSE_RELEASED, x, y, 0);
    FMouseLeftClicked = true;
  }
  const bool right = zgl::mouse_Down(2);
  if (right && !FMouseRightDown) {
    FMouseRightDown = true;
    PostButton(PHX_MOUSE_PRESSED, x, y, 1);
  } else if (!right && FMouseRightDown) {
    FMouseRightDown = false;
    PostButton(PHX_MOUSE_RELEASED, x, y, 1);
  }
}

// A press can change the screen (the loading screen's click leads to the menu): the release of
// that click belongs to the screen that took the press, and the one that came after it would
// take it as a click of its own on whatever lies under the pointer.
void TGame::PostButton(phxEvents::TPHXEventType Event, int32_t X, int32_t Y, int32_t Button) {
  const phxTemplate::TPHXGameScreen* top = FScreenManager ? FScreenManager->GetActive() : nullptr;
  const phxTemplate::TPHXGameScreen*& pressedOn = FPressScreen[Button];
  FEvent.Event = Event;
  FEvent.Mouse = {X, Y, Button};
  if (Event == PHX_MOUSE_PRESSED) {
    pressedOn = top;
  } else {
    const bool sameScreen = pressedOn == top;
    pressedOn = nullptr;
    if (!sameScreen) return;
  }
  PostEvent();
}

void TGame::Render() {
  if (FSaiDoJogo) return;
  if (FScreenManager) FScreenManager->Render();
  FSaveNotice.Render();
  if (!FLoading && GameMouse && (GameSave.CustomCursor || GameMouse->GetCursor() != GameRoutines::mpNenhum)) {
    GameMouse->DoDraw();
  }
  if (FGlobalSpriteEngine) {
    FGlobalSpriteEngine->Draw();
    FGlobalSpriteEngine->DrawFrente();
  }
  GameScreens::RenderAchievements();
}

// ---- screen mode and camera ----

// The game draws its virtual screen through the engine's resolution correction in both modes: a
// 4:3 window fitted to the virtual screen's height cut its sides (the menu's corner greeting, the
// level's Menu button and clock), so a window shows the whole screen, scaled to its width with
// bars above and below, as full screen on a desktop of that shape does. The camera is then the
// same in both modes.
void TGame::ChangeFullScreen(bool AChange) {
  if (AChange) GameSave.FullScreen = !GameSave.FullScreen;
  ScreenWidth = VirtualWidth;
  ScreenHeight = VirtualHeight;
  if (GameSave.FullScreen) {
    zgl::scr_SetOptions(static_cast<uint16_t>(zgl::zgl_Get(zgl::DESKTOP_WIDTH)),
                        static_cast<uint16_t>(zgl::zgl_Get(zgl::DESKTOP_HEIGHT)), 0, true, false);
  } else {
    const int32_t desktopHeight = static_cast<int32_t>(zgl::zgl_Get(zgl::DESKTOP_HEIGHT));
    TVector2i size{640, 480};
    if (desktopHeight > 768) {
      size = {1024, 768};
    } else if (desktopHeight > 600) {
      size = {800, 600};
    }
    SetDeviceSize(size);
    zgl::scr_SetOptions(static_cast<uint16_t>(GameSave.DeviceWidth),
                        static_cast<uint16_t>(GameSave.DeviceHeight), 0, false, false);
  }
  if (AChange) AdjustCorrectResolution();
  AjustaCamera();
}

void TGame::AdjustCorrectResolution() {
  zgl::zgl_Enable(zgl::CORRECT_RESOLUTION);
  zgl::scr_CorrectResolution(VirtualWidth, VirtualHeight);
}

// The zoom turns about the middle of the virtual screen (the centre the load callback gives the
// camera), so a drawn point moves away from the middle by a hundredth on both axes; the mouse
// mapping takes the same offset off on both, or a click landed 3.6 virtual pixels below the point
// it was read at.
void TGame::AjustaCamera() {
  const float zoom = ScreenHeight / 720.0f + 0.01f;
  Camera.Zoom.X = zoom;
  Camera.Zoom.Y = zoom;
  Camera.Y = static_cast<float>(platform::RoundToInt((720.0 - ScreenHeight) / 2));
  Camera.X = static_cast<float>(platform::RoundToInt((1280.0 - ScreenWidth) / 2));
  Off = (ScreenWidth * static_cast<double>(zoom) - ScreenWidth) / 2;
  OffY = (ScreenHeight * static_cast<double>(zoom) - ScreenHeight) / 2;
}

void TGame::SetDeviceSize(TVector2i ASize) {
  GameSave.DeviceWidth = ASize.X;
  GameSave.DeviceHeight = ASize.Y;
}

// ---- sound ----

int32_t TGame::PlaySfx(const std::string& AName, float AX, float AY) {
  std::string name = AName;
  std::string lower = AName;
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  if (lower == "click") name = "sfx_click";
  const float volume = GameSave.SfxVolume / 100.0f;
  if (!(volume > 0)) return -1;
  if (AX == 0 && AY == 0) {
    AX = 512;
    AY = 384;
  }
  if (!MusicSfxEngine) return -1;
  return MusicSfxEngine->PlaySfx(name, volume, CalcX2D(AX), CalcY2D(AY), false);
}

void TGame::PlayMusic(const std::string& AName, bool AFazFadeIn, bool ALooped, float AFadeInSpeed,
                      float AFadeOutSpeed) {
  const float volume = GameSave.MusicVolume / 100.0f;
  if (volume > 0 && MusicSfxEngine) {
    MusicSfxEngine->PlayMusic(AName, volume, AFazFadeIn, ALooped, AFadeInSpeed, AFadeOutSpeed);
  }
}

int32_t TGame::PlayStream(const std::string& FileName) {
  if (!MusicSfxEngine) return -1;
  return MusicSfxEngine->PlayStream(DataFolder + FileName, static_cast<float>(GameSave.SfxVolume), false);
}

void TGame::StopStream(int32_t AIndex) {
  // Ids outside the stream slots (0 for a stream that waits for its delay, -1 for none) name no
  // stream, and the sound backends take slot numbers only.
  if (AIndex < 1 || AIndex > zgl::SND_MAX) return;
  if (MusicSfxEngine) MusicSfxEngine->StopStream(AIndex);
}

void TGame::StopMusic(bool FadeOut) {
  if (MusicSfxEngine) MusicSfxEngine->StopAll(FadeOut);
}

void TGame::StopSfx(int32_t AIndex) {
  if (MusicSfxEngine) MusicSfxEngine->StopSfx(AIndex);
}

bool TGame::PlayingSfx(const std::string& AName) { return false; }

void TGame::SetSFXVolume(int32_t AValue) {
  GameSave.SfxVolume = AValue;
  MusicSFX::TMusicSound& sound = MusicSfxEngine ? MusicSfxEngine->Sound() : MusicSFX::EngineSound();
  sound.SetVolume(nullptr, -1, AValue / 100.0f);
}

void TGame::SetMusicVolume(int32_t AValue) {
  GameSave.MusicVolume = AValue;
  if (MusicSfxEngine) MusicSfxEngine->SetMusicVolume(static_cast<float>(AValue));
}

void TGame::ChangeMusicaTocando() {
  GameSave.MusicaTocando += 1;
  if (GameSave.MusicaTocando > 7) GameSave.MusicaTocando = 1;
}

void TGame::ShowCustomCursor(bool AShow) {
  zgl::wnd_ShowCursor(!AShow);
  GameSave.CustomCursor = AShow;
}

// ---- texts ----

std::string TGame::FormataNumero(int32_t ANumero, int32_t ATamanho) {
  std::string text = std::to_string(ANumero);
  while (static_cast<int32_t>(text.size()) < ATamanho) text.insert(text.begin(), '0');
  return text;
}

std::string TGame::ScoreTexto(int32_t ATamanho) const {
  return FormataNumero(FPlayer ? platform::RoundToInt(FPlayer->GetScore()) : 0, ATamanho);
}

std::string TGame::ActiveLevelTexto(int32_t ATamanho) const {
  return FormataNumero(FPlayer ? FPlayer->GetActiveLevel() : 0, ATamanho);
}

std::string TGame::LivesTexto(int32_t ATamanho) const {
  return FormataNumero(FPlayer ? FPlayer->GetLives() : 0, ATamanho);
}

// ---- stop ----

void TGame::Shutdown() {
  zgl::zgl_Exit();
  MusicSfxEngine.reset();
  // Whatever stops the game, a win the player has made is theirs. The level screen records a win
  // as the board declares it, or earlier when the level's script leads on first; a board that
  // declares a win already recorded leaves the marks of one still waiting, which the profile is
  // not written with.
  GameScreens::KeepProgressAtStop();
  if (CompletouLevelMasFaltaMudarPlayer && FPlayer) FPlayer->VitoriaRegistrada();
  Save();
  FreeResources();
}

// Screens refer to the image and font lists, the sprite engine and the particles: they go first,
// in the orderly stop as in the destructor; then the game-wide objects (the cursor, the particles,
// the pop-ups and the skin draw with the game's image and font lists, which go last).
void TGame::FreeResources() {
  FScreenManager.reset();
  GameObjects().FreeAfterGame();
  FAnimations.reset();
  FGlobalSpriteEngine.reset();
  FTranslations.reset();
  FPlayer.reset();
  if (FFonts) ForgetFontsOf(*FFonts);
  FFonts.reset();
  FImages.reset();
}

}  // namespace Game_Main
