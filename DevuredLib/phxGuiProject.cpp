/*
 * Reads and writes the "PHXGUI" project record and manages what a loaded project owns.
 * LoadFromStream reads in a fixed order: tag, version, default path (version 3 and later),
 * on-demand image list (version 4 and later), then name, author, version text, size, script,
 * control tree, actions, languages and cursor. SaveToStream writes the same order at
 * PHXGUI_PROJECT_VERSION. The AEmpty flag picks a main load, which replaces the tree, script and
 * languages, or a merge, which appends them. SaveToFile builds the record in memory before
 * replacing the file, then handles the ".load_img" and ".load_sfx" files beside it. CheckCount
 * guards every count read.
 */
#include "DevuredLib/phxGuiProject.h"

#include <algorithm>
#include <cstring>

#include "DevuredLib/phxClasses.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxScripting.h"
#include "engine/zgl_file.h"
#include "platform/exception.h"

namespace phxGuiProject {

using namespace phxClasses;

namespace {
constexpr int64_t STRING_HEADER_BYTES = static_cast<int64_t>(sizeof(TPHXStringHeader));
// Two string headers and the behaviour.
constexpr int64_t MIN_ENTRY_BYTES = 2 * STRING_HEADER_BYTES + 4;
// Four strings, the flag, the script and the icon's two names.
constexpr int64_t MIN_ACTION_BYTES = 7 * STRING_HEADER_BYTES + 1;

// A count the rest of the stream cannot hold is refused before anything is made for it.
void CheckCount(TStream& Stream, int32_t Count, int64_t MinBytes) {
  // Zero and negative counts pass, and the loops that follow then run no times.
  if (Count > 0 && Count > Stream.Remaining() / MinBytes) throw EReadError("Stream read error");
}
}  // namespace

// The read order must match SaveToStream below.
void TPHXAutoLoadImage::LoadFromStream(TStream& Stream) {
  ReadString(Stream, FName);
  ReadString(Stream, FFileName);
  FDefaultUnloadBehavior = Stream.ReadValue<int32_t>();
}

void TPHXAutoLoadImage::SaveToStream(TStream& Stream) const {
  WriteString(Stream, FName);
  WriteString(Stream, FFileName);
  Stream.WriteValue<int32_t>(FDefaultUnloadBehavior);
}

// FDefaultUnloadBehavior stays 0, so AutoUnloadImages never removes images added here.
TPHXAutoLoadImage* TPHXAutoLoadImages::Adiciona(const std::string& AName, const std::string& AFileName) {
  auto entry = std::make_unique<TPHXAutoLoadImage>();
  entry->FName = AName;
  entry->FFileName = AFileName;
  FList.push_back(std::move(entry));
  return FList.back().get();
}

TPHXAutoLoadImage* TPHXAutoLoadImages::Find(const std::string& AName) const {
  for (const auto& entry : FList)
    if (entry->FName == AName) return entry.get();
  return nullptr;
}

bool TPHXAutoLoadImages::TemImagem(const std::string& AName) const { return Find(AName) != nullptr; }

TPHXAutoLoadImage* TPHXAutoLoadImages::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  return FList[Index].get();
}

void TPHXAutoLoadImages::LoadFromStream(TStream& Stream, bool AEmpty) {
  // Without AEmpty, entries are appended, and a name already present is kept twice.
  if (AEmpty) Clear();
  const int32_t count = Stream.ReadValue<int32_t>();
  CheckCount(Stream, count, MIN_ENTRY_BYTES);
  for (int32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<TPHXAutoLoadImage>();
    entry->LoadFromStream(Stream);
    FList.push_back(std::move(entry));
  }
}

void TPHXAutoLoadImages::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<int32_t>(GetCount());
  for (const auto& entry : FList) entry->SaveToStream(Stream);
}

// ---- actions ----------------------------------------------------------------------------------

int32_t cActionCounter = 0;

TPHXAction::TPHXAction(TPHXGuiEngine* AEngine)
    : FEngine(AEngine), FIcon(std::make_unique<TPHXGuiPicture>(AEngine)) {
  // Counts every action made, including ones filled from a stream, whose generated name is then
  // overwritten; the third action made is named "Action3".
  ++cActionCounter;
  FName = "Action" + std::to_string(cActionCounter);
}

