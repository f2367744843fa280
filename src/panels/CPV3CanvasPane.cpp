/*
 * Builds the pages of canvas presets and passes on what is picked there. The tiles share one
 * preview canvas, made in SetupCustomControls: GetWidgetForObject makes a tile, and PaintPreview
 * loads its preset, puts that paper on the shared canvas and renders a stroke into the tile's
 * image. Setup must therefore come first, or the tiles get no preview. Clicks and menu choices end
 * in the preset manager or in a command. ProcessLocalData takes the messages coming back, which
 * rebuild the page or bring a picked grain.
 */
#include "panels/CPV3CanvasPane.h"
#include "panels/PaperPanelParts.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CProxyCanvas.h"
#include "canvas/CUICommandHost.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5Label.h"
#include "ui/PanelIDs.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <cmath>
#include <vector>

CPV3CanvasPane::CPV3CanvasPane() : CPV3PickerPane(kTile)
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
    m_fCloseButton = 0;
}

// Defined here, where CProxyCanvas is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
CPV3CanvasPane::~CPV3CanvasPane() = default;

// Three quarters across, rounded to a whole pixel: 120 gives 90.
float CPV3CanvasPane::StrokeStartX(int width)
{
    return std::round(0.75f * float(width));
}

// The collection belongs to the manager; without a manager there is none, and the result is null.
CPV3ResourceCollection* CPV3CanvasPane::Collection()
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    return manager ? &manager->Collection() : nullptr;
}

int CPV3CanvasPane::SetupFixedGroups()
{
    return AddFixedGroup(kGroupFavourites, CPV3ResourceCollection::kStrFavourites);
}

int CPV3CanvasPane::SetupCustomControls()
{
    // Made before the buttons, and setup stops without it, since the previews are rendered through
    // it.
    m_pPreviewCanvas = PaperPanelParts::MakePreviewCanvas(kPreviewWidth, kPreviewHeight);
    if (!m_pPreviewCanvas)
        return kErrCreateObject;
    for (uint32_t id : {kImportButton, kMenuButton}) {
        std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(id), nullptr, nullptr, 1.0f));
        if (!button || !Content())
            return kErrCreateObject;
        // The top bar owns the button once this succeeds, hence the release after it; on failure
        // the unique_ptr still deletes it.
        if (const int rc = AddButtonToTopBar(button.get(), int32_t(id), 0))
            return rc;
        (void)button.release();
    }
    return kErrNone;
}

int CPV3CanvasPane::LocalGroupSelected(int group)
{
    // Both buttons are inactive on the favourites and active on the other groups. A button that
    // has not been made is passed over.
    for (uint32_t id : {kImportButton, kMenuButton})
        if (CPV3Control* button = GetControl(int32_t(id)))
            (void)button->SetActive(group == kGroupFavourites ? 0 : 1, 1, 0);
    return kErrNone;
}

// Stops quietly at whichever step fails. The preview is made visible only after the stroke has
// been rendered, so a failed one does not show a half-made picture.
void CPV3CanvasPane::PaintPreview(CWidget* tile, const gCFRef& item)
{
    auto* preview = dynamic_cast<CImWidget*>(tile->FindByID(kTileImage));
    CImage* image = preview ? preview->Image() : nullptr;
    if (!image || !m_pPreviewCanvas)
        return;
    // An unreadable preset leaves the preview as the layout made it.
    CPV3CanvasPreset preset;
    gCFRef file(item);
    if (preset.InitialiseFromPresetFile(&file) != kErrNone)
        return;
    // Works on a copy of the settings, because the preset gives its coloured paper separately and
    // the two must be joined for ShowPaper.
    CCanvasInfo settings = *preset.CanvasInfo();
    settings.m_pColouredPaper = preset.ColouredPaperInfo();
    PaperPanelParts::ShowPaper(*m_pPreviewCanvas, settings);
    // The stroke starts at the top edge; on a preview 120 wide that is (90, 0).
    const gCRPoint start{StrokeStartX(preview->Width()), 0};
    if (m_pPreviewCanvas->RenderCrayonProxy(start, image, CPixel(kStrokeColour)) != kErrNone)
        return;
    (void)preview->AlphaChanged(0);
    (void)preview->SetVisibility(1, 0);
}

CWidget* CPV3CanvasPane::GetWidgetForObject(int, int index, CWidget* pageContent, int)
{
    std::unique_ptr<CCoWidget> tile(CCoWidget::CreateFromRes(int(kTile), nullptr, nullptr, 1.0f));
    // Until the page has taken the tile as a child, the unique_ptr deletes it on failure;
    // afterwards the page owns it and made is only a pointer to it.
    if (!tile || !pageContent || pageContent->AddChild(tile.get(), 0) != kErrNone)
        return nullptr;
    CWidget* made = tile.release();
    const auto& items = Items();
    // An index outside the items, or an empty entry, leaves the tile bare but still returns it.
    const gCFRef* item = index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
    if (!item)
        return made;
    PaintPreview(made, *item);
    // The text goes in before the fitting, which shrinks it no further than size 10.
    if (auto* label = dynamic_cast<CTxWidget*>(made->FindByID(kTileLabel))) {
        (void)label->SetText(item->FileName(), 0, 0);
        (void)CPV5Label::FitTextToWidget(label, -1.0f, kLeastLabelSize, 0);
    }
    SetTileLitState(made, ShowsPick(*item) ? 1 : 0, 0);
    return made;
}

