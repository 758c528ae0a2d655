/*
 * Holds surface pixels in shared_ptr memory that copies on write. A surface writes in place only
 * while it holds its pixels alone; otherwise it moves to a spare, to memory its pixel source
 * lends, or to new memory. One process-wide counter names contents, so equal names mean equal
 * pixels. Every access finishes queued work (Settle) and clears never-set pixels (Define) before
 * the memory is read or made the surface's own. Textures are chains of such surfaces, and their
 * smaller levels are rebuilt by 2 x 2 averaging.
 */
#include "platform/device.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

// The last name given to a surface's contents, shared by every surface of the process.
std::atomic<uint64_t> lastContents{0};

}  // namespace

// Depth starts at 1.0, the far plane; a D16 surface keeps an empty colour vector.
DevSurface::DevSurface(uint32_t width, uint32_t height, DevFormat format, DevPool pool, uint32_t usage)
    : width_(width), height_(height), format_(format), pool_(pool), usage_(usage), contents_(++lastContents) {
  size_t count = static_cast<size_t>(width) * height;
  if (format == DevFormat::D16) depth_.assign(count, 1.0f);
  // Colour pixels are cleared only when first reached, unless written whole first.
  pixels_ = std::make_shared<Pixels32>(format == DevFormat::D16 ? 0 : count);
}

std::shared_ptr<Pixels32> DevSurface::Borrow() const {
  if (!source_.lend) return nullptr;
  std::shared_ptr<Pixels32> lent = source_.lend(width_, height_);
  // Lent memory of another size is refused, so the surface keeps memory of its own.
  return lent && lent->size() == pixels_->size() ? lent : nullptr;
}

void DevSurface::Own(bool keep) {
  // Counted on every call, even in place, so AllOpaque looks at the pixels again.
  ++writes_;
  if (pixels_.use_count() == 1) return;
  // The keeper of lent pixels may let them go, leaving this surface their only holder, so they are
  // written in place.
  if (pixels_->Lent() && source_.withdraw && source_.withdraw(*pixels_) && pixels_.use_count() == 1) return;
  // Lent memory first: the spare when it is lent memory, else new lent memory, else the spare or
  // memory of the surface's own. Whoever shared the spare only read it: it holds what it held.
  const bool spareFree = spare_ && spare_.use_count() == 1;
  std::shared_ptr<Pixels32> own;
  uint64_t ownContents = 0;  // not known
  // A free spare that is lent memory comes first, with the name it held. Next comes fresh lent
  // memory, then a free spare of the surface's own, then new memory.
  if (spareFree && spare_->Lent()) {
    own = std::move(spare_);
    ownContents = spareContents_;
  } else if (!(own = Borrow())) {
    if (spareFree) ownContents = spareContents_;
    own = spareFree ? std::move(spare_) : std::make_shared<Pixels32>(pixels_->size());
  }
  const uint64_t given = contents_;
  // Pixels copied over stay what they were; memory taken without them holds what it held.
  if (keep)
    std::copy(pixels_->begin(), pixels_->end(), own->begin());
  else if (ownContents != 0)
    contents_ = ownContents;
  else
    NewContents();
  // The given-up pixels become the spare under their name, and are taken back once whoever shared
  // them lets go.
  spare_ = std::move(pixels_);
  spareContents_ = given;
  pixels_ = std::move(own);
}

void DevSurface::NewContents() { contents_ = ++lastContents; }

void DevSurface::Discard() {
  // The whole surface is written next, so clearing it would be wasted.
  undefined_ = false;
  // Memory already lent is kept; otherwise lent memory replaces the surface's own and gets a new
  // name, because its old contents are unknown.
  if (source_.lend && !pixels_->Lent()) {
    if (std::shared_ptr<Pixels32> lent = Borrow()) {
      ++writes_;
      pixels_ = std::move(lent);
      NewContents();
      return;
    }
  }
  Own(false);
}

bool DevSurface::AllOpaque() const {
  // opaqueChecked_ starts at UINT64_MAX, so the first call always scans; a D16 surface is never
  // opaque.
  if (opaqueChecked_ != writes_) {
    opaqueChecked_ = writes_;
    Define();
    opaque_ = format_ != DevFormat::D16 &&
              std::all_of(pixels_->begin(), pixels_->end(), [](uint32_t p) { return p >= 0xFF000000u; });
  }
  return opaque_;
}

