/*
 * Holds the frames of an animation, the animation that plays them and the animation set that owns
 * several animations and plays one of them. A frame list stores name, time and pattern-index
 * records and reads and writes them as a count followed by fixed records. An animation wraps one
 * frame list with its name, image name, looped flag and frame rate, and its stream begins with
 * "PHXANI" and a version number. Playback position lives in a separate TPHXAnimationState: Reset
 * starts it, Update advances it by elapsed time and Draw shows the current frame's pattern. A set
 * keeps one current animation and one state, and it activates the first animation added to it.
 */
#include "DevuredLib/phxImage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/zgl_file.h"
#include "engine/zgl_fx.h"
#include "engine/zgl_log.h"
#include "engine/zgl_main.h"
#include "engine/zgl_memory.h"
#include "engine/zgl_sprite_2d.h"
#include "engine/zgl_textures.h"
#include "engine/zgl_utils.h"
#include "platform/rounding.h"

namespace phxImage {

// ---- animation frames -----------------------------------------------------------------------

namespace {
// Bytes per frame record, handed to CheckStreamCount together with the stored frame count.
constexpr int64_t kFrameRecordSize = 137;
}

// The self check matters because FreeAll would otherwise empty the source before it is copied.
void TPHXAnimationFrameList::Assign(const TPHXAnimationFrameList& List) {
  if (&List == this) return;
  FreeAll();
  SetCapacity(List.FCount);
  for (int32_t i = 0; i < List.FCount; ++i) FList[i] = List.FList[i];
  FCount = List.FCount;
}

void TPHXAnimationFrameList::Add(const TPHXAnimationFrame& Frame) { AppendGrowingFromCapacity() = Frame; }

void TPHXAnimationFrameList::Add(const std::string& Name, float Time, int32_t Pattern) {
  // The name is cut to PHXFRAME_NAME_LENGTH, the width of the fixed name field that SaveToStream
  // writes.
  Add(TPHXAnimationFrame{CutAnsi(Name, PHXFRAME_NAME_LENGTH), Time, Pattern});
}

void TPHXAnimationFrameList::Add(const std::string& Name, float Time, const std::string& Pattern) {
  // Nothing is added when the list has no owner or the owner has no image, because the name cannot
  // be resolved to a pattern index without one.
  if (!FOwner || !FOwner->GetImage()) return;
  TPHXImage* image = FOwner->GetImage();
  int32_t index = image->GetPatterns().IndexOf(Pattern);
  PHXAssert(index >= 0, "Pattern \"" + Pattern + "\" not found in the image \"" + image->GetName() + "\".");
  Add(Name, Time, index);
}

void TPHXAnimationFrameList::Delete(int32_t Index) {
  // An index out of range is ignored without any error.
  if (Index >= 0 && Index < FCount) RemoveAt(Index);
}

TPHXAnimationFrame TPHXAnimationFrameList::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < FCount, "List index out of bounds");
  return FList[Index];
}

void TPHXAnimationFrameList::LoadFromStream(TStream& Stream) {
  int32_t count = Stream.ReadValue<int32_t>();
  // The stored count is checked against the stream before the current frames are freed.
  CheckStreamCount(Stream, count, kFrameRecordSize, "frame");
  FreeAll();
  SetCapacity(count);
  for (int32_t i = 0; i < count; ++i) {
    TPHXAnimationFrame frame;
    frame.Name = ReadShortString(Stream, PHXFRAME_NAME_LENGTH, "frame");
    frame.Time = Stream.ReadValue<float>();
    frame.Pattern = Stream.ReadValue<int32_t>();
    // FCount grows one frame at a time, so a read that fails partway leaves the list holding the
    // frames read up to that point.
    FList[FCount++] = frame;
  }
}

void TPHXAnimationFrameList::SaveToStream(TStream& Stream) const {
  // The layout mirrors LoadFromStream: an int32 count, then for each frame a short string, a float
  // time and an int32 pattern.
  Stream.WriteValue<int32_t>(FCount);
  for (int32_t i = 0; i < FCount; ++i) {
    WriteShortString(Stream, FList[i].Name, PHXFRAME_NAME_LENGTH);
    Stream.WriteValue<float>(FList[i].Time);
    Stream.WriteValue<int32_t>(FList[i].Pattern);
  }
}

void TPHXAnimationFrameList::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXAnimationFrameList::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- animation ------------------------------------------------------------------------------

