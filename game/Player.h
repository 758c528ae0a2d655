#pragma once
// A player profile: name, score, progress, game type, lives, help flags, the four elemental powers,
// the achievement flags and the play statistics; each profile is its own ".sav" file in the save
// folder, named by the moment it was created.
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace phxStreams {
class TStream;
}

namespace Player {

// The most a play counter of a profile holds (tokens of an element broken, levels won in a row
// without a power): far beyond what play reaches, and low enough that counting on never overflows.
constexpr int32_t MaxCount = 1000000000;

enum TGameType : uint8_t { tjMustDefine = 0, tjRelaxed = 1, tjTimed = 2 };

// One flag per tutorial, true until the tutorial has been shown, in file order.
struct THelpInfo {
  bool helpmatch3 = true;
  bool helpwood = true;
  bool helpiron = true;
  bool helpblueforcefield = true;
  bool helporangeforcefield = true;
  bool helptreemana = true;
  bool helptreefull = true;
  bool helpmountainmana = true;
  bool helpmoutainfull = true;
  bool helpwatermana = true;
  bool helpwaterfull = true;
  bool helpfiremana = true;
  bool helpfirefull = true;
};

class TPlayer;

// The four elements, in the order the in-level display lists them.
enum TElemento : uint8_t { elGreen = 0, elYellow = 1, elRed = 2, elBlue = 3 };

// The four elemental powers: green = tree, red = mountain, yellow = fire, blue = water. The record
// belongs to one profile (its owner): what the powers earn goes to that profile.
class TPowers {
 public:
  explicit TPowers(TPlayer* AOwner = nullptr) : FOwner(AOwner) {}
  virtual ~TPowers() = default;

  bool GetGreenLocked() const { return FGreenLocked; }
  bool GetRedLocked() const { return FRedLocked; }
  bool GetYellowLocked() const { return FYellowLocked; }
  bool GetBlueLocked() const { return FBlueLocked; }
  // Each stores the flag, then checks the award for all four unlocked.
  void SetGreenLocked(bool Value);
  void SetRedLocked(bool Value);
  void SetYellowLocked(bool Value);
  void SetBlueLocked(bool Value);

  int32_t GetGreenMana() const { return FGreenMana; }
  int32_t GetRedMana() const { return FRedMana; }
  int32_t GetYellowMana() const { return FYellowMana; }
  int32_t GetBlueMana() const { return FBlueMana; }
  void SetGreenMana(int32_t Value) { FGreenMana = Value; }
  void SetRedMana(int32_t Value) { FRedMana = Value; }
  void SetYellowMana(int32_t Value) { FYellowMana = Value; }
  void SetBlueMana(int32_t Value) { FBlueMana = Value; }

  int32_t GetGreenManaNow() const { return FGreenManaNow; }
  int32_t GetRedManaNow() const { return FRedManaNow; }
  int32_t GetYellowManaNow() const { return FYellowManaNow; }
  int32_t GetBlueManaNow() const { return FBlueManaNow; }
  // The gauge value, cut to the power's cost; a gauge that becomes full plays its sound and, once
  // per profile, opens its tutorial.
  void SetGreenManaNow(int32_t Value) { SetManaNow(elGreen, Value); }
  void SetRedManaNow(int32_t Value) { SetManaNow(elRed, Value); }
  void SetYellowManaNow(int32_t Value) { SetManaNow(elYellow, Value); }
  void SetBlueManaNow(int32_t Value) { SetManaNow(elBlue, Value); }

  // The same fields by element.
  bool GetLocked(TElemento AElemento) const;
  void SetLocked(TElemento AElemento, bool Value);
  int32_t GetMana(TElemento AElemento) const;
  void SetMana(TElemento AElemento, int32_t Value);
  int32_t GetManaNow(TElemento AElemento) const;
  void SetManaNow(TElemento AElemento, int32_t Value);

 private:
  friend class TPlayer;
  void VerifyPowerofElements();
  bool& Locked(TElemento AElemento);
  int32_t& ManaNow(TElemento AElemento);

  TPlayer* FOwner = nullptr;

  bool FGreenLocked = true;
  bool FRedLocked = true;
  bool FYellowLocked = true;
  bool FBlueLocked = true;
  int32_t FGreenMana = 0;
  int32_t FRedMana = 0;
  int32_t FYellowMana = 0;
  int32_t FBlueMana = 0;
  int32_t FGreenManaNow = 0;
  int32_t FRedManaNow = 0;
  int32_t FYellowManaNow = 0;
  int32_t FBlueManaNow = 0;
};

// Nine achievement flags, in file order.
class TAchievementsSave {
 public:
  virtual ~TAchievementsSave() = default;
  std::array<bool, 9> Flags{};  // PowerofElements .. MardukCrystal

