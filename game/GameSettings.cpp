#include "game/GameSettings.h"

#include <vector>

#include "DevuredLib/phxHelperClasses.h"
#include "DevuredLib/phxStreams.h"
#include "engine/zgl_file.h"
#include "engine/zgl_ini.h"
#include "engine/zgl_log.h"
#include "game/Game.h"
#include "game/GameLog.h"
#include "game/GameRoutines.h"
#include "game/Player.h"
#include "platform/files.h"

namespace GameSettings {

namespace {

bool ReadOldSave(const std::string& FileName, TJogadorSave& Record) {
  if (platform::IsFolder(platform::ResolveName(FileName))) return false;
  zgl::zglTFile file = 0;
  if (!zgl::file_Open(file, FileName, zgl::FOM_OPENR)) return false;
  const uint32_t read = zgl::file_Read(file, &Record, sizeof Record);
  zgl::file_Close(file);
  return read == sizeof Record;
}

void SaveAsProfile(const std::string& Name, const TJogadorSave& Record) {
  const size_t separator = Name.find_last_of("/\\");
  Player::TPlayer player(separator == std::string::npos ? Name : Name.substr(separator + 1));
  player.SetTipoJogo(Record.FRelaxedPlay != 0 ? Player::tjRelaxed : Player::tjTimed);
  player.SetLives(Record.FLifes);
  Player::TPowers& powers = *player.GetPowers();
  powers.SetBlueLocked(false);
  powers.SetRedLocked(false);
  powers.SetYellowLocked(false);
  powers.SetGreenLocked(false);
  player.Save();
}

// Only a file that was read and became a profile is deleted: anything else (a folder of that
// name, a file too short, a profile that could not be written) stays where it is, and the log
// says so.
void ConvertOldSave(const std::string& Folder, const std::string& Name) {
  const std::string fileName = Folder + Name + ".savegame";
  TJogadorSave record{};
  if (!ReadOldSave(fileName, record)) {
    GameLog::Add("Old save could not be read: " + fileName);
    return;
  }
  try {
    SaveAsProfile(Name, record);
  } catch (const std::exception& error) {
    GameLog::Add("Old save could not be converted: " + fileName + " (" + error.what() + ")");
    return;
  }
  zgl::file_Remove(fileName);
}

}  // namespace

bool HasSection(const std::string& Section) {
  int32_t section = -1;
  int32_t key = -1;
  zgl::ini_GetID(Section, "", section, key);
  return section >= 0;
}

void ImportOldSaves(const std::string& OldSavesFolder) {
  std::vector<std::string> names;
  GameRoutines::SearchFile(OldSavesFolder, "*.savegame", false, names);
  std::string folder = OldSavesFolder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '\\';
  for (size_t i = names.size(); i-- > 0;) ConvertOldSave(folder, names[i]);
}

}  // namespace GameSettings

