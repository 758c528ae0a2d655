// The program's start-up wires the library to the engine: after it, skins load their textures and
// draw through the engine, the GUI's outlines, overlays and pictures draw through it, and GUI files
// may name the scene engine's control classes as well as the standard ones.
#include <gtest/gtest.h>

#include <memory>

#include "DevuredLib/phxGuiEngine.h"
#include "DevuredLib/phxSkin.h"
#include "game/GameStartUp.h"

namespace {

TEST(GameStartUp_Wiring, EveryBackendAnswersThroughTheEngine) {
  GameStartUp::StartUnits();
  const phxSkin::TPHXSkinBackend& skin = phxSkin::SkinBackend();
  EXPECT_TRUE(skin.LoadTextureFromFile) << "skin textures load through the engine";
  EXPECT_TRUE(skin.LoadTextureFromMemory);
  EXPECT_TRUE(skin.SetColor);
  EXPECT_TRUE(skin.DrawSprite) << "skin elements draw through the engine";
  const phxGuiEngine::TPHXGuiPrimitives& primitives = phxGuiEngine::GuiPrimitives();
  EXPECT_TRUE(primitives.Line);
  EXPECT_TRUE(primitives.Rect) << "dialog overlays draw";
  EXPECT_TRUE(primitives.Circle);
  EXPECT_TRUE(primitives.DrawImage) << "picture controls draw";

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
