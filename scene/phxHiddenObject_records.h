#pragma once
// What the scene controls' stream blocks and script properties share: the end byte some blocks
// close with, one-byte flags, and property names compared without regard to ASCII case.
#include <cstdint>

#include "DevuredLib/phxScripting.h"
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

bool Named(const phxScripting::TPHXScriptProperty& Prop, const char* Name);

}  // namespace phxHiddenObject
