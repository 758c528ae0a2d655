#pragma once
// The program's entry: the engine callbacks of the game and the start-up that runs the whole game.
#include <functional>

namespace GameEntry {

// Runs the program's body and answers its exit status: 0 when the body answers that the program
// ran. A start that could not run (no display reached, a desktop the window cannot show the frames
// on, a window or a device that cannot be made), which the engine has told on standard error and,
// on a desktop, in its box, ends with status 1. So does a failure the body does not handle (a
// required data file that cannot be read): its message goes to the log, to standard error and, on
// a desktop, into a message box the player closes. A start refused because the game is already
// running on the same save folder ends with status 1 too, having written nothing: the player is
// told on standard error and, on a desktop, in a box. A stop signal closes any of these boxes as an
// answer would.
int RunProgram(const std::function<bool()>& Body);

// Steps before the game object exists: the folders from the engine, the four callbacks and the
// close query (a close asked of the window takes the orderly stop), SIGINT, SIGTERM and SIGHUP as a
// request for the orderly stop, the window caption and the system cursor.
void RegisterGame();
// Creates the game object and runs its first start-up stage, applies the stored screen mode and
// seeds the random generator.
void CreateGame();
// RegisterGame, the display (zgl::wnd_Connect), CreateGame, then the engine's start-up, load
// callback and main loop; returns true when the loop has ended, or a stop asked during start-up
// ended it first, false when the engine could not start: no display reached (said on standard
// error before anything is read or written), a window not shown, a desktop or a device that
// cannot serve.
bool StartWindowsMac();

// The callbacks given to the engine.
void Init();
void Draw();
void Update(double dt);
void Quit();

}  // namespace GameEntry
