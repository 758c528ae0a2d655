#pragma once
// What the writers of the game's GUI projects share: the fonts' colours, and controls made in the
// game's look (pictures, windows on painted panels, labels, titles, buttons, check boxes, sliders).
#include <cstdint>
#include <string>

#include "DevuredLib/phxGuiControls.h"
#include "tools/lib/gui_project_writer.h"

namespace game_data {

// The fonts' colours are stored blue-green-red.
uint32_t Colour(uint32_t Rgb);

// Text colours: ink on parchment, pale gold on stone and glass.
inline constexpr uint32_t InkTop = 0x4A2C12, InkBottom = 0x2A1606;
inline constexpr uint32_t PaleTop = 0xFFF6D8, PaleBottom = 0xE9C46A;
inline constexpr uint32_t GoldTop = 0xFFF1B0, GoldBottom = 0xC88A1E;

void SetFont(phxGuiControls::TPHXGuiFont& Font, const char* Name, uint32_t Top, uint32_t Bottom);

// A picture control that shows its pattern over Bounds: a picture draws its pattern centred on the
// control's top-left corner, so the control stands at the middle of the area it shows.
phxGuiControls::TPHXPicture& Picture(tools::GuiProjectWriter& Gui, const std::string& Name,
                                     const tools::GuiBounds& Bounds, const tools::GuiControl& Parent,
                                     const char* Image, const char* Pattern);
// A window on its painted panel (a pattern of the picture Image), hidden until the game shows it.
tools::GuiControl Window(tools::GuiProjectWriter& Gui, const char* Class, const std::string& Name,
                         const char* Pattern, float Left, float Top, bool Visible,
                         const char* Image = "menu");
phxGuiControls::TPHXLabel& Label(tools::GuiProjectWriter& Gui, const tools::GuiControl& Parent,
                                 const std::string& Name, const std::string& Text,
                                 const tools::GuiBounds& Bounds, const char* Font, uint32_t Top,
                                 uint32_t Bottom,
                                 phxGuiControls::TPHXAlign Alignment = phxGuiControls::alCenter);
// A window's title in gold.
void Title(tools::GuiProjectWriter& Gui, const tools::GuiControl& Window, const std::string& Name,
           const std::string& Tag, float Top, uint32_t TopColour = GoldTop,
           uint32_t BottomColour = GoldBottom);
// A button whose caption names the tag Tag.
phxGuiControls::TPHXButton& Button(tools::GuiProjectWriter& Gui, const tools::GuiControl& Parent,
                                   const std::string& Name, const std::string& Tag,
                                   const tools::GuiBounds& Bounds, const std::string& OnClick);
phxGuiControls::TPHXCheckbox& CheckBox(tools::GuiProjectWriter& Gui, const tools::GuiControl& Parent,
                                       const std::string& Name, const std::string& Tag,
                                       const tools::GuiBounds& Bounds, uint32_t Top, uint32_t Bottom,
                                       const std::string& OnChange);
phxGuiControls::TPHXSlider& Slider(tools::GuiProjectWriter& Gui, const tools::GuiControl& Parent,
                                   const std::string& Name, const tools::GuiBounds& Bounds,
                                   const std::string& OnChange);

// The projects of the map, the story and the ending (tools/lib/game_data_gui_screens.cpp).
void WriteMapProject(const std::string& FileName);
void WriteStoryProject(const std::string& FileName);
void WriteEndingProject(const std::string& FileName);

}  // namespace game_data
