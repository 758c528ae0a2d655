#pragma once
// The library's link to the engine as a test sets it up: a recording link, bound while it lives,
// whose primitives, pictures and sprites go to the test's own functions where the test gives one
// (and are recorded as the recording link records them otherwise).
#include <cstdint>
#include <functional>

#include "DevuredLib/phxEngineLink.h"

namespace engine_link_hooks {

class EngineLinkHooks : public phxEngineLink::TPHXRecordingLink {
 public:
  std::function<void(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, uint32_t FX)>
      Line;
  std::function<void(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX)> Rect;
  std::function<void(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                     uint32_t FX)>
      Circle;
  std::function<void(phxImage::TPHXImage* Image, int32_t Pattern, float X, float Y, uint8_t Alpha,
                     float Scale, float Angle)>
      Picture;

  void DrawLine(float X1, float Y1, float X2, float Y2, uint32_t Color, uint8_t Alpha, uint32_t FX) override {
    if (Line) return Line(X1, Y1, X2, Y2, Color, Alpha, FX);
    TPHXRecordingLink::DrawLine(X1, Y1, X2, Y2, Color, Alpha, FX);
  }
  void DrawRect(float X, float Y, float W, float H, uint32_t Color, uint8_t Alpha, uint32_t FX) override {
    if (Rect) return Rect(X, Y, W, H, Color, Alpha, FX);
    TPHXRecordingLink::DrawRect(X, Y, W, H, Color, Alpha, FX);
  }
  void DrawCircle(float X, float Y, float Radius, uint32_t Color, uint8_t Alpha, uint16_t Quality,
                  uint32_t FX) override {
    if (Circle) return Circle(X, Y, Radius, Color, Alpha, Quality, FX);
    TPHXRecordingLink::DrawCircle(X, Y, Radius, Color, Alpha, Quality, FX);
  }
  void DrawPicture(phxImage::TPHXImage* Image, int32_t Pattern, float X, float Y, uint8_t Alpha, float Scale,
                   float Angle) override {
    if (Picture) return Picture(Image, Pattern, X, Y, Alpha, Scale, Angle);
    TPHXRecordingLink::DrawPicture(Image, Pattern, X, Y, Alpha, Scale, Angle);
  }
};

}  // namespace engine_link_hooks
