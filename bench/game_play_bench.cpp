// The real game's frames, played headless through the game driver as a person plays: the splash
// and the loading screen, the main menu with a new player, the map, and level 1 played move after
// move. Each frame is a whole pass of the game's main loop (events, update, draw, present), timed
// on the wall clock; the bench prints the milliseconds per frame on the menu, the map and the
// level, at 1280 x 720 and 1920 x 1080 (the game's camera zoom is then 1.01 and 1.51), with one
// drawing thread and with all of them (TESSARY_RENDER_THREADS), and the time from the program's
// start to its first presented frame. One more set-up plays the game in a real SDL2 window on an
// X server of the bench's own (Xvfb at 1920 x 1080, driven through its test extension), to set the
// frames a window shows beside the headless ones. These runs draw as fast as the machine can: a
// window's pacing to its display is turned off (TESSARY_PACING=off), and every frame is drawn whole
// (the device leaves none of a frame as the one before left it).
//
// With --paced the bench plays the game in that window as a person sees it, paced to the display,
// and holds each phase for a stretch of wall time (30 s unless --seconds says otherwise): it prints
// the share of one core the whole process used meanwhile (all its threads, the drawing ones
// included), the frames put on the window and drawn a second, beside the refresh rate the window
// paces to, and the share of the device's tiles that it left as the frame before left them.
//
// Every run is a process of its own (the game starts once per process); the runs of the five
// set-ups are interleaved in random order, several times over, so that a change in the machine's
// load falls on all of them alike. Every run deals the level the same tokens. A figure is the median
// over the runs of each run's median frame, with the lowest and highest run beside it; the window's
// figures are also set against those of the headless run of the same size in the same round.
//
//   bench_game_play_bench [--repetitions=N]   (default 3)
//   bench_game_play_bench --paced [--seconds=S] [--repetitions=N]
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_figures.h"
#include "engine/zgl_direct3d.h"
#include "engine/zgl_window.h"
#include "game/BoardGame.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/Player.h"
#include "platform/sdl_window.h"
#include "platform/software_device.h"
#include "tests/common/x_test_input.h"
#include "tests/common/xvfb_server.h"
#include "tests/game/level_steps.h"
#include "tools/lib/game_data.h"
#include "tools/lib/game_driver.h"

