#pragma once
// What the standard controls' tests share: an engine that records script events and sounds, a
// recorder of skin-element drawing, hand-built base records of any version, and helpers to cut a
// control's own block out of its record.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxSkin.h"
#include "tests/DevuredLib/phxGuiBytes.h"

namespace phxguicontrols_fixture {

using namespace phxGuiControls;

// A plain engine that records the events its controls run.
class RecordingEngine : public TPHXGuiEngine {
 public:
  int32_t ExecuteEvent(TPHXControl* Sender, const TPHXGuiEvent& Event) override {
    if (!Event.empty()) events.push_back(Sender->GetName() + ":" + Event);
    return Event.empty() ? 0 : 1;
  }
  std::vector<std::string> events;
};

// The extended engine as far as controls use it: it also records sounds played and loaded.
class SoundEngine : public RecordingEngine, public IPHXGuiEngineEX {
 public:
  bool GetDesignMode() const override { return false; }
  bool GetAutoLoadImages() const override { return false; }
  void PlaySfx(const std::string& Name, bool Looped, float Delay, float Volume) override {
    played.push_back(Name + (Looped ? " looped" : "") + (Delay != 0 ? " delayed" : "") +
                     (Volume != 1 ? " quiet" : ""));
  }
  void LoadSfx(const std::string& Name) override { loaded.push_back(Name); }
  std::vector<std::string> played, loaded;
};

// One skin element drawn with the sprite form.
struct DrawnElement {
  std::string Name;  // the element's name, found by its source rectangle
  float X, Y, W, H;
  int Alpha;
};

// A skin whose elements are told apart by their source X (10 apart), and a recorder of every
// sprite drawn for them, bound as the link to the engine while it lives.
class SkinRecorder : public phxEngineLink::TPHXRecordingLink {
 public:
  // The skin's texture (none in most tests) is the recorder's.
  bool Owns(const zgl::zglTTexture* Texture) const override {
    return Texture == skin.GetTexture() || TPHXRecordingLink::Owns(Texture);
  }
  void DrawCutSprite(zgl::zglPTexture Texture, float X, float Y, float W, float H, float Angle,
                     const zgl::zglTRect& Source, uint8_t Alpha, uint32_t FX) override {
    if (Texture != skin.GetTexture()) {  // not a skin element
      return TPHXRecordingLink::DrawCutSprite(Texture, X, Y, W, H, Angle, Source, Alpha, FX);
    }
    const int index = static_cast<int>(Source.X) / 10;
    const std::string name =
        index < skin.GetElements().GetCount() ? skin.GetElements()[index]->GetName() : "?";
    drawn.push_back({name, X, Y, W, H, Alpha});
  }

  // Adds an element of the given pixel size.
  phxSkin::TPHXSkinElement* Add(const std::string& Name, int32_t Width = 4, int32_t Height = 4) {
    const int32_t x = skin.GetElements().GetCount() * 10;
    return skin.GetElements().Add(Name, x, 0, Width, Height);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const DrawnElement& d : drawn) out.push_back(d.Name);
    return out;
  }

  phxSkin::TPHXSkin skin;
  std::vector<DrawnElement> drawn;
};

// The base control record of a given version, as the format lays it out: a control named Name
// at (0, 0) of size Width x 10, no hint, tag 0, visible and enabled, no events, no polygon points.
inline std::string BaseRecord(uint32_t Version, const std::string& Name, float Width = 10) {
  using namespace phxGuiBytes;
  auto f32 = [](float v) {
    std::string out(4, '\0');
    std::memcpy(out.data(), &v, 4);
    return out;
  };
  std::string r = "PHXGUI" + Le32(static_cast<int32_t>(Version)) + Wide(Name) + Wide("");
  r += Le32(0) + std::string("\x01\x01", 2);
  r += f32(0) + f32(0) + f32(Width) + f32(10) + f32(0) + f32(1);
  if (Version >= 12) r += f32(1) + f32(1);
  r += f32(1) + std::string(1, '\x05') + f32(0) + f32(0);
  for (int i = 0; i < 4; ++i) r += Wide("");
  r += Le32(0) + Le32(0);
  if (Version >= 41) r += Le32(0) + Le32(0) + std::string(1, '\x01');
  return r;
}

// The bytes a control writes after what Base::SaveToStream writes for it.
template <class Base, class T>
std::string OwnBlock(T& Control) {
  phxStreams::TMemoryStream all, base;
  Control.SaveToStream(all);
  Control.Base::SaveToStream(base);
  return all.ToString().substr(base.ToString().size());
}

// Loads Bytes into a new control of class T made on Engine.
template <class T>
std::unique_ptr<T> Loaded(TPHXGuiEngine& Engine, const std::string& Bytes) {
  std::unique_ptr<T> control(NewControl<T>(&Engine, nullptr));
  phxStreams::TBytesStream in(Bytes);
  control->LoadFromStream(in);
  return control;
}

// The record a control writes, read back into a fresh control of its class and written again.
template <class T>
std::pair<std::string, std::string> RoundTrip(TPHXGuiEngine& Engine, T& Control) {
  phxStreams::TMemoryStream first;
  Control.SaveToStream(first);
  auto copy = Loaded<T>(Engine, first.ToString());
  phxStreams::TMemoryStream second;
  copy->SaveToStream(second);
  return {first.ToString(), second.ToString()};
}

// A font reference's block: the name, white colours, no offset.
inline std::string FontBlock(const std::string& Name = "") {
  using namespace phxGuiBytes;
  return Wide(Name) + Le32(-1) + Le32(-1) + Le32(0) + Le32(0);
}

// The scene's root container as the controls see it.
class FakeScene : public TPHXContainer, public IPHXGameContainer {
  PHX_GUI_CLASS(FakeScene, TPHXContainer)

 public:
  using TPHXContainer::TPHXContainer;
  TPHXControl* GetObjectSelected() const override { return selected; }
  TPHXControl* selected = nullptr;
};

inline TPHXMouseEvent Mouse(int32_t X, int32_t Y, int32_t Button = 0) { return {X, Y, Button}; }

}  // namespace phxguicontrols_fixture
