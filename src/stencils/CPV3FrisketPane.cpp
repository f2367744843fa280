#include "stencils/CPV3FrisketPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "stencils/CFrisketWidget.h"
#include "text/CTxWidget.h"
#include "widgets/CMaskWidget.h"
#include "framework/CAppBase.h"
#include "stencils/CFrisketConstructionInfo.h"
#include "stencils/CPV3FrisketManager.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3PushButton.h"
#include "ui/ZER3AVAzoride.h"
#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kCmdLoadStencilFromStream = 3001000505u, kCmdCreateRuler = 3001000227u,
                   kCmdCreateRulerAtPoint = 3001000452u;

} // namespace

CPV3FrisketPane::CPV3FrisketPane() : CImageTilePane(kLayout)
{
    // A library beside the painting: stencils dragged out of it are painted over at once.
    m_fModal = 0;
    m_fOKCancel = 0;
    m_fCloseButton = 1;
}

CPV3ResourceCollection* CPV3FrisketPane::Collection()
{
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    return manager ? manager->Collection() : nullptr;
}

int CPV3FrisketPane::AddToCategory(int group)
{
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    return manager ? manager->AddNewStencil(group) : int(kErrNone);
}

// The press and the release are one gesture here: the release's click on a
// tile does nothing more.
// The painting's stencils' tiles answer through their two buttons.
int CPV3FrisketPane::HandleLocalButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    const int index = int(int64_t(widget->GetUserData(0)));
    switch (widget->ResourceID()) {
    case kShownButton:
        (void)ToggleFrisketActive(index);
        return kErrHandled;
    case kOptionsButton:
        (void)ShowStencilMenu(index);
        return kErrHandled;
    case kStencilTile:
        return kErrHandled;
    default:
        return widget->ResourceID() == TileID() ? int(kErrHandled) : CImageTilePane::HandleLocalButton(control);
    }
}

int CPV3FrisketPane::HandleLocalButtonDown(CPV3Control* control)
{
    CWidget* tile = control ? control->Widget() : nullptr;
    if (!tile || tile->ResourceID() != TileID())
        return kErrNone;
    const int64_t index = tile->GetUserData(0);
    const auto& items = Items();
    if (index < 0 || index >= int64_t(items.size()) || !items[size_t(index)])
        return kErrNone;
    // A copy: the page may be rebuilt meanwhile.
    const gCFRef item(*items[size_t(index)]);
    gCFRef file(item);
    if (!IsRulerEntry(item) && !gCFileIO::Verify(file)) {
        // Gone from the folder since the page was made: list what is there now.
        (void)SelectGroup(DisplayedGroup(), 1);
        return kErrHandled;
    }
    (void)PressOnItem(*tile, item, IsRulersCategory(DisplayedGroup()) ? CFrisketWidget::kModeMaskAndGuide
                                                                      : CFrisketWidget::kModeMask);
    if (CPV3ResourceCollection* collection = Collection())
        (void)collection->AddFavourite(&item, 1);
    return kErrHandled;
}

bool CPV3FrisketPane::IsRulerEntry(const gCFRef& item)
{
    const gCString name = AppString(kStrRulerEntry);
    return !name.IsEmpty() && item.Reference() == name;
}

bool CPV3FrisketPane::IsRulersCategory(int group)
{
    CPV3ResourceCollection* collection = group >= kFirstCategoryGroup ? Collection() : nullptr;
    const CPV3ResourceCategory* category = collection ? collection->CategoryByUID(group) : nullptr;
    return category && gCString::CompareStringsNoCase(category->CategoryName(), AppString(kStrRulersCategory)) == 0;
}

int CPV3FrisketPane::AddSpecialGroupContents(int group)
{
    if (IsRulersCategory(group))
        InsertItem(0, gCFRef(AppString(kStrRulerEntry)));
    return kErrNone;
}

int CPV3FrisketPane::ItemCanBeEdited(int index)
{
    const auto& items = Items();
    return index >= 0 && index < int(items.size()) && items[size_t(index)] && !IsRulerEntry(*items[size_t(index)]);
}