namespace {

using bench_figures::LoadAverage;
using bench_figures::Median;
using bench_figures::Spread;
using Clock = std::chrono::steady_clock;
using game_driver::Driver;
using game_driver::Step;

const Clock::time_point started = Clock::now();

struct Setup {
  int32_t width, height;
  int threads;  // 0: the device's own choice (one per processor)
  bool window;  // a real window on the bench's X server, else headless
};
constexpr Setup kSetups[] = {{1280, 720, 1, false},
                             {1280, 720, 0, false},
                             {1920, 1080, 1, false},
                             {1920, 1080, 0, false},
                             {1920, 1080, 0, true}};
const char* const kPhases[] = {"menu", "map", "level"};
constexpr uint32_t kBoardSeed = 2024;

// Frames measured in each phase, after a few that settle the phase in.
constexpr int kSettleFrames = 10, kMenuFrames = 150, kMapFrames = 150, kLevelFrames = 900;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// ---- one run (a child process) ----

// The frames of a phase: the time between one pass of the main loop and the next.
struct FrameTimes {
  std::map<std::string, std::vector<double>> byPhase;
  Clock::time_point last{};
  int settled = 0;
  // The device's work left out (primitives that change no pixel, clears painted over) in each
  // phase's measured frames, and its counts at the last frame.
  std::map<std::string, uint64_t> primitivesLeftOut, clearsLeftOut;
  uint64_t primitivesBefore = 0, clearsBefore = 0;
};

platform::SoftwareDevice* Device() { return dynamic_cast<platform::SoftwareDevice*>(zgl::d3dDevice.get()); }

// Times the frames while the inner step runs, until it is done or enough frames are measured.
Step Timed(std::shared_ptr<FrameTimes> times, std::string phase, int frames, Step inner) {
  return [=](Driver& D) {
    Clock::time_point now = Clock::now();
    std::vector<double>& list = times->byPhase[phase];
    const uint64_t primitives = Device() ? Device()->InvisiblePrimitives() : 0;
    const uint64_t clears = Device() ? Device()->HiddenClears() : 0;
    if (times->settled >= kSettleFrames) {
      list.push_back(Milliseconds(now - times->last));
      times->primitivesLeftOut[phase] += primitives - times->primitivesBefore;
      times->clearsLeftOut[phase] += clears - times->clearsBefore;
    }
    ++times->settled;
    times->last = now;
    times->primitivesBefore = primitives;
    times->clearsBefore = clears;
    bool done = inner(D) || int(list.size()) >= frames;
    if (done) times->settled = 0;
    return done;
  };
}

// ---- the paced runs ----

// The process's processor time, all its threads together, in seconds.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

platform::SdlWindow* Window() { return dynamic_cast<platform::SdlWindow*>(zgl::wnd_BackendIfMade()); }

// What a phase held for its stretch cost and showed.
struct PacedPhase {
  double cpu = 0;    // percent of one core
  double put = 0;    // frames put on the window a second
  double drawn = 0;  // frames drawn a second
  double seconds = 0;
  double refresh = 0;  // the refreshes a second the window paces to
  double kept = 0;     // percent of the back buffer's tiles drawn into that were left as they were
};
using PacedFigures = std::map<std::string, PacedPhase>;

// Holds the phase while the inner step runs, until its seconds of wall time have passed (or the
// inner step is done), and notes what it cost and showed.
Step Held(std::shared_ptr<PacedFigures> figures, std::string phase, double seconds, Step inner) {
  struct Start {
    bool taken = false;
    Clock::time_point wall;
    double cpu = 0;
    uint64_t put = 0, drawn = 0, drawnTiles = 0, skippedTiles = 0;
  };
  auto start = std::make_shared<Start>();
  return [=](Driver& D) {
    platform::SdlWindow* window = Window();
    const Clock::time_point now = Clock::now();
    const double cpu = ProcessSeconds();
    const uint64_t put = window ? window->SharedFramesPut() : 0, drawn = window ? window->PresentCount() : 0;
    const uint64_t drawnTiles = Device() ? Device()->DrawnTiles() : 0;
    const uint64_t skippedTiles = Device() ? Device()->SkippedTiles() : 0;
    if (!start->taken) *start = Start{true, now, cpu, put, drawn, drawnTiles, skippedTiles};
    const double elapsed = std::chrono::duration<double>(now - start->wall).count();
    if (elapsed < seconds && !inner(D)) return false;
    PacedPhase& p = (*figures)[phase];
    p.seconds = elapsed;
    if (window && window->Refresh().count() > 0)
      p.refresh = 1 / std::chrono::duration<double>(window->Refresh()).count();
    if (elapsed > 0) {
      p.cpu = 100 * (cpu - start->cpu) / elapsed;
      p.put = double(put - start->put) / elapsed;
      p.drawn = double(drawn - start->drawn) / elapsed;
    }
    const uint64_t skipped = skippedTiles - start->skippedTiles,
                   tiles = skipped + drawnTiles - start->drawnTiles;
    p.kept = tiles ? 100.0 * double(skipped) / double(tiles) : 0;
    return true;
  };
}

Step Forever() {
  return [](Driver&) { return false; };
}

std::vector<Step> Click(int32_t X, int32_t Y) { return game_driver::Click(X, Y); }

void Append(std::vector<Step>& s, std::vector<Step> more) {
  for (Step& step : more) s.push_back(std::move(step));
}

// pacedSeconds: 0 times the frames of each phase; else holds each for that long, paced (--paced).
int RunOnce(const std::string& program, const std::string& home, int32_t width, int32_t height, bool window,
            double pacedSeconds) {
  // In a window, the pointer, the button and the keys are the X server's.
  std::unique_ptr<testing_support::XTestInput> input;
  if (window) {
    const char* display = std::getenv("DISPLAY");
    input = std::make_unique<testing_support::XTestInput>(display ? display : "");
    if (!input->Ready()) {
      std::fprintf(stderr, "game_play_bench: the X server's test extension cannot be reached\n");
      return 1;
    }
  }
  auto times = std::make_shared<FrameTimes>();
  auto paced = std::make_shared<PacedFigures>();
  auto measure = [&](const char* phase, int frames, Step inner) {
    return pacedSeconds > 0 ? Held(paced, phase, pacedSeconds, std::move(inner))
                            : Timed(times, phase, frames, std::move(inner));
  };
  double firstFrame = -1;
  using namespace game_driver;
  std::vector<Step> s = {[&firstFrame, pacedSeconds](Driver& D) {
    // The timed runs draw every frame whole, as they always have; the paced ones play as the game
    // does, its still parts drawn once.
    if (D.Frame() == 1 && pacedSeconds <= 0 && Device()) Device()->SkipUnchangedTiles(false);
    // Called before the second frame is drawn: the first has been presented.
    if (D.Frame() >= 2 && firstFrame < 0) firstFrame = Milliseconds(Clock::now() - started);
    return D.Frame() >= 2;
  }};
  // From the start to the main menu with a new player, as a person goes.
  s.push_back(WaitForScreen(GameScreens::ScreenLoading));
  s.push_back(WaitFrames(2));
  Append(s, Click(640, 600));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitSeconds(1.0));
  Append(s, Click(640, 361));
  if (input) {
    testing_support::XTestInput* keys = input.get();
    s.push_back(Do([keys](Driver&) { keys->Type("Anna"); }));
  } else {
    s.push_back(Type("Anna"));
  }
  s.push_back(WaitSeconds(0.2));
  Append(s, Click(540, 440));
  s.push_back(WaitSeconds(1.0));
  s.push_back(measure("menu", kMenuFrames, Forever()));
  // Relaxed play from level 1: Play leads to the map.
  bool noPlayer = false;
  s.push_back(Do([&noPlayer](Driver&) {
    Player::TPlayer* player = Game_Main::Game->GetPlayer();
    noPlayer = player == nullptr;
    if (noPlayer) {
      Game_Main::Game->SetSaiDoJogo(true);
      return;
    }
    player->SetTipoJogo(Player::tjRelaxed);
    player->SetActiveLevel(1);
  }));
  Append(s, ClickControl("btPlay"));
  s.push_back(WaitForScreen(GameScreens::ScreenMap));
  s.push_back(WaitSeconds(0.5));
  s.push_back(measure("map", kMapFrames, Forever()));
  // The button held on the map past its first two seconds starts the level, dealt the same tokens
  // in every run: the runs of each set-up, and the set-ups, play the same frames.
  s.push_back(Do([](Driver&) { Board::BoardLink().Randomize(kBoardSeed); }));
  s.push_back(MoveTo(640, 360));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(true); }));
  s.push_back(WaitSeconds(2.5));
  s.push_back(Do([](Driver& D) { D.SetLeftButton(false); }));
  s.push_back(WaitForScreen(GameScreens::ScreenLevel));
  auto measured = [times] { return int(times->byPhase["level"].size()) >= kLevelFrames; };
  if (pacedSeconds > 0) {
    // Played at a slow person's pace, a move every fifteen seconds at most: the level is won in
    // three or four moves, and lasts its stretch so.
    auto lastMove = std::make_shared<Clock::time_point>();
    auto personsPace = [lastMove](const Board::TBoard& board) -> std::optional<Board::TMovimentoValido> {
      if (Clock::now() - *lastMove < std::chrono::seconds(15)) return std::nullopt;
      *lastMove = Clock::now();
      return tools::ChooseMove(board);
    };
    s.push_back(
        measure("level", kLevelFrames, game_testing::PlayUntilWon([] { return false; }, personsPace)));
  } else {
    s.push_back(measure("level", kLevelFrames, game_testing::PlayUntilWon(measured)));
  }

  game_driver::RunOptions options;
  options.ProgramFolder = program;
  options.HomeFolder = home;
  options.FrameMilliseconds = 1000.0 / 60;
  options.Desktop = std::to_string(width) + "x" + std::to_string(height);
  // A paced run holds each phase for its seconds, at up to a refresh's frames each (70 a second).
  options.MaxFrames = 5000 + int(pacedSeconds * 70) * int(std::size(kPhases));
  if (input) {
    testing_support::XTestInput* mouse = input.get();
    options.Pointer = [mouse](int32_t X, int32_t Y) { mouse->Move(X, Y); };
    options.Button = [mouse](bool Held) { mouse->Left(Held); };
    options.Pixel = [](int32_t, int32_t) { return 0u; };  // the scenario reads no pixel
  }
  const bool finished = Driver::Run(options, std::move(s));
  for (const auto& [phase, p] : *paced)
    std::printf("cpu-%s %.3f\nput-%s %.3f\ndrawn-%s %.3f\nseconds-%s %.3f\nkept-%s %.3f\nrefresh %.3f\n",
                phase.c_str(), p.cpu, phase.c_str(), p.put, phase.c_str(), p.drawn, phase.c_str(), p.seconds,
                phase.c_str(), p.kept, p.refresh);
  if (pacedSeconds > 0) return finished ? 0 : 1;
  std::printf("first %.1f\n", firstFrame);
  for (const char* phase : kPhases) {
    const std::vector<double>& list = times->byPhase[phase];
    std::printf("%s %.3f %zu\n", phase, Median(list), list.size());
    const double frames = std::max<double>(1, double(list.size()));
    std::printf("primitives-%s %.2f\nclears-%s %.2f\n", phase,
                double(times->primitivesLeftOut[phase]) / frames, phase,
                double(times->clearsLeftOut[phase]) / frames);
  }
  if (noPlayer) std::fprintf(stderr, "game_play_bench: the menu made no player\n");
  if (!finished) std::fprintf(stderr, "game_play_bench: the run did not reach the end of its scenario\n");
  return finished ? 0 : 1;
}

