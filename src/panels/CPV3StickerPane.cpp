/*
 * Supplies the sticker-specific parts of a resource panel whose groups, page and item list come
 * from the base class. Tiles are built one at a time from an index into Items(), and a click on a
 * tile is turned back into an item through the index read from the tile widget's user data. Work
 * on the sheet files themselves goes to the current CStickerManager, looked up afresh in each
 * method, so a missing manager has to be handled in each place. When a category has been filled
 * with a new sheet, ProcessLocalData lists the groups again and selects one, which keeps the page
 * in step with the collection.
 */
#include "panels/CPV3StickerPane.h"

#include "base/ErrorCodes.h"
#include "base/gCFolderRef.h"
#include "base/gRound.h"
#include "canvas/CUICommandHost.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CStickerCollection.h"
#include "raster/CImage.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerSheet.h"
#include "text/CTextRenderer.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV5Label.h"
#include "ui/CStickerImportDlg.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <memory>

CPV3StickerPane::CPV3StickerPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fTitlebarMenu = 1;
}

CPV3StickerPane::~CPV3StickerPane() = default;

CPV3ResourceCollection* CPV3StickerPane::Collection() { return CStickerCollection::Shared(); }

int CPV3StickerPane::SetupFixedGroups() { return AddFixedGroup(kGroupFavourites, kStrFavourites); }

int CPV3StickerPane::SetupCustomControls()
{
    // The second value is the caption's string ID for the create and import buttons and 0 for the
    // add button. A button that cannot be made from its resource is skipped and the others are
    // still added.
    for (auto [id, data] : {std::pair{kAddButton, int64_t(0)}, std::pair{kCreateButton, int64_t(kStrCreate)},
                            std::pair{kImportButton, int64_t(kStrImport)}}) {
        std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(id), nullptr, nullptr, 1.0f));
        if (!button)
            continue;
        // Until the top bar has accepted the button, the unique_ptr owns it and deletes it on the
        // early return; only after success is it released.
        if (const int rc = AddButtonToTopBar(button.get(), int32_t(id), data))
            return rc;
        (void)button.release();
    }
    return kErrNone;
}

int CPV3StickerPane::LocalGroupSelected(int group)
{
    // The add button is inactive while the favourites are shown and active for every other group;
    // the create and import buttons are left alone.
    if (CPV3Control* button = GetControl(int32_t(kAddButton)))
        (void)button->SetActive(group == kGroupFavourites ? 0 : 1, 1, 1);
    return kErrNone;
}

int CPV3StickerPane::NameShift(float pointSize)
{
    // Rounding comes first, so 11.6 points counts as 12 and gives 1. Sizes that round to 8 or
    // less, or to 14 or more, give -1.
    switch (RoundHalfAway(pointSize)) {
    case 9:
        return 3;
    case 10:
    case 11:
        return 2;
    case 12:
        return 1;
    case 13:
        return 0;
    default:
        return -1;
    }
}

void CPV3StickerPane::FitTileName(CTxWidget& label, float width)
{
    // Trial sizes are set on this local renderer, so the label itself changes size only once,
    // after the loop.
    CTextRenderer measure = label.TextRenderer();
    measure.m_nPixelHeight = 0;
    const gCString text = label.ShownString();
    float size = label.FontPointHeight();
    const auto tooWide = [&] {
        // Both the point height and the allowed width are multiplied by the interface scale, so
        // the comparison is made at the size the text is shown at.
        measure.m_rPointHeight = size * label.UIScale();
        return float(measure.CalcTextWidth(text)) > width * label.UIScale();
    };
    // The size is tested before each step, so the last step may start at 10 and end at 9: a
    // 14-point name that stays too wide goes 13, 12, 11, 10, 9 and stops. A 20-point name stops at
    // 14, after six steps.
    for (int step = 0; step < kMaxShrinkSteps && size >= kLeastNameSize && tooWide(); ++step)
        size -= 1.0f;
    (void)label.SetFontPointHeight(size, 0, 0);
    // The scale is at least 1 and is cut to a whole number: a 10-point name moves to y 4 at scale
    // 2, and to y 2 at scale 1.5.
    if (const int y = NameShift(size); y >= 0)
        (void)label.SetYPos(y * int(std::max(label.UIScale(), 1.0f)), 0);
}

void CPV3StickerPane::FillThumbnail(CWidget* tile, const gCFRef& item)
{
    auto* thumbnail = dynamic_cast<CImWidget*>(tile->FindByID(kTileThumbnail));
    CStickerManager* manager = CStickerManager::Current();
    int32_t index = -1;
    if (!thumbnail || !manager || !manager->StickerSheetByFile(item, &index) || !thumbnail->Image())
        return;
    // The manager is handed the widget's own image to fill, so nothing is copied back. The widget
    // is made visible only after that succeeds; on failure it stays as its resource set it up.
    CStickerManager::SStickerSheetThumbnail request;
    request.m_nIndex = index;
    request.m_pImage = thumbnail->Image();
    request.m_nBackground = kThumbnailBackground;
    if (manager->ProcessData(int(CStickerManager::kDataSheetThumbnail), &request, sizeof request, 0) != kErrNone)
        return;
    (void)thumbnail->AlphaChanged(0);
    (void)thumbnail->SetVisibility(1, 0);
}

