#include "stencils/CPV3FrisketPane.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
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

constexpr uint32_t kCmdLoadStencilFromStream = 3001000505u;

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
    const gCFRef item(*items[size_t(index)]);
    (void)PressOnItem(*tile, item);
    return kErrHandled;
}

CFrisketWidget* CPV3FrisketPane::MakeStencil(const gCFRef& item, gCPoint where)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    gCFile file;
    if (!ui || ZER3AVAzoride::OpenImageFile(item, file) != kErrNone)
        return nullptr;
    CFrisketConstructionInfo info;
    info.m_pSource = &file;
    info.m_ptWhere = where;
    info.m_csName = item.FileName();
    if (ui->ExecuteCommand(kCmdLoadStencilFromStream, int64_t(reinterpret_cast<intptr_t>(&info)), ui,
                           ECommandOrigin::kUser) != kErrNone)
        return nullptr;
    return info.m_pResult;
}

void CPV3FrisketPane::SetSolo(int on)
{
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(kCmdSetPanelSoloMode, on, this, ECommandOrigin::kUser);
}

int CPV3FrisketPane::PressOnItem(CWidget& tile, const gCFRef& item)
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
    bool moved = false;
    {
        CModalScope modal(&tile);
        while (!moved && !app->IsAppClosing() && app->LButtonStillDown() && !life.expired()) {
            app->LoopHeart(1);
            const gCPoint at = app->EventCursorLoc();
            moved = std::abs(at.x - press.x) >= kDragStart || std::abs(at.y - press.y) >= kDragStart;
        }
    }
    if (!moved || !app->LButtonStillDown()) {
        if (!moved)
            (void)MakeStencil(item, gCPoint{-1, -1});
        return kErrNone;
    }
    // Dragged out: the pane and every other panel stand aside while the new
    // stencil follows the pointer, so that the whole painting is free to drop it on.
    (void)SetTransientVisibility(0, 1);
    manager->SetPlacingNewStencil(1);
    SetSolo(1);
    CFrisketWidget* stencil = MakeStencil(item, gCPoint{-2, -2});
    const int rc = stencil ? manager->FriskMoveProc(*stencil) : int(kErrCreateObject);
    SetSolo(0);
    manager->SetPlacingNewStencil(0);
    (void)SetTransientVisibility(1, 1);
    return rc;
}
