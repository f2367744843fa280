/*
 * Shows the current tool's presets as tiles, one column wide, and applies the one clicked. The
 * pane works on m_pCollection, taken from the preset manager at set-up and again when the tool
 * changes. GetWidgetForObject builds the tiles and records them in m_aTiles under their item's
 * index, which HighlightPreset later walks to light the matching one. Notices from the program
 * reach ProcessLocalData, which rebuilds the page or moves the highlight.
 */
#include "collections/CPV5PresetPane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CUICommandHost.h"
#include "collections/CPV3AddPresetDialog.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ToolPreset.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV5Label.h"
#include "ui/CPV6PSBrushImportPaneSetupData.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <memory>

CPV5PresetPane::CPV5PresetPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_nTilesPerRow = 1;
    m_fTitlebarMenu = 1;
}

void CPV5PresetPane::TakeCurrentCollection()
{
    // m_pCollection becomes null when there is no manager, and the methods that use it test for
    // that.
    CPV3PresetManager* manager = CPV3PresetManager::Current();
    m_pCollection = manager ? manager->CurrentCollection(1) : nullptr;
}

int CPV5PresetPane::SetupCustomControls()
{
    std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(kCreateButton), nullptr, nullptr, 1.0f));
    if (!button || !Content())
        return kErrCreateObject;
    // On failure the button is still owned here and is freed on return; it is let go only once the
    // top bar has accepted it.
    if (const int rc = AddButtonToTopBar(button.get(), int32_t(kCreateButton), int64_t(kStrCreate)))
        return rc;
    (void)button.release();
    TakeCurrentCollection();
    return kErrNone;
}

int CPV5PresetPane::TriggerGroupAdd()
{
    (void)CUICommandHost::Execute(kCmdAddCategory, nullptr, nullptr);
    return kErrNone;
}

int CPV5PresetPane::UpdateLocalPageButtonStates()
{
    // The create button can be pressed only while there is a collection to add to.
    if (CPV3Control* button = GetControl(int32_t(kCreateButton)))
        (void)button->SetActive(m_pCollection ? 1 : 0, 1, 1);
    return kErrNone;
}

int CPV5PresetPane::DoLocalPageCleanup()
{
    // The entries are plain pointers to widgets of the page being cleared, so they must go with
    // it, or HighlightPreset would touch tiles that no longer exist.
    m_aTiles.clear();
    return kErrNone;
}

int CPV5PresetPane::FillTileImage(CWidget* tile, const CPV3ToolPreset& preset)
{
    auto* picture = dynamic_cast<CImWidget*>(tile->FindByID(kTileImage));
    if (!picture)
        return kErrNone;
    // Without an icon of its own the preset shows its tool's picture.
    CImage* source = preset.Icon();
    if (!source) {
        // -1 means the tool has no picture; the image widget is then hidden, as it also is when
        // the picture cannot be shown.
        const int32_t imageID = CPV3ToolPod::ImageForToolCommand(preset.ToolCommand());
        source = imageID == -1 ? nullptr : CImage::CreateSharedFromRes(imageID, nullptr, nullptr, tile->UIScale());
    }
    const int shown = source && CPV3AddPresetDialog::ShowInWidget(*picture, *source) == kErrNone;
    return picture->SetVisibility(shown ? 1 : 0, 0);
}

CWidget* CPV5PresetPane::GetWidgetForObject(int, int index, CWidget* pageContent, int)
{
    const auto& items = Items();
    // Entries of the item list may be null, so the index check alone is not enough.
    if (!m_pCollection || !pageContent || index < 0 || index >= int(items.size()) || !items[size_t(index)])
        return nullptr;
    // A file that cannot be read as a preset gets no tile.
    gCFRef file(*items[size_t(index)]);
    CPV3ToolPreset preset;
    if (preset.ReadPreset(&file, 1) != kErrNone)
        return nullptr;
    std::unique_ptr<CCoWidget> tile(CCoWidget::CreateFromRes(int(kTile), nullptr, nullptr, 1.0f));
    if (!tile || pageContent->AddChild(tile.get(), 0) != kErrNone)
        return nullptr;
    // Once AddChild has succeeded the page holds the tile, and the unique_ptr gives it up. Before
    // that, any early return frees it.
    CWidget* made = tile.release();
    (void)FillTileImage(made, preset);
    if (auto* label = dynamic_cast<CTxWidget*>(made->FindByID(kTileLabel))) {
        (void)label->SetText(preset.Name(), 0, 0);
        (void)CPV5Label::FitTextToWidget(label, 14.0f, kLeastLabelSize, 0);
    }
    // The slot number must equal the item's index even when earlier items got no tile. With two
    // slots and index 4 the list grows to five, and slots 2 and 3 stay null.
    if (m_aTiles.size() <= size_t(index))
        m_aTiles.resize(size_t(index) + 1, nullptr);
    m_aTiles[size_t(index)] = made;
    // A tile starts out lit if its file is the collection's last used item, so the mark survives a
    // rebuild of the page.
    LightTile(made, m_pCollection->LastItem() == file.FileReference() ? 1 : 0);
    return made;
}

