/*
 * Implements the GUI engine's module start-up and shutdown, the engine's life, its per-frame work,
 * script calls and resource lookup. Each Update runs, in order, the input-lock countdown, the
 * script's "Update", the tree's update, modal upkeep, Enter handling for default buttons and a
 * gradual camera reset. Update and ExecuteEvent hold a TBusy, and controls handed to DiscardLater
 * are freed only when the outermost of those calls returns. Images and fonts are looked for under
 * a folder derived from the project's file name, through path helpers that accept either slash.
 */
#include "DevuredLib/phxGuiEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiBinding.h"
#include "DevuredLib/phxGuiProject.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_file.h"
#include "engine/zgl_keyboard.h"
#include "engine/zgl_log.h"
#include "engine/zgl_mouse.h"
#include "engine/zgl_primitives_2d.h"
#include "engine/zgl_timers.h"
#include "platform/exception.h"
#include "platform/rounding.h"

namespace phxGuiEngine {

// ---- TPHXGuiEngine: module state --------------------------------------------------------------

std::unique_ptr<phxScripting::TPHXStringList> AutoLoadedImages;
std::unique_ptr<phxScripting::TPHXStringList> LevelImages;
std::unique_ptr<phxScripting::TPHXStringList> SfxList;

// The factory is registered before the lists are made. Outside the span between this and
// finalization the lists are null, and AddOnce skips them.
void GuiEngineInitialization() {
  TPHXControlFactory::Initialize();
  AutoLoadedImages = std::make_unique<phxScripting::TPHXStringList>();
  LevelImages = std::make_unique<phxScripting::TPHXStringList>();
  SfxList = std::make_unique<phxScripting::TPHXStringList>();
}

// Frees in the reverse order of initialization: the lists first, then the factory.
void GuiEngineFinalization() {
  AutoLoadedImages.reset();
  LevelImages.reset();
  SfxList.reset();
  TPHXControlFactory::Finalize();
}

namespace {

void AddOnce(phxScripting::TPHXStringList* List, const std::string& Name) {
  if (List && List->IndexOf(Name) < 0) List->Add(Name);
}

// Both slash kinds count, so paths written with either split the same way.
bool IsSeparator(char C) { return C == '/' || C == '\\'; }

// The path with "\.." appended, made absolute and normalised, without a trailing separator.
std::string ExpandParent(const std::string& Path) {
  // Backslashes become forward slashes before std::filesystem sees the path. A relative path
  // resolves against the working directory. For example "/g/gui/main.x" becomes "/g/gui". An empty
  // path becomes "/..", which normalises to "/".
  std::string p = Path + "/..";
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string out = std::filesystem::absolute(std::filesystem::path(p)).lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// The folder part of a file name, with its trailing separator.
std::string ExtractFilePath(const std::string& FileName) {
  // Scans back to the last separator. "gui/main.x" gives "gui/", and a name without a separator
  // gives "".
  size_t i = FileName.size();
  while (i > 0 && !IsSeparator(FileName[i - 1])) --i;
  return FileName.substr(0, i);
}

// Whether a folder of the path is named "data", in any letter case ("metadata" is not).
bool HasDataComponent(const std::string& Path) {
  size_t start = 0;
  // `<=` lets the segment after the last separator be tested too. For "/g/Data/" the segments are
  // "", "g", "Data" and "", and "Data" matches.
  while (start <= Path.size()) {
    size_t end = start;
    while (end < Path.size() && !IsSeparator(Path[end])) ++end;
    if (phxClasses::SameTextAscii(Path.substr(start, end - start), "data")) return true;
    start = end + 1;
  }
  return false;
}

// An empty path gives "/", so SetDataFolder tests for empty itself.
std::string WithDelimiter(const std::string& Path) {
  return !Path.empty() && IsSeparator(Path.back()) ? Path : Path + "/";
}

}  // namespace

// ---- TPHXGuiEngine: life ----------------------------------------------------------------------

TPHXGuiEngine::TPHXGuiEngine(void* Device)
    : FDevice(Device),
      FScript(std::make_unique<phxScripting::TPHXScript>()),
      FRenderer(std::make_unique<TPHXGuiRenderer>(Device)) {
  // Made in the body, after the script and the renderer exist, so the project is built with an
  // engine that already has both.
  FProject = std::make_unique<TPHXGuiProject>(this);
}

TPHXGuiEngine::~TPHXGuiEngine() {
  // A list of game dialogs handed in by a derived engine is gone by now; the tree freed below
  // must not reach it.
  FGamesDialog = &FOwnGamesDialog;
  // Discarded controls go first, while the rest of the engine is still whole. The project, which
  // holds the tree, is freed last, after every list that could point into the tree has been
  // emptied.
  FDiscarded.clear();
  ForgetInteraction();
  FPopups.clear();
  FListeners.clear();
  FModals.clear();
  FOwnGamesDialog.clear();
  FScript.reset();
  FRenderer.reset();
  FProject.reset();
}

// The old Lua state is destroyed before the new one is made, so the two never exist together.
void TPHXGuiEngine::ClearScript() {
  FScript.reset();
  FScript = std::make_unique<phxScripting::TPHXScript>();
}

void TPHXGuiEngine::Init(bool ACallLoaded) {
  FModals.clear();
  // Empties whatever list FGamesDialog points to, which may be one a derived engine handed in.
  FGamesDialog->clear();
  TPHXContainer* root = GetRoot();
  if (root) {
    // Setting the project's own skin again re-applies it through the tree.
    FProject->SetSkin(FProject->GetSkin());
    root->SetWidth(static_cast<float>(FViewport.Width));
    root->SetHeight(static_cast<float>(FViewport.Height));
  }
  if (FScript) {
    lua_State* L = FScript->GetLuaState();
    const phxScripting::TLuaApi& lua = phxScripting::Lua();
    phxGuiBinding::Lua_PushEngine(L, this);
    lua.setGlobal(L, "TPHXGuiEngine");
    if (root) {
      // Only the root's direct children become Lua globals, each under its name. A later child
      // with the same name overwrites the earlier global.
      for (TPHXControl* child : root->GetControls()->GetList()) {
        phxGuiBinding::Lua_PushControl(L, child);
        lua.setGlobal(L, child->GetName());
      }
    }
    // Runs after the globals are set, so the project script can refer to them.
    if (FProject && !FProject->GetScript().empty()) FScript->RunString(FProject->GetScript());
  }
  if (ACallLoaded) {
    // The tree's Loaded runs before the script's "Loaded", which receives a null sender.
    if (root) root->Loaded();
    ExecuteEvent(nullptr, "Loaded");
  }
}

// ---- TPHXGuiEngine: frame ---------------------------------------------------------------------

TPHXGuiEngine::TBusy::~TBusy() {
  // Only the outermost TBusy reaches zero, so nested events leave discarded controls alive until
  // every caller has returned.
  if (--FEngine.FBusy == 0) FEngine.FDiscarded.clear();
}

// Takes ownership. Called while nothing is busy, the control waits for the next busy call to end,
// or for the destructor.
void TPHXGuiEngine::DiscardLater(TPHXControl* Control) { FDiscarded.emplace_back(Control); }

void TPHXGuiEngine::Update(float FrameTime) {
  TBusy busy(*this);
  // Counts the lock down by frame time. It may end below zero, since only a positive value locks.
  if (FTravaGuiTickCont > 0) FTravaGuiTickCont -= FrameTime;
  if (TPHXContainer* root = GetRoot()) {
    // Stops at WAIT_TO_UPDATE_FRAMES. Counting from 0, the script's Update first runs on the 50th
    // frame that has a root.
    if (WaitToUpdate < WAIT_TO_UPDATE_FRAMES) ++WaitToUpdate;
    if (FScript && WaitToUpdate >= WAIT_TO_UPDATE_FRAMES) RunScriptUpdate(FrameTime);
    root->Update(FrameTime);
  }
  KeepModalsAnswerable();
  // When a sibling default button ran, the camera reset skips this frame.
  if (RunEnterButtons()) return;
  if (CameraNeedReset) StepCameraReset(FrameTime);
}

void TPHXGuiEngine::RunScriptUpdate(float FrameTime) {
  lua_State* L = FScript->GetLuaState();
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  lua.getGlobal(L, "Update");
  // A script without a global "Update" is not an error; the pushed value is popped.
  if (!lua.isFunction(L, -1)) {
    lua.pop(L, 1);
    return;
  }
  lua.lua_pushnumber(L, FrameTime);
  // Unlike ExecuteEvent, a failure here throws out of Update. The TBusy still decrements while the
  // stack unwinds.
  if (lua.lua_pcall(L, 1, 0, 0) != 0) {
    const std::string error = lua.toText(L, -1);
    lua.pop(L, 1);
    FErrorMessage = "Script error: " + error;
    throw platform::Exception(FErrorMessage);
  }
}

bool TPHXGuiEngine::RunEnterButtons() {
  // Nothing happens without a focused control, or for a focused control without a parent.
  if (!zgl::key_Press(zgl::K_ENTER) || !FFocused || !FFocused->GetParent()) return false;
  // A copy, so an EnterPressed that changes the parent's list cannot break the loop. The focused
  // control is itself among its siblings.
  const std::vector<TPHXControl*> siblings = FFocused->GetParent()->GetControls()->GetList();
  for (TPHXControl* sibling : siblings) {
    if (sibling->ActsOnEnter()) {
      sibling->EnterPressed();
      return true;
    }
  }
  // Inside a focused container, every child that acts on Enter runs, and the result stays false.
  if (auto* container = dynamic_cast<TPHXContainer*>(FFocused)) {
    const std::vector<TPHXControl*> children = container->GetControls()->GetList();
    for (TPHXControl* child : children) {
      if (child->ActsOnEnter()) child->EnterPressed();
    }
  }
  return false;
}

namespace {
// Moves Value towards Target by at most Step; true when it moved.
bool Approach(float& Value, float Target, float Step) {
  // Clamps at Target, so it never overshoots. For example 1.3 towards 1 with step 0.5 gives
  // exactly 1.
  if (Value > Target) {
    Value = std::max(Target, Value - Step);
    return true;
  }
  if (Value < Target) {
    Value = std::min(Target, Value + Step);
    return true;
  }
  return false;
}
}  // namespace

void TPHXGuiEngine::StepCameraReset(float FrameTime) {
  constexpr float ZOOM_PER_SECOND = 1;
  constexpr float PIXELS_PER_SECOND = 500;
  const bool zoomXMoved = Approach(Camera.Zoom.X, 1, ZOOM_PER_SECOND * FrameTime);
  const bool zoomYMoved = Approach(Camera.Zoom.Y, 1, ZOOM_PER_SECOND * FrameTime);
  // The position moves only once both zoom axes are at 1. A zoom of 2 takes about one second, and
  // a camera X of 250 then takes half a second more.
  if (zoomXMoved || zoomYMoved) return;
  Approach(Camera.X, 0, PIXELS_PER_SECOND * FrameTime);
  Approach(Camera.Y, 0, PIXELS_PER_SECOND * FrameTime);
  // Approach sets the exact target, so positions compare with ==. The zoom uses a tolerance.
  if (Camera.X == 0 && Camera.Y == 0 && std::fabs(Camera.Zoom.X - 1) < 0.0001f &&
      std::fabs(Camera.Zoom.Y - 1) < 0.0001f) {
    CameraNeedReset = false;
  }
}

void TPHXGuiEngine::ResetaCamera(bool Adeumavez) {
  // The immediate reset leaves CameraNeedReset as it is. A running gradual reset then finds
  // everything in place and clears it on the next Update.
  if (!Adeumavez) {
    CameraNeedReset = true;
    return;
  }
  Camera.Zoom = {1, 1};
  Camera.X = 0;
  Camera.Y = 0;
}

void TPHXGuiEngine::Render() {
  TPHXContainer* root = GetRoot();
  // A hidden root also skips the front layer.
  if (!root || !root->GetVisible()) return;
  FRenderer->Clear();
  root->Render(FRenderer.get());
  FRenderer->Flush();
  // The front layer is drawn after the flush, so it lands over the tree.
  RenderFront();
}

void TPHXGuiEngine::RenderFront() {
  TPHXContainer* root = GetRoot();
  if (root && root->GetVisible()) root->RenderFront(FRenderer.get());
}

// ---- TPHXGuiEngine: scripts -------------------------------------------------------------------

int32_t TPHXGuiEngine::ExecuteEvent(TPHXControl* Sender, const TPHXGuiEvent& Event) {
  // With no script or no event name it returns 0 without setting an error message.
  if (!FScript || Event.empty()) return 0;
  TBusy busy(*this);
  const std::string notFound = "The function " + Event + " not found in the script.";
  lua_State* L = FScript->GetLuaState();
  const phxScripting::TLuaApi& lua = phxScripting::Lua();
  lua.getGlobal(L, Event);
  if (!lua.isFunction(L, -1)) {
    lua.pop(L, 1);
    FErrorMessage = notFound;
    return 0;
  }
  phxGuiBinding::Lua_PushControl(L, Sender);
  // One argument (the sender) and one result.
  if (lua.lua_pcall(L, 1, 1, 0) != 0) {
    // The script's own error text, which tells what failed where.
    FErrorMessage = "Script error: " + lua.toText(L, -1);
    lua.pop(L, 1);
    zgl::log_Add(Event + ": " + FErrorMessage);
    return 0;
  }
  int32_t result = 0;
  // A result that is not a number gives 0.
  if (lua.lua_isnumber(L, -1)) result = static_cast<int32_t>(lua.lua_tointeger(L, -1));
  lua.pop(L, 1);
  return result;
}

void TPHXGuiEngine::ExecuteScript(const std::string& Script) {
  if (FScript && !Script.empty()) FScript->RunString(Script);
}

// ---- TPHXGuiEngine: tree access and settings --------------------------------------------------

void TPHXGuiEngine::SetProject(std::unique_ptr<TPHXGuiProject> Value) {
  // Hover, focus, pressed and dragged are dropped before the move frees the old project's tree, so
  // none of them is left pointing into it.
  ForgetInteraction();
  FProject = std::move(Value);
  // A null project leaves the engine without a root, and the skin, locale and viewport are not
  // applied.
  if (!FProject) return;
  FProject->SetEngine(this);
  FProject->SetSkin(FSkin);
  FProject->SetLocale(FLocale);
  // SetViewport also resizes the new root to the project's size.
  SetViewport({0, 0, FProject->GetWidth(), FProject->GetHeight()});
}

TPHXContainer* TPHXGuiEngine::GetRoot() const { return FProject ? FProject->GetRoot() : nullptr; }

phxGuiProject::TPHXActionList* TPHXGuiEngine::GetActions() const {
  return FProject ? FProject->GetActions() : nullptr;
}

phxGuiLocalization::TPHXGuiTranslations* TPHXGuiEngine::GetLanguages() const {
  return FProject ? FProject->GetTranslations() : nullptr;
}

TPHXControl* TPHXGuiEngine::ComponentByName(const std::string& AName) const {
  TPHXContainer* root = GetRoot();
  TPHXControl* found = root ? root->ComponentByName(AName) : nullptr;
  // Also logs when there is no root at all.
  if (!found) {
    zgl::log_Add((FProject ? FProject->GetFileName() : std::string()) + " - Component " + AName +
                 " not found...");
  }
  return found;
}

TPHXControl* TPHXGuiEngine::ComponentByType(const std::string& AType) const {
  TPHXContainer* root = GetRoot();
  return root ? root->ComponentByType(AType) : nullptr;
}

float TPHXGuiEngine::GetAlpha() const {
  TPHXContainer* root = GetRoot();
  // Without a root the alpha is 0 and the engine is not visible.
  return root ? root->GetAlpha() : 0;
}

void TPHXGuiEngine::SetAlpha(float Value) {
  if (TPHXContainer* root = GetRoot()) root->SetAlpha(Value);
}

bool TPHXGuiEngine::GetVisible() const {
  TPHXContainer* root = GetRoot();
  return root && root->GetVisible();
}

void TPHXGuiEngine::SetVisible(bool Value) {
  if (TPHXContainer* root = GetRoot()) root->SetVisible(Value);
}

void TPHXGuiEngine::SetSkin(phxSkin::TPHXSkin* Skin) {
  FSkin = Skin;
  // The renderer is dereferenced without a check. It exists from construction until the destructor
  // resets it.
  FRenderer->SetSkin(Skin);
  if (FProject) FProject->SetSkin(Skin);
}

void TPHXGuiEngine::SetLocale(const std::string& Locale) {
  FLocale = Locale;
  if (FProject) FProject->SetLocale(Locale);
}

void TPHXGuiEngine::SetViewport(const TViewporti& Value) {
  FViewport = Value;
  TPHXContainer* root = GetRoot();
  if (!root) return;
  root->SetWidth(static_cast<float>(Value.Width));
  root->SetHeight(static_cast<float>(Value.Height));
}

void TPHXGuiEngine::SetViewportSize(int32_t Width, int32_t Height) {
  // Unlike SetViewport, the root is not resized.
  FViewport.Width = Width;
  FViewport.Height = Height;
}

bool TPHXGuiEngine::DesignMode() { return GetDesignMode(); }

void TPHXGuiEngine::SetDataFolder(const std::string& Value) {
  // Empty clears the folder; "assets" is kept as "assets/".
  FDataFolder = Value.empty() ? std::string() : WithDelimiter(Value);
}

std::string TPHXGuiEngine::GetDataFolder() const {
  if (!FDataFolder.empty()) return FDataFolder;
  // For example, the file "/g/gui/main.x" gives "/g/gui/", then "/g", and finally "/g/".
  const std::string fileName = FProject ? FProject->GetFileName() : std::string();
  // With its delimiter, as a stored folder has it: callers append file names at once.
  return WithDelimiter(ExpandParent(ExtractFilePath(fileName)));
}

std::string TPHXGuiEngine::GetParentDirectory() const {
  if (!FProject) return std::string();
  // A base folder is returned exactly as stored, without a delimiter added.
  if (!FProject->GetDiretorioBase().empty()) return FProject->GetDiretorioBase();
  const std::string& base =
      FProject->GetGuiDefaultPath().empty() ? FProject->GetFileName() : FProject->GetGuiDefaultPath();
  // Two parents of a file name: "/g/gui/main.x" gives "/g/gui", then "/g", then "/g/". With no
  // "data" folder in it, the result is "/g/data/". "/g/Data/gui/x" gives "/g/Data/" unchanged.
  std::string folder = WithDelimiter(ExpandParent(ExpandParent(base)));
  if (!HasDataComponent(folder)) folder += "data/";
  return folder;
}

// ---- TPHXGuiEngine: resources -----------------------------------------------------------------

phxImage::TPHXImage* TPHXGuiEngine::LoadImageIfExists(const std::string& APath,
                                                      const std::string& AImageName) {
  // Without an image list no file is probed.
  if (!FImages) return nullptr;
  // The order fixes priority: a .png beats a .jpg of the same name.
  for (const char* extension : {".png", ".jpg", ".phximg"}) {
    const std::string fileName = APath + AImageName + extension;
    if (zgl::file_Exists(fileName)) return FImages->LoadImage(fileName);
  }
  return nullptr;
}

phxImage::TPHXImage* TPHXGuiEngine::SelectOrLoadImage(const std::string& AImageName) {
  phxImage::TPHXImage* image = FImages ? FImages->Find(AImageName) : nullptr;
  if (!image) {
    const std::string p = GetParentDirectory();
    // Folders are tried in this order, and the first hit wins.
    for (const std::string& folder :
         {p, p + "images/", p + "images/backgrounds/", p + "images/Intros/", p + "images/story/"}) {
      image = LoadImageIfExists(folder, AImageName);
      if (image) break;
    }
    // Only an image loaded here is recorded in AutoLoadedImages and in the project's loading
    // table, keyed in lower case. Images already in the list skip both.
    if (image) {
      AddOnce(AutoLoadedImages.get(), image->GetName());
      const std::string lowered = LowerAscii(AImageName);
      if (FProject && !FProject->ImagesControlLoading->TemImagem(lowered)) {
        FProject->ImagesControlLoading->Adiciona(lowered, image->GetFileName());
      }
    } else {
      zgl::log_Add("Could not load image " + AImageName);
    }
  }
  // Every image handed out, found or loaded, is recorded in LevelImages.
  if (image) AddOnce(LevelImages.get(), image->GetName());
  return image;
}

// A linear search on both fields keeps each pair once, in first-seen order.
void TPHXGuiEngine::NoteNamedPicture(const std::string& Image, const std::string& Piece) {
  const TNamedPicture named{Image, Piece};
  if (std::find(FNamedPictures.begin(), FNamedPictures.end(), named) == FNamedPictures.end())
    FNamedPictures.push_back(named);
}

void TPHXGuiEngine::NoteNamedFont(const std::string& Name) {
  if (std::find(FNamedFonts.begin(), FNamedFonts.end(), Name) == FNamedFonts.end())
    FNamedFonts.push_back(Name);
}

// An exact, case-sensitive match.
bool TPHXGuiEngine::IsBuiltInFont(const std::string& AFontName) { return AFontName == "arial8px"; }

phxFont::TPHXFont* TPHXGuiEngine::SelectOrLoadFont(const std::string& AFontName) {
  // Returns nullptr for the built-in name even when the font list holds a font of that name.
  if (IsBuiltInFont(AFontName)) return nullptr;
  if (phxFont::TPHXFont* font = FFonts ? FFonts->Find(AFontName) : nullptr) return font;
  const std::string p = GetParentDirectory();
  zgl::log_Add("Loading Font - " + p + AFontName);
  std::vector<std::string> candidates;
  // With the Japan flag, the fontsjp files are tried first, and the fonts folder is still tried
  // after them. In each folder .phxfnt comes before .zfi.
  if (phxFont::Japan) {
    candidates.push_back(p + "fontsjp/" + AFontName + ".phxfnt");
    candidates.push_back(p + "fontsjp/" + AFontName + ".zfi");
  }
  candidates.push_back(p + "fonts/" + AFontName + ".phxfnt");
  candidates.push_back(p + "fonts/" + AFontName + ".zfi");
  for (const std::string& fileName : candidates) {
    // Without a font list no candidate is taken, and the failure is logged.
    if (FFonts && zgl::file_Exists(fileName)) return FFonts->LoadFont(fileName);
  }
  // The message names only the fonts/.phxfnt path, though every candidate was tried.
  zgl::log_Add("Could not load font " + p + "fonts/" + AFontName + ".phxfnt");
  return nullptr;
}

}  // namespace phxGuiEngine
