#pragma once
// Control records of scene classes as a file of a given version holds them, assembled by hand
// field by field (only the base control record comes from the control's own writer, with the
// fields a version lacks cut out).
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "DevuredLib/phxGuiEngine.h"
#include "tests/DevuredLib/phxGuiBytes.h"

namespace scene_records {

using namespace phxGuiBytes;

inline std::string OneByte(uint8_t Value) { return std::string(1, static_cast<char>(Value)); }

// The base control record of an unnamed control as a file of that version would hold it.
inline std::string ControlRecord(phxGuiEngine::TPHXGuiEngine* engine, uint32_t version, bool visible = true) {
  std::unique_ptr<phxGuiEngine::TPHXControl> control(
      phxGuiEngine::NewControl<phxGuiEngine::TPHXControl>(engine, nullptr));
  control->SetName("");
  control->SetVisible(visible);
  phxStreams::TMemoryStream stream;
  control->SaveToStream(stream);
  std::string bytes = stream.ToString();
  std::memcpy(bytes.data() + 6, &version, 4);
  if (version < 41) bytes.resize(bytes.size() - 9);  // no pivot
  if (version < 12) bytes.erase(58, 8);              // no ScaleX, ScaleY
  return bytes;
}

// A layer base record of that version: picture "img"/"pat", eye cursor "hand" where the version
// has them, no render events.
inline std::string LayerBaseRecord(phxGuiEngine::TPHXGuiEngine* engine, uint32_t version,
                                   bool visible = true) {
  std::string bytes = ControlRecord(engine, version, visible) + Wide("img") + Wide("pat");
  if (version >= 40) bytes += OneByte(1) + Wide("hand");
  if (version >= 45) bytes += Wide("") + Wide("");
  return bytes;
}

// A layer record of that version: no behaviours, pressed event "OnHit", not focusable, a blinker
// of time 3 (delay 4, final 5 where the version has them), eye cursor "hand", red, additive.
inline std::string LayerRecord(phxGuiEngine::TPHXGuiEngine* engine, uint32_t version) {
  std::string bytes = LayerBaseRecord(engine, version);
  bytes += Le32(0) + Wide("OnHit") + OneByte(0);
  if (version >= 4) {
    bytes += F32(3) + OneByte(1);
    if (version >= 32) bytes += F32(4);
    if (version >= 33) bytes += F32(5);
  }
  if (version >= 8 && version < 40) bytes += OneByte(1) + OneByte(7);
  if (version >= 12) bytes += F32(1) + F32(0) + F32(0) + F32(1);
  if (version >= 18) bytes += OneByte(1);
  if (version >= 30 && version < 40) bytes += Wide("hand");
  return bytes;
}

// A draggable object record of that version: a triangle destination, "OnDest", not draggable,
// then, where the version has them, "OnSome" with its end byte, slot "slot1", centre drops and
// no flight home.
inline std::string DragableRecord(phxGuiEngine::TPHXGuiEngine* Engine, uint32_t Version) {
  std::string bytes = LayerRecord(Engine, Version);
  bytes += Le32(3) + F32(0) + F32(0) + F32(10) + F32(0) + F32(0) + F32(10);
  bytes += Wide("OnDest") + OneByte(0);
  if (Version >= 6) bytes += Wide("OnSome") + OneByte(1);
  if (Version >= 13) bytes += Wide("slot1");
  if (Version >= 15) bytes += OneByte(1);
  if (Version >= 17) bytes += OneByte(0);
  return bytes;
}

// The record the control writes.
template <class T>
std::string Saved(T& Control) {
  phxStreams::TMemoryStream out;
  Control.SaveToStream(out);
  return out.ToString();
}

// A control of class T made under the engine's root and read from Record, which it reads whole.
template <class T>
T* ReadControl(phxGuiEngine::TPHXGuiEngine* Engine, const std::string& Record) {
  T* control = phxGuiEngine::NewControl<T>(Engine, Engine->GetRoot());
  phxStreams::TMemoryStream in = StreamOf(Record);
  control->LoadFromStream(in);
  EXPECT_EQ(in.Remaining(), 0);
  return control;
}

}  // namespace scene_records
