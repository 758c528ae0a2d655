#include "DevuredLib/phxGuiProject.h"

#include "DevuredLib/phxClasses.h"

namespace phxGuiProject {

using namespace phxClasses;

namespace {
// Two string headers and the behaviour: a count the rest of the stream cannot hold is refused
// before anything is allocated for it.
constexpr int64_t MIN_ENTRY_BYTES = 2 * static_cast<int64_t>(sizeof(TPHXStringHeader)) + 4;
}  // namespace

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

TPHXAutoLoadImage* TPHXAutoLoadImages::Adiciona(const std::string& AName,
                                                const std::string& AFileName) {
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

bool TPHXAutoLoadImages::TemImagem(const std::string& AName) const {
  return Find(AName) != nullptr;
}

TPHXAutoLoadImage* TPHXAutoLoadImages::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  return FList[Index].get();
}

void TPHXAutoLoadImages::LoadFromStream(TStream& Stream, bool AEmpty) {
  if (AEmpty) Clear();
  const int32_t count = Stream.ReadValue<int32_t>();
  if (count > 0 && count > Stream.Remaining() / MIN_ENTRY_BYTES)
    throw EReadError("Stream read error");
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

}  // namespace phxGuiProject
