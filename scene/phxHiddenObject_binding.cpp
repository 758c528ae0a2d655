// The script property tables of the scene's classes, a section per scene unit
// (DevuredLib/phxGuiBinding.h tells how the tables work and how a class gets one).
#include "DevuredLib/phxGuiBinding.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_dialogs.h"
#include "scene/phxHiddenObject_dragable.h"
#include "scene/phxHiddenObject_droptargets.h"
#include "scene/phxHiddenObject_fontbuttons.h"
#include "scene/phxHiddenObject_layer.h"
#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "scene/phxHiddenObject_pivotlayers.h"
#include "scene/phxHiddenObject_scrolllayers.h"
#include "scene/phxHiddenObject_simplelayers.h"
#include "scene/phxHiddenObject_skinbuttons.h"
#include "scene/phxHiddenObject_video.h"
#include "scene/phxHiddenObject_wanimation.h"

namespace phxHiddenObject {

using phxGuiBinding::TPHXProperties;
using phxGuiBinding::TPHXPropertyTable;
using phxScripting::TPHXScriptProperty;

// ---- container ----------------------------------------------------------------------------------

const TPHXPropertyTable& TPHXGameContainer::ScriptProperties() const {
  // A function-local static, so the table is built on the first call and the same object is
  // returned on every later call for every instance; it starts from the container's table and adds
  // "Image".
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXGameContainer>(TPHXContainer::ScriptProperties())
          .Custom("Image",
                  [](TPHXGameContainer& C, TPHXScriptProperty& P) {
                    // Pushes the container's background picture onto the Lua stack of the property
                    // being read; no setter is given, so "Image" can only be read from scripts.
                    phxGuiBinding::Lua_PushImage(P.GetLuaState(), C.GetImage());
                  })
          .Build();
  return table;
}

// ---- font buttons and text widgets --------------------------------------------------------------

const TPHXPropertyTable& TPHXLabelStrike::ScriptProperties() const {
  // Built on the label's table, so every label property stays available, and "Strike" is added as
  // read-write.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXLabelStrike>(TPHXLabel::ScriptProperties())
          .Add("Strike", &TPHXLabelStrike::GetStrike, &TPHXLabelStrike::SetStrike)
          .Build();
  return table;
}

const TPHXPropertyTable& TPHXContador::ScriptProperties() const {
  // The counter builds on the plain control's table and exposes "Valor" through its getter and
  // setter.
  static const TPHXPropertyTable table = TPHXProperties<TPHXContador>(TPHXControl::ScriptProperties())
                                             .Add("Valor", &TPHXContador::GetValor, &TPHXContador::SetValor)
                                             .Build();
  return table;
}

// ---- layers -------------------------------------------------------------------------------------

const TPHXPropertyTable& TPHXLayer::ScriptProperties() const {
  // Built on the layer base table, adding four read-write entries.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXLayer>(TPHXLayerBase::ScriptProperties())
          .Add("Cursor", &TPHXLayer::GetCursor, &TPHXLayer::SetCursor)
          .Add("TimeToDie", &TPHXLayer::GetTimeToDie, &TPHXLayer::TimeToDie)
          .Add(
              "Color", [](TPHXLayer& L) { return L.GetColor()->GetColor(); },
              [](TPHXLayer& L, uint32_t Color) { L.GetColor()->SetColor(Color); })
          .Add("AdditiveBlending", &TPHXLayer::GetAdditiveBlending, &TPHXLayer::SetAdditiveBlending)
          .Build();
  return table;
}

const TPHXPropertyTable& TPHXLayerAnim::ScriptProperties() const {
  // Starts from TPHXLayer's full table, so an animated layer answers every layer name as well as
  // Speed, Looped and AnimName.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXLayerAnim>(TPHXLayer::ScriptProperties())
          .Add("Speed", &TPHXLayerAnim::GetSpeed, &TPHXLayerAnim::SetSpeed)
          .Add("Looped", &TPHXLayerAnim::GetLooped, &TPHXLayerAnim::SetLooped)
          .Add("AnimName", &TPHXLayerAnim::GetAnimName, &TPHXLayerAnim::SetAnimName)
          .Build();
  return table;
}

const TPHXPropertyTable& TPHXLayerParallax::ScriptProperties() const {
  // Also built on TPHXLayer's table; Active, MoveX, MoveY and PositionX are all read-write.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXLayerParallax>(TPHXLayer::ScriptProperties())
          .Add("Active", &TPHXLayerParallax::GetActive, &TPHXLayerParallax::SetActive)
          .Add("MoveX", &TPHXLayerParallax::GetMoveX, &TPHXLayerParallax::SetMoveX)
          .Add("MoveY", &TPHXLayerParallax::GetMoveY, &TPHXLayerParallax::SetMoveY)
          .Add("PositionX", &TPHXLayerParallax::GetPositionX, &TPHXLayerParallax::SetPositionX)
          .Build();
  return table;
}

const TPHXPropertyTable& TPHXLayerVideo::ScriptProperties() const {
  // Both video sizes are read-only because only getters are given, so a script write to them has
  // no setter to call.
  static const TPHXPropertyTable table = TPHXProperties<TPHXLayerVideo>(TPHXLayerBase::ScriptProperties())
                                             .ReadOnly("VideoWidth", &TPHXLayerVideo::GetVideoWidth)
                                             .ReadOnly("VideoHeight", &TPHXLayerVideo::GetVideoHeight)
                                             .Build();
  return table;
}

// ---- drop targets -------------------------------------------------------------------------------

const TPHXPropertyTable& TDragToPolygonAttach::ScriptProperties() const {
  // Extends the drop-polygon table; CorrectObjectAttached can only be read.
  static const TPHXPropertyTable table =
      TPHXProperties<TDragToPolygonAttach>(TDragToPolygon::ScriptProperties())
          .ReadOnly("CorrectObjectAttached", &TDragToPolygonAttach::GetCorrectObjectAttached)
          .Custom("AttachedObject",
                  [](TDragToPolygonAttach& C, TPHXScriptProperty& P) {
                    // Pushes the attached control as a Lua control value through the binding
                    // helper rather than as a plain number or string.
                    phxGuiBinding::Lua_PushControl(P.GetLuaState(), C.GetAttachedObject());
                  })
          .Build();
  return table;
}

const TPHXPropertyTable& TDragToPolygonBalanca::ScriptProperties() const {
  // The scale target exposes one read-only name, "Peso", which reads the current weight from
  // GetPesoAtual.
  static const TPHXPropertyTable table =
      TPHXProperties<TDragToPolygonBalanca>(TDragToPolygon::ScriptProperties())
          .ReadOnly("Peso", &TDragToPolygonBalanca::GetPesoAtual)
          .Build();
  return table;
}

// ---- particle layers and sparkles ---------------------------------------------------------------

const TPHXPropertyTable& TPHXLayerParticle::ScriptProperties() const {
  // The particle layer builds on the draggable object's table, not the layer table, so it answers
  // the draggable names plus AutoPlay.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXLayerParticle>(TDragableObject::ScriptProperties())
          .Add("AutoPlay", &TPHXLayerParticle::GetAutoPlay, &TPHXLayerParticle::SetAutoPlay)
          .Build();
  return table;
}

const TPHXPropertyTable& TPHXSparkleNew::ScriptProperties() const {
  // Adds a read-write Active to the base sparkle's table.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXSparkleNew>(TPHXSparkle::ScriptProperties())
          .Add("Active", &TPHXSparkleNew::GetActive, &TPHXSparkleNew::SetActive)
          .Build();
  return table;
}

const TPHXPropertyTable& TPHXSparkleSuper::ScriptProperties() const {
  // Adds the black-bar text and the pop-up setting to the base sparkle's table, both read-write.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXSparkleSuper>(TPHXSparkle::ScriptProperties())
          .Add("BlackBarText", &TPHXSparkleSuper::GetBlackBarText, &TPHXSparkleSuper::SetBlackBarText)
          .Add("PopUp", &TPHXSparkleSuper::GetPopUp, &TPHXSparkleSuper::SetPopUp)
          .Build();
  return table;
}

// ---- game dialogs -------------------------------------------------------------------------------

const TPHXPropertyTable& TGameDialog::ScriptProperties() const {
  // The dialog builds on the window table and adds a read-only Image and a read-write Modal.
  static const TPHXPropertyTable table =
      TPHXProperties<TGameDialog>(TPHXWindow::ScriptProperties())
          .Custom("Image",
                  [](TGameDialog& D, TPHXScriptProperty& P) {
                    // GetImage on the dialog is used through its address, so it hands out a
                    // reference where the container and the image button hand out a pointer.
                    phxGuiBinding::Lua_PushImage(P.GetLuaState(), &D.GetImage());
                  })
          .Add("Modal", &TGameDialog::GetModal, &TGameDialog::SetModal)
          .Build();
  return table;
}

// ---- skinned buttons ----------------------------------------------------------------------------

// The image button answers its own names and then the plain button's: the font button's
// properties are not scriptable on it.
const TPHXPropertyTable& TPHXButtonFontImage::ScriptProperties() const {
  // ScaleX and ScaleY are read-only; PatternName can be written from scripts.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXButtonFontImage>(TPHXButton::ScriptProperties())
          .Add("PatternName", &TPHXButtonFontImage::GetPatternName, &TPHXButtonFontImage::SetPatternName)
          .ReadOnly("ScaleX", &TPHXButtonFontImage::GetScaleX)
          .ReadOnly("ScaleY", &TPHXButtonFontImage::GetScaleY)
          .Custom("Image",
                  [](TPHXButtonFontImage& B, TPHXScriptProperty& P) {
                    // Like the container's Image, this is a Custom read that pushes the button's
                    // picture, with no setter.
                    phxGuiBinding::Lua_PushImage(P.GetLuaState(), B.GetImage());
                  })
          .Build();
  return table;
}

const TPHXPropertyTable& TPHXButtonFontImagePlus::ScriptProperties() const {
  // Built on the image button's table, so BlackWhite and Checked sit on top of PatternName, the
  // scales, Image and the plain button's names.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXButtonFontImagePlus>(TPHXButtonFontImage::ScriptProperties())
          .Add("BlackWhite", &TPHXButtonFontImagePlus::GetBlackWhite, &TPHXButtonFontImagePlus::SetBlackWhite)
          .Add("Checked", &TPHXButtonFontImagePlus::GetChecked, &TPHXButtonFontImagePlus::SetChecked)
          .Build();
  return table;
}

// ---- key-frame animations ----------------------------------------------------------------------

const TPHXPropertyTable& TWAnimation::ScriptProperties() const {
  // Only "Playing" is added, and it is read-only; it maps to the lowercase getPlaying method.
  static const TPHXPropertyTable table = TPHXProperties<TWAnimation>(TPHXContainer::ScriptProperties())
                                             .ReadOnly("Playing", &TWAnimation::getPlaying)
                                             .Build();
  return table;
}

// ---- path images --------------------------------------------------------------------------------

const TPHXPropertyTable& TPHXImagem::ScriptProperties() const {
  // Built on the layer base table; the temporary alpha and position can only be read.
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXImagem>(TPHXLayerBase::ScriptProperties())
          .ReadOnly("TempAlpha", &TPHXImagem::GetTempAlpha)
          .ReadOnly("TempLeft", [](TPHXImagem& I) { return I.TempLeft; })
          .ReadOnly("TempTop", [](TPHXImagem& I) { return I.TempTop; })
          .Add("UpdateColor", &TPHXImagem::GetUpdateColor, &TPHXImagem::SetUpdateColor)
          .Add("UpdatePosition", &TPHXImagem::GetUpdatePosition, &TPHXImagem::SetUpdatePosition)
          .ReadOnly("Playing", [](TPHXImagem& I) { return I.GetPathStatus() == psPlaying; })
          .Add("AutoPlay", &TPHXImagem::GetAutoPlay, &TPHXImagem::SetAutoPlay)
          .Build();
  return table;
}

// ---- pivot layers -------------------------------------------------------------------------------

// The pivot layer answers "Focusable" with its own flag and passes every other name to the control.
const TPHXPropertyTable& TPHXCamada::ScriptProperties() const {
  static const TPHXPropertyTable table =
      TPHXProperties<TPHXCamada>(TPHXControl::ScriptProperties())
          .Add("Focusable", &TPHXCamada::GetFocusable, &TPHXCamada::SetFocusable)
          .Build();
  return table;
}

}  // namespace phxHiddenObject
