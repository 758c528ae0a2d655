// The commands the README gives work on a fresh machine: each one's script installs the packages
// (scripts/deps) before it builds anything. Each script runs from a copy of the scripts folder in
// which the installer and the other helper scripts only write down that they ran, and with a
// "cmake" first on the PATH that does the same and fails, so that the script stops there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

const std::string Source = QUORIN_SOURCE_DIR;

// The scripts the README's command lines start ("    scripts/play", "    scripts/test --tsan" ...),
// each with the arguments of its first command line.
std::vector<std::vector<std::string>> ReadmeCommands() {
  std::ifstream readme(Source + "/README.md");
  std::vector<std::vector<std::string>> commands;
  std::vector<std::string> seen;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("    scripts/", 0) != 0) continue;
    const size_t comment = line.find('#');
    std::istringstream words(line.substr(4, comment == std::string::npos ? std::string::npos : comment - 4));
    std::vector<std::string> command;
    for (std::string word; words >> word;) command.push_back(word);
    if (std::find(seen.begin(), seen.end(), command[0]) != seen.end()) continue;
    seen.push_back(command[0]);
    commands.push_back(command);
  }
  return commands;
}

void WriteStub(const std::string& Path, const std::string& Name, const std::string& Log, int Status) {
  std::ofstream stub(Path);
  stub << "#!/bin/sh\necho " << Name << " >> '" << Log << "'\nexit " << Status << "\n";
  stub.close();
  fs::permissions(Path, fs::perms::owner_all);
}

std::string FirstLine(const std::string& Text) { return Text.substr(0, Text.find('\n')); }

TEST(Scripts, EveryReadmeCommandInstallsThePackagesBeforeItBuilds) {
  const std::vector<std::vector<std::string>> commands = ReadmeCommands();
  ASSERT_GE(commands.size(), 3u) << "the README's commands: scripts/test, scripts/fuzz, scripts/play";
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    TempDir dir;
    const std::string log = dir.file("ran.txt");
    fs::create_directories(dir.file("repo/scripts"));
    fs::create_directories(dir.file("bin"));
    fs::copy_file(Source + "/" + command[0], dir.file("repo/" + command[0]));
    for (const char* helper : {"deps", "format", "check-layers"})
      WriteStub(dir.file(std::string("repo/scripts/") + helper), helper, log, 0);
    WriteStub(dir.file("bin/cmake"), "cmake", log, 1);
    std::string line = "cd '" + dir.file("repo") + "' && PATH='" + dir.file("bin") + "':\"$PATH\" bash";
    for (const std::string& word : command) line += " '" + word + "'";
    line += " >/dev/null 2>&1";
    EXPECT_NE(std::system(line.c_str()), 0) << "the stand-in cmake stops the script";
    const std::string ran = dir.read("ran.txt");
    EXPECT_EQ(FirstLine(ran), "deps") << ran;
    EXPECT_NE(ran.find("cmake"), std::string::npos) << "the script went on to build: " << ran;
  }
}

}  // namespace
