#pragma once
// The explicit start of every unit the program uses, in their order: the engine's modules and
// readers, the library's tables, providers and engine bindings, the scene engine's control
// classes, then the game's globals.
namespace GameStartUp {

void StartUnits();
// At the program's end, in the opposite order.
void StopUnits();

}  // namespace GameStartUp