  bool GetPowerofElements() const { return Flags[0]; }
  void SetPowerofElements(bool Value) { Flags[0] = Value; }
  bool GetPowerofForest() const { return Flags[1]; }
  void SetPowerofForest(bool Value) { Flags[1] = Value; }
  bool GetPowerofOcean() const { return Flags[2]; }
  void SetPowerofOcean(bool Value) { Flags[2] = Value; }
  bool GetPowerofMind() const { return Flags[3]; }
  void SetPowerofMind(bool Value) { Flags[3] = Value; }
  bool GetPathtotheCastle() const { return Flags[4]; }
  void SetPathtotheCastle(bool Value) { Flags[4] = Value; }
  bool GetPowerofFire() const { return Flags[5]; }
  void SetPowerofFire(bool Value) { Flags[5] = Value; }
  bool GetPowerofMountains() const { return Flags[6]; }
  void SetPowerofMountains(bool Value) { Flags[6] = Value; }
  bool GetBookofQuorin() const { return Flags[7]; }
  void SetBookofQuorin(bool Value) { Flags[7] = Value; }
  bool GetMardukCrystal() const { return Flags[8]; }
  void SetMardukCrystal(bool Value) { Flags[8] = Value; }
};

// Play statistics of one profile (its owner); a counter reaching its threshold awards the owner its
// achievement.
class TPlayerStatistics {
 public:
  explicit TPlayerStatistics(TPlayer* AOwner = nullptr) : FOwner(AOwner) {}
  virtual ~TPlayerStatistics() = default;
  int32_t GetTreesTokens() const { return FTreesTokens; }
  int32_t GetWaterTokens() const { return FWaterTokens; }
  int32_t GetFireTokens() const { return FFireTokens; }
  int32_t GetMountainTokens() const { return FMountainTokens; }
  int32_t GetLevelsWithOutElementalPower() const { return FLevelsWithOutElementalPower; }
  // Each stores the counter, then checks that counter's achievement.
  void SetTreesTokens(int32_t Value);
  void SetWaterTokens(int32_t Value);
  void SetFireTokens(int32_t Value);
  void SetMountainTokens(int32_t Value);
  void SetLevelsWithOutElementalPower(int32_t Value) { FLevelsWithOutElementalPower = Value; }