TPHXAnimation::TPHXAnimation() : FFrames(std::make_unique<TPHXAnimationFrameList>(this)) {}

void TPHXAnimation::SetFramerate(int32_t Framerate) {
  // Every frame gets the same time. For example, 25 gives 0.04 seconds per frame. A rate of 0
  // gives about 3.4e38, near the largest float, so Update never moves past the current frame.
  float time = Framerate == 0 ? 3.4e38f : 1.0f / float(Framerate);
  for (int32_t i = 0; i < FFrames->GetCount(); ++i) FFrames->SetTime(i, time);
}

float TPHXAnimation::GetDuration() const {
  float total = 0;
  // The sum of all frame times in seconds, or 0 when there are no frames.
  for (int32_t i = 0; i < FFrames->GetCount(); ++i) total += (*FFrames)[i].Time;
  return total;
}

void TPHXAnimation::SetImage(TPHXImage* Value) {
  FImage = Value;
  // A null image leaves FImageName holding the previous name.
  if (Value) FImageName = Value->GetName();
}

void TPHXAnimation::Reset(TPHXAnimationState& State) const {
  State.Active = true;
  State.Time = 0;
  State.Index = 0;
  // A Pattern of -1 marks an animation with no frames.
  State.Pattern = FFrames->GetCount() > 0 ? (*FFrames)[0].Pattern : -1;
}

// Time builds up on the current frame, and once it exceeds that frame's time the state moves on
// exactly one frame and Time restarts at 0, so leftover time is dropped. For example, with a frame
// time of 0.1, Time 0.08 and FrameTime 0.05, the sum 0.13 moves to the next frame with Time 0.
void TPHXAnimation::Update(TPHXAnimationState& State, float FrameTime) const {
  const int32_t count = FFrames->GetCount();
  if (!State.Active || count == 0) return;
  // A state from another animation (or one whose frames were removed) may point past the frames.
  if (State.Index < 0 || State.Index >= count) State.Index = count - 1;
  State.Time += FrameTime;
  // The comparison is strict, so a Time exactly equal to the frame time stays on the same frame.
  if (State.Time <= (*FFrames)[State.Index].Time) return;
  ++State.Index;
  State.Time = 0;
  // After the last frame, a looped animation starts again from frame 0. Otherwise it holds the
  // last frame and stops being active.
  if (State.Index >= count) {
    if (FLooped) {
      Reset(State);
    } else {
      State.Index = count - 1;
      State.Active = false;
    }
  }
  // In the looped case Reset has already set this pattern, and the line sets the same value again.
  State.Pattern = (*FFrames)[State.Index].Pattern;
}

void TPHXAnimation::LoadFromStream(TStream& Stream) {
  char ident[6] = {};
  // The 6-byte identifier has no terminator, so it is compared with memcmp rather than as a
  // string.
  Stream.Read(ident, 6);
  if (std::memcmp(ident, "PHXANI", 6) != 0) throw platform::Exception("Not a valid Devured animation.");
  int32_t version = Stream.ReadValue<int32_t>();
  // Only the exact version is accepted; any other value raises, whether older or newer.
  if (version != PHXANIMATION_VERSION) {
    throw platform::Exception("Animation version missmatch [File: " + std::to_string(version) +
                              " Code: " + std::to_string(PHXANIMATION_VERSION) + "].");
  }
  FName = ReadString(Stream);
  FImageName = ReadString(Stream);
  // The looped flag is stored as one byte, and any nonzero value means true.
  FLooped = Stream.ReadValue<uint8_t>() != 0;
  FFrameRate = Stream.ReadValue<int32_t>();
  FFrames->LoadFromStream(Stream);
}

void TPHXAnimation::SaveToStream(TStream& Stream) const {
  // Writes the identifier, the version, name, image name, looped byte and frame rate, then the
  // frames, in the order LoadFromStream reads them.
  Stream.WriteBuffer("PHXANI", 6);
  Stream.WriteValue<int32_t>(PHXANIMATION_VERSION);
  WriteWideString(Stream, FName);
  WriteWideString(Stream, FImageName);
  Stream.WriteValue<uint8_t>(FLooped ? 1 : 0);
  Stream.WriteValue<int32_t>(FFrameRate);
  FFrames->SaveToStream(Stream);
}

void TPHXAnimation::LoadFromFile(const std::string& FileName) {
  ReadFromFile(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream& file) { LoadFromStream(file); });
}

void TPHXAnimation::SaveToFile(const std::string& FileName) const {
  TFileStream file(FileName, fmCreate);
  SaveToStream(file);
}

