/*
 * Reads and writes the single bytes that scene stream blocks share: end bytes, kept in
 * FAcabouComponente when read, and flags, where any non-zero byte reads as true.
 */
#include "scene/phxHiddenObject_records.h"

namespace phxHiddenObject {

uint8_t FAcabouComponente = 0;

void ReadEndByte(phxStreams::TStream& Stream) { FAcabouComponente = Stream.ReadValue<uint8_t>(); }

void WriteEndByte(phxStreams::TStream& Stream) { Stream.WriteValue<uint8_t>(1); }

bool ReadFlag(phxStreams::TStream& Stream) { return Stream.ReadValue<uint8_t>() != 0; }

void WriteFlag(phxStreams::TStream& Stream, bool Value) { Stream.WriteValue<uint8_t>(Value ? 1 : 0); }

}  // namespace phxHiddenObject
