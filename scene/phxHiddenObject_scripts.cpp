#include "scene/phxHiddenObject_engine.h"

namespace phxHiddenObject {

// The scene script functions ("LoadLevel", "SaveScene", "PlayStream", ...) are registered here on
// the engine's Lua state. None is registered yet.
void RegisterSceneScriptFunctions(TPHXGuiEngineEX&) {}

}  // namespace phxHiddenObject
