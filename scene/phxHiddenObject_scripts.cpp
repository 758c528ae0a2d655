// The scene script functions every extended engine offers its Lua scripts: sound and music,
// animations and effects of named controls, windows, the inventory, game variables, saves, tag
// translation and a few utilities. Each function acts on the engine it was registered for.
//
// Arguments are read by position. A required one of the wrong kind is a Lua argument error that
// names the function (a required text also takes a number); an optional number or boolean is
// taken only when the value has that kind, otherwise its default applies. Text crosses between
// Lua and the engine in Windows-1252 both ways; tags for translation are taken as UTF-8.
#include "scene/phxHiddenObject_scripts.h"

#include <algorithm>
#include <memory>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxLuaLibrary.h"
#include "engine/zgl_log.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_primitives_2d.h"
#include "platform/rounding.h"
#include "scene/phxHiddenObject_container.h"
#include "scene/phxHiddenObject_dialogs.h"
#include "scene/phxHiddenObject_dragable.h"
#include "scene/phxHiddenObject_engine.h"
#include "scene/phxHiddenObject_fontbuttons.h"
#include "scene/phxHiddenObject_game.h"
#include "scene/phxHiddenObject_particles.h"
#include "scene/phxHiddenObject_pathimage.h"
#include "scene/phxHiddenObject_paths.h"
#include "scene/phxHiddenObject_random.h"
#include "scene/phxHiddenObject_sceneplay.h"
#include "scene/phxHiddenObject_simplelayers.h"
#include "scene/phxHiddenObject_translations.h"
#include "scene/phxHiddenObject_video.h"
#include "scene/phxHiddenObject_wanimation.h"

namespace phxHiddenObject {

// Set to true only when the argument is "s" in any ASCII case; any other text sets it back to
// false.
bool TravaUpdates = false;

namespace {

using phxScripting::TLuaApi;

// The arguments of one call and its results.
class TArgs {
 public:
  // Index arguments are Lua stack positions counted from 1.
  explicit TArgs(lua_State* AL) : L(AL), lua(phxScripting::Lua()) {}

  // Required text (a number gives its text), from Windows-1252.
  std::string Text(int I) const { return phxClasses::AnsiToUtf8(Raw(I)); }
  // Required text as Lua holds it.
  std::string Raw(int I) const {
    size_t length = 0;
    // With the length taken, text holding zero bytes stays whole; a number argument is converted
    // to its text by the Lua library.
    const char* text = lua.luaL_checklstring(L, I, &length);
    return std::string(text, length);
  }
  double Number(int I) const { return lua.luaL_checknumber(L, I); }
  // The checked Lua integer is narrowed to 32 bits, so a value outside that range does not keep
  // its value.
  int32_t Integer(int I) const { return static_cast<int32_t>(lua.luaL_checkinteger(L, I)); }

  // Lua also counts text that reads as a number, so "0.5" works where an optional number stands.
  bool IsNumber(int I) const { return lua.lua_isnumber(L, I) != 0; }
  bool IsBoolean(int I) const { return lua.lua_type(L, I) == LUA_TBOOLEAN; }
  // Numbers count as text here, so a number in an optional text or name position is taken as its
  // text.
  bool IsText(int I) const { return lua.lua_type(L, I) == LUA_TSTRING || lua.lua_type(L, I) == LUA_TNUMBER; }
  float OptNumber(int I, float Default) const {
    return IsNumber(I) ? static_cast<float>(lua.lua_tonumber(L, I)) : Default;
  }
  // Only a real boolean counts; nil, numbers and text all give the default.
  bool OptBoolean(int I, bool Default) const { return IsBoolean(I) ? lua.lua_toboolean(L, I) != 0 : Default; }
  std::string OptText(int I, const std::string& Default) const { return IsText(I) ? Text(I) : Default; }

