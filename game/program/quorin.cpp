// The program: every unit starts in its order, then the game runs until its main loop ends. A
// failure that start-up does not handle (a required data file that cannot be read) ends the
// program with its message in the log and on standard error.
#include <cstdio>
#include <exception>

#include "engine/zgl_log.h"
#include "game/GameEntry.h"
#include "game/GameStartUp.h"

int main() {
  try {
    GameStartUp::StartUnits();
    GameEntry::StartWindowsMac();
    GameStartUp::StopUnits();
  } catch (const std::exception& error) {
    zgl::log_Add(std::string("ERROR: ") + error.what());
    std::fprintf(stderr, "ERROR: %s\n", error.what());
    return 1;
  }
  return 0;
}
