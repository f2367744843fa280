// The cursor question answered for the canvas: by the drawing aids' handles,
// the keys held, the cursor style and the tool.
#include "menus/CPV2CursorManager.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackdrop.h"
#include "canvas/CCanvas.h"
#include "canvas/CXFormOverlayManager.h"
#include "documents/CDocument.h"
#include "documents/CDocumentCanvasSnap.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "tools/CToolBase.h"
#include "widgets/CBackdrop.h"

namespace {

// The drawing aids of the canvas's document, or null.
CSnapAids* AidsOf(const CCanvas* canvas)
{
    // The cast gives null both for a null snap and for a snap of another class, so callers need
    // just one test for a canvas without drawing aids.
    const auto* snap = canvas ? dynamic_cast<const CDocumentCanvasSnap*>(canvas->Snap()) : nullptr;
    return snap ? &snap->Document().SnapAids() : nullptr;
}

// The main backdrop's footprint animation runs.
bool FeetWalking()
{
    const auto* app = dynamic_cast<const CHFMApp*>(CAppBase::m_pApp);
    const CWindowBase* window = CWindowBase::AppWindow();
    const auto* backdrop = window ? dynamic_cast<const CHFMBackdrop*>(window->Backdrop()) : nullptr;
    // A failed cast or a missing app window counts as not walking, so the choice of cursor goes on
    // as usual.
    return app && backdrop && backdrop->FeetState() != 0;
}

int ModalPanes()
{
    const auto* app = dynamic_cast<const CHFMApp*>(CAppBase::m_pApp);
    return app ? app->ModalCount() : 0;
}

// Callers compare the result with 1. Above it WorkOutLocation gives the knife a square outline, so
// the threshold has to stay the same in both places.
float KnifeType(CToolBase& tool)
{
    return tool.GetLocalToolProperty(CPV2CursorManager::kPropKnifeType);
}

} // namespace

// The tests stand in order of priority and the first that applies decides. Returning asked leaves
// the cursor as the caller proposed it. The column methods dereference the app and the tool
// without a test of their own and rely on the checks made here.
int32_t CPV2CursorManager::ChooseCursor(CWidget* widget, int32_t asked) const
{
    CWidget* canvasWidget = CanvasWidget();
    const CAppBase* app = CAppBase::m_pApp;
    if (!canvasWidget || !app)
        return asked;
    // Zero means that the transform overlay has no cursor for this widget, and the search goes on.
    if (const CXFormOverlayManager* transform = CXFormOverlayManager::Current())
        if (const int32_t id = transform->CursorOver(widget))
            return id;
    // Set when the pointer is over an aid's overlay that named no cursor of its own. The overlay
    // is then treated like the canvas itself instead of being turned away as a foreign widget.
    bool overlay = false;
    if (const CSnapAids* aids = AidsOf(m_pCanvas)) {
        if (widget && widget == aids->SymmetryOverlay()) {
            overlay = true;
            if (const int32_t id = aids->SymmetryCursorID())
                return id;
        } else if (widget && widget == aids->PerspectiveOverlay()) {
            overlay = true;
            if (const int32_t id = aids->PerspectiveCursorID())
                return id;
        }
    }
    // A foreign widget keeps its own cursor unless it answered kCursorDefer, which hands the
    // choice to the tool.
    if (widget != canvasWidget && !overlay && asked != kCursorDefer)
        return asked;
    const CWidget* top = CBackdrop::TopModal();
    // Under another modal widget or during the animation a request for the outline becomes the
    // precise cursor, and other requests pass unchanged.
    if ((top && top != canvasWidget) || FeetWalking())
        return asked == kCursorOutline ? int32_t(kCursorPrecise) : asked;
    CToolBase* tool = OutlineTool();
    const int pressed = m_pCanvas->StrokeInProgress() || ButtonState();
    if (ModalPanes() > 0)
        return asked;
    // Alt is tested before the tool is, so it works without one and wins over shift and over the
    // style.
    if (app->IsAltKeyDown())
        return app->RButtonDown() ? int32_t(kCursorRotateLarge) : PreciseCursor();
    if (!tool)
        return kCursorOutline;
    const int32_t type = tool->Type();
    // Shift forces the outline in each style, in step with RenderArea, which then draws it even
    // for kStylePrecise.
    if (app->IsShiftKeyDown() || m_nCursorStyle == kStyleOutline)
        return OutlineColumn(type, pressed);
    if (m_nCursorStyle == kStyleToolIcons)
        return ToolIconColumn(type, pressed);
    return m_nCursorStyle == kStylePrecise ? PreciseCursor() : int32_t(kCursorOutline);
}