  // Each Push returns the number of results it left, so a script function can return its value
  // directly.
  int Push(bool Value) const {
    lua.lua_pushboolean(L, Value ? 1 : 0);
    return 1;
  }
  int Push(int32_t Value) const {
    lua.lua_pushinteger(L, Value);
    return 1;
  }
  // Text to Windows-1252.
  int PushText(const std::string& Utf8) const {
    lua.pushText(L, phxClasses::Utf8ToAnsi(Utf8));
    return 1;
  }
  int PushRaw(const std::string& Text) const {
    lua.pushText(L, Text);
    return 1;
  }
  int PushControl(TPHXControl* Control) const {
    phxGuiBinding::Lua_PushControl(L, Control);
    return 1;
  }

  lua_State* L;
  const TLuaApi& lua;
};

using TEngine = TPHXGuiEngineEX;

// The control of that name under the root; nullptr when none.
TPHXControl* Named(TEngine& E, const std::string& Name) {
  return E.GetRoot() ? E.GetRoot()->ComponentByName(Name) : nullptr;
}

template <class T>
T* NamedAs(TEngine& E, const std::string& Name) {
  // A control of another kind gives nullptr, just as a missing one does, so callers skip both
  // alike.
  return dynamic_cast<T*>(Named(E, Name));
}

// The window a closing function acts on without a name: the top modal window, else the open game
// dialog; empty when neither is open.
std::string OpenWindowName(TEngine& E) {
  // A modal window wins over the game dialog when both are open.
  if (TPHXControl* modal = E.GetModal()) return modal->GetName();
  if (TPHXControl* dialog = E.GetGameDialog()) return dialog->GetName();
  return std::string();
}

// The stream handle of StopStream and FadeOutStream: the argument, else the last one started.
int32_t StreamHandle(const TArgs& A) {
  // A non-number first argument, or none, uses the handle last stored in StreamId.
  return A.IsNumber(1) ? static_cast<int32_t>(A.lua.lua_tointeger(A.L, 1)) : StreamId;
}

// ---- sound and music --------------------------------------------------------------------------

int PlaySfx(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  bool looped = false;
  float delay = 0;
  // The second and third arguments may come in either order: a boolean second means (looped,
  // delay), a number second means (delay, looped), and anything else keeps both defaults. For
  // example PlaySfx("x", 0.5, true) plays looped after 0.5. The volume is always fourth and
  // defaults to 1.
  if (A.IsBoolean(2)) {
    looped = A.OptBoolean(2, false);
    delay = A.OptNumber(3, 0);
  } else if (A.IsNumber(2)) {
    delay = A.OptNumber(2, 0);
    looped = A.OptBoolean(3, false);
  }
  E.PlaySfx(name, looped, delay, A.OptNumber(4, 1));
  return 0;
}

// Stops every instance of the effect, whatever the effect volume (a looping effect started
// before the volume went to 0 would otherwise play on for good).
int StopSfx(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  // With no sound engine the call does nothing.
  if (TMusicSFXEngine* sound = E.GetSoundEngine()) sound->StopSfx(name);
  return 0;
}

int LoadSfx(TEngine& E, const TArgs& A) {
  E.LoadSfx(A.Text(1));
  return 0;
}

int PlayMusic(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const bool looped = A.OptBoolean(2, false);
  if (!E.GetDesignMode()) E.PlayMusic(name, looped);
  return 0;
}

int PlayStream(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const float delay = A.OptNumber(2, 0);
  // In design mode nothing plays and no result is returned, so the script receives nil; the
  // arguments are still checked first.
  if (E.GetDesignMode()) return 0;
  // The stream starts at volume 100, not looped, and its handle is returned to the script.
  return A.Push(E.PlayStream(name, delay, 100, false));
}

// A handle below 1 names no stream (the sound layer would take it for every source).
int StopStream(TEngine& E, const TArgs& A) {
  const int32_t handle = StreamHandle(A);
  if (handle < 1) return 0;
  try {
    if (TMusicSFXEngine* sound = E.GetSoundEngine()) sound->StopStream(handle);
  } catch (const std::exception& error) {
    // Stopping is best effort: the script goes on, the log says what was left playing.
    zgl::log_Add("Script StopStream(" + std::to_string(handle) + ") failed: " + error.what());
  }
  return 0;
}

int FadeOutStream(TEngine& E, const TArgs& A) {
  const int32_t handle = StreamHandle(A);
  if (handle < 1) return 0;
  try {
    // The fade is queued on the engine's own list, which holds it from here on.
    E.GetSonsAFadeOut().push_back(std::make_unique<TStreamAFadeOut>(&E, handle));
  } catch (const std::exception& error) {
    // A fade that cannot start is dropped; the script goes on.
    zgl::log_Add("Script FadeOutStream(" + std::to_string(handle) + ") failed: " + error.what());
  }
  return 0;
}

// ---- animations and effects of named controls -------------------------------------------------

int PlayAnim(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const float delay = A.OptNumber(2, 0);
  const float mode = A.OptNumber(3, 0);
  // Only a mode of exactly 1 passes true to Play.
  if (auto* image = NamedAs<TPHXImagem>(E, name)) image->Play(delay, mode == 1);
  return 0;
}

int PlayVideo(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const float delay = A.OptNumber(2, 0);
  if (auto* video = NamedAs<TPHXLayerVideo>(E, name)) video->Play(delay);
  return 0;
}

int PlayWAnim(TEngine& E, const TArgs& A) {
  auto* animation = NamedAs<TWAnimation>(E, A.Text(1));
  if (!animation) return 0;
  // With a delay given, the animation restarts after it and its visibility and activity stay as
  // they were; without one it is made visible and active first and starts at once.
  if (A.IsNumber(2)) {
    animation->Reset();
    animation->Play(A.OptNumber(2, 0));
    return 0;
  }
  animation->SetVisible(true);
  animation->SetActive(true);
  animation->Reset();
  animation->Play(0);
  return 0;
}

int CopyAnim(TEngine& E, const TArgs& A) {
  const std::string source = A.Text(1), target = A.Text(2);
  auto* from = NamedAs<TPHXImagem>(E, source);
  // The target is looked up through the engine rather than under the root.
  auto* to = dynamic_cast<TPHXImagem*>(E.ComponentByName(target));
  // Copying a path onto itself would clear it before the append, so that case is skipped.
  if (!from || !to || from == to) return 0;
  to->GetPath().Items().Clear();
  to->GetPath().Items().Append(from->GetPath().Items());
  return 0;
}

int ResetAnim(TEngine& E, const TArgs& A) {
  if (auto* image = NamedAs<TPHXImagem>(E, A.Text(1))) image->Reset();
  return 0;
}

int AnimClear(TEngine& E, const TArgs& A) {
  if (auto* image = NamedAs<TPHXImagem>(E, A.Text(1))) image->Clear();
  return 0;
}

int AnimAddFrame(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const auto time = static_cast<float>(A.Number(2));
  const int32_t x = A.Integer(3), y = A.Integer(4);
  auto* image = NamedAs<TPHXImagem>(E, name);
  if (!image) return 0;
  TPHXGuiPicture& picture = image->GetImage();
  // The frame stores the centre of the image: x = 100 with a width of 40 gives 120. Each frame is
  // drawn opaque white with no rotation, in the image's current pattern.
  const TVector3f position{static_cast<float>(x) + static_cast<float>(picture.GetWidth()) / 2,
                           static_cast<float>(y) + static_cast<float>(picture.GetHeight()) / 2, 1};
  image->GetPath().Items().Add(time, position, TColor4f{1, 1, 1, 1}, TVector3f{0, 0, 0},
                               picture.GetPattern());
  image->Reset();
  return 0;
}

int StopAnim(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const bool hide = A.OptBoolean(2, false);
  if (auto* image = NamedAs<TPHXImagem>(E, name)) image->Stop(hide);
  return 0;
}

int AnimationActive(TEngine& E, const TArgs& A) {
  TPHXControl* control = Named(E, A.Text(1));
  // False when there is no control, no animation, or the animation is inactive.
  return A.Push(control && control->HasAnimation() && control->GetAnimation().GetActive());
}

int PlayParticle(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const float delay = A.OptNumber(2, 0);
  if (auto* layer = NamedAs<TPHXLayerParticle>(E, name)) layer->Play(delay);
  return 0;
}

int StopParticle(TEngine& E, const TArgs& A) {
  if (auto* layer = NamedAs<TPHXLayerParticle>(E, A.Text(1))) layer->Stop();
  return 0;
}

int PlayLabel(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const float delay = A.OptNumber(2, 0);
  if (auto* label = NamedAs<TPHXLabelWriting>(E, name)) label->Play(delay);
  return 0;
}

int ResetaAnimacao(TEngine& E, const TArgs& A) {
  if (auto* animation = NamedAs<phxGuiControls::TPHXAnimationCtrl>(E, A.Text(1))) animation->Reset();
  return 0;
}

// Three times in a hundred calls a bubble rises in the named container.
int CreateBubbles(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  // The chance is drawn before the container is looked up, so every call uses up one draw.
  if (SceneRandom(100) >= 3) return 0;
  if (auto* parent = NamedAs<TPHXContainer>(E, name)) NewControl<TBubbleLayer>(&E, parent);
  return 0;
}

int CriaFadeOut(TEngine& E, const TArgs& A) {
  const int32_t x = A.Integer(1), y = A.Integer(2);
  const std::string image = A.Text(3), pattern = A.Text(4);
  const auto time = static_cast<float>(A.Number(5));
  TPHXGameContainerEX* container = TScenePlay(&E).GetContainer();
  if (!container) return 0;
  // The layer goes in front in the play container, stays out of focus and saves, and its alpha is
  // animated from 1 to 0 with the script's time.
  auto* layer = NewControl<TPHXLayerFadeOut>(&E, container);
  layer->MoveToFront();
  layer->SetPosition({static_cast<float>(x), static_cast<float>(y)});
  layer->GetImage().SetImageName(image);
  layer->GetImage().SetPatternName(pattern);
  layer->SetFocusable(false);
  layer->SetSaveable(false);
  layer->GetAnimation().AnimateAlpha(1, 0, 0, time, true);
  return 0;
}

// ---- windows, dialogs and the control tree ----------------------------------------------------

int ShowWindow(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const auto time = static_cast<float>(A.Number(2));
  const float animation = A.OptNumber(3, 0);
  const float center = A.OptNumber(4, 1);
  TPHXControl* window = Named(E, name);
  if (!window) return 0;
  // An animation of 0 moves the window in and any other value fades it; it is centred only when
  // the fourth argument is exactly 1, which is the default.
  E.CenterWindow(window, true, time, animation == 0 ? anMove : anFade, center == 1);
  E.SetFocused(window);
  return 0;
}

int CloseWindow(TEngine& E, const TArgs& A) {
  const bool named = A.IsText(1);
  // With a name the optional time applies; without one the open window is closed with a fixed 0.2.
  // When no window is open the empty name matches nothing.
  const std::string name = named ? A.Text(1) : OpenWindowName(E);
  const float time = named ? A.OptNumber(2, 0.2f) : 0.2f;
  if (TPHXControl* window = Named(E, name)) E.HideWindow(window, time, anMove);
  return 0;
}

int ShowWindowNew(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  // The style is the number truncated toward zero, default 1.
  const auto style = static_cast<int32_t>(A.OptNumber(2, 1));
  const float time = A.OptNumber(3, 0.3f);
  const bool center = A.OptBoolean(4, true);
  if (E.ComponentByName(name)) E.ShowWindowNew(name, style, time, center);
  return 0;
}

int HideWindowNew(TEngine& E, const TArgs& A) {
  // The name, even an empty one, is passed on without checking that such a control exists.
  const std::string name = A.IsText(1) ? A.Text(1) : OpenWindowName(E);
  const auto style = static_cast<int32_t>(A.OptNumber(2, 1));
  const float time = A.OptNumber(3, 0.3f);
  E.HideWindowNew(name, style, time);
  return 0;
}

int ShowPopUp(TEngine& E, const TArgs& A) {
  E.ShowPopUp(A.Text(1));
  return 0;
}

int ClosePopUp(TEngine& E, const TArgs& A) {
  E.ClosePopUp(A.Text(1));
  return 0;
}

int TemGameDialog(TEngine& E, const TArgs& A) { return A.Push(E.GetGameDialog() || E.GetModal()); }

int TravaGui(TEngine& E, const TArgs& A) {
  // While this counter is above 0, MouseDown and MouseClick report false.
  E.SetTravaGuiTickCont(static_cast<float>(A.Number(1)));
  return 0;
}

// A delay of 0 (or below) shows nothing, and cancels a show still pending.
int SetVisible(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const auto delay = static_cast<float>(A.Number(2));
  // The control is looked up through the engine, not only under the root.
  if (TPHXControl* control = E.ComponentByName(name)) control->SetControlVisible(delay);
  return 0;
}

int MoveToFront(TEngine& E, const TArgs& A) {
  if (TPHXControl* control = Named(E, A.Text(1))) control->MoveToFront();
  return 0;
}

int SendToBack(TEngine& E, const TArgs& A) {
  if (TPHXControl* control = Named(E, A.Text(1))) control->SendToBack();
  return 0;
}

int ChangeParent(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1), parentName = A.Text(2);
  TPHXControl* control = Named(E, name);
  const TScenePlay play(&E);
  // A selected control is dropped even when the re-parenting below does not happen.
  if (play.IsSelected(control)) play.Drop();
  auto* parent = NamedAs<TPHXContainer>(E, parentName);
  // A control cannot become its own parent or the child of one of its descendants, which would
  // make a loop in the tree.
  if (control && parent && parent != control && !parent->IsChildOf(control)) control->SetParent(parent);
  return 0;
}

int Exists(TEngine& E, const TArgs& A) { return A.Push(E.ComponentByName(A.Text(1)) != nullptr); }

int Source(TEngine& E, const TArgs& A) { return A.PushControl(E.GetSourceControl()); }

int EngineRoot(TEngine& E, const TArgs& A) { return A.PushControl(E.GetRoot()); }

// ---- scene, items and saves -------------------------------------------------------------------

int SaveScene(TEngine& E, const TArgs&) {
  E.SalvaCena();
  return 0;
}

int LoadScene(TEngine& E, const TArgs&) {
  E.CarregaCena();
  return 0;
}

int SaveGlobal(TEngine& E, const TArgs&) {
  E.SalvaGlobal();
  return 0;
}

int LoadGlobal(TEngine& E, const TArgs&) {
  E.CarregaGlobal();
  return 0;
}

// A level name that leaves the levels folder is an error.
int LoadLevel(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  E.SetLevelToLoad(LevelSceneFile(E.GetParentDirectory(), name));
  return 0;
}

int AchouItem(TEngine& E, const TArgs& A) {
  const std::string item = A.Text(1), next = A.Text(2);
  // The found-item dialog opens under the root with the item and the next step; the item is
  // appended to the inventory with no check for duplicates.
  NewControl<TPHXItemFoundDialog>(&E, E.GetRoot(), item, next);
  E.GetItemsInventario().push_back(item);
  return 0;
}

int AchouItemInventario(TEngine& E, const TArgs& A) {
  const std::string image = A.Text(1), name = A.Text(2), control = A.Text(3);
  const std::string animImage = A.OptText(4, ""), animPattern = A.OptText(5, "");
  try {
    TScenePlay(&E).AchouItemInventario(image, name, control, animImage, animPattern);
  } catch (const std::exception& error) {
    // The find goes unnoticed by the scene, and the script goes on; the log keeps why.
    zgl::log_Add("Script AchouItemInventario('" + name + "') failed: " + error.what());
  }
  return 0;
}

int ItemNaMao(TEngine& E, const TArgs& A) { return A.PushText(E.GetItemInventarioNaMao()); }

int UsaItem(TEngine& E, const TArgs&) {
  // Using an item only empties the hand; the inventory list is left unchanged.
  E.SetItemInventarioNaMao("");
  return 0;
}

int BackToOrigin(TEngine& E, const TArgs& A) {
  if (auto* object = NamedAs<TDragableObject>(E, A.Text(1))) object->BackToOrigin();
  return 0;
}

int Gruda(TEngine& E, const TArgs& A) {
  if (auto* object = NamedAs<TDragableObject>(E, A.Text(1))) object->gruda();
  return 0;
}

int MostraWellDone(TEngine& E, const TArgs& A) {
  const std::string image = A.Text(1), pattern = A.Text(2);
  TScenePlay(&E).MostraWellDone(image, pattern, A.OptBoolean(3, true));
  return 0;
}

int BlackHint(TEngine& E, const TArgs& A) {
  const std::string text = A.Text(1);
  const float delay = A.OptNumber(2, 0);
  // Only a delay of exactly 0 shows the hint at once; any other delay, negative included, queues a
  // delayed event.
  if (delay == 0)
    TScenePlay(&E).BlackHint(text, -1);
  else
    E.GetDelayedEvents().push_back(std::make_unique<TDelayedBlackBar>(delay, text));
  return 0;
}

int Treme(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const float time = A.OptNumber(2, 4), wait = A.OptNumber(3, 0);
  // Controls of any other kind are ignored.
  if (auto* container = dynamic_cast<TPHXGameContainer*>(E.ComponentByName(name)))
    container->Treme(time, wait);
  return 0;
}

// The first image's box against a strip of the second: 10 pixels in from each side, 40 high.
int Collide(TEngine& E, const TArgs& A) {
  const std::string first = A.Text(1), second = A.Text(2);
  auto* a = dynamic_cast<TPHXImagem*>(E.ComponentByName(first));
  auto* b = dynamic_cast<TPHXImagem*>(E.ComponentByName(second));
  if (!a || !b) return A.Push(false);
  // The first box comes from the image size and the second strip from the control's width. For
  // example, b at left 100, top 50 and width 100 gives the strip 110 to 190 by 50 to 90. The
  // comparisons are strict, so boxes that only touch do not collide.
  const float aRight = a->TempLeft + static_cast<float>(a->GetImage().GetWidth());
  const float aBottom = a->TempTop + static_cast<float>(a->GetImage().GetHeight());
  const float bLeft = b->TempLeft + 10, bRight = bLeft + b->GetWidth() - 20;
  const float bTop = b->TempTop, bBottom = bTop + 40;
  return A.Push(a->TempLeft < bRight && aRight > bLeft && a->TempTop < bBottom && aBottom > bTop);
}

int ActivateHO(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const int32_t index = A.Integer(2);
  // An index of 2 is stored as 3 and any other index as given; the same value also serves as
  // getInteger's fallback.
  const int32_t value = index == 2 ? 3 : index;
  E.getInteger(name, value)->SetValue(value);
  return 0;
}

// ---- game variables ---------------------------------------------------------------------------

int PegaString(TEngine& E, const TArgs& A) { return A.PushText(E.getString(A.Text(1))->GetValue()); }

int PegaInteger(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  // Without a number the fallback is -1; a number is rounded first, so 2.7 gives 3.
  const int32_t fallback = platform::RoundToInt(A.IsNumber(2) ? A.lua.lua_tonumber(A.L, 2) : -1);
  return A.Push(E.getInteger(name, fallback)->GetValue());
}

int SetaString(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1), value = A.Text(2);
  E.getString(name)->SetValue(value);
  return 0;
}

