#include <gtest/gtest.h>

#include <cmath>

#include "DevuredLib/FastGEO.h"
#include "DevuredLib/phxDevice.h"
#include "DevuredLib/phxGraphics.h"
#include "DevuredLib/phxLibrary.h"
#include "DevuredLib/phxMath.h"

namespace {

// Registers the ".nul" extension and reads nothing, just so GraphicFormats is not empty.
class TNullImporter : public phxGraphics::TPHXGraphicImporter {
 public:
  void RegisterFormats(phxGraphics::TPHXGraphicFormatList& FormatList) override {
    FormatList.Add(this, ".nul");
  }
  void LoadGraphic(phxStreams::TStream&, const std::string&, phxGraphics::TPHXGraphic&) override {}
};

class TNullProvider : public phxDevice::TPHXProvider {
 public:
  std::string GetName() const override { return "Null"; }
  std::string GetVendor() const override { return ""; }
  std::string GetRenderer() const override { return ""; }
  std::string GetVersion() const override { return ""; }
  // No renderer is made; the provider only has to sit in the factory list.
  std::shared_ptr<phxDevice::IPHXRenderer> CreateRenderer(phxDevice::TPHXDevice&) override { return nullptr; }
};

}  // namespace

TEST(PhxLibrary_StartUp, SetsUpTablesAndEmptyRegistriesAndShutDownFreesThem) {
  // Whatever was left registered before start-up is gone afterwards.
  TNullImporter importer;
  phxGraphics::TPHXGraphicImporter::Register(importer);
  phxDevice::TPHXProviderFactory::Add<TNullProvider>();
  FastGEO::SystemEpsilon = 0;
  FastGEO::MaximumY = 0;

  phxLibrary::StartUp();
  EXPECT_EQ(phxMath::SinTableEntry(0), 0.0f);
  EXPECT_EQ(phxMath::CosTableEntry(0), 1.0f);
  // The table holds 256 steps per turn: 64 is a quarter turn (sine 1), 128 a half turn (cosine
  // -1).
  EXPECT_NEAR(phxMath::SinTableEntry(64), 1.0f, 1e-6);  // a quarter turn
  EXPECT_NEAR(phxMath::CosTableEntry(128), -1.0f, 1e-6);
  EXPECT_EQ(FastGEO::SystemEpsilon, std::ldexp(1.0, -53));
  EXPECT_EQ(FastGEO::MaximumY, 1e300);
  EXPECT_EQ(FastGEO::MinimumZ, -1e300);
  ASSERT_EQ(FastGEO::TanTable.size(), 360u);
  EXPECT_NEAR(FastGEO::TanTable[45], 1.0, 1e-12);
  EXPECT_NEAR(FastGEO::SinTable[90], 1.0, 1e-12);
  EXPECT_EQ(phxGraphics::GraphicFormats.GetCount(), 0);
  EXPECT_EQ(phxDevice::TPHXProviderFactory::First(), nullptr);
  EXPECT_GE(phxDevice::TPHXCustomTexture::Textures().capacity(), 128u);
  uint8_t rgb[3] = {1, 2, 3};
  uint8_t* cursor = rgb;
  phxTypes::TColor4b color{};
  // The pfRGB getter reads three bytes, puts the third into Blue and moves the cursor past all
  // three.
  phxGraphics::PixelGetSet[phxGraphics::pfRGB].Get(cursor, color);
  EXPECT_EQ(color.Blue, 3);
  EXPECT_EQ(cursor, rgb + 3);

  // Registered again after start-up, so ShutDown itself has to clear them.
  phxGraphics::TPHXGraphicImporter::Register(importer);
  phxDevice::TPHXProviderFactory::Add<TNullProvider>();
  phxLibrary::ShutDown();
  EXPECT_TRUE(FastGEO::SinTable.empty());
  EXPECT_TRUE(FastGEO::TanTable.empty());
  EXPECT_EQ(phxGraphics::GraphicFormats.GetCount(), 0);
  EXPECT_TRUE(phxDevice::TPHXProviderFactory::Providers().empty());
}
