// The program: every unit starts in its order, then the game runs until its main loop ends. A
// start that cannot run, and a failure that start-up does not handle (a required data file that
// cannot be read), end the program with status 1, their message in the log, on standard error and,
// on a desktop, in a message box.
#include "game/GameEntry.h"
#include "game/GameStartUp.h"

int main() {
  return GameEntry::RunProgram([] {
    GameStartUp::StartUnits();
    const bool ran = GameEntry::StartWindowsMac();
    GameStartUp::StopUnits();
    return ran;
  });
}
