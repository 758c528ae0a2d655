#pragma once
// The engine's front door: callbacks and readers are registered with zgl_Reg, values are read with
// zgl_Get, switches are set in the flag word with zgl_Enable/zgl_Disable, and zgl_Init runs the
// program (start-up, load callback, main loop, shutdown).
#include <cstdint>
#include <string>

namespace zgl {

// ---- zgl_Reg keys ----
constexpr uint32_t SYS_APP_INIT = 1;
constexpr uint32_t SYS_APP_LOOP = 2;
constexpr uint32_t SYS_LOAD = 3;
constexpr uint32_t SYS_DRAW = 4;
constexpr uint32_t SYS_UPDATE = 5;
constexpr uint32_t SYS_EXIT = 6;
constexpr uint32_t SYS_ACTIVATE = 7;
constexpr uint32_t SYS_CLOSE_QUERY = 8;
constexpr uint32_t SYS_FULL_SCREEN = 9;  // (bool FullScreen): asked by the window manager
constexpr uint32_t INPUT_MOUSE_MOVE = 32;
constexpr uint32_t INPUT_MOUSE_PRESS = 33;
constexpr uint32_t INPUT_MOUSE_RELEASE = 34;
constexpr uint32_t INPUT_MOUSE_WHEEL = 35;
constexpr uint32_t INPUT_KEY_PRESS = 48;
constexpr uint32_t INPUT_KEY_RELEASE = 49;
constexpr uint32_t INPUT_KEY_CHAR = 50;
constexpr uint32_t TEX_FORMAT_EXTENSION = 256;
constexpr uint32_t TEX_FORMAT_FILE_LOADER = 257;
constexpr uint32_t TEX_FORMAT_MEM_LOADER = 258;
constexpr uint32_t TEX_CURRENT_EFFECT = 259;
constexpr uint32_t SND_FORMAT_EXTENSION = 272;
constexpr uint32_t SND_FORMAT_FILE_LOADER = 273;
constexpr uint32_t SND_FORMAT_MEM_LOADER = 274;
constexpr uint32_t SND_FORMAT_DECODER = 275;
constexpr uint32_t VIDEO_FORMAT_DECODER = 304;

// ---- zgl_Get keys ----
constexpr uint32_t ENGINE_VERSION = 1;
constexpr uint32_t ENGINE_VERSION_STRING = 2;
constexpr uint32_t ENGINE_VERSION_DATE = 3;
constexpr uint32_t DIRECTORY_APPLICATION = 101;
constexpr uint32_t DIRECTORY_HOME = 102;
constexpr uint32_t LOG_FILENAME = 203;
constexpr uint32_t DESKTOP_WIDTH = 300;
constexpr uint32_t DESKTOP_HEIGHT = 301;
constexpr uint32_t RESOLUTION_LIST = 302;
constexpr uint32_t WINDOW_HANDLE = 400;
constexpr uint32_t WINDOW_X = 401;
constexpr uint32_t WINDOW_Y = 402;
constexpr uint32_t WINDOW_WIDTH = 403;
constexpr uint32_t WINDOW_HEIGHT = 404;
constexpr uint32_t GAPI_DEVICE = 500;
constexpr uint32_t GAPI_MAX_TEXTURE_SIZE = 501;
constexpr uint32_t GAPI_MAX_TEXTURE_UNITS = 502;
constexpr uint32_t GAPI_MAX_ANISOTROPY = 503;
constexpr uint32_t GAPI_CAN_BLEND_SEPARATE = 504;
constexpr uint32_t GAPI_CAN_AUTOGEN_MIPMAP = 505;
constexpr uint32_t VIEWPORT_WIDTH = 600;
constexpr uint32_t VIEWPORT_HEIGHT = 601;
constexpr uint32_t VIEWPORT_OFFSET_X = 602;
constexpr uint32_t VIEWPORT_OFFSET_Y = 603;
constexpr uint32_t RENDER_FPS = 700;
constexpr uint32_t RENDER_BATCHES_2D = 701;
constexpr uint32_t RENDER_CURRENT_MODE = 702;
constexpr uint32_t RENDER_CURRENT_TARGET = 703;
constexpr uint32_t RENDER_VRAM_USED = 704;
constexpr uint32_t MANAGER_TIMER = 800;
constexpr uint32_t MANAGER_TEXTURE = 801;
constexpr uint32_t MANAGER_FONT = 802;
constexpr uint32_t MANAGER_RTARGET = 803;
constexpr uint32_t MANAGER_SOUND = 804;
constexpr uint32_t MANAGER_EMITTER2D = 805;

// ---- the flag word appFlags ----
constexpr uint32_t COLOR_BUFFER_CLEAR = 0x1;
constexpr uint32_t DEPTH_BUFFER = 0x2;
constexpr uint32_t DEPTH_BUFFER_CLEAR = 0x4;
constexpr uint32_t DEPTH_MASK = 0x8;
constexpr uint32_t STENCIL_BUFFER_CLEAR = 0x10;
constexpr uint32_t CORRECT_RESOLUTION = 0x20;
constexpr uint32_t CORRECT_WIDTH = 0x40;
constexpr uint32_t CORRECT_HEIGHT = 0x80;
constexpr uint32_t APP_USE_AUTOPAUSE = 0x100;
constexpr uint32_t APP_USE_LOG = 0x200;
constexpr uint32_t APP_USE_ENGLISH_INPUT = 0x400;
constexpr uint32_t APP_USE_DT_CORRECTION = 0x800;
constexpr uint32_t WND_USE_AUTOCENTER = 0x1000;
constexpr uint32_t SND_CAN_PLAY = 0x2000;
constexpr uint32_t SND_CAN_PLAY_FILE = 0x4000;
constexpr uint32_t CLIP_INVISIBLE = 0x8000;
// The word at program start.
constexpr uint32_t APP_DEFAULT_FLAGS = 0x9B01;

constexpr uint32_t ENGINE_VERSION_NUMBER = 772;
constexpr const char* ENGINE_VERSION_TEXT = "Tessary 0.3.4";
constexpr const char* ENGINE_DATE_TEXT = "2012.09.23";

// Runs the program: start-up, load callback, main loop, shutdown. Returns true when the program
// ends, or false at once when the screen, window or device cannot be set up (the step that failed
// has shown why), so that a start that could not run ends the process with a failure status.
bool zgl_Init(uint8_t FSAA = 0, uint8_t StencilBits = 0);
// The shutdown sequence; zgl_Init calls it after the loop.
void zgl_Destroy();
// Ends the main loop after the current pass.
void zgl_Exit();

// Registers a callback, reader or decoder under a key (see the keys above); other keys are
// ignored. Procedures are passed as pointers to functions of the key's signature.
void zgl_Reg(uint32_t What, const void* UserData);
template <class R, class... Args>
void zgl_Reg(uint32_t What, R (*Proc)(Args...)) {
  zgl_Reg(What, reinterpret_cast<const void*>(Proc));
}

// Reads an engine value. The answer is pointer-sized: for the keys that give an address
// (texts, directories, the log's name variable, manager records) it is that address; for the
// others it is the 32-bit value (signed values keep their 32-bit pattern). Unknown keys give 0.
uintptr_t zgl_Get(uint32_t What);
// zgl_Get for the keys that answer an address, typed.
template <class T>
T* zgl_GetPointer(uint32_t What) {
  return reinterpret_cast<T*>(zgl_Get(What));
}

// Set and clear bits of the flag word, with their side effects.
void zgl_Enable(uint32_t What);
void zgl_Disable(uint32_t What);

// Allocation of engine records: Size bytes filled with zeros, nil for a Size of 0. zgl_FreeMem
// frees the block and clears the pointer.
void zgl_GetMem(void*& Mem, uint32_t Size);
void zgl_FreeMem(void*& Mem);

// Fills appWorkDir (the program's folder) and appHomeDir (the user's application-data folder).
void zgl_GetSysDir();

}  // namespace zgl
