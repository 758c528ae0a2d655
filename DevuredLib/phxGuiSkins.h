#pragma once
// The skin sets of the standard controls: for each visual state the name of the skin element to
// draw and, once a skin is applied, the element itself, with the fallbacks each set uses.
#include <string>
#include <vector>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxSkin.h"

namespace phxGuiSkins {

using phxGuiEngine::TPHXControl;
using phxSkin::TPHXSkin;
using phxSkin::TPHXSkinElement;
using phxStreams::TStream;

// The states of a set in stream order. A state with a fallback takes the fallback state's
// element when its own name is missing from the skin; states without one are resolved first.
class TPHXStateSkin : public phxGuiEngine::TPHXGuiSkin {
 public:
  void SetSkin(TPHXSkin* Skin) override;
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  TPHXSkinElement* GetElement(int32_t State) const { return FStates[State].Element; }
  const std::string& GetStateName(int32_t State) const { return FStates[State].Name; }
  void SetStateName(int32_t State, const std::string& Name) { FStates[State].Name = Name; }
  // Stores the element and takes its name (empty for none).
  void SetElement(int32_t State, TPHXSkinElement* Element);

 protected:
  struct TState {
    std::string Name;
    int32_t Fallback;  // state index, or -1
    bool Streamed;
    TPHXSkinElement* Element = nullptr;
  };
  TPHXStateSkin(TPHXControl* Control, std::vector<TState> States);

  std::vector<TState> FStates;
};

#define PHX_SKIN_STATE(Name, Index)                                        \
  TPHXSkinElement* Get##Name() const { return GetElement(Index); }         \
  void Set##Name(TPHXSkinElement* Value) { SetElement(Index, Value); }     \
  const std::string& GetName##Name() const { return GetStateName(Index); } \
  void SetName##Name(const std::string& Value) { SetStateName(Index, Value); }

class TPHXWindowSkin : public TPHXStateSkin {
 public:
  explicit TPHXWindowSkin(TPHXControl* Control);
  PHX_SKIN_STATE(Normal, 0)
  PHX_SKIN_STATE(Hover, 1)
  PHX_SKIN_STATE(Disabled, 2)
};

class TPHXButtonSkin : public TPHXStateSkin {
 public:
  explicit TPHXButtonSkin(TPHXControl* Control, const std::string& Prefix = "TPHXButton");
  PHX_SKIN_STATE(Normal, 0)
  PHX_SKIN_STATE(Hover, 1)
  PHX_SKIN_STATE(Disabled, 2)
  PHX_SKIN_STATE(Pressed, 3)
};

class TPHXCheckboxSkin : public TPHXStateSkin {
 public:
  explicit TPHXCheckboxSkin(TPHXControl* Control);
  PHX_SKIN_STATE(Normal, 0)
  PHX_SKIN_STATE(Hover, 1)
  PHX_SKIN_STATE(Disabled, 2)
  PHX_SKIN_STATE(Checked, 3)
};

class TPHXEditSkin : public TPHXStateSkin {
 public:
  explicit TPHXEditSkin(TPHXControl* Control);
  PHX_SKIN_STATE(Normal, 0)
  PHX_SKIN_STATE(Hover, 1)
  PHX_SKIN_STATE(Disabled, 2)
  PHX_SKIN_STATE(Cursor, 3)
  PHX_SKIN_STATE(Selection, 4)
};

class TPHXSpinnerSkin : public TPHXStateSkin {
 public:
  explicit TPHXSpinnerSkin(TPHXControl* Control);
  PHX_SKIN_STATE(Spoke, 0)
};

class TPHXComboBoxSkin : public TPHXStateSkin {
 public:
  explicit TPHXComboBoxSkin(TPHXControl* Control);
  PHX_SKIN_STATE(Normal, 0)
  PHX_SKIN_STATE(Hover, 1)
  PHX_SKIN_STATE(Disabled, 2)
  PHX_SKIN_STATE(Pressed, 3)
  PHX_SKIN_STATE(Popup, 4)
};

class TPHXSliderSkin : public TPHXStateSkin {
 public:
  explicit TPHXSliderSkin(TPHXControl* Control);
  PHX_SKIN_STATE(TrackNormal, 0)
  PHX_SKIN_STATE(TrackDisabled, 1)
  PHX_SKIN_STATE(ThumbNormal, 2)
  PHX_SKIN_STATE(ThumbDisabled, 3)
};

// Its own four streamed states, the thumb's hover state (never streamed), then the blocks of
// the two step-button sets.
class TPHXScrollBarSkin : public TPHXStateSkin {
 public:
  explicit TPHXScrollBarSkin(TPHXControl* Control);
  void SetSkin(TPHXSkin* Skin) override;
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  PHX_SKIN_STATE(TrackNormal, 0)
  PHX_SKIN_STATE(TrackDisabled, 1)
  PHX_SKIN_STATE(ThumbNormal, 2)
  PHX_SKIN_STATE(ThumbDisabled, 3)
  PHX_SKIN_STATE(ThumbHover, 4)
  TPHXButtonSkin& GetButtonInc() { return FButtonInc; }
  TPHXButtonSkin& GetButtonDec() { return FButtonDec; }

 private:
  TPHXButtonSkin FButtonInc;
  TPHXButtonSkin FButtonDec;
};

class TPHXListBoxSkin : public TPHXStateSkin {
 public:
  explicit TPHXListBoxSkin(TPHXControl* Control);
  PHX_SKIN_STATE(Normal, 0)
  PHX_SKIN_STATE(Disabled, 1)
  PHX_SKIN_STATE(ItemNormal, 2)
  PHX_SKIN_STATE(ItemSelected, 3)
};

// The action bar's set: an empty slot and the button states.
class TPHXActionSkin : public TPHXStateSkin {
 public:
  explicit TPHXActionSkin(TPHXControl* Control);
  PHX_SKIN_STATE(Empty, 0)
  PHX_SKIN_STATE(Normal, 1)
  PHX_SKIN_STATE(Hover, 2)
  PHX_SKIN_STATE(Disabled, 3)
  PHX_SKIN_STATE(Pressed, 4)
};

#undef PHX_SKIN_STATE

}  // namespace phxGuiSkins
