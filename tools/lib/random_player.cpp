#include "tools/lib/random_player.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <sstream>
#include <utility>

#include "game/Board.h"
#include "game/BoardGame.h"
#include "game/Elements.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/LevelFile.h"
#include "game/Player.h"
#include "platform/periodic_watch.h"
#include "platform/stop_signals.h"
#include "scene/phxHiddenObject_random.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_driver.h"
#include "tools/lib/random_player_judge.h"
#include "tools/lib/random_player_plan.h"
#include "tools/lib/random_player_view.h"

namespace random_play {

namespace {

using game_driver::Driver;

// How often, on average, the player stops the game and starts it again, in frames.
constexpr int kFramesBetweenStops = 5000;

// The ways the player stops the program from outside its menu.
enum class StopKind { CloseRequest, Terminate, Hangups };

// Drives the game: each frame it looks, has the judge judge, now and then stops the program, and
// plays the next step of the plan.
class RandomPlayer {
 public:
  RandomPlayer(const Options& O, Report& Out)
      : FDice(O.Seed),
        FFramesLeft(O.Frames),
        FReport(Out),
        FEachFrame(O.EachFrame),
        FJudge(Out),
        FPlan(FDice, Out) {
    // A third of the games start from a profile near the end of the map, with powers to unlock
    // and to use, so that the ending and the powers come within a run's frames.
    FNearTheEnd = FDice.Uniform() < 0.35;
  }

  // One frame of the run: judges, then plays the next step of the plan. True once the run is over
  // (its frames played, or a fault found).
  bool Frame(Driver& D) {
    if (!FSeeded) SeedTheGame();
    ++FReport.Frames;
    FHeartbeat.fetch_add(1, std::memory_order_relaxed);
    --FFramesLeft;
    if (FEachFrame) FEachFrame();
    const View now = Look();
    if (FTally.Observe(now, FReport)) EnterLevel();
    if (now.Ident == int32_t(GameScreens::ScreenMainMenu)) MoveNearTheEnd();
    // The menu's Exit: the program closes its screens on its way out, and starts again.
    if (now.Exiting && !FJudge.Closing() && FFramesLeft > 0) {
      const bool outside = platform::StopSignalled();
      if (!outside) FReport.Count("exit");
      Closing(outside ? "a stop from outside" : "Exit");
    }
    FJudge.Frame(now, D.FrameSeconds(), FIdle);
    if (FJudge.Failed() || FFramesLeft <= 0) return true;
    if (FJudge.Closing()) return false;  // the program is on its way out
    if (FDice.Between(1, kFramesBetweenStops) == 1) {
      Stop(D);
      return false;
    }
    Step next = FPlan.Next(now);
    FIdle = next.Idle;
    if (next.Do) next.Do(D);
    if (next.Answers) FJudge.Answered();
    if (!next.WayOut.empty()) FJudge.Tried(next.WayOut, now);
    if (next.Swap && now.BoardPlays) FJudge.Swapped();
    return false;
  }

  int FramesLeft() const { return FFramesLeft; }
  // Whether the player asked the program to stop (its own signal, not one from outside).
  bool AskedToStop() const { return FAskedToStop; }
  // Frames played so far; read by the watchdog from its own thread.
  const std::atomic<int>& Heartbeat() const { return FHeartbeat; }

  // The program's run returned.
  void Ended() {
    FJudge.Ended();
    std::lock_guard<std::mutex> lock(FStopMutex);
    FStopUnderWay.clear();
  }
  // The stop the program is ending on, if any; read by the watchdog from its own thread.
  std::string StopUnderWay() const {
    std::lock_guard<std::mutex> lock(FStopMutex);
    return FStopUnderWay;
  }

  void Restarted() {
    FAskedToStop = false;
    FPlan.Clear();
    FSeeded = false;
    FIdle = false;
    FTally.Restarted();
    FJudge.Restarted();
  }

 private:
  // The game's own random numbers follow the seed too, so that a seed plays the same game.
  void SeedTheGame() {
    FSeeded = true;
    const auto seed = static_cast<uint32_t>(FDice.Draw());
    std::srand(seed);
    Board::BoardLink().Randomize(seed);
    phxHiddenObject::SceneRandomize(seed);
  }

  void EnterLevel() {
    FPlan.EnterLevel();
    Player::TPlayer* player = ThePlayer();
    if (!player) return;
    FReport.HighestLevel = std::max(FReport.HighestLevel, player->GetActiveLevel());
    if (player->GetTipoJogo() == Player::tjTimed) FReport.Count("timed level");
  }