int SetaInteger(TEngine& E, const TArgs& A) {
  const std::string name = A.Text(1);
  const int32_t value = A.Integer(2);
  // The fallback plays no part, since the value is set straight after.
  E.getInteger(name, -1)->SetValue(value);
  return 0;
}

// ---- utilities --------------------------------------------------------------------------------

int TranslateTag(TEngine& E, const TArgs& A) {
  // The tag's bytes go in and the translation comes out unconverted; the table is passed on even
  // when there is no game.
  const std::string tag = A.Raw(1);
  TPHXGuiTranslations* table = E.GetHOGame() ? E.GetHOGame()->GetTranslations() : nullptr;
  return A.PushRaw(TPHXGuiTranslations::TranslateTag(table, tag));
}

// Counted in bytes of the 8-bit text; 0 when absent (and for an empty part).
int LuaPos(TEngine&, const TArgs& A) {
  const std::string part = A.Raw(1), text = A.Raw(2);
  // The position counts from 1: "ab" in "xabc" is found at offset 1, so 2 is returned.
  const size_t at = part.empty() ? std::string::npos : text.find(part);
  return A.Push(at == std::string::npos ? 0 : static_cast<int32_t>(at) + 1);
}

// low <= result < high; bounds given the wrong way round are swapped.
int LuaRandom(TEngine&, const TArgs& A) {
  // LuaRandom(5, 2) swaps to low 2 and high 5, so range is 3 and the result is 2 plus
  // SceneRandom(3).
  int32_t low = A.Integer(1), high = A.Integer(2);
  if (high < low) std::swap(low, high);
  const int64_t range = static_cast<int64_t>(high) - low;
  // The range is worked out in 64 bits: from INT32_MIN to INT32_MAX it is 2^32 - 1, which is cut
  // down to INT32_MAX before the draw.
  const auto draw = static_cast<int32_t>(std::min<int64_t>(range, INT32_MAX));
  return A.Push(static_cast<int32_t>(low + static_cast<int64_t>(SceneRandom(draw))));
}

