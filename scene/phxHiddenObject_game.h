#pragma once
// The game root a scene engine keeps: the game's name, data and save folders, the player, the
// tag table, and the search that finds images, fonts and frame animations by name and loads them
// from the data folders when they are not loaded yet.
#include <memory>
#include <string>

#include "scene/phxHiddenObject_translations.h"

namespace phxHiddenObject {

class TPHXGuiEngineEX;

class TPHXHiddenObjectGame {
 public:
  // Without an engine the root makes and owns one (which uses this root); a given engine is not
  // owned. Effects "sparkle1.phxpar" .. "sparkle3.phxpar" found directly in the data folder join
  // the engine's particles.
  TPHXHiddenObjectGame(const std::string& AGameName, const std::string& ADataPath, TPHXGuiEngineEX* AEngine);
  virtual ~TPHXHiddenObjectGame();
  TPHXHiddenObjectGame(const TPHXHiddenObjectGame&) = delete;
  TPHXHiddenObjectGame& operator=(const TPHXHiddenObjectGame&) = delete;

  void Update(float FrameTime);
  void Render();
  // Restores the scene save and reads (or first writes) the translation file. Nothing in the
  // game calls it.
  void Init();

  // True when the image, font or animation is loaded or could be loaded from a file.
  bool CarregaImagem(const std::string& AName);
  bool CarregaFont(const std::string& AName);
  bool CarregaAnimacao(const std::string& AName);

  TPHXGuiEngineEX* GetEngine() const { return FEngine; }
  const std::string& GetGameName() const { return FGameName; }
  void SetGameName(const std::string& Value) { FGameName = Value; }
  const std::string& GetDataPath() const { return FDataPath; }
  // Kept with a trailing separator; the parent folder follows it.
  void SetDataPath(const std::string& Value);
  const std::string& GetSaveGamePath() const { return FSaveGamePath; }
  void SetSaveGamePath(const std::string& Value) { FSaveGamePath = Value; }
  const std::string& GetPlayerName() const { return FPlayerName; }
  void SetPlayerName(const std::string& Value) { FPlayerName = Value; }
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  const std::string& GetTranslationFileName() const { return FTranslationFileName; }
  void SetTranslationFileName(const std::string& Value) { FTranslationFileName = Value; }
  const std::string& GetParentPath() const { return FParentPath; }
  void SetParentPath(const std::string& Value) { FParentPath = Value; }
  // Save folder + player name.
  std::string getPlayerFileName() const { return FSaveGamePath + FPlayerName; }
  std::string getGlobalFileName() const { return getPlayerFileName() + "_data.global"; }
  TPHXGuiTranslations* GetTranslations() const { return FTranslations; }
  // The root's own table goes when another is handed over; a handed-over table (the game-wide
  // one) stays its owner's.
  void SetTranslations(TPHXGuiTranslations* Value);

 private:
  // The folder of the engine's GUI project file.
  std::string ProjectFolder() const;

  TPHXGuiEngineEX* FEngine = nullptr;
  std::unique_ptr<TPHXGuiEngineEX> FOwnEngine;
  std::string FGameName;
  std::string FDataPath;
  std::string FSaveGamePath;
  std::string FPlayerName = "EditorLevelPlayer";
  std::string FFileName;
  TPHXGuiTranslations* FTranslations = nullptr;
  std::unique_ptr<TPHXGuiTranslations> FOwnTranslations;
  std::string FTranslationFileName;
  std::string FParentPath;
};

}  // namespace phxHiddenObject
