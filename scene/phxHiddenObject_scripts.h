#pragma once
// The scene script functions registered on every extended engine's Lua state.
#include <string>
#include <vector>

namespace phxHiddenObject {

class TPHXGuiEngineEX;

// Set by the script function "TravaUpdate"; nothing reads it.
extern bool TravaUpdates;

// The names of the scene script functions, in the order they are registered.
std::vector<std::string> SceneScriptFunctionNames();
// Registers them on the engine's Lua state, each acting on that engine.
void RegisterSceneScriptFunctions(TPHXGuiEngineEX& Engine);

}  // namespace phxHiddenObject
