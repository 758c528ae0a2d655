/*
 * Keeps a player's profile (score, lives, help and achievement flags, elemental powers and token
 * counters) and stores it as a binary file in the save folder. Save writes the fields in one fixed
 * order and ReadFields reads them back in the same order. Load reads a profile and, when it reads
 * whole, writes it straight back. A file that cannot be read whole is kept aside and its name
 * queued for TakeDamagedProfiles. Setters on TPowers, TPlayerStatistics and the score carry side
 * effects: achievement awards, the power sound and tutorial, and extra lives in timed games;
 * TPowers and TPlayerStatistics reach their player through FOwner.
 */
#include "game/Player.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxStreams.h"
#include "engine/zgl_file.h"
#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Elements.h"
#include "game/Game.h"
#include "game/GameLog.h"
#include "game/Tutorials.h"
#include "game/achievements.h"
#include "platform/files.h"

namespace Player {

using namespace phxClasses;
using namespace phxStreams;

namespace {

// Points a timed game must gain for each extra life; FNextExtraLife counts down from this.
constexpr float ExtraLifePoints = 50000;

// Named by the moment of creation; a name already taken in the save folder (two profiles made
// within one millisecond) moves on by a millisecond, so no profile overwrites another.
std::string NowFileName() {
  // Truncated to whole milliseconds, so each step below moves the name by exactly one millisecond.
  auto moment = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  for (;;) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    // The count since the epoch is in milliseconds, so its last three digits are the millisecond
    // within the second.
    const auto millis = moment.time_since_epoch().count() % 1000;
    std::tm local{};
    // tm_mon starts at 0 and tm_year counts from 1900, hence the +1 and +1900 below.
    localtime_r(&seconds, &local);
    std::string name = ProfileFileName(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour,
                                       local.tm_min, local.tm_sec, static_cast<int>(millis));
    if (!zgl::file_Exists(Game_Main::SaveGameFolder + name)) return name;
    moment += std::chrono::milliseconds(1);
  }
}

// A bool takes one byte, 1 or 0; on reading, any nonzero byte is true.
void WriteBool(TStream& Stream, bool Value) { Stream.WriteValue<uint8_t>(Value ? 1 : 0); }
bool ReadBool(TStream& Stream) { return Stream.ReadValue<uint8_t>() != 0; }

// Index must be 0 to 12; this order is the order of the flags in the file, so reordering it
// changes the layout of every saved profile.
bool* HelpFlag(THelpInfo& Help, int Index) {
  bool* flags[] = {
      &Help.helpmatch3,           &Help.helpwood,      &Help.helpiron,      &Help.helpblueforcefield,
      &Help.helporangeforcefield, &Help.helptreemana,  &Help.helptreefull,  &Help.helpmountainmana,
      &Help.helpmoutainfull,      &Help.helpwatermana, &Help.helpwaterfull, &Help.helpfiremana,
      &Help.helpfirefull};
  return flags[Index];
}
// Must equal the number of entries in HelpFlag's array.
constexpr int HelpFlagCount = 13;

std::string ProfilePath(const std::string& FileName) { return Game_Main::SaveGameFolder + FileName; }

// A function-local static, so the list exists whenever it is first reached; names gather across
// loads until TakeDamagedProfiles empties it.
std::vector<std::string>& DamagedList() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

// A profile that cannot be read whole is never written over, nor deleted: it is renamed beside
// the others, under a name the list of profiles does not read, and the player is told.
void KeepDamagedProfileAside(const std::string& FileName, const std::string& Why) {
  // Resolved before the rename, so the log names the file as it was.
  const std::string shown = platform::ResolveName(ProfilePath(FileName));
  std::string aside = KeepFileAside(FileName);
  if (!aside.empty()) {
    GameLog::Add("Profile " + shown + " is damaged (" + Why + "): it is kept as " + aside +
                 " and not loaded");
  } else {
    // When the rename fails, the file's own name is listed instead.
    aside = FileName;
    GameLog::Add("Profile " + shown + " is damaged (" + Why +
                 ") and could not be renamed: it is left as it is");
  }
  // Every damaged profile is listed, renamed or not.
  DamagedList().push_back(aside);
}

std::string KeepFileAside(const std::string& FileName) {
  // The stem drops the last extension: "x.sav" gives "x"; a name with no dot is kept whole.
  const size_t dot = FileName.rfind('.');
  const std::string stem = dot == std::string::npos ? FileName : FileName.substr(0, dot);
  std::string aside = stem + ".damaged";
  // Takes the first free name of "x.damaged", "x.2.damaged", "x.3.damaged" and so on, so an
  // earlier damaged copy is never overwritten.
  for (int n = 2; zgl::file_Exists(ProfilePath(aside)); ++n)
    aside = stem + "." + std::to_string(n) + ".damaged";
  // An empty result means the rename failed.
  return platform::RenameFile(ProfilePath(FileName), ProfilePath(aside)) ? aside : std::string();
}

std::string ProfileFileName(int Day, int Month, int Year, int Hour, int Minute, int Second, int Millisecond) {
  char text[32];
  // Zero-padded day, month, year, hour, minute and second, then three millisecond digits: 21
  // characters for in-range values, within the 32-byte buffer.
  std::snprintf(text, sizeof text, "%02d%02d%04d%02d%02d%02d%03d.sav", Day, Month, Year, Hour, Minute, Second,
                Millisecond);
  return text;
}

// ---- TPowers ----

bool& TPowers::Locked(TElemento AElemento) {
  // AElemento must be 0 to 3; all four element arrays in TPowers list Green, Yellow, Red, Blue in
  // this one order.
  bool* flags[] = {&FGreenLocked, &FYellowLocked, &FRedLocked, &FBlueLocked};
  return *flags[AElemento];
}

int32_t& TPowers::ManaNow(TElemento AElemento) {
  int32_t* values[] = {&FGreenManaNow, &FYellowManaNow, &FRedManaNow, &FBlueManaNow};
  return *values[AElemento];
}

// The const_cast only reuses the lookup; nothing is written.
bool TPowers::GetLocked(TElemento AElemento) const { return const_cast<TPowers*>(this)->Locked(AElemento); }

// Each lock change reruns the award check.
void TPowers::SetLocked(TElemento AElemento, bool Value) {
  Locked(AElemento) = Value;
  VerifyPowerofElements();
}

int32_t TPowers::GetMana(TElemento AElemento) const {
  const int32_t values[] = {FGreenMana, FYellowMana, FRedMana, FBlueMana};
  return values[AElemento];
}

void TPowers::SetMana(TElemento AElemento, int32_t Value) {
  int32_t* values[] = {&FGreenMana, &FYellowMana, &FRedMana, &FBlueMana};
  *values[AElemento] = Value;
}

int32_t TPowers::GetManaNow(TElemento AElemento) const {
  return const_cast<TPowers*>(this)->ManaNow(AElemento);
}

// Sound and tutorial fire only when the gauge crosses the cost: with cost 100, going from 80 to
// 120 plays them and stores 100; going from 100 to 120 does neither.
void TPowers::SetManaNow(TElemento AElemento, int32_t Value) {
  const int32_t custo = Elements::Elemento(AElemento).Custo;
  int32_t& gauge = ManaNow(AElemento);
  if (gauge < custo && Value >= custo) {
    if (Game_Main::Game) Game_Main::Game->PlaySfx("sfx_powerfull");
    // The tutorial belongs to the player at the board: only the current profile opens it.
    if (FOwner != nullptr && Game_Main::Game && Game_Main::Game->GetPlayer() == FOwner)
      Tutorials::MostraTutorialPoder(*FOwner, Elements::Elemento(AElemento).Cheio, AElemento, true);
  }
  // The gauge never holds more than the element's cost.
  gauge = Value > custo ? custo : Value;
}

void TPowers::SetGreenLocked(bool Value) { SetLocked(elGreen, Value); }
void TPowers::SetRedLocked(bool Value) { SetLocked(elRed, Value); }
void TPowers::SetYellowLocked(bool Value) { SetLocked(elYellow, Value); }
void TPowers::SetBlueLocked(bool Value) { SetLocked(elBlue, Value); }

void TPowers::VerifyPowerofElements() {
  // Awards only when all four elements are unlocked and an owner is set.
  if (FGreenLocked || FRedLocked || FYellowLocked || FBlueLocked || FOwner == nullptr) return;
  achievements::Premia(*FOwner, achievements::akPowerofElements);
}

// ---- TPlayerStatistics ----

namespace {

// Premia is called on every set at or above the threshold, not only on the first crossing.
void VerificaContagem(TPlayer* AOwner, int32_t AValue, int32_t AThreshold,
                      achievements::TAchievementKind AKind) {
  if (AOwner != nullptr && AValue >= AThreshold) achievements::Premia(*AOwner, AKind);
}

}  // namespace

void TPlayerStatistics::SetTreesTokens(int32_t Value) {
  FTreesTokens = Value;
  VerificaContagem(FOwner, Value, 5000, achievements::akPowerofForest);
}

void TPlayerStatistics::SetWaterTokens(int32_t Value) {
  FWaterTokens = Value;
  VerificaContagem(FOwner, Value, 7000, achievements::akPowerofOcean);
}

void TPlayerStatistics::SetFireTokens(int32_t Value) {
  FFireTokens = Value;
  VerificaContagem(FOwner, Value, 9000, achievements::akPowerofFire);
}

void TPlayerStatistics::SetMountainTokens(int32_t Value) {
  FMountainTokens = Value;
  VerificaContagem(FOwner, Value, 12000, achievements::akPowerofMountains);
}

// ---- TPlayer ----

TPlayer::TPlayer(const std::string& AName)
    : FName(AName),
      FAchievementsSave(std::make_unique<TAchievementsSave>()),
      FStatistics(std::make_unique<TPlayerStatistics>(this)) {
  // ResetPlayer leaves the game type undecided, so the SetNextExtraLife call below only stores the
  // countdown.
  ResetPlayer();
  FFileName = NowFileName();
  SetNextExtraLife(ExtraLifePoints);
}

void TPlayer::ResetPlayer() {
  FScore = 0;
  FPontosAContar = 0;
  FLives = 5;
  FIntro = false;
  FTipoJogo = tjMustDefine;
  FActiveLevel = 1;
  FLevelsPlayed = 0;
  HelpInfo = THelpInfo{};
  FPassouLevel = false;
  FJaMostrouHistoria = false;
  FMostraHints = true;
  // A fresh TPowers replaces any earlier one, owned by this player.
  FPowers = std::make_unique<TPowers>(this);
}

void TPlayer::SetPowers(std::unique_ptr<TPowers> Value) {
  FPowers = std::move(Value);
  // The owner is pointed at this player so awards and the tutorial reach it.
  if (FPowers) FPowers->FOwner = this;
}

std::vector<std::string> TakeDamagedProfiles() {
  std::vector<std::string> names;
  // Swapping empties the shared list, so each name is handed out once.
  names.swap(DamagedList());
  return names;
}

void TPlayer::ProximoLevel() { Game_Main::CompletouLevelMasFaltaMudarPlayer = false; }

void TPlayer::VitoriaRegistrada() {
  FPassouLevel = false;
  ProximoLevel();
}

void TPlayer::SetScore(float Value) {
  // The countdown drops by the score gained: with 1000 left, going from 200 to 1500 gives -300,
  // which in a timed game grants a life and restarts at 50000, dropping the 300 excess.
  SetNextExtraLife(FNextExtraLife - (Value - FScore));
  FScore = Value;
}

void TPlayer::ContaPontos(float APontos) {
  // Pending points shrink by what is counted, never below zero: 300 pending and 100 counted leave
  // 200; 100 pending and 300 counted leave 0.
  FPontosAContar = APontos < FPontosAContar ? FPontosAContar - APontos : 0;
  SetScore(FScore + APontos);
}

void TPlayer::SetNextExtraLife(float Value) {
  FNextExtraLife = Value;
  // Only a timed game whose countdown has gone below zero gains a life.
  if (FTipoJogo != tjTimed || Value >= 0) return;
  FLives += 1;
  FNextExtraLife = ExtraLifePoints;
  // The news rises over the display, on the board being played.
  if (Board::TBoard* board = Board::BoardMestre)
    Board::BoardLink().TextFadeOut(board, phxTypes::Vector2f(892, 630),
                                   Board::BoardLink().TranslateTag("extralife"), Board::tfoExtraFile);
  if (Game_Main::Game) Game_Main::Game->PlaySfx("sfx_extralife");
}

TSaveFailure TSaveFailure::Of(const std::exception& Failure) {
  // A file-creation error contributes its own reason; any other failure uses its message for both
  // parts.
  const auto* notCreated = dynamic_cast<const EFCreateError*>(&Failure);
  return TSaveFailure{Failure.what(), notCreated ? notCreated->Reason() : Failure.what()};
}

bool TPlayer::Load(const std::string& AFileName) {
  // A false return with no damage recorded means the file could not be opened; it is left where it
  // is.
  if (!Read(AFileName)) {
    if (!FDamage.empty()) KeepDamagedProfileAside(AFileName, FDamage);
    return false;
  }
  // A failed write-back is kept in FWriteBackFailure and the load still succeeds.
  WriteBack();
  return true;
}

bool TPlayer::Read(const std::string& AFileName) {
  const std::string what = "Profile " + AFileName;
  // Both results are cleared so they describe only this read.
  FWriteBackFailure = TSaveFailure{};
  FDamage.clear();
  std::string damage;  // why the file cannot be read whole
  try {
    TFileStream stream(ProfilePath(AFileName), fmOpenRead | fmShareDenyNone);
    // The file name is taken only once the file has opened.
    FFileName = AFileName;
    try {
      ReadString(stream, FName);
    } catch (const std::exception& error) {
      damage = std::string("its name cannot be read: ") + error.what();
    }
    try {
      // After a failed name read, the other fields are not attempted.
      if (damage.empty()) ReadFields(stream, what);
    } catch (const EReadError&) {
      // Only a read past the end counts as damage here; any other exception reaches the outer
      // handler, is logged, and leaves the file in place.
      damage = "it ends after " + std::to_string(stream.GetSize()) + " bytes, before its last field";
    }
  } catch (const std::exception& error) {
    // Failures caught here set no damage, so Load neither renames the file nor lists it.
    GameLog::Add(what + " could not be read: " + error.what());
    return false;
  }
  if (!damage.empty()) {
    FDamage = damage;
    return false;
  }
  // A level that was passed but not yet advanced when saved is advanced now.
  if (FPassouLevel) ProximoLevel();
  FPassouLevel = false;
  // The score read holds whatever was still being counted when it was saved.
  FPontosAContar = 0;
  return true;
}

void TPlayer::WriteBack() {
  FWriteBackFailure = TSaveFailure{};
  // The profile was read whole: it stands even when it cannot be written back now.
  try {
    Save();
  } catch (const std::exception& error) {
    FWriteBackFailure = TSaveFailure::Of(error);
  }
}

void TPlayer::ReadFields(TStream& Stream, const std::string& What) {
  // Must follow the exact field order of Save.
  FScore = Stream.ReadValue<float>();
  for (int i = 0; i < HelpFlagCount; ++i) *HelpFlag(HelpInfo, i) = ReadBool(Stream);
  // Held to tjMustDefine..tjTimed, with tjMustDefine as the fallback.
  FTipoJogo = static_cast<TGameType>(GameLog::InRange(What + ": game type", Stream.ReadValue<uint8_t>(),
                                                      tjMustDefine, tjTimed, tjMustDefine));
  FJaMostrouHistoria = ReadBool(Stream);
  FMostraHints = ReadBool(Stream);
  FLevelsPlayed = Stream.ReadValue<int32_t>();
  FPassouLevel = ReadBool(Stream);
  // 111 is one past the last level: the game is finished.
  FActiveLevel = GameLog::InRange(What + ": active level", Stream.ReadValue<int32_t>(), 1, 111, 1);
  // One byte per achievement flag, as many as Flags holds.
  for (bool& flag : FAchievementsSave->Flags) flag = ReadBool(Stream);
  TPowers& powers = *FPowers;
  // Reading restores the flags without running the award check.
  powers.FBlueLocked = ReadBool(Stream);
  powers.FRedLocked = ReadBool(Stream);
  powers.FGreenLocked = ReadBool(Stream);
  powers.FYellowLocked = ReadBool(Stream);
  powers.SetBlueMana(Stream.ReadValue<int32_t>());
  powers.SetRedMana(Stream.ReadValue<int32_t>());
  powers.SetGreenMana(Stream.ReadValue<int32_t>());
  powers.SetYellowMana(Stream.ReadValue<int32_t>());
  // The counters too: a profile read awards nothing. Each is held to what play can count, so
  // that counting on from it never overflows.
  const auto counter = [&](const char* Name) {
    const int32_t value = Stream.ReadValue<int32_t>();
    // A negative count becomes 0 and one above MaxCount becomes MaxCount.
    return GameLog::InRange(What + ": " + Name, value, 0, MaxCount, value < 0 ? 0 : MaxCount);
  };
  FStatistics->FTreesTokens = counter("tree tokens");
  FStatistics->FWaterTokens = counter("water tokens");
  FStatistics->FFireTokens = counter("fire tokens");
  FStatistics->FMountainTokens = counter("mountain tokens");
  FStatistics->FLevelsWithOutElementalPower = counter("levels without an elemental power");
}

void TPlayer::Save() {
  TMemoryStream bytes;
  WriteWideString(bytes, FName);
  // Points still being counted are saved as part of the score, which is why Read clears
  // FPontosAContar.
  bytes.WriteValue<float>(FScore + FPontosAContar);
  for (int i = 0; i < HelpFlagCount; ++i) WriteBool(bytes, *HelpFlag(HelpInfo, i));
  // The game type is stored in a single byte.
  bytes.WriteValue<uint8_t>(FTipoJogo);
  WriteBool(bytes, FJaMostrouHistoria);
  WriteBool(bytes, FMostraHints);
  bytes.WriteValue<int32_t>(FLevelsPlayed);
  WriteBool(bytes, FPassouLevel);
  bytes.WriteValue<int32_t>(FActiveLevel);
  for (bool flag : FAchievementsSave->Flags) WriteBool(bytes, flag);
  // Locks and mana are written Blue, Red, Green, Yellow, the order ReadFields expects, not the
  // order of TPowers' own arrays.
  WriteBool(bytes, FPowers->GetBlueLocked());
  WriteBool(bytes, FPowers->GetRedLocked());
  WriteBool(bytes, FPowers->GetGreenLocked());
  WriteBool(bytes, FPowers->GetYellowLocked());
  bytes.WriteValue<int32_t>(FPowers->GetBlueMana());
  bytes.WriteValue<int32_t>(FPowers->GetRedMana());
  bytes.WriteValue<int32_t>(FPowers->GetGreenMana());
  bytes.WriteValue<int32_t>(FPowers->GetYellowMana());
  bytes.WriteValue<int32_t>(FStatistics->GetTreesTokens());
  bytes.WriteValue<int32_t>(FStatistics->GetWaterTokens());
  bytes.WriteValue<int32_t>(FStatistics->GetFireTokens());
  bytes.WriteValue<int32_t>(FStatistics->GetMountainTokens());
  bytes.WriteValue<int32_t>(FStatistics->GetLevelsWithOutElementalPower());
  // Written beside the profile and renamed over it, so a failed save keeps the previous file.
  WriteFileReplacing(ProfilePath(FFileName), bytes);
}

}  // namespace Player