 private:
  friend class TPlayer;
  TPlayer* FOwner = nullptr;
  int32_t FTreesTokens = 0;
  int32_t FWaterTokens = 0;
  int32_t FFireTokens = 0;
  int32_t FMountainTokens = 0;
  int32_t FLevelsWithOutElementalPower = 0;
};

// A save that failed: the whole error, for the log, and its reason in the system's words, for the
// player (a file that could not be created gives the system's reason alone). Empty when the save
// went through.
struct TSaveFailure {
  std::string Error;
  std::string Reason;
  static TSaveFailure Of(const std::exception& Failure);
};

class TPlayer {
 public:
  // A new profile named AName, its file name taken from the current date and time.
  explicit TPlayer(const std::string& AName);
  virtual ~TPlayer() = default;
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  // Starts the player over; name, file name, achievements and statistics stay.
  void ResetPlayer();
  // Reads the profile AFileName of the save folder; false (never an exception) when it cannot be
  // opened or read whole. A file that opens but cannot be read whole is damaged: it is renamed
  // aside (KeepDamagedProfileAside). A profile read
  // whole is written back at once (WriteBack); why it could not be is kept (GetWriteBackFailure) for
  // whoever loaded it to log (the game does, once per profile) and, taking it into play, to tell.
  bool Load(const std::string& AFileName);
  // Load without the writing back, nor the renaming of a damaged file (GetDamage tells why it is
  // one): the start reads the profile before it knows whether it can run, and a start that cannot
  // run leaves the save folder as it found it.
  bool Read(const std::string& AFileName);
  // Why the file the last Read or Load could not read whole is damaged; empty when it was read
  // whole, missing or could not be opened.
  const std::string& GetDamage() const { return FDamage; }
  // Writes the profile just read back whole; why it could not is kept (GetWriteBackFailure) for
  // whoever takes the profile into play to tell.
  void WriteBack();
  // Why the last WriteBack could not write the profile; empty when it did, or after a Read.
  const TSaveFailure& GetWriteBackFailure() const { return FWriteBackFailure; }
  // Writes the whole profile to its file in the save folder; errors reach the caller.
  void Save();
  // Only clears the game-wide CompletouLevelMasFaltaMudarPlayer ("a won level waits to be
  // recorded"); it raises no level.
  void ProximoLevel();
  // The win of a level is recorded (the active level raised, the profile saved): nothing waits
  // for it any more, neither the profile's PassouLevel nor the game-wide flag.
  void VitoriaRegistrada();
  void DesabilitaHints() { FMostraHints = false; }

  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& GetFileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  float GetScore() const { return FScore; }
  void SetScore(float Value);
  // Points already won that the screen is still counting into the score (the bonus of a level
  // just won): they are the player's, and the profile is saved with them in its score, so a game
  // that stops before the count is over loses none of them.
  float GetPontosAContar() const { return FPontosAContar; }
  void SetPontosAContar(float Value) { FPontosAContar = Value; }
  // Moves APontos into the score, as counted on the screen: from the points still to count, as far
  // as they go.
  void ContaPontos(float APontos);
  int32_t GetActiveLevel() const { return FActiveLevel; }
  void SetActiveLevel(int32_t Value) { FActiveLevel = Value; }
  int32_t GetLevelsPlayed() const { return FLevelsPlayed; }
  void SetLevelsPlayed(int32_t Value) { FLevelsPlayed = Value; }
  TGameType GetTipoJogo() const { return FTipoJogo; }
  void SetTipoJogo(TGameType Value) { FTipoJogo = Value; }
  int32_t GetLives() const { return FLives; }
  void SetLives(int32_t Value) { FLives = Value; }
  bool GetIntro() const { return FIntro; }
  void SetIntro(bool Value) { FIntro = Value; }
  float GetNextExtraLife() const { return FNextExtraLife; }
  void SetNextExtraLife(float Value);
  bool GetJaMostrouHistoria() const { return FJaMostrouHistoria; }
  void SetJaMostrouHistoria(bool Value) { FJaMostrouHistoria = Value; }
  bool GetMostraHints() const { return FMostraHints; }
  void SetMostraHints(bool Value) { FMostraHints = Value; }
  bool GetPassouLevel() const { return FPassouLevel; }
  void SetPassouLevel(bool Value) { FPassouLevel = Value; }
  TPowers* GetPowers() const { return FPowers.get(); }
  // The profile becomes the owner of the record it is given.
  void SetPowers(std::unique_ptr<TPowers> Value);
  TAchievementsSave* GetAchievementsSave() const { return FAchievementsSave.get(); }
  TPlayerStatistics* GetStatistics() const { return FStatistics.get(); }

  THelpInfo HelpInfo;

 private:
  // The fields after the name, in file order; a stream error when the file ends before the last.
  void ReadFields(phxStreams::TStream& Stream, const std::string& What);

  std::string FName;
  std::string FFileName;
  float FScore = 0;
  float FPontosAContar = 0;
  int32_t FActiveLevel = 1;
  int32_t FLevelsPlayed = 0;
  TGameType FTipoJogo = tjMustDefine;
  int32_t FLives = 5;
  bool FIntro = false;
  float FNextExtraLife = 0;
  bool FJaMostrouHistoria = false;
  bool FMostraHints = true;
  bool FPassouLevel = false;
  std::unique_ptr<TPowers> FPowers;
  std::unique_ptr<TAchievementsSave> FAchievementsSave;
  std::unique_ptr<TPlayerStatistics> FStatistics;
  TSaveFailure FWriteBackFailure;
  std::string FDamage;
};

// Renames the profile FileName, damaged (Why), aside (KeepFileAside) with a log line; the name it
// is kept under is handed to TakeDamagedProfiles, to tell the player.
void KeepDamagedProfileAside(const std::string& FileName, const std::string& Why);

// The names damaged profiles were kept aside under since the last call, in the order they were
// found; the list is emptied.
std::vector<std::string> TakeDamagedProfiles();

// Renames the file FileName of the save folder, which cannot be read whole, to a name beside it
// that nothing reads, never over another: "<name>.damaged", else "<name>.2.damaged" and on. The
// name it is kept under; empty when it could not be renamed.
std::string KeepFileAside(const std::string& FileName);

// The file name of a profile created at the given local time: "ddmmyyyyhhnnsszzz.sav".
std::string ProfileFileName(int Day, int Month, int Year, int Hour, int Minute, int Second, int Millisecond);

}  // namespace Player
