// The skin's widgets as the game draws them together.
#include <gtest/gtest.h>

#include "tools/lib/art_widgets.h"

namespace {

// The player list (400 x 268, its rows 36 high from 8 below its top, across its width): the
// highlight of a chosen row stays inside the list's rounded frame, wherever the row stands.
TEST(ArtWidgets, AListRowsHighlightStaysInsideItsFrame) {
  const tools::SamplePicture field = art::PaintField(400, 268, art::WidgetState::Normal).Picture();
  const tools::SamplePicture row = art::PaintListRow(400, 36, true).Picture();
  for (const int top : {8, 8 + 36 * 6}) {
    int outside = 0;
    for (int y = 0; y < row.height; ++y)
      for (int x = 0; x < row.width; ++x) {
        const uint8_t rowAlpha = row.rgba[(size_t(y) * row.width + x) * 4 + 3];
        const uint8_t fieldAlpha = field.rgba[(size_t(top + y) * field.width + x) * 4 + 3];
        if (rowAlpha > 32 && fieldAlpha < 128) ++outside;
      }
    EXPECT_EQ(outside, 0) << "the row at " << top;
  }
}

}  // namespace
