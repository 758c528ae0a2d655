#pragma once
// The window without a display: events come from a queue the caller fills, the pointer and the
// buttons are whatever the caller sets, and the last presented frame is kept to be looked at.
#include <deque>
#include <string>
#include <vector>

#include "platform/frame_pacing.h"
#include "platform/window.h"

namespace platform {

class HeadlessWindow : public Window {
 public:
  // The desktop size comes from TESSARY_DESKTOP ("WIDTHxHEIGHT"), else 1920x1080.
  HeadlessWindow();

  DisplayMode DesktopMode() override { return desktop_; }
  std::vector<DisplayMode> DisplayModes() override { return modes_; }

  bool Open(const std::string& caption, const WindowPlacement& placement) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  void SetCaption(const std::string& caption) override;
  void Place(const WindowPlacement& placement) override;
  WindowPlacement Placement() const override { return placement_; }
  void Raise() override;
  void Minimize() override;
  void Restore() override;
  bool HasFocus() const override { return focused_; }
  void SetCursor(CursorShape shape) override { cursor_ = shape; }
  void StartMoveTimer(uint32_t intervalMs) override { moveTimerMs_ = intervalMs; }
  void StopMoveTimer() override { moveTimerMs_ = 0; }
  bool PollEvent(WindowEvent& event) override;
  void GlobalPointer(int32_t& x, int32_t& y) override;
  bool ButtonHeld(Button button) override;
  bool ButtonsSwapped() override { return swapped_; }
  void Present(const uint32_t* argb, int32_t width, int32_t height, int32_t pitch) override;
  // Keeps the frame's pixels themselves: no copy.
  void Present(const SharedFrame& frame) override;
  bool WaitForFrameSlot() override;

  // How the window takes the frames presented, as a display would.
  enum class Pacing : uint8_t {
    Off,       // each at once: WaitForFrameSlot never waits (the default)
    Refresh,   // one a refresh of the desktop (TESSARY_PACING=on): WaitForFrameSlot sleeps until then
    Scripted,  // a frame waits until TakeFrame; WaitForFrameSlot answers at once whether it was taken
  };
  void SetPacing(Pacing pacing);

  // Scripting.
  void PushEvent(const WindowEvent& event) { events_.push_back(event); }
  size_t PendingEvents() const { return events_.size(); }
  void SetPointer(int32_t x, int32_t y);
  void SetButton(Button button, bool held);
  void SetButtonsSwapped(bool swapped) { swapped_ = swapped; }
  void SetDesktopMode(const DisplayMode& mode) { desktop_ = mode; }
  void SetDisplayModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }
  void SetFocus(bool focused) { focused_ = focused; }
  // When set, Open fails (as a system that cannot create the window).
  void SetOpenFails(bool fails) { openFails_ = fails; }
  // Paced by the script: the frame presented last is taken to the display.
  void TakeFrame() { frameWaits_ = false; }

  // What the program did.
  const std::string& Caption() const { return caption_; }
  CursorShape Cursor() const { return cursor_; }
  uint32_t MoveTimerInterval() const { return moveTimerMs_; }
  bool Minimized() const { return minimized_; }
  int RaiseCount() const { return raises_; }
  // The last presented frame, tightly packed rows.
  const Pixels32& Frame() const { return frame_.pixels ? *frame_.pixels : noFrame_; }
  const SharedFrame& FrameShared() const { return frame_; }
  int32_t FrameWidth() const { return frameWidth_; }
  int32_t FrameHeight() const { return frameHeight_; }
  int PresentCount() const { return presents_; }
  // The times a frame slot was asked for.
  int SlotWaits() const { return slotWaits_; }

 private:
  DisplayMode desktop_;
  std::vector<DisplayMode> modes_;
  std::deque<WindowEvent> events_;
  WindowPlacement placement_;
  std::string caption_;
  bool open_ = false;
  bool openFails_ = false;
  bool focused_ = true;
  bool minimized_ = false;
  bool swapped_ = false;
  bool buttons_[3] = {false, false, false};
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
  CursorShape cursor_ = CursorShape::Arrow;
  uint32_t moveTimerMs_ = 0;
  int raises_ = 0;
  SharedFrame frame_;
  Pixels32 noFrame_;
  int32_t frameWidth_ = 0;
  int32_t frameHeight_ = 0;
  int presents_ = 0;
  Pacing pacing_ = Pacing::Off;
  RefreshBeat beat_{RefreshPeriod(0)};
  bool frameWaits_ = false;
  int slotWaits_ = 0;
};

// Reads "WIDTHxHEIGHT" (both above 0); false for anything else.
bool ParseDesktopSize(const std::string& text, int32_t& width, int32_t& height);

}  // namespace platform
