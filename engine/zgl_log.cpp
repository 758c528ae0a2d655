#include "engine/zgl_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/zgl_file.h"
#include "engine/zgl_timers.h"
#include "platform/files.h"
#include "platform/rounding.h"

namespace zgl {

zglTFile log = FILE_ERROR;
char* logFile = nullptr;
uint32_t logStart = 0;
bool appLog = false;

namespace {

// The copy of the name the log made for itself; the only name it ever frees.
char* ownedName = nullptr;

// Stamps stop counting at eight digits (about 27.8 hours) and show zeros from then on, as they do
// for a clock that went back.
constexpr int64_t STAMP_LIMIT = 100000000;

const char* const SEPARATOR = "================================";  // 32 characters
const char* const BANNER = "=== Tessary 0.3.4 (2012.09.23) ===";

int64_t ClockMs() { return platform::RoundToInt64(timer_GetTicks()); }

// Whether standard error has said that the open log cannot be written.
bool toldUnwritable = false;

// A log that cannot be written (a folder the program may not write in, a full disk) is said once
// on standard error, with the file and the system's reason: nothing else would tell the player
// that the log they look for is not there.
void TellUnwritable(int Error) {
  if (toldUnwritable) return;
  toldUnwritable = true;
  std::error_code ignored;
  const std::filesystem::path where =
      std::filesystem::absolute(platform::ResolveName(filePath + logFile), ignored);
  std::fprintf(stderr, "The log cannot be written: %s (%s)\n", where.string().c_str(),
               platform::ErrorText(Error).c_str());
  std::fflush(stderr);
}

char* CopyOf(const char* text) {
  size_t length = std::strlen(text) + 1;
  char* copy = new char[length];
  std::memcpy(copy, text, length);
  return copy;
}

}  // namespace

void log_Init(bool UseLog) {
  if (!UseLog || log != FILE_ERROR) return;
  appLog = true;
  logStart = static_cast<uint32_t>(ClockMs());
  if (!logFile || logFile != ownedName) {
    char* copy = CopyOf(logFile ? logFile : "log.txt");
    delete[] ownedName;
    ownedName = copy;
    logFile = copy;
  }
  toldUnwritable = false;
  if (!file_Open(log, logFile, FOM_CREATE)) TellUnwritable(errno);
  log_Add(SEPARATOR, false);
  log_Add(BANNER, false);
  log_Add(SEPARATOR, false);
  log_Add("Begin");
}

// File names reach the log as their callers wrote them: the data's own names with '\' between
// their folders, joined to folders written with '/'. The log shows them with '/' throughout, as the
// file layer reads either.
void log_Add(const std::string& Message, bool Timings) {
  if (!appLog) return;
  std::string line = Timings ? log_Timing() : std::string();
  line += Message;
  std::replace(line.begin(), line.end(), '\\', '/');
  line += "\r\n";
  errno = 0;
  if (file_Write(log, line.data(), static_cast<uint32_t>(line.size())) < line.size()) TellUnwritable(errno);
}

void log_Close() {
  appLog = false;
  // A name the program stored while the log was closed is the program's; only the copy goes.
  if (logFile == ownedName) logFile = nullptr;
  delete[] ownedName;
  ownedName = nullptr;
  file_Close(log);
}

std::string log_Timing() {
  int64_t elapsed = ClockMs() - int64_t{logStart};
  std::string digits = "00000000";
  if (elapsed >= 0 && elapsed < STAMP_LIMIT) {
    std::string value = std::to_string(elapsed);
    digits.replace(digits.size() - value.size(), value.size(), value);
  }
  return "[" + digits + "ms] ";
}

}  // namespace zgl