int32_t CPV2CursorManager::OutlineColumn(int32_t type, int pressed) const
{
    // With shift down a press changes nothing below, so the outline cursor stays during the
    // stroke.
    const int shift = CAppBase::m_pApp->IsShiftKeyDown();
    switch (type) {
    case kToolPencil:
    case kToolFill:
        return PreciseCursor();
    case kToolKnife:
        // A pressed knife of type 2 gets the precise cursor, while type 1, or shift held, keeps
        // the outline.
        return pressed && !shift && KnifeType(*OutlineTool()) > 1 ? PreciseCursor() : int32_t(kCursorOutline);
    case kToolPan:
        return PanCursor();
    case kToolRotate:
        return m_fMagnifyPreciseCursor ? kCursorRotateLarge : kCursorRotate;
    case kToolZoom:
        return m_fMagnifyPreciseCursor ? kCursorZoomLarge : kCursorZoom;
    case kToolGlitter:
    case kToolAirbrush:
    case kToolStickerSpray:
    case kToolClone:
        return pressed && !shift ? PreciseCursor() : int32_t(kCursorOutline);
    case kToolText:
        return kCursorPlatform;
    default:
        return kCursorOutline;
    }
}

// A tool without a picture, such as kToolRoller, falls to the outline cursor.
int32_t CPV2CursorManager::ToolIconColumn(int32_t type, int pressed) const
{
    // The pictures of the tools, and those shown while the button is down.
    switch (type) {
    case kToolOil:
        return pressed ? 125027 : 125010;
    case kToolPencil:
        return 125017;
    case kToolCrayon:
        return 125012;
    case kToolChalk:
        return 125011;
    case kToolPen:
        return 125013;
    case kToolKnife:
        return pressed && KnifeType(*OutlineTool()) > 1 ? PreciseCursor() : 125016;
    case kToolEraser:
        return 125021;
    case kToolTube:
        return 125018;
    case kToolSampler:
        return 125025;
    case kToolPan:
    case kToolRotate:
    case kToolZoom:
        // These three look the same in both styles, so their cursors are kept in one place.
        return OutlineColumn(type, pressed);
    case kToolGlitter:
        return pressed ? PreciseCursor() : 125020;
    case kToolAirbrush:
        return pressed ? PreciseCursor() : 125014;
    case kToolWatercolour:
        return pressed ? 125026 : 125019;
    case kToolInkPen:
        return 125015;
    case kToolGloop:
        return 125022;
    case kToolText:
        return kCursorPlatform;
    case kToolStickerSpray:
        return pressed ? PreciseCursor() : 125023;
    case kToolFill:
        return 125024;
    case kToolSelection:
        return PreciseCursor();
    case kToolClone:
        return pressed ? PreciseCursor() : 125028;
    default:
        return kCursorOutline;
    }
}

int32_t CPV2CursorManager::PanCursor() const
{
    // Here -1 means no answer, unlike the overlay cursors in ChooseCursor, where zero does.
    if (const CSnapAids* aids = AidsOf(m_pCanvas))
        if (const int32_t guide = aids->GuideMovementCursor(); guide != -1)
            return guide;
    if (CAppBase::m_pApp->RButtonDown() || ButtonState())
        return kCursorHidden;
    return m_fMagnifyPreciseCursor ? kCursorPanLarge : kCursorPan;
}

// As an argument -1 is a valid ID with image 54, but as a result it means that the ID has no
// image.
int32_t CPV2CursorManager::CustomCursorImage(int32_t customID)
{
    switch (customID) {
    case -1:
        return 54;
    case 3:
        return 52;
    case 4:
        return 53;
    case 5:
        return 62;
    case 6:
        return 60;
    case 7:
        return 56;
    default:
        return -1;
    }
}