// ---- the runs (the parent) ----

// The headless set-up of a window set-up's size and threads; the set-up itself when it has none
// or is headless.
size_t HeadlessTwin(size_t window) {
  const Setup& w = kSetups[window];
  if (!w.window) return window;
  for (size_t i = 0; i < std::size(kSetups); ++i) {
    const Setup& s = kSetups[i];
    if (!s.window && s.width == w.width && s.height == w.height && s.threads == w.threads) return i;
  }
  return window;
}

struct Result {
  double firstFrame = 0;
  std::map<std::string, double> figures;
};

// pacedSeconds: 0 for a run that times its frames (drawn as fast as the machine can, a window's
// pacing off); else a paced run in the window that holds each phase that long.
bool RunChild(const std::string& self, const std::string& folder, const Setup& setup, int run,
              const std::string& display, double pacedSeconds, Result& result) {
  const std::string home = folder + "home" + std::to_string(run);
  std::ostringstream command;
  command << "env -u TESSARY_RENDER_THREADS -u TESSARY_VIDEO -u TESSARY_PACING ";
  if (setup.threads) command << "TESSARY_RENDER_THREADS=" << setup.threads << " ";
  if (setup.window) command << "DISPLAY=" << display << " SDL_VIDEODRIVER=x11 ";
  if (setup.window && pacedSeconds <= 0) command << "TESSARY_PACING=off ";
  command << "'" << self << "' --run '" << folder << "program' '" << home << "' " << setup.width << " "
          << setup.height << " " << (setup.window ? 1 : 0) << " " << pacedSeconds;
  FILE* out = popen(command.str().c_str(), "r");
  if (!out) return false;
  char line[256];
  while (std::fgets(line, sizeof line, out)) {
    char name[32];
    double value = 0;
    if (std::sscanf(line, "%31s %lf", name, &value) != 2) continue;
    if (std::string(name) == "first")
      result.firstFrame = value;
    else
      result.figures[name] = value;
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return pclose(out) == 0;
}

// A folder of the runs' own, with the game's data folder written in "program/data"; empty when it
// cannot be had.
std::string WriteRunsFolder() {
  char pattern[] = "/tmp/game_play_bench.XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::perror("game_play_bench: mkdtemp");
    return "";
  }
  const std::string folder = std::string(pattern) + "/";
  std::printf("writing the game's data folder (level 1, no sounds) ...\n");
  std::fflush(stdout);
  game_data::DataParts parts;
  parts.Sounds = false;
  parts.Levels = 1;
  try {
    game_data::WriteDataFolderAlone(folder + "program/data", parts);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "game_play_bench: %s\n", error.what());
    std::filesystem::remove_all(folder);
    return "";
  }
  std::printf("load average before the runs: %s\n", LoadAverage().c_str());
  std::fflush(stdout);
  return folder;
}