int MouseX(TEngine&, const TArgs& A) { return A.Push(zgl::mouse_X()); }

int MouseY(TEngine&, const TArgs& A) { return A.Push(zgl::mouse_Y()); }

int MouseDown(TEngine& E, const TArgs& A) {
  // A button held while the GUI lock counter is above 0 reads as not down.
  return A.Push(zgl::mouse_Down(zgl::M_BLEFT) && !(E.GetTravaGuiTickCont() > 0));
}

int MouseClick(TEngine& E, const TArgs& A) {
  return A.Push(zgl::mouse_Click(zgl::M_BLEFT) && !(E.GetTravaGuiTickCont() > 0));
}

int DrawLine(TEngine&, const TArgs& A) {
  const int32_t x1 = A.Integer(1), y1 = A.Integer(2), x2 = A.Integer(3), y2 = A.Integer(4);
  // The colour integer is taken bit for bit as unsigned; the line is drawn at alpha 255 with no
  // flags.
  const auto colour = static_cast<uint32_t>(A.Integer(5));
  zgl::pr2d_Line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                 static_cast<float>(y2), colour, 255, 0);
  return 0;
}

int TravaUpdate(TEngine&, const TArgs& A) {
  TravaUpdates = phxClasses::SameTextAscii(A.Text(1), "s");
  return 0;
}