CWidget* CPV3StickerPane::GetWidgetForObject(int, int index, CWidget* pageContent, int)
{
    std::unique_ptr<CCoWidget> tile(CCoWidget::CreateFromRes(int(kTile), nullptr, nullptr, 1.0f));
    if (!tile || !pageContent || pageContent->AddChild(tile.get(), 0) != kErrNone)
        return nullptr;
    // The page holds the tile from here on, so the unique_ptr must let go of it. An index out of
    // range or an empty item still yields a tile, without picture or name.
    CWidget* made = tile.release();
    const auto& items = Items();
    const gCFRef* item = index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
    if (item)
        FillThumbnail(made, *item);
    if (auto* label = dynamic_cast<CTxWidget*>(made->FindByID(kTileName)); label && item) {
        (void)label->SetText(item->FileName(), 0, 0);
        FitTileName(*label, float(made->UIWidth() - 6));
    }
    return made;
}

int CPV3StickerPane::ShowSheetOfFile(const gCFRef& item)
{
    CStickerManager* manager = CStickerManager::Current();
    if (!manager)
        return kErrNone;
    // A failure returns before the workbench popup is hidden, so the popup stays as it was.
    if (const int rc = manager->ShowSheetOfFile(item))
        return rc;
    if (CPV3PanelStateManager* states = CPV3PanelStateManager::Of(ZER3AVAzoride::Current()))
        (void)states->HideWorkbenchPopup();
    return kErrNone;
}

int CPV3StickerPane::HandleLocalButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    // The top bar's buttons are recognised by control ID; whatever is left is tried as a tile
    // below. A button counts as handled even if its action could not be carried out.
    switch (control->ControlID()) {
    case int32_t(kAddButton):
        if (CStickerManager* manager = CStickerManager::Current())
            (void)manager->AddNewStickerSheet(CurrentGroup());
        return kErrHandled;
    case int32_t(kCreateButton):
        // The command's value is the category's UID itself.
        if (ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current())
            (void)ui->ExecuteCommand(kCmdCreateSheetForGroup, int64_t(CurrentGroup()), this, ECommandOrigin::kUser);
        return kErrHandled;
    case int32_t(kImportButton):
        // A failure to build the importer leaves it shut; there is nothing
        // more to say to the user than that nothing opened.
        (void)SetUIData(CStickerImportDlg::kDataOpen, this, 0);
        return kErrHandled;
    default:
        break;
    }
    const auto& items = Items();
    const int index = int(widget->GetUserData(0));
    // The stored index is checked against the present item list before use, since it was put on
    // the tile at an earlier time.
    if (widget->ResourceID() != kTile || index < 0 || index >= int(items.size()) || !items[size_t(index)])
        return kErrNone;
    const gCFRef item(*items[size_t(index)]); // a copy: a new favourite rebuilds the page
    (void)ShowSheetOfFile(item);
    // The click is used up even if the sheet could not be shown.
    return kErrHandled;
}

int CPV3StickerPane::HandleLocalRButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (widget && widget->ResourceID() == kTile)
        return DoEditMenuForObject(int(widget->GetUserData(0)));
    return kErrNone;
}

void CPV3StickerPane::LocalUpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    if (auto* label = tile ? dynamic_cast<CTxWidget*>(tile->FindByID(kTileName)) : nullptr)
        (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
}

int CPV3StickerPane::DoLocalItemDeletion(int, const gCString& reference)
{
    CStickerManager* manager = CStickerManager::Current();
    if (!manager)
        return kErrBadParam;
    // The sheet is found by its file, not by the index passed in, and the manager's result goes
    // back to the caller.
    const gCFRef file(reference);
    return manager->DeleteStickerSheet(&file);
}

int CPV3StickerPane::DoLocalItemRename(int, const gCString& from, const gCString& to)
{
    CStickerManager* manager = CStickerManager::Current();
    if (!manager)
        return kErrBadParam;
    const gCFRef file(from);
    (void)manager->RenameStickerSheet(&file, to);
    return kErrNone;
}

int CPV3StickerPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    if (id != kDataCategoryFilled)
        return CPV3ResourcePane::ProcessLocalData(id, data, size, set);
    // For this message the size argument is a category UID, not a byte count. A UID the collection
    // knows becomes the selected group; with an unknown one the category on the page is read again
    // first, and the current group is then selected anew. A hidden panel does nothing.
    CPV3ResourceCollection* collection = Collection();
    if (!Visible() || !collection)
        return kErrNone;
    // A sheet written into no known category may have gone into the one
    // on the page: its folder is read again.
    if (!collection->CategoryByUID(int32_t(size)))
        if (CPV3ResourceCategory* shown = collection->CategoryByUID(int32_t(CurrentGroup())))
            (void)shown->InitialiseCategoryContents(1);
    (void)UpdateGroupList(0);
    (void)SelectGroup(collection->CategoryByUID(int32_t(size)) ? int(size) : CurrentGroup(), 1);
    return kErrNone;
}
