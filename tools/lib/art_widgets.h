#pragma once
// The game's interface pieces in one style: parchment and night-stone panels in gold frames,
// glossy buttons in each state, check boxes, slider parts, list rows, bars, mana orbs, a pointer
// and small icons. Panels are drawn so that they cut well into nine slices (their frame sits
// within Border pixels of each edge).
#include <string>

#include "tools/lib/art_canvas.h"

namespace art {

enum class PanelKind { Parchment, NightStone, Glass };
enum class WidgetState { Normal, Hover, Pressed, Disabled, Checked };

// A framed panel; the gold frame and its corner ornaments lie within Border pixels of each edge.
Canvas PaintPanel(int Width, int Height, PanelKind Kind, int Border);
// A rounded button face; Colour is its body in the normal state.
Canvas PaintButton(int Width, int Height, WidgetState State, const Rgba& Colour);
// A square check box; Checked draws the tick.
Canvas PaintCheckBox(int Size, WidgetState State);
// A round radio button.
Canvas PaintRadio(int Size, WidgetState State);
// A slider's groove and its knob.
Canvas PaintSliderTrack(int Width, int Height, WidgetState State);
Canvas PaintSliderKnob(int Size, WidgetState State);
// An edit box's sunken field.
Canvas PaintField(int Width, int Height, WidgetState State);
// A list row: plain, or lit when selected.
Canvas PaintListRow(int Width, int Height, bool Selected);
// A bar's frame and its fill (the fill is drawn cut to the loaded part).
Canvas PaintBarFrame(int Width, int Height);
Canvas PaintBarFill(int Width, int Height, const Rgba& Colour);
// A glass orb holding a glowing liquid of Colour.
Canvas PaintOrb(int Size, const Rgba& Colour);
// A soft round glow of Colour, brightest in the middle (for additive drawing).
Canvas PaintGlow(int Size, const Rgba& Colour);
// The game's pointer: a gilded arrow, its tip at the top-left pixel.
Canvas PaintPointer(int Size);

enum class Icon { Close, Gear, Music, Speaker, Heart, Clock, Star, Lock, Eye, ArrowRight, ArrowLeft, Check };
Canvas PaintIcon(Icon Kind, int Size, const Rgba& Colour);

}  // namespace art