void CPV5PresetPane::LightTile(CWidget* tile, int lit)
{
    // An unlit tile takes its colour from the lighting mode in force now; a lit one has the same
    // colour in both modes.
    if (auto* coloured = dynamic_cast<CCoWidget*>(tile))
        coloured->SetClientColour(CPixel(lit ? kLitColour : LightingModeApplied() ? kDarkTile : kLightTile), 0);
}

int CPV5PresetPane::HighlightPreset(const CPV3ToolPreset* preset, int redraw)
{
    if (!preset) {
        if (m_nHighlighted == -1)
            return kErrNone;
        if (m_pCollection)
            m_pCollection->ClearSelectedItemData(1);
    }
    m_nHighlighted = -1;
    const auto& items = Items();
    // A null preset leaves the path empty. That matches no item, so the loop turns the recorded
    // tiles off and m_nHighlighted stays -1.
    const gCString path = preset ? preset->FilePath() : gCString();
    for (size_t i = 0; i < m_aTiles.size(); ++i) {
        if (!m_aTiles[i])
            continue;
        // Tiles and items are paired by index, and the item list may be shorter than the tile
        // list, hence the bound.
        const bool lit = !path.IsEmpty() && i < items.size() && items[i] && items[i]->FileReference() == path;
        LightTile(m_aTiles[i], lit ? 1 : 0);
        if (lit)
            m_nHighlighted = int32_t(i);
    }
    // The tiles are coloured without drawing, so one repaint of the whole pane shows the change.
    if (redraw && Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}

int CPV5PresetPane::ApplyPreset(CWidget* tile)
{
    const auto& items = Items();
    // The tile's user data 0 is taken as its index into Items(), and is checked because the list
    // may differ from the one the tile was made for.
    const int index = int(tile->GetUserData(0));
    if (!CPV3PresetManager::Current() || index < 0 || index >= int(items.size()) || !items[size_t(index)])
        return kErrNone;
    // A copy: applying may rebuild the page.
    gCFRef file(*items[size_t(index)]);
    // The choice is recorded before the file is read, so it stands even if the preset then fails
    // to load.
    if (m_pCollection)
        (void)m_pCollection->UpdateSelectedItemData(DisplayedGroup(), &file);
    CPV3ToolPreset preset;
    int rc = preset.ReadPreset(&file, 1);
    if (!rc)
        rc = preset.ActivatePreset();
    // Reading and activating share one message. The failure ends here: the caller gets kErrNone.
    if (rc)
        ReportError(rc, AppString(kStrNotApplied));
    return kErrNone;
}

int CPV5PresetPane::HandleLocalButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    if (widget->ResourceID() == kTile)
        return ApplyPreset(widget);
    // The id handed over with the button in SetupCustomControls is also the command it runs.
    if (widget->ResourceID() == kCreateButton)
        (void)CUICommandHost::Execute(kStrCreate, nullptr, nullptr);
    return kErrNone;
}

int CPV5PresetPane::HandleLocalRButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    // A right press on anything but a preset tile opens no menu.
    if (widget && widget->ResourceID() == kTile)
        return DoEditMenuForObject(int(widget->GetUserData(0)));
    return kErrNone;
}

int CPV5PresetPane::AddLocalItemsToTitlebarMenu(CTextList& list)
{
    if (CTextList* own = CTextList::CreateSharedFromRes(kLocalMenu))
        for (int32_t i = 0; i < own->GetCount(); ++i)
            (void)list.Add(own->Text(i), own->ID(i));
    (void)list.Add(TextOf(u"-"), int32_t(CPV3PresetManager::kSeparator));
    (void)list.Add(AppString(kItemImport), int32_t(kItemImport));
    // The brush import is offered only while the sticker spray is the current tool. The other
    // items do not depend on the tool.
    if (CPV3PresetManager::CurrentToolCommand() == kStickerSpray) {
        const gCStringTable* names = m_pUIManager ? m_pUIManager->CommandStringTable() : nullptr;
        (void)list.Add(cidPV3Commands::GetLocalisedStringForCommandID(names, kItemImportBrush),
                       int32_t(kItemImportBrush));
    }
    return kErrNone;
}

