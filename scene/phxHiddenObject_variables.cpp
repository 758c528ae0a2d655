/*
 * Keeps the scene's named variables and its inventory in vectors of owned objects, and writes or
 * reads them all as one binary record. Each lookup scans its vector from the front and appends a
 * new entry on a miss, so a getter never returns null and the first match wins over any later
 * duplicate. The list helpers go through those same lookups. The save writes the four collections
 * in a fixed order that the load reads back in the same order. The load appends, so it needs empty
 * collections; LoadGlobalFromFile gets them by reading into a fresh object first.
 */
#include "scene/phxHiddenObject_variables.h"

#include "DevuredLib/phxClasses.h"
#include "engine/zgl_file.h"
#include "engine/zgl_utils.h"

namespace phxHiddenObject {

using phxClasses::ReadString;
using phxClasses::WriteWideString;

namespace {

// Both sides are folded through u_StrDown, so "Door" and "DOOR" name the same entry.
bool SameText(const std::string& A, const std::string& B) { return zgl::u_StrDown(A) == zgl::u_StrDown(B); }

// Counts are stored as signed 32-bit values; WriteCount narrows the vector size with a plain cast.
int32_t ReadCount(TStream& Stream) { return Stream.ReadValue<int32_t>(); }
void WriteCount(TStream& Stream, size_t Count) { Stream.WriteValue<int32_t>(static_cast<int32_t>(Count)); }

}  // namespace

// ---- string lists -----------------------------------------------------------------------------

TVariavelString* TVariavelStringList::PegaString(const std::string& AName, const std::string& ADefaultValue) {
  // Linear scan; when names are duplicated, only the first is ever returned.
  for (auto& item : FItems)
    if (SameText(item->FName, AName)) return item.get();
  // A miss appends, so asking for an unknown name grows the list.
  FItems.push_back(std::make_unique<TVariavelString>(AName, ADefaultValue));
  return FItems.back().get();
}

void TVariavelStringList::SetaString(const std::string& AName, const std::string& AValue) {
  // The value is also passed as the default, so a new item is created holding it; the assignment
  // covers an item that already existed.
  PegaString(AName, AValue)->FValue = AValue;
}

void TVariavelStringList::LoadFromStream(TStream& Stream) {
  // Same layout as SaveToStream: list name, count, then name and value pairs. Items are appended
  // after any already held.
  FName = ReadString(Stream);
  for (int32_t count = ReadCount(Stream), i = 0; i < count; ++i) {
    std::string name = ReadString(Stream);
    std::string value = ReadString(Stream);
    FItems.push_back(std::make_unique<TVariavelString>(name, value));
  }
}

void TVariavelStringList::SaveToStream(TStream& Stream) const {
  WriteWideString(Stream, FName);
  WriteCount(Stream, FItems.size());
  for (const auto& item : FItems) {
    WriteWideString(Stream, item->FName);
    WriteWideString(Stream, item->FValue);
  }
}

// ---- variables --------------------------------------------------------------------------------

TVariavelInteger* TPHXGameVariables::getInteger(const std::string& AName, int32_t ADefault) {
  for (auto& variable : FVariaveisInteger)
    if (SameText(variable->FName, AName)) return variable.get();
  FVariaveisInteger.push_back(std::make_unique<TVariavelInteger>(AName, ADefault));
  return FVariaveisInteger.back().get();
}

// The comparison is exact here, unlike the case-folded integer lookup, so "Key" and "key" are two
// different string variables.
TVariavelString* TPHXGameVariables::getString(const std::string& AName) {
  for (auto& variable : FVariaveisString)
    if (variable->FName == AName) return variable.get();
  FVariaveisString.push_back(std::make_unique<TVariavelString>(AName, ""));
  return FVariaveisString.back().get();
}

TVariavelStringList* TPHXGameVariables::getStringList(const std::string& AListName) {
  for (auto& list : FVariaveisStringList)
    if (list->FName == AListName) return list.get();
  FVariaveisStringList.push_back(std::make_unique<TVariavelStringList>(AListName));
  return FVariaveisStringList.back().get();
}

TVariavelString* TPHXGameVariables::getStringinlist(const std::string& AListName, const std::string& AName,
                                                    const std::string& ADefault) {
  // Creates the list and the item as needed; a new item starts with ADefault.
  return getStringList(AListName)->PegaString(AName, ADefault);
}

void TPHXGameVariables::setStringinlist(const std::string& AListName, const std::string& AName,
                                        const std::string& AValue) {
  // Passing AValue as the default makes a new item start with it; an existing item is overwritten.
  getStringinlist(AListName, AName, AValue)->FValue = AValue;
}

// ---- inventory --------------------------------------------------------------------------------

bool TPHXGameVariables::TemItemInventario(const std::string& AItemName) const {
  for (const std::string& entry : FItemsInventario) {
    // Example: the entry "key.png|key" matches "key" by its right part and "key.png|key" as a
    // whole. The entry "coin" has no bar, so left is empty and right is "coin"; it matches "coin",
    // and also "|coin".
    const size_t bar = entry.find('|');
    const std::string left = bar == std::string::npos ? std::string() : entry.substr(0, bar);
    const std::string right = bar == std::string::npos ? entry : entry.substr(bar + 1);
    if (left + "|" + right == AItemName || right == AItemName) return true;
  }
  return false;
}

void TPHXGameVariables::TakeItemIntoHand(int32_t AIndex) {
  // The index is checked before anything changes, so a bad index leaves both the hand and the
  // inventory as they were.
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(FItemsInventario.size()))
    throw platform::Exception("List index out of bounds (" + std::to_string(AIndex) + ")");
  FItemInventarioNaMao = FItemsInventario[AIndex];
  // The entry leaves the inventory; ReturnItemInHand appends it at the end, not at its old place.
  FItemsInventario.erase(FItemsInventario.begin() + AIndex);
}