namespace Game_Main {

using namespace GameSettings;

namespace {

// Makes each folder of Path that is missing, from the root down (the file layer makes one level at
// a time). Empty when all are there; else the folder that could not be made and the system's reason.
std::string MakeMissingFolders(const std::string& Path) {
  for (size_t end = Path.find_first_of("/\\", 1);; end = Path.find_first_of("/\\", end + 1)) {
    const std::string folder = Path.substr(0, end);
    int error = 0;
    if (!folder.empty() && !zgl::file_Exists(folder) && !platform::MakeFolder(zgl::filePath + folder, &error))
      return platform::ResolveName(folder) + ": " + platform::ErrorText(error);
    if (end == std::string::npos || end + 1 == Path.size()) return {};
  }
}

}  // namespace

void TGame::GetDefaultFolders() {
  DataFolder = DirApp + "data" + "\\";
  const std::string appData = phxHelperClasses::GetSpecialFolderPath(phxHelperClasses::CSIDL_APPDATA);
  SaveGameFolder = appData + "\\" + "Orvelle" + "\\" + "Quorin - Velkaris" + "\\";
  // A Windows account always has its application data folder; a Linux account may have no
  // ~/.local/share yet, or an XDG_DATA_HOME nobody made, and then every save failed. The desktop
  // conventions leave making it to the program.
  MakeMissingFolders(appData);
  if (!zgl::file_Exists(SaveGameFolder)) {
    zgl::file_MakeDir(appData + "\\" + "Orvelle" + "\\");
    if (!zgl::file_Exists(SaveGameFolder)) {
      zgl::file_MakeDir(appData + "\\" + "Orvelle" + "\\" + "Quorin - Velkaris" + "\\");
      if (!zgl::file_Exists(SaveGameFolder)) zgl::file_MakeDir(SaveGameFolder);
    }
  }
  // The game goes on without it (every save then fails and says why): the log tells where it went
  // wrong.
  if (!zgl::file_Exists(SaveGameFolder)) {
    const std::string why = MakeMissingFolders(SaveGameFolder);
    if (!why.empty())
      GameLog::Add("Save folder " + platform::ResolveName(SaveGameFolder) + " cannot be made: " + why);
  }
  TakeSaveFolder();
  ImportOldSaves(DirHome + "QuorinVelkaris");
}

// Two copies on one save folder would undo each other: each writes the settings and profile it
// holds over what the other saved. The copy that comes second ends before it writes anything (no
// settings, no profile, no old save converted, no log, which opens only after this). A folder
// where no lock can be had (one this user may not write to, nor read) keeps nobody out, and its
// saves fail in any case.
void TGame::TakeSaveFolder() {
  const std::string lockFile = SaveGameFolder + LockFileName;
  switch (FSaveFolderLock.Take(zgl::filePath + lockFile)) {
    case platform::FileLock::Outcome::Taken:
      // A save cut short by a crash or a power cut left its temporary file; with the folder held,
      // no other copy is writing one now.
      for (const std::string& name : platform::ListFolder(zgl::filePath + SaveGameFolder, false))
        if (platform::IsReplaceTemporary(name)) platform::RemoveTree(zgl::filePath + SaveGameFolder + name);
      return;
    case platform::FileLock::Outcome::HeldElsewhere:
      throw EGameRunning("The game is already running: only one copy at a time can use the save folder " +
                         platform::ResolveName(SaveGameFolder) + ".");
    case platform::FileLock::Outcome::Failed:
      GameLog::Add("Save folder " + platform::ResolveName(SaveGameFolder) + " cannot be locked (" +
                   platform::ErrorText(FSaveFolderLock.Error()) +
                   "): a second copy of the game would not be kept out");
      return;
  }
}

void TGame::Load() {
  const std::string fileName = SaveGameFolder + SettingsFileName;
  if (!zgl::file_Exists(fileName)) return;
  std::string playerFile;
  // Our writer always writes the section and ends every line: a file without the section is
  // damaged, and the settings of a fresh install (those of Init) stand; a file whose last line has
  // no end was cut short, and what its whole lines hold is taken, the rest as a fresh install has
  // it. Either is kept aside as the next save writes the file anew, never written over; until then
  // it stays where it is, so that a start that ends before it can run reads it again next time.
  bool cut = false;
  const bool read = zgl::ini_LoadFromFile(fileName, &cut);
  if (!read || !HasSection(SettingsSection)) {
    zgl::ini_Free();
    NoteSettingsDamaged(
        read ? "no [" + std::string(SettingsSection) + "] section" : std::string("it cannot be read"),
        "the settings of a fresh install are taken");
    return;
  }
  if (cut) NoteSettingsDamaged("it is cut short", "what it holds whole is taken");
  // A key a whole file lacks takes its missing-key value; one a cut file may have lost keeps the
  // fresh install's.
  const TGameSave unread = cut ? GameSave : TGameSave{.CustomCursor = false, .MusicaTocando = 1};
  const auto readInt = [](const char* Key, int32_t Missing) {
    return zgl::ini_IsKey(SettingsSection, Key) ? zgl::ini_ReadKeyInt(SettingsSection, Key) : Missing;
  };
  const auto readBool = [](const char* Key, bool Missing) {
    return zgl::ini_IsKey(SettingsSection, Key) ? zgl::ini_ReadKeyBool(SettingsSection, Key) : Missing;
  };
  GameSave.DeviceWidth = readInt("DeviceWidth", unread.DeviceWidth);
  GameSave.DeviceHeight = readInt("DeviceHeight", unread.DeviceHeight);
  GameSave.FullScreen = readBool("FullScreen", unread.FullScreen);
  GameSave.CustomCursor = readBool("CustomCursom", unread.CustomCursor);
  GameSave.SfxVolume =
      GameLog::InRange("Settings: SFXVolume", readInt("SFXVolume", unread.SfxVolume), 0, 100, 70);
  GameSave.MusicVolume =
      GameLog::InRange("Settings: MusicVolume", readInt("MusicVolume", unread.MusicVolume), 0, 100, 70);
  // 0 before the first level music, else the track that played last.
  GameSave.MusicaTocando =
      GameLog::InRange("Settings: MusicPlaying", readInt("MusicPlaying", unread.MusicaTocando), 0, 7, 1);
  if (zgl::ini_IsKey(SettingsSection, "Player")) playerFile = zgl::ini_ReadKeyStr(SettingsSection, "Player");
  zgl::ini_Free();

  // The value names a profile inside the save folder: an empty name (the folder itself), one
  // reaching into other folders or one that is no profile's (every profile is a ".sav") names none,
  // since a loaded profile is written back at once and a damaged one is renamed.
  const std::string extension = ".sav";
  if (playerFile.size() <= extension.size() || playerFile.find_first_of("/\\") != std::string::npos ||
      playerFile.compare(playerFile.size() - extension.size(), extension.size(), extension) != 0) {
    return;
  }
  if (!zgl::file_Exists(SaveGameFolder + "/" + playerFile)) return;
  ReadPlayer(playerFile);
}

void TGame::NoteSettingsDamaged(const std::string& Why, const std::string& Taken) {
  FSettingsDamaged = true;
  GameLog::Add("Settings file " + platform::ResolveName(SaveGameFolder + SettingsFileName) + " is damaged (" +
               Why + "): " + Taken + "; it is kept aside when the settings are next saved");
}

void TGame::KeepDamagedSettingsAside() {
  if (FSettingsDamaged && zgl::file_Exists(SaveGameFolder + SettingsFileName)) {
    const std::string shown = platform::ResolveName(SaveGameFolder + SettingsFileName);
    const std::string aside = Player::KeepFileAside(SettingsFileName);
    GameLog::Add(
        "Settings file " + shown +
        (aside.empty() ? ", damaged, could not be renamed: it is written over" : " is kept as " + aside));
  }
  FSettingsDamaged = false;
}

void TGame::KeepDamagedProfileAside() {
  // The menu's list of players may have kept it aside already.
  if (!FDamagedProfile.empty() && zgl::file_Exists(SaveGameFolder + FDamagedProfile))
    Player::KeepDamagedProfileAside(FDamagedProfile, FProfileDamage);
  FDamagedProfile.clear();
}

bool TGame::LoadPlayer(const std::string& AFileName) {
  if (!ReadPlayer(AFileName)) {
    KeepDamagedProfileAside();
    return false;
  }
  WriteBackPlayer();
  return true;
}

bool TGame::ReadPlayer(const std::string& AFileName) {
  auto player = std::make_unique<Player::TPlayer>("");
  if (!player->Read(AFileName)) {
    if (!player->GetDamage().empty()) {
      FDamagedProfile = AFileName;
      FProfileDamage = player->GetDamage();
    }
    return false;
  }
  SetPlayer(std::move(player));
  return true;
}

void TGame::LogWriteBackFailure(const Player::TPlayer& AProfile) {
  const Player::TSaveFailure& writeBack = AProfile.GetWriteBackFailure();
  if (writeBack.Error.empty() || !FWriteBackFailuresLogged.insert(AProfile.GetFileName()).second) return;
  GameLog::Add("Profile " + AProfile.GetFileName() + " could not be written back: " + writeBack.Error);
}

void TGame::WriteBackStartingPlayer() {
  if (FPlayer) WriteBackPlayer();
}

void TGame::WriteBackPlayer() {
  FPlayer->WriteBack();
  // A profile that cannot be written back now will not take this player's progress either: the
  // player is told, as of any save that fails.
  const Player::TSaveFailure& writeBack = FPlayer->GetWriteBackFailure();
  if (!writeBack.Error.empty()) {
    LogWriteBackFailure(*FPlayer);
    FSaveNotice.Report("", writeBack.Reason);
  }
}

void TGame::Save() {
  KeepDamagedProfileAside();
  const std::string settingsError = WriteSettings();
  const std::string profileError = FPlayer ? WriteProfile() : std::string();
  // The game goes on: what is in memory is saved again at the next change.
  FSaveNotice.Report(settingsError, profileError);
}

std::string TGame::WriteSettings() {
  // Only now, as the file is written anew: renamed before, it would be lost to a game that ends
  // without saving.
  KeepDamagedSettingsAside();
  zgl::ini_Free();
  zgl::ini_WriteKeyInt(SettingsSection, "DeviceWidth", GameSave.DeviceWidth);
  zgl::ini_WriteKeyInt(SettingsSection, "DeviceHeight", GameSave.DeviceHeight);
  zgl::ini_WriteKeyBool(SettingsSection, "FullScreen", GameSave.FullScreen);
  zgl::ini_WriteKeyBool(SettingsSection, "CustomCursom", GameSave.CustomCursor);
  zgl::ini_WriteKeyInt(SettingsSection, "SFXVolume", GameSave.SfxVolume);
  zgl::ini_WriteKeyInt(SettingsSection, "MusicVolume", GameSave.MusicVolume);
  zgl::ini_WriteKeyInt(SettingsSection, "MusicPlaying", GameSave.MusicaTocando);
  zgl::ini_WriteKeyStr(SettingsSection, "Player", FPlayer ? FPlayer->GetFileName() : "");
  // A failed write keeps the old file whole; the ini routines log it with the reason.
  std::string why;
  zgl::ini_SaveToFile(SaveGameFolder + SettingsFileName, &why);
  zgl::ini_Free();
  return why;
}

std::string TGame::WriteProfile() {
  try {
    FPlayer->Save();
    return {};
  } catch (const std::exception& error) {
    const Player::TSaveFailure failure = Player::TSaveFailure::Of(error);
    GameLog::Add("Game could not be saved: " + failure.Error);
    return failure.Reason;
  }
}

}  // namespace Game_Main
