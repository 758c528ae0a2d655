#pragma once
// What the scene controls' stream blocks share: the end byte some blocks close with and one-byte
// flags.
#include <cstdint>

#include "DevuredLib/phxStreams.h"

namespace phxHiddenObject {

// The end byte read last; nothing looks at it.
extern uint8_t FAcabouComponente;
// Reads the end byte into FAcabouComponente.
void ReadEndByte(phxStreams::TStream& Stream);
// Writes the end byte, always 1.
void WriteEndByte(phxStreams::TStream& Stream);

bool ReadFlag(phxStreams::TStream& Stream);
void WriteFlag(phxStreams::TStream& Stream, bool Value);

}  // namespace phxHiddenObject
