#include "panels/CPV3StickerPane.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "base/gRound.h"
#include "canvas/CUICommandHost.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerSheet.h"
#include "text/CTextRenderer.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV5Label.h"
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

int CPV3StickerPane::IsObjectValid(gCFile* pFile, gCFRef*)
{
    return pFile && CStickerSheet::IsStickerSheet(*pFile) ? 1 : 0;
}

CPV3ResourceCollection* CPV3StickerPane::Collection()
{
    if (m_pCollection)
        return m_pCollection.get();
    gCFolderRef app, user;
    if (CPV3FileLocationManager::GetAppFolderForID(CStickerManager::kFileLocation, &app, 1) != kErrNone ||
        CPV3FileLocationManager::GetUserFolderForID(CStickerManager::kFileLocation, &user, 1) != kErrNone)
        return nullptr;
    auto collection = std::make_unique<CPV3ResourceCollection>();
    collection->SetAllowDuplicates(0);
    collection->SetValidityProc(&IsObjectValid);
    if (collection->SetupCollection(0, this, &app, &user, 1, kPersistencyID) != kErrNone)
        return nullptr;
    m_pCollection = std::move(collection);
    return m_pCollection.get();
}

int CPV3StickerPane::SetupFixedGroups() { return AddFixedGroup(kGroupFavourites, kStrFavourites); }

int CPV3StickerPane::SetupCustomControls()
{
    for (auto [id, data] : {std::pair{kAddButton, int64_t(0)}, std::pair{kCreateButton, int64_t(kStrCreate)}}) {
        std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(id), nullptr, nullptr, 1.0f));
        if (!button)
            continue;
        if (const int rc = AddButtonToTopBar(button.get(), int32_t(id), data))
            return rc;
        (void)button.release();
    }
    return kErrNone;
}

int CPV3StickerPane::TriggerGroupAdd()
{
    (void)CUICommandHost::Execute(kCmdAddCategory, nullptr, nullptr);
    return kErrNone;
}

int CPV3StickerPane::LocalGroupSelected(int group)
{
    if (CPV3Control* button = GetControl(int32_t(kAddButton)))
        (void)button->SetActive(group == kGroupFavourites ? 0 : 1, 1, 1);
    return kErrNone;
}

int CPV3StickerPane::NameShift(float pointSize)
{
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
    CTextRenderer measure = label.TextRenderer();
    measure.m_nPixelHeight = 0;
    const gCString text = label.ShownString();
    float size = label.FontPointHeight();
    const auto tooWide = [&] {
        measure.m_rPointHeight = size * label.UIScale();
        return float(measure.CalcTextWidth(text)) > width * label.UIScale();
    };
    for (int step = 0; step < kMaxShrinkSteps && size >= kLeastNameSize && tooWide(); ++step)
        size -= 1.0f;
    (void)label.SetFontPointHeight(size, 0, 0);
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
    gCFRef file(item);
    gCFile opened;
    if (opened.Open(&file, kOpenReadOnly) != kErrNone) {
        ReportError(kErrFileReadWrite, AppString(kStrNotOpened));
        return kErrFileReadWrite;
    }
    CStickerSheet::CFileHeaderInfo header;
    const int rc = CStickerSheet::ReadDiskFileHeaderInfo(opened, header);
    std::unique_ptr<CImage> thumbnail(header.m_pThumbnail);
    if (rc != kErrNone) {
        ReportError(kErrFileReadWrite, AppString(kStrNotASheet));
        return kErrFileReadWrite;
    }
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (ui && ui->ShowFloatingStickerSheet(header.m_ID) != kErrNone) {
        // A file added since the library was read: read it again.
        RescanLibrary();
        (void)ui->ShowFloatingStickerSheet(header.m_ID);
    }
    if (CPV3ResourceCollection* collection = Collection())
        (void)collection->AddFavourite(&item, 1);
    if (CPV3PanelStateManager* states = CPV3PanelStateManager::Of(ui))
        (void)states->HideWorkbenchPopup();
    return kErrNone;
}

void CPV3StickerPane::RescanLibrary()
{
    if (CStickerManager* manager = CStickerManager::Current())
        (void)manager->ScanForStickerSheets();
}

int CPV3StickerPane::HandleLocalButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    switch (control->ControlID()) {
    case int32_t(kAddButton):
        (void)AddNewStickerSheet(CurrentGroup());
        return kErrHandled;
    case int32_t(kCreateButton): {
        int32_t group = CurrentGroup();
        (void)RunCommand(kCmdCreateSheetForGroup, &group);
        return kErrHandled;
    }
    default:
        break;
    }
    const auto& items = Items();
    const int index = int(widget->GetUserData(0));
    if (widget->ResourceID() != kTile || index < 0 || index >= int(items.size()) || !items[size_t(index)])
        return kErrNone;
    const gCFRef item(*items[size_t(index)]); // a copy: a new favourite rebuilds the page
    (void)ShowSheetOfFile(item);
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

int CPV3StickerPane::DoLocalItemDeletion(int, const gCString&)
{
    RescanLibrary();
    return kErrNone;
}

int CPV3StickerPane::DoLocalItemRename(int, const gCString&, const gCString&)
{
    RescanLibrary();
    return kErrNone;
}

int CPV3StickerPane::AddNewStickerSheet(int32_t categoryUID)
{
    auto* locations = CPV3FileLocationManager::Current();
    gCFRef chosen;
    const int rc = locations ? locations->GetFileReferenceForID(CStickerManager::kFileLocation, 1, &chosen,
                                                                gCString(), 0)
                             : int(kErrFileReadWrite);
    if (rc == kErrHandled)
        return kErrNone;
    if (rc != kErrNone) {
        ReportError(kErrFileReadWrite, AppString(kStrNotAdded));
        return rc;
    }
    return AddSheetFile(categoryUID, chosen);
}

int CPV3StickerPane::AddSheetFile(int32_t categoryUID, gCFRef& file)
{
    CPV3ResourceCollection* collection = Collection();
    CPV3ResourceCategory* category = collection ? collection->CategoryByUID(categoryUID) : nullptr;
    gCFile opened;
    uint32_t detail = 0;
    if (!category || opened.Open(&file, kOpenReadOnly) != kErrNone)
        detail = kStrNotOpened;
    else if (!CStickerSheet::IsStickerSheet(opened))
        detail = kStrNotASheet;
    (void)opened.Close();
    gCFRef target;
    if (!detail && category->CopyFileIn(file, target) != kErrNone)
        detail = kStrNotAdded;
    if (detail) {
        ReportError(kErrFileReadWrite, AppString(detail));
        return kErrFileReadWrite;
    }
    (void)category->InitialiseCategoryContents(1);
    if (CStickerManager* manager = CStickerManager::Current())
        (void)manager->AddStickerSheetFile(target.Reference().Utf8(), category->CategoryName());
    return kErrNone;
}
