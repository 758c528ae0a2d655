/*
 * A window with no display: it keeps its caption, placement, pointer, buttons and last presented
 * frame in fields that can be set and read back. Its mode list comes from TESSARY_DESKTOP, and it
 * paces frames with a RefreshBeat when asked.
 */
#include "platform/headless_window.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform {

// "1280x720" gives 1280 and 720; "1280x", "x720", "12a0x720" and "0x720" are refused, and on
// refusal width and height are left untouched.
bool ParseDesktopSize(const std::string& text, int32_t& width, int32_t& height) {
  size_t cross = text.find('x');
  if (cross == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  int32_t w = 0, h = 0;
  auto [wEnd, wErr] = std::from_chars(begin, begin + cross, w);
  if (wErr != std::errc() || wEnd != begin + cross) return false;
  auto [hEnd, hErr] = std::from_chars(begin + cross + 1, end, h);
  if (hErr != std::errc() || hEnd != end) return false;
  if (w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  return true;
}

HeadlessWindow::HeadlessWindow() {
  desktop_.width = 1920;
  desktop_.height = 1080;
  desktop_.refresh = 60;
  // A value that fails to parse keeps the 1920x1080 default.
  if (const char* size = std::getenv("TESSARY_DESKTOP"))
    ParseDesktopSize(size, desktop_.width, desktop_.height);
  // A plausible list: the usual sizes that fit, then the desktop's own.
  static const int32_t kSizes[][2] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                                      {1280, 1024}, {1366, 768}, {1600, 900}, {1920, 1080}};
  for (const auto& size : kSizes) {
    // Example: a 1366x768 desktop keeps 640x480, 800x600, 1024x768, 1280x720 and 1366x768,
    // skipping 1280x1024 (too tall) and the larger ones; each mode copies the desktop's refresh.
    if (size[0] > desktop_.width || size[1] > desktop_.height) continue;
    DisplayMode mode = desktop_;
    mode.width = size[0];
    mode.height = size[1];
    modes_.push_back(mode);
  }
  modes_.push_back(desktop_);
  if (PacingFromEnvironment() == PacingAsked::On) SetPacing(Pacing::Refresh);
}

void HeadlessWindow::SetPacing(Pacing pacing) {
  pacing_ = pacing;
  // A fresh beat is due at once, so the first frame after a change does not sleep.
  beat_ = RefreshBeat(RefreshPeriod(desktop_.refresh));
  frameWaits_ = false;
}

bool HeadlessWindow::WaitForFrameSlot() {
  ++slotWaits_;
  if (pacing_ == Pacing::Refresh) beat_.WaitUntilDue();
  return !frameWaits_;
}

bool HeadlessWindow::Open(const std::string& caption, const WindowPlacement& placement) {
  if (openFails_) return false;
  // open_ is set before Place, which ignores placements while the window is closed.
  open_ = true;
  caption_ = caption;
  Place(placement);
  return true;
}

void HeadlessWindow::Close() {
  open_ = false;
  moveTimerMs_ = 0;
}

void HeadlessWindow::SetCaption(const std::string& caption) {
  if (open_) caption_ = caption;
}

void HeadlessWindow::Place(const WindowPlacement& placement) {
  if (!open_) return;
  placement_ = placement;
  if (placement_.fullScreen) {
    placement_.x = 0;
    placement_.y = 0;
    placement_.width = desktop_.width;
    placement_.height = desktop_.height;
  }
}

void HeadlessWindow::Raise() {
  if (!open_) return;
  ++raises_;
  focused_ = true;
}

void HeadlessWindow::Minimize() {
  if (open_) minimized_ = true;
}

void HeadlessWindow::Restore() {
  if (open_) minimized_ = false;
}

bool HeadlessWindow::PollEvent(WindowEvent& event) {
  if (events_.empty()) return false;
  event = std::move(events_.front());
  events_.pop_front();
  return true;
}

void HeadlessWindow::SetPointer(int32_t x, int32_t y) {
  pointerX_ = x;
  pointerY_ = y;
}

void HeadlessWindow::GlobalPointer(int32_t& x, int32_t& y) {
  x = pointerX_;
  y = pointerY_;
}

void HeadlessWindow::SetButton(Button button, bool held) { buttons_[static_cast<int>(button)] = held; }

bool HeadlessWindow::ButtonHeld(Button button) {
  int index = static_cast<int>(button);
  // Indices outside 0 to 2 read as not held.
  return index >= 0 && index < 3 && buttons_[index];
}

void HeadlessWindow::Present(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch) {
  if (!argb || width <= 0 || height <= 0) {
    Present(SharedFrame{});
    return;
  }
  // The caller keeps its pixels: a copy of our own.
  auto pixels = std::make_shared<Pixels32>(static_cast<size_t>(width) * static_cast<size_t>(height));
  const auto* row = reinterpret_cast<const uint8_t*>(argb);
  // The pitch is advanced in bytes here: with width 3 and pitch 16, each row copies 12 bytes and
  // skips 4.
  for (int32_t y = 0; y < height; ++y, row += pitch)
    std::memcpy(pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(width), row,
                static_cast<size_t>(width) * sizeof(uint32_t));
  Present(SharedFrame{std::move(pixels), static_cast<uint32_t>(width), static_cast<uint32_t>(height)});
}

void HeadlessWindow::Present(const SharedFrame& frame) {
  ++presents_;
  if (pacing_ == Pacing::Refresh) beat_.Shown(RefreshBeat::Clock::now());
  // Under Scripted pacing, WaitForFrameSlot returns false from now until SetPacing clears the
  // flag; any other pacing leaves it returning true.
  frameWaits_ = pacing_ == Pacing::Scripted;
  bool empty = !frame.pixels || frame.width == 0 || frame.height == 0;
  // A frame with no pixels or a zero size is stored as empty, with 0 by 0 dimensions.
  frame_ = empty ? SharedFrame{} : frame;
  frameWidth_ = empty ? 0 : static_cast<int32_t>(frame.width);
  frameHeight_ = empty ? 0 : static_cast<int32_t>(frame.height);
}

}  // namespace platform