void TPHXGameVariables::ReturnItemInHand() {
  // An empty hand counts as nothing held, so nothing is appended.
  if (FItemInventarioNaMao.empty()) return;
  FItemsInventario.push_back(FItemInventarioNaMao);
  FItemInventarioNaMao.clear();
}

// ---- the global save --------------------------------------------------------------------------

void TPHXGameVariables::ClearGlobals() {
  // The held item is not part of the global data and is kept.
  FVariaveisString.clear();
  FVariaveisInteger.clear();
  FItemsInventario.clear();
  FVariaveisStringList.clear();
}

void TPHXGameVariables::SaveGlobalToStream(TStream& Stream) const {
  // This order must match LoadGlobalFromStream exactly: version, strings, integers, inventory,
  // lists.
  Stream.WriteValue<int32_t>(GlobalVersion);
  WriteCount(Stream, FVariaveisString.size());
  for (const auto& variable : FVariaveisString) {
    WriteWideString(Stream, variable->FName);
    WriteWideString(Stream, variable->FValue);
  }
  WriteCount(Stream, FVariaveisInteger.size());
  for (const auto& variable : FVariaveisInteger) {
    WriteWideString(Stream, variable->FName);
    Stream.WriteValue<int32_t>(variable->FValue);
  }
  WriteCount(Stream, FItemsInventario.size());
  for (const std::string& entry : FItemsInventario) WriteWideString(Stream, entry);
  WriteCount(Stream, FVariaveisStringList.size());
  for (const auto& list : FVariaveisStringList) list->SaveToStream(Stream);
}

void TPHXGameVariables::LoadGlobalFromStream(TStream& Stream) {
  // The stored version overwrites GlobalVersion; none of the reads below depend on it.
  GlobalVersion = Stream.ReadValue<int32_t>();
  for (int32_t count = ReadCount(Stream), i = 0; i < count; ++i) {
    std::string name = ReadString(Stream);
    std::string value = ReadString(Stream);
    FVariaveisString.push_back(std::make_unique<TVariavelString>(name, value));
  }
  for (int32_t count = ReadCount(Stream), i = 0; i < count; ++i) {
    std::string name = ReadString(Stream);
    int32_t value = Stream.ReadValue<int32_t>();
    FVariaveisInteger.push_back(std::make_unique<TVariavelInteger>(name, value));
  }
  for (int32_t count = ReadCount(Stream), i = 0; i < count; ++i)
    FItemsInventario.push_back(ReadString(Stream));
  for (int32_t count = ReadCount(Stream), i = 0; i < count; ++i) {
    // The list starts with an empty name; LoadFromStream reads the real name first.
    FVariaveisStringList.push_back(std::make_unique<TVariavelStringList>(""));
    FVariaveisStringList.back()->LoadFromStream(Stream);
  }
}

void TPHXGameVariables::SaveGlobalToFile(const std::string& AFileName) const {
  TMemoryStream stream;
  SaveGlobalToStream(stream);
  WriteFileReplacing(AFileName, stream);
}

void TPHXGameVariables::LoadGlobalFromFile(const std::string& AFileName) {
  if (!zgl::file_Exists(AFileName)) {
    ClearGlobals();
    return;
  }
  TPHXGameVariables read;
  // Reading into a separate object means an exception from a short or damaged file leaves this
  // object untouched.
  ReadFromFile(AFileName, fmOpenRead, [&read](TStream& file) { read.LoadGlobalFromStream(file); });
  GlobalVersion = read.GlobalVersion;
  // The collections are moved in only after the whole read succeeded; the held item is not
  // touched.
  FVariaveisString = std::move(read.FVariaveisString);
  FVariaveisInteger = std::move(read.FVariaveisInteger);
  FItemsInventario = std::move(read.FItemsInventario);
  FVariaveisStringList = std::move(read.FVariaveisStringList);
}

}  // namespace phxHiddenObject
