#pragma once
// The log file: three header lines, then one line per event, each stamped with the milliseconds
// since the log opened and ended with CR LF, written at once without buffering.
#include <cstdint>
#include <string>

#include "engine/zgl_types.h"

namespace zgl {

// The log's file handle, FILE_ERROR while closed.
extern zglTFile log;
// The log's file name: nullptr until the log opens or a program stores a zero-terminated name here
// before the engine starts. The log replaces it with a copy of its own and frees that on closing.
extern char* logFile;
// The clock in whole milliseconds when the log opened.
extern uint32_t logStart;
// Logging on or off.
extern bool appLog;

// Opens the log ("log.txt" unless a name was given) when `UseLog` (the engine flag word's
// APP_USE_LOG bit) is set and the log is not open yet. An existing file is emptied.
void log_Init(bool UseLog = true);
// Writes the stamp (when Timings), Message and CR LF in one write; nothing while logging is off.
void log_Add(const std::string& Message, bool Timings = true);
// Switches logging off, frees the name and closes the file.
void log_Close();
// "[" + eight digits of milliseconds since the log opened + "ms] ".
std::string log_Timing();

}  // namespace zgl
