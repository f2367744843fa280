// Stencils under the mouse: a left drag on a ruler's end turns it and moves
// that end (the turn key keeps its direction, Ctrl its length); a left
// drag with the space bar moves a stencil,
// with the turn key turns it about its pin and with Ctrl scales it (Shift:
// its aspect); a right drag that goes 5 pixels moves it, Ctrl+Shift removes
// it; a right click that does not go that far opens the stencil's menu. A
// left click with the move tool hands the stencil to the transform
// overlay; with no key and another tool it passes through to the canvas.
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "framework/CAppBase.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/CStencilDrag.h"
#include "stencils/CStencilView.h"
#include "ui/CModalScope.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t kKeyShift = 129, kKeyCtrl = 133, kKeySpace = 143;
constexpr int kDataToolType = int(0xFF00003B);
constexpr uint32_t kCmdRemoveSpecificStencil = 3001000451u;
// How far a right press goes before it is a drag rather than a click.
constexpr int32_t kRightDragStart = 5;

} // namespace

bool CPV3FrisketManager::SetTurnKey(uint32_t key)
{
    if (key != kTurnKeyAlt && (key < kTurnKeyFirstLetter || key > kTurnKeyLastLetter))
        return false;
    m_nTurnKey = key;
    return true;
}

void CPV3FrisketManager::ReadPreferences(CPV3PersistencyManager* prefs)
{
    int32_t key = 0;
    if (prefs && prefs->GetPersistedData(kPrefTurnKey, &key) == kErrNone)
        (void)SetTurnKey(uint32_t(key));
}

gCRPoint CPV3FrisketManager::PointerInWindow()
{
    gCPoint at = CAppBase::m_pApp ? CAppBase::m_pApp->EventCursorLoc() : gCPoint{0, 0};
    CWidget* container = Container();
    if (CBackdrop* backdrop = container ? container->Backdrop() : nullptr)
        backdrop->DesktopToLocal(at);
    return {float(at.x), float(at.y)};
}

CStencilDrag::SInput CPV3FrisketManager::ReadInput() const
{
    CStencilDrag::SInput input;
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return input;
    input.space = app->IsKeyDown(kKeySpace) != 0;
    input.turnKey = app->IsKeyDown(m_nTurnKey) != 0;
    input.ctrl = app->IsKeyDown(kKeyCtrl) != 0;
    input.shift = app->IsKeyDown(kKeyShift) != 0;
    input.placing = m_fPlacingNewStencil != 0;
    (void)GetBackboneData(kDataToolType, &input.tool, sizeof input.tool);
    return input;
}

int CPV3FrisketManager::FriskClickProc(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    auto* manager = static_cast<CPV3FrisketManager*>(user);
    auto* stencil = dynamic_cast<CFrisketWidget*>(widget);
    if (!manager || !stencil || !manager->Takes(*stencil))
        return kErrNone;
    const CCanvas* canvas = stencil->Canvas();
    const bool onGrip =
        canvas && CStencilDrag::GripAt(*stencil, CStencilView(*canvas), manager->PointerInWindow()) >= 0;
    const CStencilDrag::SInput input = manager->ReadInput();
    if (onGrip || input.space || input.turnKey || input.ctrl || input.placing) {
        taker = widget;
        return manager->FriskMoveProc(*stencil);
    }
    // The click reaches the canvas: its tool, or the overlay that holds the stencil.
    if (input.tool != CStencilDrag::kMoveTool || manager->OverlayHolds(*stencil))
        return kErrNone;
    // The move tool hands the stencil to the transform overlay.
    taker = widget;
    return manager->SetXFormOverlay(std::max(manager->GetIndexForFrisket(stencil, 0), 0));
}