TPHXAction::~TPHXAction() = default;

void TPHXAction::Execute() {
  // Without an engine the action does nothing.
  if (FEngine) FEngine->ExecuteScript(FScript);
}

void TPHXAction::LoadFromStream(TStream& Stream) {
  ReadString(Stream, FName);
  ReadString(Stream, FCaption);
  ReadString(Stream, FHint);
  ReadString(Stream, FCategory);
  FEnabled = Stream.ReadValue<uint8_t>() != 0;
  ReadString(Stream, FScript);
  // The icon reads its own record, which ends the action.
  FIcon->LoadFromStream(Stream);
}

void TPHXAction::SaveToStream(TStream& Stream) const {
  // Writes in the same order that LoadFromStream reads.
  for (const std::string* text : {&FName, &FCaption, &FHint, &FCategory}) {
    WriteWideString(Stream, *text);
  }
  Stream.WriteValue<uint8_t>(FEnabled ? 1 : 0);
  WriteWideString(Stream, FScript);
  FIcon->SaveToStream(Stream);
}

TPHXAction* TPHXActionList::Add() {
  // Each action takes the list's engine at the moment it is added.
  FList.push_back(std::make_unique<TPHXAction>(FEngine));
  return FList.back().get();
}

void TPHXActionList::Delete(int32_t Index) {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  // Destroys the action, so any pointer to it from GetAction or Find becomes invalid.
  FList.erase(FList.begin() + Index);
}

TPHXAction* TPHXActionList::Find(const std::string& Name) const {
  for (const auto& action : FList)
    if (SameTextAscii(action->GetName(), Name)) return action.get();
  return nullptr;
}

TPHXAction* TPHXActionList::GetAction(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  return FList[Index].get();
}

void TPHXActionList::SetImage(phxImage::TPHXImage* Value) {
  FImage = Value;
  // Caches the name; a null image clears it.
  FImageName = Value ? Value->GetName() : std::string();
}

void TPHXActionList::LoadFromStream(TStream& Stream) {
  Clear();
  const int32_t count = Stream.ReadValue<int32_t>();
  CheckCount(Stream, count, MIN_ACTION_BYTES);
  // Each Add increments cActionCounter before the stream overwrites the generated name.
  for (int32_t i = 0; i < count; ++i) Add()->LoadFromStream(Stream);
}

void TPHXActionList::SaveToStream(TStream& Stream) const {
  Stream.WriteValue<int32_t>(GetCount());
  for (const auto& action : FList) action->SaveToStream(Stream);
}

// ---- the project ------------------------------------------------------------------------------

namespace {
constexpr char PROJECT_TAG[6] = {'P', 'H', 'X', 'G', 'U', 'I'};
}  // namespace

// "a/b.phxgui" with ".load_img" gives "a/b.load_img"; for "dir.v1/file" the only dot sits before
// the last separator, so ".load_img" is appended.
std::string ChangeFileExt(const std::string& FileName, const std::string& Ext) {
  const size_t separator = FileName.find_last_of("/\\:");
  const size_t dot = FileName.rfind('.');
  const bool hasExt = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  return (hasExt ? FileName.substr(0, dot) : FileName) + Ext;
}

std::string LocalizedCaption(const TPHXGuiEngine* Engine, const std::string& Locale,
                             const std::string& Caption, const std::string& Current) {
  // An empty caption keeps what is shown now; without a locale, the caption is used untranslated.
  if (Caption.empty()) return Current;
  if (Locale.empty()) return Caption;
  const TPHXGuiTranslations* languages = Engine ? Engine->GetLanguages() : nullptr;
  // Translate's fallback is the caption itself, so an unknown locale or tag shows it unchanged.
  return languages ? Utf16ToUtf8(languages->Translate(Locale, Caption)) : Caption;
}

