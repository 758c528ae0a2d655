/*
 * Builds the game root and finds assets by name. The constructor picks or makes the engine, sets
 * the data, parent and save folders, and adds any sparkle effects to the engine. Init restores the
 * scene save and then reads the translation table. The three Carrega functions share one shape:
 * return true when the engine's list already has the name, refuse names AcceptFolderName rejects,
 * then try fixed candidate paths in order and load the first that exists. Update and Render pass
 * straight to the engine.
 */
#include "scene/phxHiddenObject_game.h"

#include "DevuredLib/helpers.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxHelperClasses.h"
#include "DevuredLib/phxImage.h"
#include "engine/zgl_file.h"
#include "engine/zgl_log.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_paths.h"

namespace phxHiddenObject {

using zgl::file_Exists;
using zgl::GetDir;

TPHXHiddenObjectGame::TPHXHiddenObjectGame(const std::string& AGameName, const std::string& ADataPath,
                                           TPHXGuiEngineEX* AEngine) {
  // A given engine is used as it is; otherwise the root makes one that refers back to this root
  // and keeps it in FOwnEngine, so it is destroyed with the root.
  if (AEngine) {
    FEngine = AEngine;
  } else {
    FOwnEngine = std::make_unique<TPHXGuiEngineEX>(nullptr, this, false);
    FEngine = FOwnEngine.get();
  }
  FGameName = AGameName;
  // The application-data folder and the game name each go through GetDir, so the save path ends in
  // a folder of the game's name.
  FSaveGamePath =
      GetDir(GetDir(phxHelperClasses::GetSpecialFolderPath(phxHelperClasses::CSIDL_APPDATA)) + AGameName);
  FOwnTranslations = std::make_unique<TPHXGuiTranslations>();
  FTranslations = FOwnTranslations.get();
  // This must come before the sparkle loop, which builds its paths from FDataPath.
  SetDataPath(ADataPath);
  for (const char* sparkle : {"sparkle1.phxpar", "sparkle2.phxpar", "sparkle3.phxpar"}) {
    const std::string file = FDataPath + sparkle;
    // A missing effect file is skipped; each file found adds one new effect.
    if (!file_Exists(file)) continue;
    FEngine->GetParticles()->GetEffects()->Add()->LoadFromFile(file);
  }
}

TPHXHiddenObjectGame::~TPHXHiddenObjectGame() {
  // The owned engine drops its pointer to this root here; FOwnEngine itself is freed after this
  // body, with the other members.
  if (FOwnEngine) FOwnEngine->SetHOGame(nullptr);
}

void TPHXHiddenObjectGame::SetDataPath(const std::string& Value) {
  FDataPath = GetDir(Value);
  // An empty data path gives an empty parent path instead of a parent of nothing.
  FParentPath = FDataPath.empty() ? std::string() : GetDir(helpers::pegaParentDirectory(FDataPath));
}

void TPHXHiddenObjectGame::SetTranslations(TPHXGuiTranslations* Value) {
  if (Value == FTranslations) return;
  // The root's own table is freed only when a different table comes in; handing the owned table
  // back keeps it.
  if (FOwnTranslations && FOwnTranslations.get() != Value) FOwnTranslations.reset();
  FTranslations = Value;
}

void TPHXHiddenObjectGame::Update(float FrameTime) { FEngine->Update(FrameTime); }

void TPHXHiddenObjectGame::Render() { FEngine->Render(); }

void TPHXHiddenObjectGame::Init() {
  // The scene save is restored even when no translation table is set.
  FEngine->SetCarregaSaveGame(true);
  FEngine->CarregaCena();
  if (!FTranslations) return;
  const std::string file = FDataPath + FTranslationFileName;
  // When the file is missing, three sample tags are written so that the load below has a file to
  // read.
  if (!file_Exists(file)) {
    FTranslations->Add("Tag1", "Mensagem de Teste 1");
    FTranslations->Add("Tag2", "Mensagem de Teste 2");
    FTranslations->Add("Tag3", "Mensagem de Teste 3");
    FTranslations->SaveToFile(file);
  }
  FTranslations->LoadFromFile(file);
}

std::string TPHXHiddenObjectGame::ProjectFolder() const {
  phxGuiProject::TPHXGuiProject* project = FEngine->GetProject();
  // Without a project this is empty, so the project candidates become bare relative names.
  return project ? zgl::file_GetDirectory(project->GetFileName()) : std::string();
}

namespace {

// The first candidate that exists; empty when none does.
std::string FirstExisting(std::initializer_list<std::string> Candidates) {
  for (const std::string& candidate : Candidates)
    if (file_Exists(candidate)) return candidate;
  return std::string();
}

}  // namespace

bool TPHXHiddenObjectGame::CarregaImagem(const std::string& AName) {
  phxImage::TPHXImageList* images = FEngine->GetImages();
  if (!images) return false;
  if (images->Find(AName)) return true;
  if (!AcceptFolderName(AName)) return false;
  const std::string pd = ProjectFolder();
  const std::string& dp = FDataPath;
  // Order matters: the project folder comes first, with .png before .phximg, and the data folder
  // last. The final candidate takes AName exactly as given, with no extension. For AName "tree",
  // "<project>tree.png" wins over every .phximg file.
  const std::string file = FirstExisting({
      pd + AName + ".png",
      pd + AName + ".phximg",
      pd + "images/" + AName + ".phximg",
      pd + "levels/" + AName + ".phximg",
      pd + "background/" + AName + ".phximg",
      dp + "images/" + AName + ".phximg",
      dp + "background/" + AName + ".phximg",
      dp + "levels/" + AName + ".phximg",
      dp + AName,
  });
  if (file.empty()) return false;
  // The image is renamed AName, so the Find above succeeds next time whatever the file was called.
  images->LoadImage(file)->SetName(AName);
  return true;
}

bool TPHXHiddenObjectGame::CarregaFont(const std::string& AName) {
  phxFont::TPHXFontList* fonts = FEngine->GetFonts();
  if (!fonts) return false;
  if (fonts->Find(AName)) return true;
  if (!AcceptFolderName(AName)) return false;
  zgl::log_Add("Loading Font - " + AName);
  const std::string file = FirstExisting({
      FDataPath + "fonts/" + AName + ".phxfnt",
      FDataPath + AName + ".phxfnt",
  });
  if (file.empty()) return false;
  fonts->LoadFont(file);
  return true;
}

bool TPHXHiddenObjectGame::CarregaAnimacao(const std::string& AName) {
  phxImage::TPHXAnimationSet* animations = FEngine->GetAnimations();
  if (!animations) return false;
  if (animations->Find(AName)) return true;
  if (!AcceptFolderName(AName)) return false;
  // Animations are searched only under the data folder, with the animations folder first.
  const std::string file = FirstExisting({
      FDataPath + "animations/" + AName + ".phxani",
      FDataPath + "images/" + AName + ".phxani",
      FDataPath + "background/" + AName + ".phxani",
      FDataPath + "levels/" + AName + ".phxani",
  });
  if (file.empty()) return false;
  animations->LoadAnimation(file);
  return true;
}

}  // namespace phxHiddenObject
