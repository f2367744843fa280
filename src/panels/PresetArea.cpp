/*
 * Builds and fills the preset area of a tool panel and runs its menu. Build makes the widgets
 * once, and Show finds them again by id whenever the preset changes. LookUp reads the selected
 * preset from the tool's collection. PopMenu fills the caller's list from the preset manager, and
 * Choose acts on the menu and item ids picked there.
 */
#include "panels/PresetArea.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ToolPreset.h"
#include "raster/CImage.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5Pane.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include <new>

namespace presetarea {
namespace {

constexpr float kSpacing = 10, kIconSide = 36, kNameLargest = 16, kNameSmallest = 10;
// A panel of its own has no use for these entries of the tool's preset menu.
const std::vector<int32_t> kLeftOut = {int32_t(CPV3PresetManager::kCmdAddToToolbox), int32_t(3001000329u),
                                       int32_t(3001000330u), int32_t(CPV3PresetManager::kCmdTogglePanel)};

// A copy the icon widget can own, or null.
CImage* CopyOf(CImage& image)
{
    // A failed allocation and a failed copy both give null, which Show treats like a preset
    // without an icon.
    auto* copy = new (std::nothrow) CImage;
    if (copy && copy->Copy(&image) != kErrNone) {
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace

CWidget* Build(CWidget* parent, float width)
{
    CWidget* area = PlaceWidget<CWidget>(parent, kArea, 0, 0, width, kHeight);
    auto* icon = area ? PlaceWidget<CImWidget>(area, kIcon, kSpacing, (kHeight - kIconSide) / 2, kIconSide, kIconSide)
                      : nullptr;
    // The name starts right of the icon at 2 * 10 + 36 = 56; in an area 300 wide it gets 300 - 56
    // - 10 = 234.
    const float nameX = 2 * kSpacing + kIconSide;
    CTxWidget* name = icon ? PlaceTextLabel(area, kName, AppString(kStrNoPreset), nameX, 0, width - nameX - kSpacing,
                                            kHeight, kNameLargest)
                           : nullptr;
    auto* tint = name ? PlaceWidget<CCoWidget>(area, kTint, kSpacing, kHeight - 1, width - 2 * kSpacing, 1) : nullptr;
    // Each widget is made only if the one before it was, so a missing tint stands for any failure.
    // The area is then removed so that the parent keeps no half-built one.
    if (!tint) {
        if (area)
            (void)parent->RemoveChild(area, 0);
        return nullptr;
    }
    tint->SetClientColour(CPixel(0xFF000000u), 0);
    icon->SetStretchImageOnSet(1);
    return Pressable(area);
}

void Show(CWidget* area, const CPV3ToolPreset* preset, uint32_t toolCommand, int redraw)
{
    if (!area)
        return;
    if (auto* name = dynamic_cast<CTxWidget*>(area->FindByID(kName))) {
        // An earlier long name may have shrunk the font, so it goes back to the largest size
        // before the new text is fitted between 16 and 10.
        name->SetFontPointHeight(kNameLargest, 0, 0);
        name->SetText(preset ? preset->Name() : AppString(kStrNoPreset), 0, 0);
        CPV5Label::FitTextToWidget(name, kNameLargest, kNameSmallest, 0);
    }
    if (auto* icon = dynamic_cast<CImWidget*>(area->FindByID(kIcon))) {
        // The widget gets its own copy because the preset, and its icon with it, may be gone while
        // the area is still shown.
        CImage* own = preset && preset->Icon() ? CopyOf(*preset->Icon()) : nullptr;
        // A preset without a usable icon shows the picture of its own tool; the caller's command
        // counts only when there is no preset.
        const uint32_t shownCommand = preset && !own ? preset->ToolCommand() : toolCommand;
        const int32_t imageID = CPV3ToolPod::PictureForCommand(shownCommand);
        CImage* image = own ? own : imageID > 0 ? CImage::CreateSharedFromRes(imageID) : nullptr;
        // The copy passes to the widget only when SetImage succeeds, so it is deleted here after a
        // failure. The shared resource image is not ours to delete. With no image at all, the icon
        // keeps what it showed before.
        if (image && icon->SetImage(image, 0, 0) != kErrNone && own)
            delete own;
    }
    if (redraw)
        area->PassRedraw();
}

std::unique_ptr<CPV3ToolPreset> LookUp(uint32_t toolCommand)
{
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    CPV3ResourceCollection* collection = presets ? presets->GetCollectionForTool(toolCommand, 1) : nullptr;
    if (!collection || collection->LastItem().IsEmpty())
        return nullptr;
    gCFRef file(collection->LastItem());
    std::unique_ptr<CPV3ToolPreset> preset = CPV3PresetManager::GetPresetForFileReference(&file);
    // A preset whose header cannot be read counts as none, so callers have only null to check.
    if (preset && preset->ReadPreset(&file, 1) != kErrNone)
        preset.reset();
    return preset;
}

gCString Name(const CWidget* area)
{
    // The const_cast is there only to call FindByID; the area is not changed.
    auto* name = area ? dynamic_cast<const CTxWidget*>(const_cast<CWidget*>(area)->FindByID(kName)) : nullptr;
    return name ? name->String() : gCString();
}

int PopMenu(CWidget* area, uint32_t toolCommand, CTextList& list, CPopupMenuTarget* target, int raise)
{
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    if (!presets || !area)
        return kErrNone;
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    if (const int rc = presets->ConstructPresetPopupMenu(toolCommand, info, &info.m_aDisabled, &kLeftOut))
        return rc;
    // An empty list opens no menu and still returns kErrNone, so a result of 0 does not mean that
    // the target will hear of a choice.
    if (list.GetCount() == 0)
        return kErrNone;
    info.m_ptAt = CPV5Pane::MenuPointAt(area, gCPoint{area->Width(), 0});
    // y grows downwards, so subtracting `raise` moves the menu up.
    info.m_ptAt.y -= raise;
    const int rc = CPV3MenuManager::DoPopupMenu(&info, target);
    // The collection's menus are cleared once the popup call returns, whether it succeeded or not,
    // and the menu's own result is kept for the caller.
    if (CPV3ResourceCollection* collection = presets->GetCollectionForTool(toolCommand, 0))
        collection->ClearCollectionMenus();
    return rc;
}

bool Choose(uint32_t toolCommand, int32_t toolType, int menuID, int itemID)
{
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    CPV3ResourceCollection* collection = presets ? presets->GetCollectionForTool(toolCommand, 0) : nullptr;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // Any menu other than the fixed one is taken as a category of the collection. The item is
    // selected before the menus are cleared, since the selection goes by their ids.
    if (menuID != kFixedMenu) {
        const bool chosen = collection && collection->SelectMenuItem(uint32_t(menuID), uint32_t(itemID)) == kErrNone;
        if (collection)
            collection->ClearCollectionMenus();
        return chosen;
    }
    if (collection)
        collection->ClearCollectionMenus();
    // The entry that stands in for an empty preset list does nothing but still counts as handled.
    if (!ui || itemID == int(CPV3PresetManager::kStrNoPresets))
        return true;
    // Only creating a preset needs the tool type; the other fixed entries carry their command as
    // the item id. Both results are dropped, so true means the choice was taken, not that the
    // command succeeded.
    if (uint32_t(itemID) == kCmdCreatePreset)
        (void)ui->ShowCommandPanel(kAddPresetPanel, toolType, nullptr, 0);
    else
        (void)ui->ExecuteCommand(uint32_t(itemID), 0, nullptr, ECommandOrigin::kUser);
    return true;
}

} // namespace presetarea
