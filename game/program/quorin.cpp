// The program: every unit starts in its order, then the game runs until its main loop ends. A
// failure that start-up does not handle (a required data file that cannot be read) ends the
// program with its message in the log, on standard error and, on a desktop, in a message box.
#include "game/GameEntry.h"
#include "game/GameStartUp.h"

int main() {
  return GameEntry::RunProgram([] {
    GameStartUp::StartUnits();
    GameEntry::StartWindowsMac();
    GameStartUp::StopUnits();
  });
}