// ---- animation set --------------------------------------------------------------------------

void TPHXAnimationSet::Clear() {
  FList.clear();
  // FAnimation points into FList, so it must be cleared here or it would be left pointing at a
  // freed animation.
  FAnimation = nullptr;
}

// The set takes ownership. The pointer it returns stays valid while the animation remains in the
// set, because the vector moves only the unique_ptrs and not the animations. The first animation
// added becomes current at once.
TPHXAnimation* TPHXAnimationSet::Added(std::unique_ptr<TPHXAnimation> Animation) {
  FList.push_back(std::move(Animation));
  TPHXAnimation* added = FList.back().get();
  if (FList.size() == 1) Activate(added);
  return added;
}

TPHXAnimation* TPHXAnimationSet::Add(const std::string& Name) {
  auto animation = std::make_unique<TPHXAnimation>();
  animation->SetName(Name);
  return Added(std::move(animation));
}

TPHXAnimation* TPHXAnimationSet::Add(std::unique_ptr<TPHXAnimation> Animation) {
  return Added(std::move(Animation));
}

TPHXAnimation* TPHXAnimationSet::LoadAnimation(const std::string& FileName) {
  auto animation = std::make_unique<TPHXAnimation>();
  // If loading raises, the new animation is destroyed here and the set is left unchanged.
  animation->LoadFromFile(FileName);
  return Added(std::move(animation));
}

int32_t TPHXAnimationSet::IndexOf(const std::string& Name) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    // Names are compared ignoring ASCII case, and the first match wins.
    if (SameTextAscii(FList[i]->GetName(), Name)) return i;
  }
  return -1;
}

TPHXAnimation* TPHXAnimationSet::Find(const std::string& Name) const {
  int32_t index = IndexOf(Name);
  return index >= 0 ? FList[index].get() : nullptr;
}

bool TPHXAnimationSet::Find(const std::string& Name, TPHXAnimation*& Animation) const {
  Animation = Find(Name);
  return Animation != nullptr;
}

// The state is reset only when the animation changes. Activating the current animation again just
// sets Active, so a finished non-looped animation resumes on its last frame and goes inactive
// again once that frame's time has passed. Passing null leaves the set with no current animation.
void TPHXAnimationSet::Activate(TPHXAnimation* Animation) {
  if (Animation != FAnimation) {
    FAnimation = Animation;
    if (FAnimation) FAnimation->Reset(FState);
  }
  FState.Active = true;
}

void TPHXAnimationSet::Activate(const std::string& Name) {
  TPHXAnimation* animation = Find(Name);
  // An unknown name leaves the current animation unchanged.
  if (animation) Activate(animation);
}

void TPHXAnimationSet::Reset() {
  if (FAnimation) FAnimation->Reset(FState);
}

void TPHXAnimationSet::Update(float FrameTime) {
  if (FAnimation) FAnimation->Update(FState, FrameTime);
}

// ---- animation drawing ---------------------------------------------------------------------

void TPHXAnimation::Draw(const TPHXAnimationState& State, TPHXImage* Image, float X, float Y) const {
  PHXAssert(Image != nullptr);
  // A state outside the frames draws nothing. This includes a state reset on an animation with no
  // frames, whose Index is 0 while the frame count is 0.
  if (State.Index < 0 || State.Index >= FFrames->GetCount()) return;
  Image->Draw(X, Y, (*FFrames)[State.Index].Pattern, 1, 0, 255, 0xFFFFFF, false, dfNormal, FX_BLEND, 1, 1);
}

void TPHXAnimation::Draw(const TPHXAnimationState& State, TPHXImage* Image,
                         const TMatrix4f& Transform) const {
  PHXAssert(Image != nullptr);
  if (State.Index < 0 || State.Index >= FFrames->GetCount()) return;
  Image->DrawTransform(Transform, (*FFrames)[State.Index].Pattern);
}

void TPHXAnimation::Draw(float, float, const std::string&, float, float, int32_t, uint32_t) const {}

void TPHXAnimationSet::Draw(TPHXImage* Image, float X, float Y) {
  // Draws nothing while the set has no current animation.
  if (FAnimation) FAnimation->Draw(FState, Image, X, Y);
}

void TPHXAnimationSet::Draw(TPHXImage* Image, const TMatrix4f& Transform) {
  if (FAnimation) FAnimation->Draw(FState, Image, Transform);
}

}  // namespace phxImage