int CPV5PresetPane::SetStateForTitlebarMenuItems(CPV3MenuInfo& info)
{
    // Without a collection there is nowhere to import to and nothing to manage, so both items are
    // shown disabled.
    if (!m_pCollection) {
        info.m_aDisabled.push_back(int32_t(kItemImport));
        info.m_aDisabled.push_back(int32_t(kCmdManagePresets));
    }
    return kErrNone;
}

int CPV5PresetPane::HandleLocalTitlebarMenuItem(int itemID)
{
    // Ids are compared unsigned, as the menu passes them in a signed int. Both imports count as
    // handled whatever their result; other ids return kErrNone.
    if (uint32_t(itemID) == kItemImportBrush) {
        (void)DoPSBrushImport(nullptr);
        return kErrHandled;
    }
    if (uint32_t(itemID) != kItemImport)
        return kErrNone;
    if (CPV3PresetManager* manager = CPV3PresetManager::Current())
        (void)manager->ImportPresetToCategory(DisplayedGroup());
    return kErrHandled;
}

void CPV5PresetPane::LocalUpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    if (auto* label = tile ? dynamic_cast<CTxWidget*>(tile->FindByID(kTileLabel)) : nullptr)
        (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
}

int64_t CPV5PresetPane::CustomIDForSentAsset(int)
{
    // Going through uint32_t keeps the result from being negative, so -1 can only mean that there
    // is no collection: an id of 0xFFFFFFFF gives 4294967295.
    return m_pCollection ? int64_t(uint32_t(m_pCollection->CollectionID())) : -1;
}

int CPV5PresetPane::UpdateContentsForToolChange(int redraw)
{
    TakeCurrentCollection();
    // The old index belonged to the previous tool's items and means nothing in the new list.
    m_nHighlighted = -1;
    // The page opens on the category last used with this tool. If none is recorded, or its name is
    // no longer found, the default group stays chosen.
    int group = kGroupDefault;
    if (m_pCollection && !m_pCollection->LastCategory().IsEmpty())
        if (const CPV3ResourceCategory* last = m_pCollection->CategoryByName(m_pCollection->LastCategory()))
            group = last->UID();
    (void)UpdateGroupList(0);
    // The group list has been refreshed for the new collection by now, so the group is selected
    // among the current ones.
    if (const int rc = SelectGroup(group, redraw)) {
        ReportError(rc, AppString(kStrGroupNotShown));
        return rc;
    }
    return kErrNone;
}

int CPV5PresetPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataToolSelected:
    case kDataDocumentLoaded:
        (void)UpdateContentsForToolChange(1);
        break;
    case kDataSettingsChanged: {
        // A preset's notice carries the preset and its tool; a tool's own
        // change carries the tool alone.
        const auto* preset = size ? static_cast<const CPV3ToolPreset*>(data) : nullptr;
        // A tool's own change gives a null preset, which takes the highlight away, since the
        // settings no longer match a preset. A preset of another tool is ignored because its tile
        // is not on this page.
        if (Visible() && (!preset || preset->ToolCommand() == CPV3PresetManager::CurrentToolCommand()))
            (void)HighlightPreset(preset, 1);
        break;
    }
    case kDataPresetCreated:
        // Here size carries the tool's command and data the category that received the preset. The
        // page turns to that category only if the tool is the current one.
        if (m_pCollection && uint32_t(size) == CPV3PresetManager::CurrentToolCommand() && data)
            (void)SelectGroup(static_cast<const CPV3ResourceCategory*>(data)->UID(), 1);
        break;
    case kDataCollectionRescanned:
        // A hidden pane, or a rescan for another tool, needs no rebuild.
        if (Visible() && uint32_t(size) == CPV3PresetManager::CurrentToolCommand())
            (void)UpdateContentsForToolChange(1);
        break;
    default:
        break;
    }
    // The base class gets each notice too, including those dealt with above.
    return CPV3ResourcePane::ProcessLocalData(id, data, size, set);
}
