#include "DevuredLib/phxGuiControls.h"

#include "DevuredLib/phxGuiControls_shared.h"
#include "DevuredLib/phxSkin.h"

namespace phxGuiControls {

using phxSkin::TPHXSkinElement;

void DrawElement(TPHXSkinElement* Element, TPHXGuiRenderer* Renderer, float X, float Y, const TVector2f& Size,
                 float Alpha) {
  if (!Element) return;
  Element->Render(nullptr, TVector3f{X, Y, 1}, Size, Alpha, 0xFFFFFF);
  if (Renderer) Renderer->Flush();
}

// ---- registration -----------------------------------------------------------------------------

void RegisterGuiControls() {
  TPHXControlFactory::Add<TPHXWindow>();
  TPHXControlFactory::Add<TPHXDialog>();
  TPHXControlFactory::Add<TPHXLabel>();
  TPHXControlFactory::Add<TPHXPicture>();
  TPHXControlFactory::Add<TPHXSpinner>();
  TPHXControlFactory::Add<TPHXButton>();
  TPHXControlFactory::Add<TPHXCheckbox>();
  TPHXControlFactory::Add<TPHXAnimationCtrl>();
  TPHXControlFactory::Add<TPHXEdit>();
  TPHXControlFactory::Add<TPHXComboBox>();
  TPHXControlFactory::Add<TPHXKeyBinder>();
  TPHXControlFactory::Add<TPHXSlider>();
  TPHXControlFactory::Add<TPHXListBox>();
  TPHXControlFactory::Add<TPHXScrollBar>();
  TPHXControlFactory::Add<TPHXMessageBox>();
  TPHXControlFactory::Add<TPHXActionBar>();
  TPHXControlFactory::Add<TPHXPageControl>();
  TPHXControlFactory::Add<TPHXPanel3D>();
}

}  // namespace phxGuiControls