DevResult DevSurface::LockRect(DevLockedRect& locked, const DevRect* rect, uint32_t flags) {
  // A second lock before unlocking fails; an empty rectangle (left equal to right) passes.
  if (locked_) return DevResult::InvalidCall;
  DevRect r{0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->right > r.right || rect->bottom > r.bottom ||
        rect->left > rect->right || rect->top > rect->bottom)
      return DevResult::InvalidCall;
  }
  Settle();
  const bool whole =
      !rect || (rect->left == 0 && rect->top == 0 && rect->right == r.right && rect->bottom == r.bottom);
  // Only a writable lock of the whole surface may drop its contents; any other lock clears pixels
  // never set, and a writing one unshares them while keeping them.
  if ((flags & kDevLockDiscard) && whole && !(flags & kDevLockReadOnly)) {
    Discard();
  } else {
    Define();
    if (!(flags & kDevLockReadOnly)) Own(true);
  }
  lockedForWriting_ = !(flags & kDevLockReadOnly);
  if (lockedForWriting_) NewContents();
  if (rect) r = *rect;
  if (format_ == DevFormat::D16) {
    locked.pitch = static_cast<int32_t>(width_ * sizeof(float));
    // Offsets are in elements: rectangle top 2, left 3 on a width of 10 start at element 23, and
    // the pitch stays the full row in bytes.
    locked.bits = depth_.data() + static_cast<size_t>(r.top) * width_ + r.left;
  } else {
    locked.pitch = static_cast<int32_t>(width_ * sizeof(uint32_t));
    locked.bits = pixels_->data() + static_cast<size_t>(r.top) * width_ + r.left;
  }
  locked_ = true;
  return DevResult::Ok;
}

DevResult DevSurface::UnlockRect() {
  if (!locked_) return DevResult::InvalidCall;
  locked_ = false;
  // Written while locked, after the name the lock gave them.
  if (lockedForWriting_) NewContents();
  lockedForWriting_ = false;
  return DevResult::Ok;
}

DevTexture::DevTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, DevFormat format,
                       DevPool pool)
    : format_(format), pool_(pool), usage_(usage) {
  uint32_t w = std::max(width, 1u), h = std::max(height, 1u);
  uint32_t full = 1;
  // Counts halvings of the longer side: for 256 x 64, s runs 256 down to 2, giving 9 levels.
  for (uint32_t s = std::max(w, h); s > 1; s >>= 1) ++full;
  if (levels == 0 || levels > full) levels = full;
  // An automatically mipmapped texture keeps its whole chain; the levels below 0 are rebuilt.
  if ((usage & kDevUsageAutoGenMipMap) != 0) levels = full;
  for (uint32_t i = 0; i < levels; ++i) {
    levels_.push_back(std::make_shared<DevSurface>(w, h, format, pool, usage));
    w = std::max(w / 2, 1u);
    // Each side halves but stays at least 1: 256 x 64 runs 128 x 32, ..., 4 x 1, 2 x 1, 1 x 1.
    h = std::max(h / 2, 1u);
  }
}

DevResult DevTexture::LockRect(uint32_t level, DevLockedRect& locked, const DevRect* rect, uint32_t flags) {
  if (level >= levels_.size()) return DevResult::InvalidCall;
  return levels_[level]->LockRect(locked, rect, flags);
}

DevResult DevTexture::UnlockRect(uint32_t level) {
  if (level >= levels_.size()) return DevResult::InvalidCall;
  DevResult result = levels_[level]->UnlockRect();
  // Rebuilt only after a successful unlock of level 0.
  if (result == DevResult::Ok && level == 0 && AutoGenMipMap()) GenerateMipSubLevels();
  return result;
}

DevSurfacePtr DevTexture::SurfaceLevel(uint32_t level) const {
  return level < levels_.size() ? levels_[level] : nullptr;
}

namespace {

// Averages up to 2 x 2 texels per channel, rounding to nearest.
uint32_t Average(const uint32_t* texels, int count) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i) sum += (texels[i] >> shift) & 0xFFu;
    // Rounds to nearest per byte channel: sums 1+2+2+2 = 7 give (7 + 2) / 4 = 2.
    out |= ((sum + count / 2) / count) << shift;
  }
  return out;
}

}  // namespace

void DevTexture::GenerateMipSubLevels() {
  // D16 levels keep their depth untouched.
  if (format_ == DevFormat::D16) return;
  for (size_t i = 1; i < levels_.size(); ++i) {
    const DevSurface& src = *levels_[i - 1];
    DevSurface& dst = *levels_[i];
    for (uint32_t y = 0; y < dst.Height(); ++y) {
      for (uint32_t x = 0; x < dst.Width(); ++x) {
        uint32_t sx = x * 2, sy = y * 2;
        // On an odd or 1-wide source the last row or column is reused, so a 1 x 1 source averages
        // one texel four times.
        uint32_t sx1 = std::min(sx + 1, src.Width() - 1), sy1 = std::min(sy + 1, src.Height() - 1);
        const uint32_t* p = src.Pixels();
        uint32_t block[4] = {p[sy * src.Width() + sx], p[sy * src.Width() + sx1], p[sy1 * src.Width() + sx],
                             p[sy1 * src.Width() + sx1]};
        dst.Pixels()[y * dst.Width() + x] = Average(block, 4);
      }
    }
  }
}

}  // namespace platform
