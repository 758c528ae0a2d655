// Plays the game headless from the splash to the credits and saves the frames a person would
// see on the way, as PNG files:
//   menu_frames <program folder holding data/> <output folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/GameScreens.h"
#include "platform/png_writer.h"
#include "tools/lib/game_driver.h"

using namespace game_driver;

namespace {

// The output folder's absolute path, set in main before the steps run; each Save step reads it
// only when the driver reaches that step.
std::string output;

// A step that, when reached, writes the driver's current picture to <output>/<Name>.png and prints
// its frame number; a failed write is reported and the run goes on. Name is captured by value, so
// the step keeps it after Save returns.
Step Save(const std::string& Name) {
  return Do([Name](Driver& D) {
    const tools::SamplePicture picture = D.Picture();
    const std::string file = output + "/" + Name + ".png";
    // The picture is RGBA, so one row takes width times 4 bytes.
    if (!platform::SavePngRgba(file, uint32_t(picture.width), uint32_t(picture.height), picture.rgba.data(),
                               size_t(picture.width) * 4)) {
      std::fprintf(stderr, "menu_frames: %s could not be written\n", file.c_str());
      return;
    }
    std::printf("%s (frame %d)\n", file.c_str(), D.Frame());
  });
}

// Click gives several steps, and they are moved onto the end of Steps in their order.
void Append(std::vector<Step>& Steps, std::vector<Step> More) {
  for (Step& step : More) Steps.push_back(std::move(step));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: menu_frames <program folder> <output folder>\n");
    return 2;
  }
  // The game runs in its program folder, so the frames' folder is named absolutely.
  std::filesystem::create_directories(argv[2]);
  output = std::filesystem::absolute(argv[2]).string();
  // The steps run one after another, and each save comes after a wait, so the screen has time to
  // settle after a click or a screen change.
  std::vector<Step> s;
  s.push_back(WaitFrames(45));
  s.push_back(Save("splash1"));
  s.push_back(WaitForScreen(GameScreens::ScreenLoading));
  s.push_back(WaitFrames(10));
  s.push_back(Save("loading"));
  s.push_back(WaitFrames(60));
  Append(s, Click(640, 400));
  s.push_back(WaitForScreen(GameScreens::ScreenMainMenu));
  s.push_back(WaitFrames(40));
  s.push_back(Save("menu_newplayer"));

  Append(s, Click(640, 360));
  s.push_back(Type("Anna"));
  s.push_back(WaitFrames(10));
  s.push_back(Save("menu_typing"));
  Append(s, Click(540, 440));
  s.push_back(WaitFrames(30));
  s.push_back(Save("menu"));
  Append(s, Click(640, 402));
  s.push_back(WaitFrames(20));
  s.push_back(Save("options"));
  Append(s, Click(482, 555));
  s.push_back(WaitFrames(20));
  Append(s, Click(268, 124));
  s.push_back(WaitFrames(20));
  s.push_back(Save("select_player"));
  Append(s, Click(745, 510));
  s.push_back(WaitFrames(20));
  Append(s, Click(640, 472));
  s.push_back(WaitForScreen(GameScreens::ScreenCredits));
  s.push_back(WaitSeconds(3.5));
  s.push_back(Save("credits_logo"));
  s.push_back(WaitSeconds(8));
  s.push_back(Save("credits"));
  s.push_back(WaitSeconds(20));
  s.push_back(Save("credits_pictures"));
  RunOptions options;
  options.ProgramFolder = argv[1];
  // The home folder sits inside the output folder, so whatever the run writes there stays beside
  // its frames.
  options.HomeFolder = output + "/home";
  // A false result means the frames ran out before the steps did, and the exit status is then 1.
  const bool finished = Driver::Run(options, std::move(s));
  std::printf("%s\n", finished ? "done" : "ran out of frames");
  return finished ? 0 : 1;
}
