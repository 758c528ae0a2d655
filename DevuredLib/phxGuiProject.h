#pragma once
// A GUI project: what one GUI engine shows. The root container with its control tree, the Lua
// script, the actions, the languages, the cursor picture and the images loaded on demand, read
// from and written to a ".phxgui" file ("PHXGUI"). Scene saves are whole projects too.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxGuiLocalization.h"
#include "DevuredLib/phxStreams.h"

namespace phxImage {
class TPHXImage;
}

namespace phxGuiProject {

using namespace phxStreams;
using phxGuiEngine::TPHXContainer;
using phxGuiEngine::TPHXControlList;
using phxGuiEngine::TPHXGuiEngine;
using phxGuiEngine::TPHXGuiPicture;
using phxGuiLocalization::TPHXGuiTranslations;

// The Lua source of a project or an action.
using TPHXGuiScript = std::string;

inline constexpr uint32_t PHXGUI_PROJECT_VERSION = 4;

// ---- images loaded on demand --------------------------------------------------------------------

class TPHXAutoLoadImage {
 public:
  virtual ~TPHXAutoLoadImage() = default;

  // Name and FileName as 1-byte tagged strings, then DefaultUnloadBehavior as Int32.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  int32_t FDefaultUnloadBehavior = 0;     // 1: unload with the project, 0: keep
  std::string FFileName;                  // UTF-8
  std::string FName;                      // UTF-8
  phxImage::TPHXImage* FImage = nullptr;  // not used
};

class TPHXAutoLoadImages {
 public:
  virtual ~TPHXAutoLoadImages() = default;

  // Appends an entry that is kept when the project goes.
  TPHXAutoLoadImage* Adiciona(const std::string& AName, const std::string& AFileName);
  // Exact, case-sensitive names.
  bool TemImagem(const std::string& AName) const;
  TPHXAutoLoadImage* Find(const std::string& AName) const;

  // Clears first when AEmpty; appends the entries read.
  void LoadFromStream(TStream& Stream, bool AEmpty);
  void SaveToStream(TStream& Stream) const;

  void Clear() { FList.clear(); }
  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  TPHXAutoLoadImage* GetItem(int32_t Index) const;

 private:
  std::vector<std::unique_ptr<TPHXAutoLoadImage>> FList;
};

// ---- actions ----------------------------------------------------------------------------------

// Counts the actions ever created; each new one is named after the new value.
extern int32_t cActionCounter;

// A named piece of script a button can run.
class TPHXAction {
 public:
  explicit TPHXAction(TPHXGuiEngine* AEngine);
  virtual ~TPHXAction();
  TPHXAction(const TPHXAction&) = delete;
  TPHXAction& operator=(const TPHXAction&) = delete;

  // Runs the script through the engine.
  void Execute();

  // Name, Caption, Hint, Category (2-byte), Enabled (byte), Script (2-byte), the icon.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  TPHXGuiEngine* GetEngine() const { return FEngine; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  const std::string& GetCategory() const { return FCategory; }
  void SetCategory(const std::string& Value) { FCategory = Value; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  const TPHXGuiScript& GetScript() const { return FScript; }
  void SetScript(const TPHXGuiScript& Value) { FScript = Value; }
  TPHXGuiPicture& GetIcon() { return *FIcon; }

 private:
  TPHXGuiEngine* FEngine;
  std::string FName;
  std::string FCaption;
  std::string FHint;
  std::string FCategory;
  bool FEnabled = false;
  TPHXGuiScript FScript;
  std::unique_ptr<TPHXGuiPicture> FIcon;
};

class TPHXActionList {
 public:
  explicit TPHXActionList(TPHXGuiEngine* AEngine) : FEngine(AEngine) {}
  virtual ~TPHXActionList() = default;
  TPHXActionList(const TPHXActionList&) = delete;
  TPHXActionList& operator=(const TPHXActionList&) = delete;

  // A new action of the list's engine, appended.
  TPHXAction* Add();
  void Delete(int32_t Index);
  void Clear() { FList.clear(); }
  // The first action of that name in any letter case, or nullptr.
  TPHXAction* Find(const std::string& Name) const;
  int32_t GetCount() const { return static_cast<int32_t>(FList.size()); }
  TPHXAction* GetAction(int32_t Index) const;

  // Replaces the held actions.
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;

  TPHXGuiEngine* GetEngine() const { return FEngine; }
  void SetEngine(TPHXGuiEngine* Value) { FEngine = Value; }
  phxImage::TPHXImage* GetImage() const { return FImage; }
  void SetImage(phxImage::TPHXImage* Value);
  const std::string& GetImageName() const { return FImageName; }

