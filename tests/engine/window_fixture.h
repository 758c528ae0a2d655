/*
 * Brings up the engine with the window start-up step over a headless window that the test drives.
 * SetUp runs zgl_StartUp with only the window step set, clears window state, installs a fresh
 * HeadlessWindow backend and keeps a raw pointer to it. Tests queue events through that pointer
 * and run one input pass with Pump. The static builders return events with only their kind's
 * fields set. TearDown clears window state, removes the backend and runs the default start-up
 * again, so the next test starts from the program-start values.
 */
#pragma once
// The engine with its window, screen and input steps in place over a headless window that the
// test scripts, the main loop marked as running.
#include <gtest/gtest.h>

#include "engine/zgl_application.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_main.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_screen.h"
#include "engine/zgl_startup.h"
#include "engine/zgl_window.h"
#include "platform/headless_window.h"

namespace window_testing {

class HeadlessWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zgl::zglTStartUpSteps steps;
    steps.window = zgl::wnd_StartUp;
    zgl::zgl_StartUp(steps);
    zgl::wnd_ResetState();
    auto backend = std::make_unique<platform::HeadlessWindow>();
    // Take the pointer before the move, since backend is empty once ownership passes to
    // wnd_SetBackend.
    window = backend.get();
    zgl::wnd_SetBackend(std::move(backend));
    zgl::appWork = true;
  }
  void TearDown() override {
    // Window state is cleared while the backend is still installed, then the backend is dropped,
    // and only then does the default start-up run.
    zgl::wnd_ResetState();
    zgl::wnd_SetBackend(nullptr);
    zgl::zgl_StartUp();
  }

  // Puts the events in the queue and runs the per-pass input step.
  void Pump(std::initializer_list<platform::WindowEvent> events) {
    for (const platform::WindowEvent& e : events) window->PushEvent(e);
    // The events are all queued before app_ProcessOS runs, so a single input pass sees all of them
    // in the order given.
    zgl::app_ProcessOS();
  }
  static platform::WindowEvent Event(platform::WindowEventKind kind) {
    // Fields other than kind keep the WindowEvent defaults, and each builder below fills only the
    // fields its kind uses.
    platform::WindowEvent e;
    e.kind = kind;
    return e;
  }
  static platform::WindowEvent KeyDown(platform::Key key, bool repeat = false, bool alt = false) {
    platform::WindowEvent e = Event(platform::WindowEventKind::KeyDown);
    e.key = key;
    e.repeat = repeat;
    e.alt = alt;
    return e;
  }
  static platform::WindowEvent KeyUp(platform::Key key) {
    platform::WindowEvent e = Event(platform::WindowEventKind::KeyUp);
    e.key = key;
    return e;
  }
  static platform::WindowEvent Text(const std::string& text) {
    platform::WindowEvent e = Event(platform::WindowEventKind::Text);
    e.text = text;
    return e;
  }
  static platform::WindowEvent Button(platform::WindowEventKind kind, platform::Button button,
                                      uint8_t clicks = 1) {
    platform::WindowEvent e = Event(kind);
    e.button = button;
    e.clicks = clicks;
    return e;
  }

  platform::HeadlessWindow* window = nullptr;
};

}  // namespace window_testing