// The paced runs: the game in a window at 1920 x 1080, each phase held for its seconds.
int RunPaced(int repetitions, double seconds) {
  const std::string folder = WriteRunsFolder();
  if (folder.empty()) return 1;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  testing_support::XvfbServer server("1920x1080x24");
  if (server.display().empty()) {
    std::printf("Xvfb is missing: no run in a window\n");
    std::filesystem::remove_all(folder);
    return 1;
  }
  const Setup window{1920, 1080, 0, true};
  std::vector<Result> results;
  int failed = 0;
  for (int run = 0; run < repetitions; ++run) {
    Result result;
    if (RunChild(self, folder, window, run, server.display(), seconds, result))
      results.push_back(result);
    else
      ++failed;
    std::printf(".");
    std::fflush(stdout);
  }
  std::printf("\nload average after the runs: %s (other work on the machine slows every run)\n",
              LoadAverage().c_str());
  std::vector<double> refresh;
  for (const Result& result : results)
    refresh.push_back(result.figures.count("refresh") ? result.figures.at("refresh") : 0);
  std::printf(
      "1920x1080 in a window, paced to %s refreshes a second, each phase held %.0f s: median of %zu runs "
      "[lowest - highest]\n",
      Spread(refresh, "%.1f").c_str(), seconds, results.size());
  for (const char* phase : kPhases) {
    std::map<std::string, std::vector<double>> values;
    for (const Result& result : results)
      for (const char* figure : {"cpu", "put", "drawn", "seconds", "kept"}) {
        const std::string name = std::string(figure) + "-" + phase;
        if (result.figures.count(name)) values[figure].push_back(result.figures.at(name));
      }
    std::printf(
        "  %-5s  %% of one core %s   frames put a second %s   drawn %s   over %s s   tiles left as they were "
        "%s%%\n",
        phase, Spread(values["cpu"], "%.1f").c_str(), Spread(values["put"], "%.1f").c_str(),
        Spread(values["drawn"], "%.1f").c_str(), Spread(values["seconds"], "%.1f").c_str(),
        Spread(values["kept"], "%.0f").c_str());
  }
  if (failed) std::printf("%d runs failed\n", failed);
  std::filesystem::remove_all(folder);
  return failed ? 1 : 0;
}