int Arredonda(TEngine&, const TArgs& A) { return A.Push(platform::RoundToInt(A.Number(1))); }

// Any arguments are ignored and no result is returned.
int Nothing(TEngine&, const TArgs&) { return 0; }

// ---- registration -----------------------------------------------------------------------------

using TSceneFunction = int (*)(TEngine&, const TArgs&);

template <TSceneFunction Function>
int Call(void* Engine, lua_State* L) {
  // Each call gets the engine back from the pointer given at registration, and a fresh view of its
  // arguments; the count the function returns is how many results Lua receives.
  return Function(*static_cast<TEngine*>(Engine), TArgs(L));
}

// One table entry: the name scripts call, paired with the adapter that runs it.
struct TSceneScriptFunction {
  const char* Name;
  int (*Code)(void*, lua_State*);
};

// In the order the engine registers them.
const TSceneScriptFunction kSceneScriptFunctions[] = {
    {"Source", &Call<Source>},
    {"PlaySfx", &Call<PlaySfx>},
    {"playsfx", &Call<PlaySfx>},
    {"StopSfx", &Call<StopSfx>},
    {"LoadSfx", &Call<LoadSfx>},
    {"PlayMusic", &Call<PlayMusic>},
    {"PlayStream", &Call<PlayStream>},
    {"StopStream", &Call<StopStream>},
    {"FadeOutStream", &Call<FadeOutStream>},
    {"PlayAnim", &Call<PlayAnim>},
    {"PlayVideo", &Call<PlayVideo>},
    {"PlayWAnim", &Call<PlayWAnim>},
    {"CopyAnim", &Call<CopyAnim>},
    {"ResetAnim", &Call<ResetAnim>},
    {"AnimClear", &Call<AnimClear>},
    {"AnimAddFrame", &Call<AnimAddFrame>},
    {"StopAnim", &Call<StopAnim>},
    {"SaveScene", &Call<SaveScene>},
    {"LoadScene", &Call<LoadScene>},
    {"LoadLevel", &Call<LoadLevel>},
    {"ShowWindow", &Call<ShowWindow>},
    {"ShowPopUp", &Call<ShowPopUp>},
    {"ClosePopUp", &Call<ClosePopUp>},
    {"CloseWindow", &Call<CloseWindow>},
    {"CloseModal", phxScripting::ScriptMethod<&TEngine::CloseModal>(static_cast<TEngine*>(nullptr)).Code},
    {"Mensagem", &Call<Nothing>},
    {"AchouItem", &Call<AchouItem>},
    {"AchouItemInventario", &Call<AchouItemInventario>},
    {"SaveGlobal", &Call<SaveGlobal>},
    {"LoadGlobal", &Call<LoadGlobal>},
    {"PegaString", &Call<PegaString>},
    {"PegaInteger", &Call<PegaInteger>},
    {"SetaString", &Call<SetaString>},
    {"SetaInteger", &Call<SetaInteger>},
    {"ItemNaMao", &Call<ItemNaMao>},
    {"UsaItem", &Call<UsaItem>},
    {"exists", &Call<Exists>},
    {"CreateBubbles", &Call<CreateBubbles>},
    {"ResetaAnimacao", &Call<ResetaAnimacao>},
    {"PlayParticle", &Call<PlayParticle>},
    {"PlayLabel", &Call<PlayLabel>},
    {"StopParticle", &Call<StopParticle>},
    {"BackToOrigin", &Call<BackToOrigin>},
    {"ChangeParent", &Call<ChangeParent>},
    {"gruda", &Call<Gruda>},
    {"TranslateTag", &Call<TranslateTag>},
    {"pos", &Call<LuaPos>},
    {"TemGameDialog", &Call<TemGameDialog>},
    {"MoveToFront", &Call<MoveToFront>},
    {"SendToBack", &Call<SendToBack>},
    {"EngineRoot", &Call<EngineRoot>},
    {"LuaRandom", &Call<LuaRandom>},
    {"MouseX", &Call<MouseX>},
    {"MouseY", &Call<MouseY>},
    {"Collide", &Call<Collide>},
    {"MouseDown", &Call<MouseDown>},
    {"MouseClick", &Call<MouseClick>},
    {"Treme", &Call<Treme>},
    {"DrawLine", &Call<DrawLine>},
    {"CriaFadeOut", &Call<CriaFadeOut>},
    {"NerithCompletouCapitulo", &Call<Nothing>},
    {"TravaUpdate", &Call<TravaUpdate>},
    {"TravaGui", &Call<TravaGui>},
    {"ShowWindowNew", &Call<ShowWindowNew>},
    {"HideWindowNew", &Call<HideWindowNew>},
    {"MostraWellDone", &Call<MostraWellDone>},
    {"arredonda", &Call<Arredonda>},
    {"AnimationActive", &Call<AnimationActive>},
    {"ActivateHO", &Call<ActivateHO>},
    {"SetVisible", &Call<SetVisible>},
    {"BlackHint", &Call<BlackHint>},
};

}  // namespace

std::vector<std::string> SceneScriptFunctionNames() {
  std::vector<std::string> names;
  // Names follow the table exactly, so aliases such as PlaySfx and playsfx each appear.
  for (const TSceneScriptFunction& function : kSceneScriptFunctions) names.emplace_back(function.Name);
  return names;
}

void RegisterSceneScriptFunctions(TPHXGuiEngineEX& Engine) {
  phxScripting::TPHXScript* script = Engine.GetScript();
  // An engine without a script state gets nothing registered.
  if (!script) return;
  for (const TSceneScriptFunction& function : kSceneScriptFunctions)
    script->RegisterFunction(function.Name, phxScripting::TPHXScriptMethod{function.Code, &Engine});
}

}  // namespace phxHiddenObject
