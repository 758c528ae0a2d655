// The program's start-up wires the library to the engine: after it, the library's one link to the
// engine is the engine's own whatever was bound before, so images, GUI pictures, skins, library
// fonts and the primitives, frame sprites and triangle lists of the GUI, particles and polygon
// sprites load and draw through the engine; and GUI files may name the scene engine's control
// classes as well as the standard ones.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DevuredLib/phxEngineLink.h"
#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxImage.h"
#include "DevuredLib/phxSkin.h"
#include "engine/zgl_hooks.h"
#include "engine/zgl_render_2d.h"
#include "game/GameStartUp.h"
#include "tests/DevuredLib/phxFont_fixture.h"
#include "tests/common/temp_dir.h"
#include "tests/engine/device_fixture.h"
#include "tools/lib/image_samples.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// A 64 x 64 software screen on the engine the program started, with its shared white texture.
class Screen : public device_testing::DeviceFixture {
 public:
  Screen() : DeviceFixture(64, 64) {
    zgl::hooks.textureCreateZero();
    zgl::glClear(zgl::GL_COLOR_BUFFER_BIT);
  }
  ~Screen() {
    zgl::hooks.fontManager.FreeAll();
    zgl::hooks.textureForgetZero();
    zgl::hooks.textureManager.FreeAll();
  }
  uint32_t Rgb(uint32_t X, uint32_t Y) {
    zgl::batch2d_Flush();
    return Pixel(X, Y) & 0xFFFFFF;
  }
};

TEST(GameStartUp_Wiring, EveryBackendAnswersThroughTheEngine) {
  testing_support::TempDir dir;
  // A link a tool or an earlier test left bound: the start-up binds the engine's own over it.
  phxEngineLink::TPHXRecordingLink leftover;
  GameStartUp::StartUnits();
  EXPECT_NE(dynamic_cast<phxEngineLink::TPHXZglLink*>(&phxEngineLink::EngineLink()), nullptr);
  {
    Screen screen;
    const std::vector<tools::SamplePattern> patterns = {{"red", 0, 0, 8, 8}, {"blue", 8, 0, 8, 8}};
    ASSERT_TRUE(tools::SavePhxImage(dir.file("sample.phximg"), "sample",
                                    tools::PaintPatterns(16, 8, patterns, {0xFF0000FF, 0x0000FFFF}),
                                    patterns));
    phxImage::TPHXImageList images;
    phxImage::TPHXImage* image = images.LoadImage(dir.file("sample.phximg"));
    ASSERT_NE(image, nullptr);

    // An image drawn by its pattern, top-left at (0, 0).
    image->Draw(0, 0, 0, 1, 0, 255, 0xFFFFFF, true, phxImage::dfNormal, phxImage::FX_BLEND, 1, 1);
    EXPECT_EQ(screen.Rgb(3, 3), kRed);

    // A GUI picture: its pattern centred on (20, 4).
    phxGuiEngine::TPHXGuiEngine gui;
    gui.SetImages(&images);
    phxGuiEngine::TPHXGuiPicture picture(&gui);
    picture.SetImageName("sample");
    picture.SetPatternName("blue");
    picture.Draw(20, 4);
    EXPECT_EQ(screen.Rgb(18, 2), kBlue);

    // A skin element over the image's texture, cut from its red half.
    phxSkin::TPHXSkin skin;
    skin.SetTexture(image->GetTexture());
    skin.GetElements().Add("E", 0, 0, 8, 8)->Render(nullptr, {32, 0, 0}, {8, 8}, 1, 0xFFFFFF);
    EXPECT_EQ(screen.Rgb(35, 3), kRed);
    skin.SetTexture(nullptr);  // the image owns it

    // A library font whose texture the engine cannot read: the shared white texture stands in.
    phxFont::TPHXFont font;
    phxStreams::TBytesStream bytes(phxfont_fixture::FontBytes());
    font.LoadFromStream(bytes);
    font.TextOut(0, 40, u"H");
    EXPECT_EQ(screen.Rgb(4, 50), kWhite);

    // The primitives, frame sprites and triangle lists of the GUI, particles and polygon sprites.
    phxEngineLink::TPHXEngineLink& engine = phxEngineLink::EngineLink();
    engine.DrawRect(48, 0, 8, 8, kBlue, 255, phxGuiEngine::PR2D_FILL);
    EXPECT_EQ(screen.Rgb(50, 2), kBlue);
    engine.DrawFrameSprite(image->GetTexture(), 48, 16, 8, 8, 0, 1, 255, phxImage::FX_BLEND);
    EXPECT_NE(screen.Rgb(52, 20), 0u);
    const zgl::zglTPoint2D points[] = {{48, 32}, {60, 32}, {48, 44}};
    const zgl::zglTPoint2D coords[] = {{0, 0}, {1, 0}, {0, 1}};
    engine.DrawTriList(nullptr, points, coords, 0, 2, kRed, 255, 0x010000 | phxImage::FX_BLEND);
    EXPECT_EQ(screen.Rgb(50, 34), kRed);
  }

  phxGuiEngine::TPHXGuiEngine engine;
  for (const char* className : {"TPHXButton", "TPHXGameContainer", "TPHXLayer"}) {
    std::unique_ptr<phxGuiEngine::TPHXControl> control(
        phxGuiEngine::TPHXControlFactory::CreateControl(className, &engine, nullptr));
    ASSERT_NE(control, nullptr) << className << " is known by name";
    EXPECT_EQ(control->GetClassName(), className);
  }
  GameStartUp::StopUnits();
}

}  // namespace