TPHXGuiProject::TPHXGuiProject(TPHXGuiEngine* AEngine)
    : ImagesControlLoading(std::make_unique<TPHXAutoLoadImages>()),
      FEngine(AEngine),
      FActions(std::make_unique<TPHXActionList>(AEngine)),
      FRoot(phxGuiEngine::NewControl<TPHXContainer>(AEngine, nullptr)),
      FTranslations(std::make_unique<TPHXGuiTranslations>()),
      FCursor(std::make_unique<TPHXGuiPicture>(AEngine)) {}

TPHXGuiProject::~TPHXGuiProject() {
  FActions.reset();
  FRoot.reset();
  FCursor.reset();
  FTranslations.reset();
  // Must run while ImagesControlLoading still exists, because it returns early when the list is
  // null.
  AutoUnloadImages();
  ImagesControlLoading.reset();
}

TPHXControlList* TPHXGuiProject::GetControls() const { return FRoot->GetControls(); }

void TPHXGuiProject::SetSkin(phxSkin::TPHXSkin* Value) {
  FSkin = Value;
  FRoot->SetSkin(Value);
}

void TPHXGuiProject::SetLocale(const std::string& Locale) { FRoot->SetLocale(Locale); }

void TPHXGuiProject::SetWidth(int32_t Value) {
  FWidth = Value;
  FRoot->SetWidth(static_cast<float>(Value));
  // The viewport takes the new width together with the height already stored.
  if (FEngine) FEngine->SetViewport({0, 0, FWidth, FHeight});
}

void TPHXGuiProject::SetHeight(int32_t Value) {
  FHeight = Value;
  FRoot->SetHeight(static_cast<float>(Value));
  if (FEngine) FEngine->SetViewport({0, 0, FWidth, FHeight});
}

// Kept as given: "/" is this system's separator, and the file layer reads "\\" as "/" anyway.
void TPHXGuiProject::SetFileName(const std::string& Value) { FFileName = Value; }

void TPHXGuiProject::AutoUnloadImages() {
  phxImage::TPHXImageList* images = FEngine ? FEngine->GetImages() : nullptr;
  if (!images || !ImagesControlLoading) return;
  for (int32_t i = 0; i < ImagesControlLoading->GetCount(); ++i) {
    const TPHXAutoLoadImage* entry = ImagesControlLoading->GetItem(i);
    // Only entries marked 1 are removed, and names containing "particle" are always skipped.
    if (entry->FDefaultUnloadBehavior != 1) continue;
    if (entry->FName.find("particle") != std::string::npos) continue;
    const int32_t index = images->IndexOf(entry->FName);
    // Names not in the engine's list are skipped.
    if (index >= 0) images->Delete(index);
  }
}

void TPHXGuiProject::LoadFromFile(const std::string& AFileName, bool AEmpty, bool AOnlyLoadingInfo) {
  // Opened first, so that a missing file leaves the project as it was.
  TFileStream file(AFileName, fmOpenRead | fmShareDenyNone);
  if (AEmpty) {
    SetFileName(AFileName);
    // A merge keeps the current file name.
    if (FEngine) FEngine->WaitToUpdate = 0;
  }
  NamingFile(AFileName, [&] { LoadFromStream(file, AEmpty, AOnlyLoadingInfo); });
}