int CPV3FrisketPane::DressTile(CWidget& tile, const gCFRef& item)
{
    if (!IsRulerEntry(item))
        return CImageTilePane::DressTile(tile, item);
    // The ruler's picture stands where an image's preview would.
    CWidget* preview = tile.FindByID(Layout().nImage);
    CWidget* holder = preview ? preview->Parent() : nullptr;
    std::unique_ptr<CWidget> picture(CMaskWidget::CreateFromRes(int(kRulerPicture), nullptr, nullptr, 1.0f));
    if (!holder || !picture || holder->AddChild(picture.get(), 0) != kErrNone)
        return kErrCreateObject;
    (void)picture.release();
    (void)holder->RemoveChild(preview, 0); // which deletes it
    if (auto* label = dynamic_cast<CTxWidget*>(tile.FindByID(Layout().nLabel)))
        (void)label->SetText(AppString(kStrRulerName), 0, 0);
    return kErrNone;
}

CFrisketWidget* CPV3FrisketPane::MakeStencil(const gCFRef& item, gCPoint where, int32_t mode)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return nullptr;
    CFrisketConstructionInfo info;
    info.m_ptWhere = where;
    const auto run = [&](uint32_t command) {
        return ui->ExecuteCommand(command, int64_t(reinterpret_cast<intptr_t>(&info)), ui, ECommandOrigin::kUser) ==
                       kErrNone
                   ? info.m_pResult
                   : nullptr;
    };
    if (IsRulerEntry(item)) {
        // Pressed and let go, it is the menu's Create Ruler.
        if (where.x == -1 && where.y == -1) {
            (void)ui->ExecuteCommand(kCmdCreateRuler, 0, ui, ECommandOrigin::kUser);
            return nullptr;
        }
        return run(kCmdCreateRulerAtPoint);
    }
    gCFile file;
    if (ZER3AVAzoride::OpenImageFile(item, file) != kErrNone)
        return nullptr;
    info.m_pSource = &file;
    info.m_nMode = mode;
    info.m_csName = item.FileName();
    return run(kCmdLoadStencilFromStream);
}

void CPV3FrisketPane::SetSolo(int on)
{
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(kCmdSetPanelSoloMode, on, this, ECommandOrigin::kUser);
}

int CPV3FrisketPane::PressOnItem(CWidget& tile, const gCFRef& item, int32_t mode)
{
    CAppBase* app = CAppBase::m_pApp;
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    if (!app || !manager)
        return kErrInvalidObject;
    // The press is this pane's from here to its release, also once the pane
    // has stood aside and the pointer is over the painting.
    const CFollowedPress followed;
    const gCPoint press = app->EventCursorLoc();
    const std::weak_ptr<int> life = tile.LifeToken();
    const auto moved = [&] {
        const gCPoint at = app->EventCursorLoc();
        return std::abs(at.x - press.x) >= kDragStart || std::abs(at.y - press.y) >= kDragStart;
    };
    {
        CModalScope modal(&tile);
        while (!moved() && !app->IsAppClosing() && app->LButtonStillDown() && !life.expired())
            app->LoopHeart(1);
    }
    // A quick drag may be let go before its first move is seen here: where
    // it was let go tells it from a click.
    if (!moved()) {
        (void)MakeStencil(item, gCPoint{-1, -1}, mode);
        return kErrNone;
    }
    if (app->IsAppClosing() || life.expired())
        return kErrNone;
    // Dragged out: the pane and every other panel stand aside while the new
    // stencil follows the pointer, so that the whole painting is free to drop it on
    // (at once where it was let go, when it already was).
    (void)SetTransientVisibility(0, 1);
    manager->SetPlacingNewStencil(1);
    SetSolo(1);
    CFrisketWidget* stencil = MakeStencil(item, gCPoint{-2, -2}, mode);
    const int rc = stencil ? manager->FriskMoveProc(*stencil) : int(kErrCreateObject);
    SetSolo(0);
    manager->SetPlacingNewStencil(0);
    (void)SetTransientVisibility(1, 1);
    return rc;
}
