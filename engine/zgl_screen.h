#pragma once
// The desktop's display mode, the list of screen resolutions, the screen options and the
// logical-resolution correction that draws a fixed virtual size inside any window, with bars that
// keep the aspect ratio.
#include <cstdint>
#include <vector>

namespace zgl {

constexpr int32_t REFRESH_MAXIMUM = 0;
constexpr int32_t REFRESH_DEFAULT = 1;

// The desktop mode as the system stores it.
struct zglTDisplayMode {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BitsPerPixel = 0;
  int32_t BytesPerPixel = 0;
  int32_t Frequency = 0;
};

struct zglTResolutionList {
  int32_t Count = 0;
  std::vector<int32_t> Width;
  std::vector<int32_t> Height;
};

extern int32_t scrWidth, scrHeight;  // the screen the window is on (the full-screen size)
extern int32_t scrRefresh;
extern bool scrVSync;
extern zglTDisplayMode scrDesktop;
extern zglTResolutionList scrResList;
extern bool scrInitialized;
extern int32_t scrViewportX, scrViewportY, scrViewportW, scrViewportH;
extern int32_t scrResW, scrResH;    // the logical resolution
extern float scrResCX, scrResCY;    // device pixels per logical pixel
extern int32_t scrAddCX, scrAddCY;  // bar offsets in device pixels
extern int32_t scrSubCX, scrSubCY;  // logical width and height the bars add

void scr_Init();
bool scr_Create();
void scr_GetResList();
void scr_Destroy();
void scr_Reset();
void scr_Clear();
void scr_Flush();
bool scr_SetOptions(uint16_t Width, uint16_t Height, uint16_t Refresh, bool FullScreen, bool VSync);
void scr_SetVSync(bool VSync);
void scr_CorrectResolution(uint16_t Width, uint16_t Height);
void scr_SetViewPort();

// Puts the screen state back to its program-start values.
void scr_ResetState();

}  // namespace zgl