int CPV3FrisketManager::FriskMoveProc(CFrisketWidget& stencil)
{
    CAppBase* app = CAppBase::m_pApp;
    CCanvas* canvas = stencil.Canvas();
    if (!app || !canvas)
        return kErrNone;
    const gCRect areaBefore = stencil.ClientAreaInCanvas(), frameBefore = WindowRect(stencil);
    const gCRPoint press = PointerInWindow();
    CStencilDrag drag(stencil, CStencilView(*canvas), press);
    // A press on a ruler's end drags that end, whatever the keys.
    drag.HoldGrip(stencil, CStencilView(*canvas), CStencilDrag::GripAt(stencil, CStencilView(*canvas), press));
    bool recorded = m_fPlacingNewStencil != 0;
    stencil.MakeActive(0);
    (void)stencil.SetDragShadow(1, 0);
    const bool alive = TrackLeftButton(&stencil, ETrackPump::kHeartbeat, [&] {
        const CStencilDrag::SInput input = ReadInput();
        const CStencilView view(*canvas);
        const bool acts = drag.Grip() >= 0 || CStencilDrag::LeftAction(input) != CStencilDrag::kNone;
        if (!recorded && acts) {
            RecordChange(&stencil);
            recorded = true;
        }
        if (drag.Grip() >= 0)
            (void)drag.GripStep(stencil, view, PointerInWindow(), input.turnKey, input.ctrl, input.shift);
        else
            (void)drag.Step(stencil, view, CStencilDrag::LeftAction(input), PointerInWindow(), input.shift);
    });
    if (alive)
        (void)stencil.SetDragShadow(0, 1);
    if (alive && m_fPlacingNewStencil)
        if (CDocument* document = DocumentOf(&stencil))
            (void)document->Undo().ProtectFrisketLoaded(stencil);
    return alive ? EndDrag(stencil, areaBefore, frameBefore) : int(kErrNone);
}

int CPV3FrisketManager::EndDrag(CFrisketWidget& stencil, const gCRect& areaBefore, const gCRect& frameBefore)
{
    (void)MergeCurrentAndTempLayer();
    int rc = stencil.Masks() ? MaskArea(areaBefore, stencil.ClientAreaInCanvas()) : int(kErrNone);
    if (rc == kErrNone && stencil.Guides())
        rc = OutlineArea(frameBefore, WindowRect(stencil));
    MarkModified();
    RedrawCanvas();
    ScriptXForm(stencil);
    return rc;
}

int CPV3FrisketManager::FriskRButtonProc(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    auto* manager = static_cast<CPV3FrisketManager*>(user);
    auto* stencil = dynamic_cast<CFrisketWidget*>(widget);
    CAppBase* app = CAppBase::m_pApp;
    if (!manager || !stencil || !manager->Takes(*stencil) || !app || !stencil->Canvas())
        return kErrNone;
    taker = widget;
    return manager->RightDrag(*stencil);
}

int CPV3FrisketManager::RightDrag(CFrisketWidget& stencil)
{
    CAppBase* app = CAppBase::m_pApp;
    CCanvas* canvas = stencil.Canvas();
    const gCRect areaBefore = stencil.ClientAreaInCanvas(), frameBefore = WindowRect(stencil);
    const gCPoint press = app->EventCursorLoc();
    CStencilDrag drag(stencil, CStencilView(*canvas), PointerInWindow());
    const std::weak_ptr<int> life = stencil.LifeToken();
    bool dragging = false;
    bool removed = false;
    {
        CModalScope modal(&stencil);
        while (!app->IsAppClosing() && app->RButtonStillDown() && !life.expired() && !removed) {
            app->LoopHeart(1);
            if (life.expired() || !app->RButtonStillDown())
                break;
            const gCPoint at = app->EventCursorLoc();
            if (!dragging) {
                if (std::abs(at.x - press.x) < kRightDragStart && std::abs(at.y - press.y) < kRightDragStart)
                    continue;
                dragging = true;
                stencil.MakeActive(0);
                (void)stencil.SetDragShadow(1, 0);
                drag.Restart(stencil, CStencilView(*canvas), PointerInWindow());
                RecordChange(&stencil);
            }
            const CStencilDrag::SInput input = ReadInput();
            if (input.ctrl && input.shift) {
                removed = true;
                break;
            }
            (void)drag.Step(stencil, CStencilView(*canvas), CStencilDrag::RightAction(input), PointerInWindow(),
                            input.shift);
        }
    }
    if (removed) {
        // Through the command table, so that the removal is recorded like the menu's.
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            (void)ui->ExecuteCommand(kCmdRemoveSpecificStencil, int64_t(reinterpret_cast<intptr_t>(&stencil)), this,
                                     ECommandOrigin::kUser);
        return kErrNone;
    }
    if (life.expired())
        return kErrNone;
    (void)stencil.SetDragShadow(0, 1);
    // A click without a drag opens the stencil's menu.
    return dragging ? EndDrag(stencil, areaBefore, frameBefore) : ShowFrisketMenu(stencil);
}