void TPHXGuiProject::LoadFromStream(TStream& Stream, bool AEmpty, bool AOnlyLoadingInfo) {
  if (FEngine) FEngine->ForgetInteraction();
  char tag[6];
  Stream.ReadBuffer(tag, sizeof(tag));
  // The version is read before the tag is checked, so a bad tag throws after 10 bytes have been
  // consumed.
  const uint32_t version = Stream.ReadValue<uint32_t>();
  if (std::memcmp(tag, PROJECT_TAG, sizeof(tag)) != 0) {
    throw platform::Exception("Not a valid Devured Gui File.");
  }
  // Older records lack these fields, and the fields keep their previous values.
  if (version >= 3) ReadString(Stream, FGuiDefaultPath);
  if (version >= 4) ImagesControlLoading->LoadFromStream(Stream, AEmpty);
  // The rest of the record stays unread; the image list has already been loaded or appended.
  if (AOnlyLoadingInfo) return;

  ReadString(Stream, FName);
  ReadString(Stream, FAuthor);
  ReadString(Stream, FVersion);
  // Stored directly rather than through SetWidth and SetHeight; the viewport is sized once at the
  // end.
  FWidth = Stream.ReadValue<int32_t>();
  FHeight = Stream.ReadValue<int32_t>();
  if (AEmpty) {
    if (FEngine) FEngine->PreLoading();
    FScript.clear();
  }
  // On a main load FScript was just cleared, so the else branch runs and records FOriginalScript.
  // On a merge, a held script "a" and a read "b" become "a\rb".
  const std::string script = ReadString(Stream);
  if (!FScript.empty()) {
    FScript += '\r';
    FScript += script;
  } else {
    FScript = script;
    if (AEmpty) FOriginalScript = script;
  }
  if (AEmpty && FEngine && FEngine->GetBusy()) {
    // The handler that asked for this load may belong to the tree it replaces: the old tree
    // leaves the root now and is freed once the handler has returned.
    TPHXControlList& children = *FRoot->GetControls();
    // The loop always takes index 0, so it ends only because SetParent(nullptr) removes the child
    // from this list.
    while (children.GetCount() > 0) {
      phxGuiEngine::TPHXControl* child = children.GetItem(0);
      child->SetParent(nullptr);
      FEngine->DiscardLater(child);
    }
  }
  // With AEmpty false, the file's controls are added beside the existing ones.
  FRoot->GetControls()->LoadFromStream(Stream, AEmpty);
  // Actions are replaced on both main loads and merges.
  FActions->LoadFromStream(Stream);
  // A main load replaces the languages (a merge adds the merged file's): loading the same
  // project again must not leave the languages of the one before in front of its own.
  if (AEmpty) FTranslations->Clear();
  FTranslations->LoadFromStream(Stream);
  FCursor->LoadFromStream(Stream);
  // Sizes the viewport from the width and height read above.
  if (FEngine) FEngine->SetViewportSize(FWidth, FHeight);
}

void TPHXGuiProject::SaveToStream(TStream& Stream) {
  Stream.WriteBuffer(PROJECT_TAG, sizeof(PROJECT_TAG));
  // Always writes the current version, so the default path and image list are always present.
  Stream.WriteValue<uint32_t>(PHXGUI_PROJECT_VERSION);
  WriteWideString(Stream, FGuiDefaultPath);
  ImagesControlLoading->SaveToStream(Stream);
  for (const std::string* text : {&FName, &FAuthor, &FVersion}) WriteWideString(Stream, *text);
  Stream.WriteValue<int32_t>(FWidth);
  Stream.WriteValue<int32_t>(FHeight);
  WriteWideString(Stream, FScript);
  FRoot->GetControls()->SaveToStream(Stream);
  FActions->SaveToStream(Stream);
  FTranslations->SaveToStream(Stream);
  FCursor->SaveToStream(Stream);
}

void TPHXGuiProject::SaveToFile(const std::string& FileName, bool AOriginalScript) {
  // The merged script comes back whatever happens to the write.
  struct ScriptSwap {
    TPHXGuiScript& Script;
    TPHXGuiScript Kept;
    // Runs on scope exit, including when SaveToStream or the file write throws.
    ~ScriptSwap() { Script = std::move(Kept); }
  } swap{FScript, FScript};
  if (AOriginalScript) FScript = FOriginalScript;
  // A failed write keeps the previous file whole.
  TMemoryStream bytes;
  SaveToStream(bytes);
  WriteFileReplacing(FileName, bytes);
  const std::string imageList = ChangeFileExt(FileName, ".load_img");
  // Removing the file means a stale ".load_img" list is never left next to the new project.
  if (zgl::file_Exists(imageList)) zgl::file_Remove(imageList);
  const std::string sfxList = ChangeFileExt(FileName, ".load_sfx");
  if (phxGuiEngine::SfxList) {
    phxGuiEngine::SfxList->SaveToFile(sfxList);
  } else {
    // With no SfxList, an empty list is still written, so the ".load_sfx" file always matches this
    // save.
    phxScripting::TPHXStringList().SaveToFile(sfxList);
  }
}

}  // namespace phxGuiProject
