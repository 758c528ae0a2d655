/*
 * Owns a list of images, finds them by name or name hash and loads them from files or streams.
 * Images are held in unique_ptrs, so deleting, removing or clearing an entry frees the image, and
 * pointers returned earlier become invalid. LoadList and SaveList move a run of image headers
 * through a single stream, without any count of their own.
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

// ---- image list -----------------------------------------------------------------------------

TPHXImageList::~TPHXImageList() { Clear(); }

TPHXImage* TPHXImageList::GetItem(int32_t Index) const {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  return FItems[Index].get();
}

// Each new image is created for the list's device.
TPHXImage* TPHXImageList::Add() { return Add(std::make_unique<TPHXImage>(FDevice)); }

TPHXImage* TPHXImageList::Add(const std::string& Name) {
  TPHXImage* image = Add();
  image->SetName(Name);
  return image;
}

TPHXImage* TPHXImageList::Add(std::unique_ptr<TPHXImage> Image) {
  FItems.push_back(std::move(Image));
  return FItems.back().get();
}

int32_t TPHXImageList::IndexOf(const std::string& Name) const {
  for (int32_t i = 0; i < GetCount(); ++i) {
    // Compares names ignoring ASCII case and returns the index of the first match.
    if (SameTextAscii(FItems[i]->GetName(), Name)) return i;
  }
  return -1;
}

TPHXImage* TPHXImageList::Find(const std::string& Name) const {
  // Compares each image's stored hash with NameHash(Name) and returns the first match.
  uint32_t hash = NameHash(Name);
  for (const auto& image : FItems) {
    if (image->GetHashValue() == hash) return image.get();
  }
  return nullptr;
}

bool TPHXImageList::Find(const std::string& Name, TPHXImage*& Image) const {
  // Here the hash is taken of Name as given, without the lowercasing that NameHash applies.
  uint32_t hash = zgl::u_Hash(Name);
  for (const auto& image : FItems) {
    if (image->GetHashValue() == hash) {
      Image = image.get();
      return true;
    }
  }
  Image = nullptr;
  return false;
}

int32_t TPHXImageList::FindPattern(const std::string& Image, const std::string& Pattern) const {
  TPHXImage* image = nullptr;
  // The result is -1 both when the image is missing and when the pattern is missing.
  if (!Find(Image, image)) return -1;
  return image->GetPatterns().IndexOf(Pattern);
}

void TPHXImageList::Delete(int32_t Index) {
  PHXAssert(Index >= 0 && Index < GetCount(), "List index out of bounds");
  // Erasing destroys the image.
  FItems.erase(FItems.begin() + Index);
}

void TPHXImageList::Remove(TPHXImage* Image) {
  // An image that is not in the list is ignored.
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (FItems[i].get() == Image) {
      Delete(i);
      return;
    }
  }
}

// Images free themselves without raising (destructors never throw), so each is freed in turn.
void TPHXImageList::Clear() { FItems.clear(); }

// True when any image in the list uses this exact texture pointer.
bool TPHXImageList::TemTexture(const zgl::zglTTexture* ATexture) const {
  for (const auto& image : FItems) {
    if (image->GetTexture() == ATexture) return true;
  }
  return false;
}

namespace {
// Reads an image's "PHXIMG" part without a texture block, for lists of images in one stream.
class TListedImage : public TPHXImage {
 public:
  using TPHXImage::TPHXImage;
  // Exposes the protected header loader so that LoadList can read image headers one after another.
  void LoadListed(TStream& Stream) { LoadHeaderFromStream(Stream); }
};
}  // namespace

void TPHXImageList::LoadList(TStream& Stream, int32_t Count) {
  // At least 6 + 4 + 9 + 16 = 35 bytes are expected per image. The current images are freed only
  // after this check.
  CheckStreamCount(Stream, Count, 6 + 4 + 9 + 16, "image");
  Clear();
  for (int32_t i = 0; i < Count; ++i) {
    auto image = std::make_unique<TListedImage>(FDevice);
    // A failure partway keeps the images already added.
    image->LoadListed(Stream);
    Add(std::move(image));
  }
}

void TPHXImageList::SaveList(TStream& Stream, int32_t Count) {
  // Writes the first min(Count, GetCount()) images and no count, so the caller must store the
  // number to pass to LoadList.
  for (int32_t i = 0; i < Count && i < GetCount(); ++i) FItems[i]->SaveToStream(Stream);
}

// ---- image list loading and animation drawing -----------------------------------------------

TPHXImage* TPHXImageList::LoadImage(const std::string& FileName) {
  // The image joins the list before loading, so if loading raises, an unloaded image stays in the
  // list.
  TPHXImage* image = Add();
  image->LoadImage(FileName);
  return image;
}

TPHXImage* TPHXImageList::LoadImage(const std::string& FileName, const std::string& Name) {
  TPHXImage* image = LoadImage(FileName);
  image->SetName(Name);
  return image;
}

TPHXImage* TPHXImageList::LoadImage(const std::string& FileName, TStream& Stream) {
  TPHXImage* image = Add();
  image->LoadImage(FileName, Stream);
  return image;
}

void TPHXImageList::AdjustImageSizeAfterThreadLoading() {
  for (auto& image : FItems) {
    image->UpdateSize();
    TPHXPatternList& patterns = image->GetPatterns();
    // An image with exactly one pattern has that pattern resized to the image's updated width and
    // height; images with other counts keep their patterns.
    if (patterns.GetCount() == 1) {
      TPHXPattern p = patterns[0];
      p.Width = image->GetWidth();
      p.Height = image->GetHeight();
      patterns.SetItem(0, p);
    }
  }
}

}  // namespace phxImage