// kErrHandled tells the caller that the click was dealt with; kErrNone leaves a button that is not
// one of these two to it.
int CPV3CanvasPane::HandleOtherButton(CWidget* widget)
{
    if (widget->ResourceID() == kMenuButton)
        return ShowMenu(widget), kErrHandled;
    if (widget->ResourceID() != kImportButton)
        return kErrNone;
    // The file goes into the group on the page. Without a manager nothing is imported, yet the
    // click still counts as handled.
    if (CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current())
        (void)manager->ImportPreset(DisplayedGroup());
    return kErrHandled;
}

int CPV3CanvasPane::ShowMenu(CWidget* button)
{
    const CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    std::vector<int32_t> disabled;
    // With no current preset there is no default to forget, so that entry is greyed out.
    if (!manager || !manager->CurrentPreset())
        disabled.push_back(int32_t(kItemClearDefault));
    return CPV3MenuManager::DoPopupList(kMenu, MenuPointBelow(button), this, std::move(disabled));
}

int CPV3CanvasPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    // The menus of the base class arrive here as well and are handed back to it.
    if (menuID != kMenu)
        return CPV3PickerPane::LocalPopupMenuItemSelected(menuID, itemID);
    // Compared as unsigned, because these identifiers lie above 2147483647, the largest value a
    // signed 32-bit int holds.
    if (uint32_t(itemID) == kItemGrains)
        (void)PaperPanelParts::Run(kCmdShowGrains, -1, this);
    else if (CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
             manager && uint32_t(itemID) == kItemClearDefault)
        (void)manager->SetDefaultCanvas(nullptr);
    return kErrHandled;
}

// With somebody asking, the grain goes to them and the canvas is left alone. The original sender
// is passed along, so the receiver sees the grain pane as the source and not this one.
int CPV3CanvasPane::PassGrainOn(const void* sender, gCFRef* grain)
{
    if (!grain)
        return kErrHandled;
    if (Asked())
        return Target()->ProcessData(kDataItemPicked, sender, int64_t(intptr_t(grain)), 1), kErrHandled;
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    // The user hears of a grain that could not be loaded; a missing manager passes in silence.
    if (manager && manager->LoadCanvasGrain(grain) != kErrNone)
        ReportError(kErrFileReadWrite, AppString(kStrGrainNotLoaded));
    return kErrHandled;
}

int CPV3CanvasPane::ApplyPick(const gCFRef& picked)
{
    CPV3CanvasPresetManager* manager = CPV3CanvasPresetManager::Current();
    // A copy, because ActivatePreset takes a pointer to a reference it may change, while the
    // picked one is const.
    gCFRef file(picked);
    // The manager tells the user of a preset that cannot be applied.
    return manager ? manager->ActivatePreset(&file, -1) : int(kErrNone);
}

int CPV3CanvasPane::AddLocalItemsToTitlebarMenu(CTextList& list)
{
    return AppendListItems(list, kTitlebarMenu);
}

// The canvas as it is now becomes a preset of the category on the page (of
// the last or first category over the favourites).
int CPV3CanvasPane::HandleLocalTitlebarMenuItem(int itemID)
{
    if (uint32_t(itemID) != kCmdAddPreset)
        return kErrNone;
    // The number travels in the command's pointer argument as a plain integer; it is not an
    // address to follow.
    const int64_t category = DisplayedGroup() >= kFirstCategoryGroup ? DisplayedGroup() : 0;
    (void)CUICommandHost::Execute(kCmdAddPresetForCategory, reinterpret_cast<void*>(intptr_t(category)), nullptr);
    return kErrHandled;
}

void CPV3CanvasPane::LocalUpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    // A tile that is null or has no text label is skipped.
    if (auto* label = tile ? dynamic_cast<CTxWidget*>(tile->FindByID(kTileLabel)) : nullptr)
        (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
}

// The meaning of size depends on the message: the category for an added preset, a pointer to the
// grain's file reference for a picked item.
int CPV3CanvasPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // A hidden pane skips the repaint, and the message goes on to the base class at the end.
    if ((id == kDataNewPainting || id == kDataCanvasChanged) && set && Visible()) {
        (void)UpdatePageContents(DisplayedGroup(), 0);
        return kErrNone;
    }
    if (id == kDataPresetAdded) {
        // Only a preset added to the group on show makes the page reload.
        if (Visible() && size == DisplayedGroup())
            (void)SelectGroup(DisplayedGroup(), 1);
        return kErrNone;
    }
    if (id == kDataItemPicked) {
        // Data must be a gCCmdTarget pointer for this cast to hold. A pick from a pane other than
        // the grain pane goes on to the base class.
        const auto* from = dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(data));
        if (from && from->PanelID() == PanelID::kGrain)
            return PassGrainOn(data, reinterpret_cast<gCFRef*>(intptr_t(size)));
    }
    return CPV3ResourcePane::ProcessLocalData(id, data, size, set);
}
