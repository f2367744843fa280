#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPopupMenuTarget;
class CPV3ResourceCollection;
class CPV3ToolPreset;
class CTextList;
class CWidget;

// The preset area that heads a tool's panel: the icon and the name of the
// tool preset in use over a thin tint line, pressed for the preset menu.
// The tool settings panel, the warp panel and the bitmap brush designer
// each hold one for their tool.
namespace presetarea {

enum EWidgetID : uint32_t { kArea = 150203, kIcon = 150204, kName = 150205, kTint = 150206 };
// The name shown while no preset is in use, and the menu of the fixed entries.
constexpr uint32_t kStrNoPreset = 3000000705u;
constexpr int32_t kFixedMenu = 100019;
constexpr uint32_t kCmdCreatePreset = 3001000234u, kCmdResetTool = 3001000053u;
constexpr int32_t kAddPresetPanel = 128200;
constexpr float kHeight = 44;

// The area at the top of the parent, `width` wide; null when a widget
// cannot be made. The caller binds a button to it.
CWidget* Build(CWidget* parent, float width);
// The area shows the preset (null: none, with the image of the tool's
// command): its name fitted to the name widget, its own icon or its tool's.
void Show(CWidget* area, const CPV3ToolPreset* preset, uint32_t toolCommand, int redraw);
// The preset the tool's collection has selected, its header read; null
// without one.
std::unique_ptr<CPV3ToolPreset> LookUp(uint32_t toolCommand);
// The name as shown.
gCString Name(const CWidget* area);

// The preset menu of the tool opened at the area's top right corner (moved
// up by `raise`) for the target, without the entries a panel of its own
// does without: 0, or the menu's failure. The list is the caller's.
int PopMenu(CWidget* area, uint32_t toolCommand, CTextList& list, CPopupMenuTarget* target, int raise);
// A choice in that menu: the fixed entries create a preset of the tool
// type or run as commands, an entry of a category applies its preset. True
// when the choice was the menu's; the tool's collection clears its menus.
bool Choose(uint32_t toolCommand, int32_t toolType, int menuID, int itemID);

} // namespace presetarea