  // A close request, SIGTERM, or several SIGHUPs at once, as a terminal that closes sends them.
  // Every one of them is a request to stop: a second signal ends the process at once only when it
  // is a SIGINT or SIGTERM half a second or more after the first, and a SIGHUP never does. The
  // SIGHUPs after the first come within that half second, and are sent as the stop requests they
  // are.
  void Stop(Driver& D) {
    FPlan.Clear();
    D.SetLeftButton(false);
    switch (static_cast<StopKind>(FDice.Between(0, 2))) {
      case StopKind::CloseRequest:
        Stopping("a close request");
        D.AskToClose();
        break;
      case StopKind::Terminate:
        Stopping("SIGTERM");
        ::raise(SIGTERM);
        break;
      case StopKind::Hangups:
        Stopping("several SIGHUPs");
        ::raise(SIGHUP);
        for (int i = FDice.Between(1, 3); i > 0; --i) platform::RequestStop(platform::StopCause::Hangup);
        break;
    }
  }

  void Stopping(const std::string& Stop) {
    FAskedToStop = true;
    Trace(FReport, Stop);
    FReport.Count("stop: " + Stop);
    Closing(Stop);
  }

  void Closing(const std::string& Stop) {
    FJudge.Stopping(Stop);
    std::lock_guard<std::mutex> lock(FStopMutex);
    FStopUnderWay = Stop;
  }

  // The new profile of a game that starts near the end: moved to one of the map's last levels,
  // each power either a little short of unlocking or unlocked with its gauge full.
  void MoveNearTheEnd() {
    Player::TPlayer* player = ThePlayer();
    if (!FNearTheEnd || !player || player->GetActiveLevel() != 1 || player->GetLevelsPlayed() != 0) return;
    FNearTheEnd = false;
    player->SetActiveLevel(LevelFile::MapLevelCount - FDice.Between(0, kEndLevels - 1));
    Player::TPowers& powers = *player->GetPowers();
    for (const Player::TElemento element : Elements::Todos) {
      const Elements::TElementoInfo& info = Elements::Elemento(element);
      if (FDice.Uniform() < 0.5) {
        powers.SetMana(element, info.Desbloqueio - 1);
      } else {
        powers.SetMana(element, info.Desbloqueio);
        powers.SetLocked(element, false);
        powers.SetManaNow(element, info.Custo);
      }
    }
    Trace(FReport, "the profile starts at level " + std::to_string(player->GetActiveLevel()));
    FReport.Count("start near the end");
  }

  Dice FDice;
  int FFramesLeft;
  Report& FReport;
  std::function<void()> FEachFrame;
  Judge FJudge;
  Planner FPlan;
  Tally FTally;
  bool FSeeded = false;
  bool FIdle = false;
  bool FNearTheEnd = false;
  bool FAskedToStop = false;
  std::atomic<int> FHeartbeat{0};
  mutable std::mutex FStopMutex;
  std::string FStopUnderWay;
};

// The game's step of a frame, in milliseconds: each seed plays at one of the rates a machine may
// run at.
double FrameMillisecondsFor(uint64_t Seed) {
  constexpr double rates[] = {1000.0 / 60, 1000.0 / 30, 50, 100};
  return rates[Seed % 4];
}

// Watches the frames from a thread of its own: a frame that runs on for Seconds() of the machine's
// time hangs, and the run ends there with the actions that led to it.
class Watchdog {
 public:
  Watchdog(const std::atomic<int>& Heartbeat, std::function<double()> Seconds, std::function<void()> OnHang)
      : FHeartbeat(Heartbeat),
        FSeconds(std::move(Seconds)),
        FOnHang(std::move(OnHang)),
        FSeen(Heartbeat.load()),
        FWatch(std::chrono::milliseconds(200), [this] { Look(); }) {}

 private:
  using Clock = std::chrono::steady_clock;

  void Look() {
    const int now = FHeartbeat.load();
    if (now != FSeen) {
      FSeen = now;
      FSince = Clock::now();
    } else if (std::chrono::duration<double>(Clock::now() - FSince).count() > FSeconds()) {
      FOnHang();
      std::_Exit(1);
    }
  }