int RunAll(int repetitions) {
  const std::string folder = WriteRunsFolder();
  if (folder.empty()) return 1;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();

  // The windows' X server, at the size of the largest set-up.
  testing_support::XvfbServer server("1920x1080x24");
  if (server.display().empty()) std::printf("Xvfb is missing: no run in a window\n");

  std::vector<std::vector<Result>> results(std::size(kSetups));
  // Each window set-up's figures over its headless twin's of the same round, run seconds apart:
  // a change in the machine's speed falls on both alike.
  std::map<size_t, std::map<std::string, std::vector<double>>> overHeadless;
  std::mt19937 random(static_cast<uint32_t>(Clock::now().time_since_epoch().count()));
  int run = 0, failed = 0;
  for (int r = 0; r < repetitions; ++r) {
    std::vector<size_t> order(std::size(kSetups));
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::map<size_t, Result> round;
    for (size_t i : order) {
      if (kSetups[i].window && server.display().empty()) continue;
      Result result;
      if (RunChild(self, folder, kSetups[i], run++, server.display(), 0, result)) {
        results[i].push_back(result);
        round[i] = result;
      } else {
        ++failed;
      }
      std::printf(".");
      std::fflush(stdout);
    }
    for (const auto& [i, result] : round) {
      const size_t twin = HeadlessTwin(i);
      if (twin == i || !round.count(twin)) continue;
      for (const char* phase : kPhases)
        overHeadless[i][phase].push_back(100.0 *
                                         (result.figures.at(phase) / round.at(twin).figures.at(phase) - 1));
    }
  }
  std::printf("\nload average after the runs: %s (other work on the machine slows every run)\n",
              LoadAverage().c_str());
  std::printf("ms per frame (a whole pass of the main loop): median of %d runs [lowest - highest]\n",
              repetitions);
  std::vector<double> firstFrames;
  for (size_t i = 0; i < std::size(kSetups); ++i) {
    const Setup& setup = kSetups[i];
    char threads[48];
    if (setup.threads)
      std::snprintf(threads, sizeof threads, "%d thread", setup.threads);
    else
      std::snprintf(threads, sizeof threads, "all threads (%ld)", sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%4dx%-4d %-8s %-18s", setup.width, setup.height, setup.window ? "window" : "headless",
                threads);
    for (const char* phase : kPhases) {
      std::vector<double> values;
      for (const Result& result : results[i]) values.push_back(result.figures.at(phase));
      std::printf("  %s %s", phase, Spread(values, "%.2f").c_str());
    }
    std::printf("\n");
    for (const Result& result : results[i])
      if (!setup.threads && !setup.window) firstFrames.push_back(result.firstFrame);
  }
  // The work the device left out, as in the first run.
  if (!results[0].empty()) {
    std::printf("left out by the device per frame:");
    for (const char* phase : kPhases)
      std::printf("  %s %.1f primitives, %.1f clears", phase,
                  results[0][0].figures["primitives-" + std::string(phase)],
                  results[0][0].figures["clears-" + std::string(phase)]);
    std::printf("\n");
  }
  for (const auto& [i, phases] : overHeadless) {
    std::printf("%dx%d in a window against headless, run against run (%% more time per frame):",
                kSetups[i].width, kSetups[i].height);
    for (const char* phase : kPhases)
      std::printf("  %s %s", phase, Spread(phases.at(phase), "%+.0f").c_str());
    std::printf("\n");
  }
  std::printf("first frame presented, from the program's start, all threads: %s ms\n",
              Spread(firstFrames, "%.0f").c_str());
  if (failed) std::printf("%d runs failed\n", failed);
  std::filesystem::remove_all(folder);
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (argc == 8 && std::string(argv[1]) == "--run")
    return RunOnce(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]) != 0,
                   std::atof(argv[7]));
  int repetitions = 3;
  double pacedSeconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--repetitions=", 0) == 0) {
      repetitions = std::max(1, std::atoi(arg.c_str() + 14));
    } else if (arg == "--paced") {
      if (pacedSeconds <= 0) pacedSeconds = 30;
    } else if (arg.rfind("--seconds=", 0) == 0) {
      pacedSeconds = std::max(1.0, std::atof(arg.c_str() + 10));
    } else {
      std::fprintf(stderr, "usage: %s [--repetitions=N] [--paced [--seconds=S]]\n", argv[0]);
      return 2;
    }
  }
  return pacedSeconds > 0 ? RunPaced(repetitions, pacedSeconds) : RunAll(repetitions);
}
