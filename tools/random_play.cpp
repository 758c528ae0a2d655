// The seeded random player of the whole game (tools/lib/random_player.h), headless:
//   random_play --write-data <program folder>
//       writes the data folder it plays over into <program folder>/data
//   random_play --program <program folder> --seed S [--frames N] [--home <folder>]
//               [--hang-seconds T] [--trace] [--longest]
//       plays one seed over that program folder's data, from a fresh home folder (a temporary one
//       unless given), and prints one line of what it reached; a fault (or, with --trace, any
//       end) is printed with the last actions and the end of the game's log. A frame that runs
//       for T seconds of the machine's time (30 by default) is a hang: reported as a fault. With
//       --longest a second line tells the longest of each kind the player's judge bounds (stays,
//       tries, locks, fades, swaps, stops), from which its bounds are measured
// The exit status is 0 without a fault, 1 with one and 2 for a wrong command line; a crash ends
// the process as crashes do. scripts/random-play runs it with new seeds for as long as asked.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "tools/lib/random_player.h"

namespace {

// The last Count lines of a text file, each indented.
std::string LastLines(const std::string& FileName, size_t Count) {
  std::ifstream file(FileName);
  std::deque<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back("    " + line + "\n");
    if (lines.size() > Count) lines.pop_front();
  }
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

int Usage() {
  std::fprintf(stderr,
               "usage: random_play --write-data <program folder>\n"
               "       random_play --program <program folder> --seed S [--frames N] [--home <folder>]\n"
               "                   [--hang-seconds T] [--trace] [--longest]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string writeData, program, home;
  random_play::Options options;
  bool seeded = false;
  bool trace = false, longest = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--trace" || arg == "--longest") {
      (arg == "--trace" ? trace : longest) = true;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--write-data") {
      writeData = value;
    } else if (arg == "--program") {
      program = value;
    } else if (arg == "--seed") {
      options.Seed = std::strtoull(value.c_str(), nullptr, 10);
      seeded = true;
    } else if (arg == "--frames") {
      options.Frames = std::atoi(value.c_str());
    } else if (arg == "--home") {
      home = value;
    } else if (arg == "--hang-seconds") {
      options.HangSeconds = std::atof(value.c_str());
    } else {
      return Usage();
    }
  }
  try {
    if (!writeData.empty()) {
      random_play::WriteData(writeData);
      return 0;
    }
    if (program.empty() || !seeded) return Usage();
    // A folder of the run's own: the program folder links the data folder and takes the log, so
    // that runs side by side share nothing they write.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() /
        ("random_play-" + std::to_string(options.Seed) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "program");
    std::filesystem::create_directory_symlink(std::filesystem::absolute(program) / "data",
                                              work / "program" / "data");
    options.ProgramFolder = (work / "program").string();
    options.HomeFolder = home.empty() ? (work / "home").string() : home;
    const std::string log = (work / "program" / "log.txt").string();
    auto printDetails = [&log](const random_play::Report& Report) {
      std::printf("%s  the log ends:\n%s", random_play::Details(Report).c_str(), LastLines(log, 15).c_str());
    };
    options.OnHang = printDetails;
    const random_play::Report report = random_play::Play(options);
    if (report.Fault || trace) {
      printDetails(report);
    } else {
      std::printf("%s\n", random_play::Summary(report).c_str());
    }
    if (longest) std::printf("%s\n", random_play::Longest(report).c_str());
    std::filesystem::remove_all(work);
    return report.Fault ? 1 : 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "random_play: %s\n", error.what());
    return 1;
  }
}
