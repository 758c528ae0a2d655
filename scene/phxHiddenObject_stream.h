#pragma once
// The small fields every scene control block carries: flags as one byte, and the end byte of
// several blocks, read into FAcabouComponente and otherwise ignored.
#include <cstdint>

#include "DevuredLib/phxStreams.h"

namespace phxHiddenObject {

// The end byte read last; nothing looks at it.
inline uint8_t FAcabouComponente = 0;

inline bool ReadBool(phxStreams::TStream& Stream) { return Stream.ReadValue<uint8_t>() != 0; }
inline void WriteBool(phxStreams::TStream& Stream, bool Value) { Stream.WriteValue<uint8_t>(Value ? 1 : 0); }
inline void ReadEndByte(phxStreams::TStream& Stream) { FAcabouComponente = Stream.ReadValue<uint8_t>(); }
// The end byte as written: always 1.
inline void WriteEndByte(phxStreams::TStream& Stream) { Stream.WriteValue<uint8_t>(1); }

}  // namespace phxHiddenObject
