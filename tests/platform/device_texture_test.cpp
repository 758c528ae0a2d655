/*
 * Exercises DevTexture's mip chain sizes, locking a rectangle of one level, and the averaging of
 * lower levels on unlock when automatic mipmaps are requested.
 */
#include "platform/device.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// A level count of 0 gives the full chain. From 8x2 that is 8x2, 4x1, 2x1 and 1x1: once the height
// reaches 1 it stays there while the width keeps halving. Level 4 is past the end and gives null.
TEST(PlatDevTexture, FullChainHalvesEachLevel) {
  DevTexture texture(8, 2, 0, 0, DevFormat::A8R8G8B8, DevPool::Managed);
  ASSERT_EQ(texture.LevelCount(), 4u);
  EXPECT_EQ(texture.SurfaceLevel(1)->Width(), 4u);
  EXPECT_EQ(texture.SurfaceLevel(1)->Height(), 1u);
  EXPECT_EQ(texture.SurfaceLevel(3)->Width(), 1u);
  EXPECT_EQ(texture.SurfaceLevel(4), nullptr);
}

TEST(PlatDevTexture, LockRectAddressesTheRectangleAndRefusesOutside) {
  DevTexture texture(4, 4, 1, 0, DevFormat::A8R8G8B8, DevPool::Managed);
  DevLockedRect locked;
  DevRect rect{1, 2, 3, 4};
  // The pitch is the whole level's row in bytes (4 texels x 4 bytes = 16), and bits points at the
  // rectangle's top-left texel (1,2). That is why the write shows up at index 2*4+1.
  ASSERT_EQ(texture.LockRect(0, locked, &rect, 0), DevResult::Ok);
  EXPECT_EQ(locked.pitch, 16);
  static_cast<uint32_t*>(locked.bits)[0] = 0xFF123456u;
  EXPECT_EQ(texture.LockRect(0, locked, nullptr, 0), DevResult::InvalidCall);  // already locked
  ASSERT_EQ(texture.UnlockRect(0), DevResult::Ok);
  EXPECT_EQ(texture.SurfaceLevel(0)->Pixels()[2 * 4 + 1], 0xFF123456u);
  // The right edge 5 lies past the width of 4. Since that lock is refused, nothing is locked and
  // the unlock that follows fails as well.
  DevRect outside{2, 2, 5, 3};
  EXPECT_EQ(texture.LockRect(0, locked, &outside, 0), DevResult::InvalidCall);
  EXPECT_EQ(texture.UnlockRect(0), DevResult::InvalidCall);
}

TEST(PlatDevTexture, AutomaticMipmapsAverageOnUnlock) {
  DevTexture texture(2, 2, 1, kDevUsageAutoGenMipMap, DevFormat::A8R8G8B8, DevPool::Managed);
  ASSERT_EQ(texture.LevelCount(), 2u);
  DevLockedRect locked;
  ASSERT_EQ(texture.LockRect(0, locked, nullptr, 0), DevResult::Ok);
  uint32_t* p = static_cast<uint32_t*>(locked.bits);
  p[0] = 0xFF000000u;
  p[1] = 0xFF0000FFu;
  p[2] = 0x00FF0000u;
  p[3] = 0x00FFFF00u;
  texture.UnlockRect(0);
  // Each channel is the rounded mean of the four texels. Alpha FF,FF,00,00 averages to 127.5 and
  // becomes 0x80; red comes out the same. Green has one FF, giving 63.75, which becomes 0x40; blue
  // comes out the same.
  EXPECT_EQ(texture.SurfaceLevel(1)->Pixels()[0], 0x80804040u);
}

}  // namespace
