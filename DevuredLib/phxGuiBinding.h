#pragma once
// The GUI's objects as Lua sees them: controls, the engine, the font settings of text controls
// and the picture settings of picture controls. Each push makes a fresh plain table whose
// metatable holds the host object under "this" and the "__index" / "__newindex" handlers of its
// kind; tables do not own their objects.
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxLuaLibrary.h"

namespace phxGuiBinding {

using phxGuiEngine::TPHXControl;
using phxGuiEngine::TPHXGuiEngine;
using phxGuiEngine::TPHXGuiFont;
using phxGuiEngine::TPHXGuiPicture;

// Nil for no object (the engine always pushes a table).
void Lua_PushFont(lua_State* L, TPHXGuiFont* Font);
void Lua_PushImage(lua_State* L, TPHXGuiPicture* Picture);
void Lua_PushEngine(lua_State* L, TPHXGuiEngine* Engine);
void Lua_PushControl(lua_State* L, TPHXControl* Control);

// The object under "this" in the metatable of the table at Index; nullptr when the value is not
// a table or has no such metatable.
void* Lua_This(lua_State* L, int Index);
TPHXControl* Lua_ControlFromTable(lua_State* L, int Index);

// The handlers and methods (Lua C functions; the object's table is at index 1).
int Lua_FontGetProperty(lua_State* L);
int Lua_FontSetProperty(lua_State* L);
int Lua_ImageGetProperty(lua_State* L);
int Lua_ImageSetProperty(lua_State* L);
int Lua_EngineGetProperty(lua_State* L);
int Lua_EngineSetProperty(lua_State* L);
int Lua_EngineLoad(lua_State* L);
int Lua_EngineFocused(lua_State* L);
int Lua_ControlGetProperty(lua_State* L);
int Lua_ControlSetProperty(lua_State* L);
int Lua_ControlShow(lua_State* L);
int Lua_ControlHide(lua_State* L);
int Lua_ControlFocus(lua_State* L);
int Lua_ControlFadeIn(lua_State* L);
int Lua_ControlFadeOut(lua_State* L);
int Lua_ControlAnimatePosition(lua_State* L);
int Lua_ControlAnimateRotation(lua_State* L);
int Lua_ControlAnimateScale(lua_State* L);
int Lua_ControlAnimateAlpha(lua_State* L);
int Lua_ControlPlay(lua_State* L);

// The registration tables, each closed by an empty entry. Their functions are the handlers
// above behind the host's exception guard.
extern const luaL_Reg luaFont_meta[];
extern const luaL_Reg luaImage_meta[];
extern const luaL_Reg luaEngine_meta[];
extern const luaL_Reg luaEngine_method[];
extern const luaL_Reg luaControl_meta[];
extern const luaL_Reg luaControl_method[];

}  // namespace phxGuiBinding
