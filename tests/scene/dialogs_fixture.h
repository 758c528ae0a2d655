#pragma once
// What the dialog and window tests share: an extended engine with a skin (the close buttons' and
// the item-found dialog's elements), sounds written down, and a "hud" image whose "x_" patterns
// the image close buttons use.
#include <memory>
#include <string>
#include <vector>

#include "DevuredLib/phxSkin.h"
#include "scene/phxHiddenObject_engine.h"
#include "tests/scene/scene_widgets_fixture.h"

namespace dialogs_fixture {

using namespace phxHiddenObject;

class DialogEngine : public TPHXGuiEngineEX {
 public:
  DialogEngine() : TPHXGuiEngineEX(nullptr, nullptr, false) {
    skin.GetElements().Add("button_x.normal", 0, 0, 30, 28);
    skin.GetElements().Add("buttonx.normal", 40, 0, 20, 20);
    skin.GetElements().Add("buttonx.hover", 70, 0, 24, 22);
    skin.GetElements().Add("buttonx.pressed", 100, 0, 20, 20);
    skin.GetElements().Add("buttonx.disabled", 130, 0, 20, 20);
    skin.GetElements().Add("dialog_itemfound", 160, 0, 500, 350);
    SetSkin(&skin);
    std::unique_ptr<phxImage::TPHXImage> image = sprites.Image({{"x_normal", 26, 24}, {"x_hover", 26, 25}});
    image->SetName("hud");
    hud = images.Add(std::move(image));
    SetImages(&images);
  }
  void PlaySfx(const std::string& AName, bool, float, float) override { played.push_back(AName); }
  void LoadSfx(const std::string&) override {}

  scene_widgets_fixture::SpriteRecorder sprites;
  phxSkin::TPHXSkin skin;
  phxImage::TPHXImageList images;
  phxImage::TPHXImage* hud;
  std::vector<std::string> played;
};

}  // namespace dialogs_fixture
