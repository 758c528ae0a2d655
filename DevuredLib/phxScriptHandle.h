#pragma once
// What a script's table of one of the GUI's objects names the object by: its kind and a serial
// number that no other object ever gets, not an address that a later object may reuse. Every
// object scripts reach (controls, the engine, and the font and picture settings of controls) owns
// a handle for its whole life; the binding looks the serial up before each use, so a table whose
// object is gone, or that names an object of another kind, is told apart from a live object of the
// kind a function takes.
#include <cstdint>

namespace phxScriptHandle {

enum class TPHXScriptKind : uint8_t { skFont, skImage, skEngine, skControl };

// "TLuaFont", "TLuaImage", "TLuaEngine", "TLuaControl": the kinds as scripts' messages name them.
const char* KindName(TPHXScriptKind Kind);

class TPHXScriptHandle {
 public:
  // Object is the object that owns the handle, as the binding hands it on (the class of its kind).
  TPHXScriptHandle(TPHXScriptKind Kind, void* Object);
  ~TPHXScriptHandle();
  TPHXScriptHandle(const TPHXScriptHandle&) = delete;
  // Assigning an object copies its values, not who it is: the handle stays its own.
  TPHXScriptHandle& operator=(const TPHXScriptHandle&) { return *this; }

  TPHXScriptKind GetKind() const { return FKind; }
  uint64_t GetSerial() const { return FSerial; }

 private:
  TPHXScriptKind FKind;
  uint64_t FSerial;
};

struct TPHXScriptObject {
  TPHXScriptKind Kind;
  void* Object;
};

// The live object the serial names; nullptr once its owner is gone (or for a serial never given).
const TPHXScriptObject* FindScriptObject(uint64_t Serial);

}  // namespace phxScriptHandle
