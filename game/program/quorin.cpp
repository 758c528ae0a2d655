// The program: every unit starts in its order, then the game runs until its main loop ends. A
// start that cannot run, and a failure that start-up does not handle (a required data file that
// cannot be read), end the program with status 1, their message in the log, on standard error and,
// on a desktop, in a message box.
#include "game/GameEntry.h"
#include "game/GameStartUp.h"

int main() {
  const int status = GameEntry::RunProgram([] {
    GameStartUp::StartUnits();
    return GameEntry::StartWindowsMac();
  });
  // Also after a start that failed, once its box is answered: what the engine and the game made is
  // freed in its order, streams stopped and the window closed, before the program's own statics
  // end.
  GameStartUp::StopUnits();
  return status;
}
