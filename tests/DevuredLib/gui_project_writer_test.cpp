// The GUI project writer of the tools: a project made from code, saved through the project's own
// writer and read back by a fresh engine as the game reads its GUI files.
#include "tools/lib/gui_project_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "DevuredLib/phxGuiControls.h"
#include "DevuredLib/phxLibrary.h"
#include "tests/common/temp_dir.h"

namespace {

using phxGuiControls::TPHXButton;
using phxGuiControls::TPHXLabel;
using phxGuiEngine::TPHXGuiEngine;

// Each test runs between phxLibrary::StartUp and ShutDown.
class GuiProjectWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { phxLibrary::StartUp(); }
  void TearDown() override { phxLibrary::ShutDown(); }
  testing_support::TempDir dir;
};

TEST_F(GuiProjectWriterTest, WrittenProjectReadsBackWithTreePropertiesAndScript) {
  {
    // The writer lives in its own block and is gone before the read, so the read uses only the
    // saved file.
    tools::GuiProjectWriter gui(800, 600);
    // Add returns the control as a handle that later Add calls take as the parent.
    tools::GuiControl menu = gui.Add("TPHXWindow", "frmMenu", {10, 20, 400, 300});
    gui.Add("TPHXLabel", "lbTitle", {5, 6, 100, 20}, &menu).Set("Caption", "Quorin").Set("Visible", false);
    gui.Add<TPHXButton>("btPlay", {50, 60, 120, 30}, &menu).SetOnClick("PlayClicked");
    // A class name in lower case is accepted, and it reads back as TPHXButton.
    gui.Add("tphxbutton", "btQuit", {50, 100, 120, 30}, &menu).Set("Alpha", 0.5).OnMouseEntered("Hovered");
    gui.Script("function PlayClicked(sender) played = 1 end").Script("function Hovered(sender) end");
    gui.Action("Quit", "quitting = 1");
    gui.Save(dir.file("menu.phxgui"));
  }
  TPHXGuiEngine engine;
  engine.GetProject()->LoadFromFile(dir.file("menu.phxgui"), true, false);
  EXPECT_EQ(engine.GetProject()->GetWidth(), 800);
  // DescribeTree writes one line per control as "class name X,Y WxH", with two spaces of indent
  // for each level below the root.
  EXPECT_EQ(tools::DescribeTree(*engine.GetRoot()),
            "TPHXWindow frmMenu 10,20 400x300\n"
            "  TPHXLabel lbTitle 5,6 100x20\n"
            "  TPHXButton btPlay 50,60 120x30\n"
            "  TPHXButton btQuit 50,100 120x30\n");
  auto* title = dynamic_cast<TPHXLabel*>(engine.ComponentByName("lbTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetCaptionLocalized(), "Quorin");
  EXPECT_FALSE(title->GetVisible());
  auto* play = dynamic_cast<TPHXButton*>(engine.ComponentByName("btPlay"));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetOnClick(), "PlayClicked");
  EXPECT_FLOAT_EQ(engine.ComponentByName("btQuit")->GetAlpha(), 0.5f);
  EXPECT_EQ(engine.ComponentByName("btQuit")->GetOnMouseEntered(), "Hovered");
  // The Script calls are joined with a newline in the order they were made.
  EXPECT_EQ(engine.GetProject()->GetScript(),
            "function PlayClicked(sender) played = 1 end\nfunction Hovered(sender) end");
  ASSERT_NE(engine.GetActions()->Find("Quit"), nullptr);
  EXPECT_EQ(engine.GetActions()->Find("Quit")->GetScript(), "quitting = 1");
}

TEST_F(GuiProjectWriterTest, UnknownClassesPropertiesAndParentsAreRefused) {
  tools::GuiProjectWriter gui;
  tools::GuiControl label = gui.Add("TPHXLabel", "lb", {});
  EXPECT_THROW(gui.Add("TNoSuchControl", "x", {}), std::runtime_error);
  // A label is refused as a parent.
  EXPECT_THROW(gui.Add("TPHXButton", "inLabel", {}, &label), std::runtime_error);
  try {
    label.Set("NoSuchProperty", 1);
    FAIL() << "an unknown property is refused";
  } catch (const std::runtime_error& error) {
    // The message names the control and the property as "lb.NoSuchProperty".
    EXPECT_NE(std::string(error.what()).find("lb.NoSuchProperty"), std::string::npos) << error.what();
  }
  // Bytes gives the project's bytes without saving them, and they begin with the "PHXGUI" tag.
  EXPECT_EQ(gui.Bytes().substr(0, 6), "PHXGUI");
}

}  // namespace
