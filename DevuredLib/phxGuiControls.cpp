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

std::u16string StartThatFits(phxFont::TPHXFont& Font, const std::u16string& Text, float Width) {
  if (static_cast<float>(Font.TextWidth(Text)) <= Width) return Text;
  // Widths grow with the characters: the longest start that fits, found by halving.
  size_t fits = 0, overflows = Text.size();
  while (overflows - fits > 1) {
    const size_t middle = (fits + overflows) / 2;
    if (static_cast<float>(Font.TextWidth(Text.substr(0, middle))) <= Width)
      fits = middle;
    else
      overflows = middle;
  }
  if (fits > 0 && Text[fits - 1] >= 0xD800 && Text[fits - 1] < 0xDC00) --fits;  // half a pair
  return Text.substr(0, fits);
}

std::u16string CutToFit(phxFont::TPHXFont& Font, const std::u16string& Text, float Width) {
  if (static_cast<float>(Font.TextWidth(Text)) <= Width) return Text;
  const std::u16string ellipsis = u"...";
  const float room = Width - static_cast<float>(Font.TextWidth(ellipsis));
  std::u16string start = room > 0 ? StartThatFits(Font, Text, room) : std::u16string();
  // A text's measure counts its first glyph apart from the others: the dots after a start may
  // measure more than alone, so the start gives back characters until the whole fits.
  while (!start.empty() && static_cast<float>(Font.TextWidth(start + ellipsis)) > Width) {
    const bool pair = start.size() >= 2 && start.back() >= 0xDC00 && start.back() < 0xE000;
    start.resize(start.size() - (pair ? 2 : 1));
  }
  return start + ellipsis;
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
