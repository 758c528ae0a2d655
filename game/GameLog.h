#pragma once
// The game's lines for the engine's log. The game reads its settings and profiles and imports old
// saves before the engine opens the log; what it finds wrong then is kept and written once the log
// is open, so no trouble goes without a trace.
#include <cstdint>
#include <string>

namespace GameLog {

// Writes the line to the log now when it is open, else keeps it for Flush.
void Add(const std::string& Line);
// Writes the kept lines, in the order they came, once the log is open.
void Flush();
// Value when it lies in Min..Max; else Fallback, with a line naming What and the value refused.
int32_t InRange(const std::string& What, int32_t Value, int32_t Min, int32_t Max, int32_t Fallback);

}  // namespace GameLog
