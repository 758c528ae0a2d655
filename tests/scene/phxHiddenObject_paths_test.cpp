/*
 * Tests the path guards: StaysInsideFolder decides whether a relative name stays under a folder,
 * JoinInsideFolder appends it or throws EPathOutsideFolder, and the root control's image,
 * animation and font loaders refuse names that climb out.
 */
#include "scene/phxHiddenObject_paths.h"

#include <gtest/gtest.h>

#include "DevuredLib/phxFont.h"
#include "DevuredLib/phxImage.h"
#include "tests/scene/scene_fixture.h"

using namespace phxHiddenObject;

TEST(PhxPaths, NamesThatLeaveTheFolderAreRefused) {
  struct Case {
    const char* name;
    bool inside;
  };
  // Only a whole ".." segment counts, so "a..b" and "..hidden" stay inside, while absolute,
  // backslash and drive-letter names leave; an empty name counts as inside.
  const Case cases[] = {
      {"level1", true},     {"images/sky.png", true},    {"a..b/c", true},      {"..hidden", true},
      {"", true},           {"../outside/x.png", false}, {"..", false},         {"a/../../b", false},
      {"a\\..\\b", false},  {"/etc/passwd", false},      {"\\share\\x", false}, {"C:\\x.png", false},
      {"levels/..", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StaysInsideFolder(c.name), c.inside) << c.name;
    // An accepted name is joined by plain concatenation, with no normalising.
    if (c.inside)
      EXPECT_EQ(JoinInsideFolder("/data/", c.name), std::string("/data/") + c.name);
    else
      EXPECT_THROW(JoinInsideFolder("/data/", c.name), EPathOutsideFolder) << c.name;
  }
}

TEST(PhxPaths, SceneLoadersLoadNothingFromOutsideTheDataFolder) {
  scene_test::SceneFixture f;
  phxImage::TPHXImageList images;
  f.engine->SetImages(&images);
  phxImage::TPHXAnimationSet animations;
  f.engine->SetAnimations(&animations);
  phxFont::TPHXFontList fonts;
  f.engine->SetFonts(&fonts);
  // Files that would be found if the name could climb out of the data folder.
  f.dir.write("outside/x.phximg", "x");
  f.dir.write("outside/x.phxani", "x");
  f.dir.write("outside/x.phxfnt", "x");
  // Each loader returns false and nothing is added to the image list.
  EXPECT_FALSE(f.root->CarregaImagem("../outside/x.phximg"));
  EXPECT_FALSE(f.root->CarregaAnimacao("../../outside/x"));
  EXPECT_FALSE(f.root->CarregaFont("../../outside/x"));
  EXPECT_EQ(images.GetCount(), 0);
}