  const std::atomic<int>& FHeartbeat;
  const std::function<double()> FSeconds;
  const std::function<void()> FOnHang;
  int FSeen;                                // the heartbeat at the last look
  Clock::time_point FSince = Clock::now();  // since when it has stood still
  platform::PeriodicWatch FWatch;           // last: it reads the others
};

}  // namespace

bool DataHolds(int32_t Level) {
  return (Level >= 1 && Level <= kDataLevels) ||
         (Level > LevelFile::MapLevelCount - kEndLevels && Level <= LevelFile::MapLevelCount);
}

void WriteData(const std::string& ProgramFolder) {
  game_data::DataParts parts;
  parts.Sounds = false;
  parts.Levels = kDataLevels;
  game_data::WriteDataFolderAlone(ProgramFolder + "/data", parts);
  const std::string levels = ProgramFolder + "/data/levels/";
  for (int32_t level = 1; level <= kDataLevels; ++level) {
    const std::string file = levels + LevelFile::MapLevelFileName(level);
    LevelFile::TLevelFile written = LevelFile::LoadLevelFile(file);
    written.LevelTime = std::min(written.LevelTime, kDataLevelSeconds);
    LevelFile::SaveLevelFile(file, written);
  }
  // The map's last levels, for the games that start near the end: the first ones again.
  for (int32_t i = 0; i < kEndLevels; ++i) {
    const int32_t level = LevelFile::MapLevelCount - kEndLevels + 1 + i;
    LevelFile::SaveLevelFile(levels + LevelFile::MapLevelFileName(level),
                             LevelFile::LoadLevelFile(levels + LevelFile::MapLevelFileName(1 + i)));
  }
}

Report Play(const Options& O) {
  Report report;
  report.Seed = O.Seed;
  report.FrameMilliseconds = FrameMillisecondsFor(O.Seed);
  RandomPlayer player(O, report);
  game_driver::RunOptions run;
  run.ProgramFolder = O.ProgramFolder;
  run.HomeFolder = O.HomeFolder;
  run.FrameMilliseconds = report.FrameMilliseconds;
  // A stop under way has its own bound, and the fault names it.
  const auto seconds = [&player, &O] {
    return player.StopUnderWay().empty() ? O.HangSeconds : std::min(O.HangSeconds, kCloseMachineSeconds);
  };
  const Watchdog watchdog(player.Heartbeat(), seconds, [&report, &O, &player, seconds] {
    const std::string stop = player.StopUnderWay();
    const std::string waited = std::to_string(int(seconds())) + " s of the machine's time";
    report.Fault = TFault{report.Frames, "",
                          stop.empty() ? "a frame has run for " + waited + ": the game hangs"
                                       : "the stop by " + stop + " has not ended the program in " + waited +
                                             " (a frame runs on)"};
    if (O.OnHang) {
      O.OnHang(report);
    } else {
      std::fputs(Details(report).c_str(), stdout);
    }
    std::fflush(stdout);
  });
  // Each start plays until the frames are spent, or the player leaves by the menu's Exit or stops
  // the program.
  while (player.FramesLeft() > 0 && !report.Fault) {
    ++report.Starts;
    player.Restarted();
    run.MaxFrames = player.FramesLeft() + 2;
    try {
      Driver::Run(run, {[&player](Driver& D) { return player.Frame(D); }});
    } catch (const std::exception& error) {
      report.Fault = TFault{report.Frames, "", std::string("the program raised: ") + error.what()};
    }
    const bool asked = player.AskedToStop();
    player.Ended();
    // Asked to stop from outside (SIGINT, SIGTERM): the game stopped in order, and the player with it.
    if (platform::StopSignalled() && !asked) break;
  }
  return report;
}

std::string Summary(const Report& R) {
  std::ostringstream line;
  line << "seed " << R.Seed << ": " << R.Frames << " frames of " << R.FrameMilliseconds << " ms, " << R.Starts
       << (R.Starts == 1 ? " start" : " starts") << ", highest level " << R.HighestLevel;
  line << "; reached";
  for (const auto& [what, times] : R.Reached) line << " " << what << " x" << times << ",";
  line << (R.Fault ? " FAULT at frame " + std::to_string(R.Fault->Frame) + " (" + R.Fault->Screen +
                         "): " + R.Fault->What
                   : " no fault");
  return line.str();
}

std::string Longest(const Report& R) {
  std::ostringstream line;
  line << "longest:";
  for (const auto& [what, value] : R.Longest) line << " " << what << "=" << value << ";";
  return line.str();
}

std::string Details(const Report& R) {
  std::ostringstream text;
  text << Summary(R) << "\n";
  for (const std::string& action : R.LastActions) text << "  " << action << "\n";
  return text.str();
}

}  // namespace random_play
