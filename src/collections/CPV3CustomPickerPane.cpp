/*
 * Connects the shared resource pane to the custom picker manager: the manager supplies the
 * collection, this code builds a tile for an entry of Items(), and clicks go back to the manager.
 * A tile finds its image again through the index in user data 0, which the click handler clamps
 * because the list may have changed since. The manager or its collection may be absent, and the
 * click handlers then do nothing. Group numbers above 9 are looked up as category UIDs, and the
 * create command receives that category's folder.
 */
#include "collections/CPV3CustomPickerPane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "collections/CImageTilePane.h"
#include "collections/CPV3CustomPickerManager.h"
#include "raster/CImage.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5Label.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <memory>

CPV3CustomPickerPane::CPV3CustomPickerPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fToolboxItems = 1;
    m_fTitlebarMenu = 1;
}

CPV3ResourceCollection* CPV3CustomPickerPane::Collection()
{
    CPV3CustomPickerManager* manager = CPV3CustomPickerManager::Current();
    return manager ? manager->Collection() : nullptr;
}

int CPV3CustomPickerPane::SetupFixedGroups()
{
    return AddFixedGroup(kGroupFavourites, CPV3ResourceCollection::kStrFavourites);
}

int CPV3CustomPickerPane::SetupCustomControls()
{
    CWidget* content = Content();
    for (auto [id, data] : {std::pair{kAddButton, int64_t(0)}, std::pair{kCreateButton, int64_t(kStrCreate)}}) {
        std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(id), nullptr, nullptr, 1.0f));
        if (!button || !content)
            return kErrCreateObject;
        // The button stays owned here until the top bar has accepted it, so a failing return
        // deletes it; only after success is it released.
        if (const int rc = AddButtonToTopBar(button.get(), int32_t(id), data))
            return rc;
        (void)button.release();
    }
    return kErrNone;
}

// Both buttons work on the displayed category, and the favourites group is not one, so they are
// inactive there.
int CPV3CustomPickerPane::LocalGroupSelected(int group)
{
    for (int32_t id : {int32_t(kAddButton), int32_t(kCreateButton)})
        if (CPV3Control* button = GetControl(id))
            (void)button->SetActive(group == kGroupFavourites ? 0 : 1, 1, 1);
    return kErrNone;
}

CWidget* CPV3CustomPickerPane::GetWidgetForObject(int, int index, CWidget* pageContent, int)
{
    std::unique_ptr<CCoWidget> tile(CCoWidget::CreateFromRes(int(kTile), nullptr, nullptr, 1.0f));
    if (!tile || !pageContent || pageContent->AddChild(tile.get(), 0) != kErrNone)
        return nullptr;
    CWidget* made = tile.release();
    const auto& items = Items();
    // The clamp keeps the picture's index inside the list: with 5 items, index 7 gives item 4 and
    // -1 gives item 0. An empty list or a null entry leaves the tile without a picture.
    const gCFRef* item = items.empty() ? nullptr
                                       : items[size_t(std::clamp(index, 0, int(items.size()) - 1))].get();
    // By now the page owns the tile, so a picture that can't be filled in means removing the tile
    // from the page, not deleting it here. Without a manager the tile stays, but no picture is
    // tried.
    if (item && CPV3CustomPickerManager::Current() && CImageTilePane::FillImageTile(made, kTileImage, *item) != kErrNone) {
        (void)pageContent->RemoveChild(made, 0); // which deletes it
        return nullptr;
    }
    if (auto* label = dynamic_cast<CTxWidget*>(made->FindByID(kTileLabel))) {
        if (index >= 0 && index < int(items.size()) && items[size_t(index)])
            (void)label->SetText(items[size_t(index)]->FileName(), 0, 0);
        (void)CPV5Label::FitTextToWidget(label, -1.0f, CImageTilePane::kLeastLabelSize, 0);
    }
    return made;
}

// Falls through to 0 when there is no collection, when the displayed group is 9 or less, or when
// the category has no folder. Once the command has been sent the result is "handled", whatever the
// command itself returned.
int CPV3CustomPickerPane::CreatePickerForCategory()
{
    CPV3ResourceCollection* collection = Collection();
    CPV3ResourceCategory* category =
        collection && DisplayedGroup() > 9 ? collection->CategoryByUID(DisplayedGroup()) : nullptr;
    gCFolderRef* folder = category ? category->CategorySynonym(1) : nullptr;
    if (!folder)
        return kErrNone;
    (void)RunCommand(kCmdCreateForCategory, folder);
    return kErrHandled;
}

int CPV3CustomPickerPane::HandleLocalButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    const auto& items = Items();
    switch (widget->ResourceID()) {
    case kTile: {
        CPV3CustomPickerManager* manager = CPV3CustomPickerManager::Current();
        if (!manager || items.empty())
            return kErrNone;
        const int index = std::clamp(int(widget->GetUserData(0)), 0, int(items.size()) - 1);
        // A copy: a rescan for a vanished file may rebuild the page.
        gCFRef item = items[size_t(index)] ? *items[size_t(index)] : gCFRef();
        (void)manager->ActivatePicker(&item);
        // The collection is fetched only now, after the activation, because that call may have
        // made the collection list its folders again.
        if (CPV3ResourceCollection* collection = Collection())
            (void)collection->AddFavourite(&item, 1);
        return kErrNone;
    }
    case kCreateButton:
        (void)CreatePickerForCategory();
        return kErrNone;
    case kAddButton:
        if (CPV3CustomPickerManager* manager = CPV3CustomPickerManager::Current())
            (void)manager->AddCustomPicker(DisplayedGroup());
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV3CustomPickerPane::HandleLocalRButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (widget && widget->ResourceID() == kTile)
        return DoEditMenuForObject(int(widget->GetUserData(0)));
    return kErrNone;
}

int CPV3CustomPickerPane::AddLocalItemsToTitlebarMenu(CTextList& list)
{
    CTextList* own = CTextList::CreateSharedFromRes(kLocalMenu);
    if (!own)
        return kErrBadParam;
    for (int32_t i = 0; i < own->GetCount(); ++i)
        (void)list.Add(own->Text(i), own->ID(i));
    return kErrNone;
}

int CPV3CustomPickerPane::HandleLocalPopupSelection(int64_t menuID, int64_t itemID)
{
    if (menuID != kPanelID || itemID != int64_t(kCmdCreatePicker))
        return kErrNone;
    return CreatePickerForCategory();
}

// Passes the panel's own ID as the menu ID, so the title-bar menu and the popup share one check
// and one action.
int CPV3CustomPickerPane::HandleLocalTitlebarMenuItem(int itemID)
{
    return HandleLocalPopupSelection(kPanelID, itemID);
}

void CPV3CustomPickerPane::LocalUpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    if (auto* label = tile ? dynamic_cast<CTxWidget*>(tile->FindByID(kTileLabel)) : nullptr)
        (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
}

int CPV3CustomPickerPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // Here size carries the changed category's UID. With group 12 displayed, 12 or -1 selects the
    // group again to rebuild its page, while 15 is ignored.
    if (id == CPV3CustomPickerManager::kDataCategoryChanged) {
        if (size == -1 || size == DisplayedGroup())
            (void)SelectGroup(DisplayedGroup(), 1);
        return kErrNone;
    }
    return CPV3ResourcePane::ProcessLocalData(id, data, size, set);
}
