#include "DevuredLib/phxScriptHandle.h"

#include <unordered_map>

namespace phxScriptHandle {

namespace {

// The live objects by serial. Serials start at 1 and are never given twice; they stay exact in a
// Lua number (a double) for 2^53 objects.
struct TRegistry {
  std::unordered_map<uint64_t, TPHXScriptObject> Live;
  uint64_t LastSerial = 0;
};

// Never freed, so objects that outlive the program's static data may still drop their handles.
TRegistry& Registry() {
  static TRegistry* registry = new TRegistry;
  return *registry;
}

}  // namespace

const char* KindName(TPHXScriptKind Kind) {
  switch (Kind) {
    case TPHXScriptKind::skFont:
      return "TLuaFont";
    case TPHXScriptKind::skImage:
      return "TLuaImage";
    case TPHXScriptKind::skEngine:
      return "TLuaEngine";
    case TPHXScriptKind::skControl:
      return "TLuaControl";
  }
  return "?";
}

TPHXScriptHandle::TPHXScriptHandle(TPHXScriptKind Kind, void* Object)
    : FKind(Kind), FSerial(++Registry().LastSerial) {
  Registry().Live[FSerial] = TPHXScriptObject{Kind, Object};
}

TPHXScriptHandle::~TPHXScriptHandle() { Registry().Live.erase(FSerial); }

const TPHXScriptObject* FindScriptObject(uint64_t Serial) {
  const auto& live = Registry().Live;
  const auto found = live.find(Serial);
  return found == live.end() ? nullptr : &found->second;
}

}  // namespace phxScriptHandle