 private:
  std::vector<std::unique_ptr<TPHXAction>> FList;
  phxImage::TPHXImage* FImage = nullptr;
  TPHXGuiEngine* FEngine;
  std::string FImageName;
};

// ---- the project ------------------------------------------------------------------------------

class TPHXGuiProject {
 public:
  explicit TPHXGuiProject(TPHXGuiEngine* AEngine);
  virtual ~TPHXGuiProject();
  TPHXGuiProject(const TPHXGuiProject&) = delete;
  TPHXGuiProject& operator=(const TPHXGuiProject&) = delete;

  // AEmpty: a main load (the tree and script are replaced); otherwise a merge that adds the
  // file's controls (unsaveable), script and languages and replaces the actions.
  // AOnlyLoadingInfo stops after the default path and the on-demand image list.
  void LoadFromFile(const std::string& AFileName, bool AEmpty, bool AOnlyLoadingInfo);
  void LoadFromStream(TStream& Stream, bool AEmpty, bool AOnlyLoadingInfo);
  // AOriginalScript writes the main file's script instead of the merged one. Deletes the
  // ".load_img" file beside it and writes the ".load_sfx" one.
  void SaveToFile(const std::string& FileName, bool AOriginalScript);
  void SaveToStream(TStream& Stream);

  // Deletes from the engine's image list the on-demand images marked to go with the project
  // (never particle images).
  void AutoUnloadImages();

  TPHXGuiEngine* GetEngine() const { return FEngine; }
  void SetEngine(TPHXGuiEngine* Value) { FEngine = Value; }
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  const std::string& GetAuthor() const { return FAuthor; }
  void SetAuthor(const std::string& Value) { FAuthor = Value; }
  const std::string& GetVersion() const { return FVersion; }
  void SetVersion(const std::string& Value) { FVersion = Value; }
  int32_t GetWidth() const { return FWidth; }
  int32_t GetHeight() const { return FHeight; }
  // Also size the root and the engine's viewport.
  void SetWidth(int32_t Value);
  void SetHeight(int32_t Value);
  const TPHXGuiScript& GetScript() const { return FScript; }
  void SetScript(const TPHXGuiScript& Value) { FScript = Value; }
  const TPHXGuiScript& GetOriginalScript() const { return FOriginalScript; }
  TPHXActionList* GetActions() const { return FActions.get(); }
  TPHXContainer* GetRoot() const { return FRoot.get(); }
  TPHXControlList* GetControls() const;
  phxSkin::TPHXSkin* GetSkin() const { return FSkin; }
  // The whole tree takes the skin.
  void SetSkin(phxSkin::TPHXSkin* Value);
  void SetLocale(const std::string& Locale);
  TPHXGuiPicture* GetCursor() const { return FCursor.get(); }
  TPHXGuiTranslations* GetTranslations() const { return FTranslations.get(); }
  const std::string& GetDiretorioBase() const { return FDiretorioBase; }
  void SetDiretorioBase(const std::string& Value) { FDiretorioBase = Value; }
  const std::string& GetFileName() const { return FFileName; }
  // Stored with every "/" turned into "\".
  void SetFileName(const std::string& Value);
  const std::string& GetGuiDefaultPath() const { return FGuiDefaultPath; }
  void SetGuiDefaultPath(const std::string& Value) { FGuiDefaultPath = Value; }

  std::unique_ptr<TPHXAutoLoadImages> ImagesControlLoading;

 private:
  TPHXGuiEngine* FEngine;
  std::string FName = "Project";
  std::string FAuthor;
  std::string FVersion;
  int32_t FWidth = 800;
  int32_t FHeight = 600;
  TPHXGuiScript FScript;
  TPHXGuiScript FOriginalScript;
  std::unique_ptr<TPHXActionList> FActions;
  std::unique_ptr<TPHXContainer> FRoot;
  phxSkin::TPHXSkin* FSkin = nullptr;
  std::unique_ptr<TPHXGuiTranslations> FTranslations;
  std::unique_ptr<TPHXGuiPicture> FCursor;
  std::string FDiretorioBase;
  std::string FFileName;
  std::string FGuiDefaultPath;
};

// The caption a label, button or check box shows: Current when Caption is empty, Caption itself
// without a locale, else Caption translated by the engine's project languages (the caption is
// its own tag).
std::string LocalizedCaption(const TPHXGuiEngine* Engine, const std::string& Locale,
                             const std::string& Caption, const std::string& Current);

// FileName with its extension (from the last "." after the last separator) replaced by Ext.
std::string ChangeFileExt(const std::string& FileName, const std::string& Ext);

}  // namespace phxGuiProject
