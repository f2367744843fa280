/*
 * Turns frame points into picture points for the scratch canvas, and turns changed canvas areas
 * back into widget areas to redraw. PrepareForShow makes the canvas unless a painting has already
 * loaded one, then takes its image as the picture; without a canvas, presses and moves do nothing.
 * Tray clicks and menu picks both end in the canvas's DoUndoRedo, and a backbone message from the
 * panel to itself brings the tray buttons up to date. The window may be null, so every use of it
 * is guarded.
 */
#include "canvas/CScrapReference.h"
#include "canvas/CReferenceWindow.h"
#include "canvas/CScrapCanvas.h"
#include "canvas/CanvasPressSupport.h"
#include "framework/CAppBase.h"
#include "raster/CImage.h"
#include <cmath>

CScrapReference::CScrapReference() = default;

CScrapReference::CScrapReference(int32_t kind, int32_t trayLayout) : m_nKind(kind), m_nTrayLayout(trayLayout) {}

CScrapReference::~CScrapReference() = default;

int CScrapReference::MakeScratchCanvas()
{
    // The canvas stays local until both steps succeed, so a failure leaves m_pCanvas null and the
    // next PrepareForShow tries again.
    auto canvas = std::make_unique<CScrapCanvas>();
    canvas->SetHostPanel(this);
    int rc = canvas->Initialise();
    rc = rc ? rc : canvas->CreateScrapProject();
    if (!rc)
        m_pCanvas = std::move(canvas);
    return rc;
}

int CScrapReference::PrepareForShow(int, int, int64_t)
{
    // The picture is tested rather than the canvas, because LoadCanvas sets a canvas and clears
    // the picture; the loaded canvas is then shown instead of a new one.
    if (!m_pPicture) {
        if (!m_pCanvas)
            if (const int rc = MakeScratchCanvas())
                return rc;
        SetPicture(m_pCanvas->CanvasImage(), CScrapCanvas::kSide);
        m_rContentZoom = 1.0f;
    }
    UpdateUndoRedoButton(0);
    return kErrNone;
}

void CScrapReference::SetPicture(CImage* picture, int32_t maxSide)
{
    // The panel shows the picture; the canvas owns it.
    m_pPicture = picture;
    // The zero size also makes GetTranslatedLocation fall back to one picture pixel per content
    // pixel.
    if (!picture) {
        m_ptContentSize = gCPoint{};
        return;
    }
    const int32_t width = picture->Width(), height = picture->Height();
    if (width <= maxSide && height <= maxSide) {
        m_ptContentSize = gCPoint{width, height};
        return;
    }
    // The smaller ratio keeps the proportions and fits both sides: 640 x 320 with maxSide 320
    // gives min(0.5, 1.0), so 320 x 160. Smaller pictures have returned above and are not
    // enlarged.
    const double scale = std::min(double(maxSide) / width, double(maxSide) / height);
    m_ptContentSize = gCPoint{int32_t(std::lround(width * scale)), int32_t(std::lround(height * scale))};
}

void CScrapReference::SetContentView(float zoom, gCRPoint offset, float interfaceScale)
{
    // Both factors are divisors in GetTranslatedLocation, so zero, negative, infinite or NaN
    // values become 1.
    m_rContentZoom = zoom > 0 && std::isfinite(zoom) ? zoom : 1.0f;
    m_ptContentOffset = offset;
    m_rInterfaceScale = interfaceScale > 0 && std::isfinite(interfaceScale) ? interfaceScale : 1.0f;
}

gCRPoint CScrapReference::GetTranslatedLocation(gCPoint point) const
{
    // The window's own mapping comes first; the arithmetic below serves when there is no window or
    // it gives no point.
    if (gCRPoint picture; m_pWindow && m_pWindow->FrameToPicture(point, picture))
        return picture;
    // The picture fills the content at zoom 1; the zoom enlarges it about
    // the shown part's corner.
    const double perPixel = m_pPicture && m_ptContentSize.x > 0 ? double(m_pPicture->Width()) / m_ptContentSize.x : 1.0;
    // The offset is in picture pixels, so it is added last. With a 640 wide picture shown 320
    // wide, perPixel is 2; x 100 at interface scale 1, zoom 2 and offset 10 gives 100 / 1 / 2 * 2
    // + 10 = 110. The width's ratio serves y too, as SetPicture scales both sides alike.
    return gCRPoint{float(point.x / m_rInterfaceScale / m_rContentZoom * perPixel + m_ptContentOffset.x),
                    float(point.y / m_rInterfaceScale / m_rContentZoom * perPixel + m_ptContentOffset.y)};
}

int32_t CScrapReference::GetHitLocation(gCPoint point, gCRPoint& picture) const
{
    // The point is written even on a miss. The right and bottom edges are outside: a 640 wide
    // picture takes x from 0 to just below 640.
    picture = GetTranslatedLocation(point);
    if (!m_pPicture || picture.x < 0 || picture.y < 0 || picture.x >= float(m_pPicture->Width()) ||
        picture.y >= float(m_pPicture->Height()))
        return 0;
    return kHitPicture;
}

int CScrapReference::FramePress(gCPoint point, const std::function<int(const gCRPoint&)>& press)
{
    if (CAppBase::m_pApp)
        (void)CAppBase::m_pApp->LoopHeart(1);
    gCRPoint picture;
    // A press beside the picture never reaches the canvas; it counts as a click on the window.
    const int rc = GetHitLocation(point, picture) == kHitPicture ? press(picture) : int(CScrapCanvas::kPressClick);
    switch (rc) {
    case CScrapCanvas::kPressStarted:
        m_fCaptured = 1;
        return kErrNone;
    case CScrapCanvas::kPressPans:
        return m_pWindow ? m_pWindow->PanView() : kErrNone;
    case CScrapCanvas::kPressClick:
        return m_pWindow ? m_pWindow->ImageClick() : kErrNone;
    // Other codes are errors and go to the caller with no capture set.
    default:
        return rc;
    }
}

int CScrapReference::ButtonDown(gCPoint point)
{
    if (!m_pCanvas)
        return kErrNone;
    return FramePress(point, [this](const gCRPoint& p) { return m_pCanvas->LButtonDown(p, nullptr); });
}

int CScrapReference::ButtonUp(gCPoint point)
{
    // The capture ends before the tests below, so it is released even when no stroke was running,
    // as after a pan or a click.
    m_fCaptured = 0;
    if (!m_pCanvas || !m_pCanvas->StrokeInProgress())
        return kErrNone;
    // The point is not hit tested, so a stroke can end outside the picture.
    return m_pCanvas->LButtonUp(GetTranslatedLocation(point));
}

int CScrapReference::MouseMove(gCPoint point)
{
    // Moves are passed on whether or not a stroke runs; the canvas tells a hover from a stroke.
    return m_pCanvas ? m_pCanvas->MouseMove(GetTranslatedLocation(point)) : kErrNone;
}

int CScrapReference::Heartbeat(gCPoint point)
{
    // MouseMove lets the application run, which may beat again.
    if (m_fInHeartbeat || !m_pCanvas || !m_pCanvas->StrokeInProgress() || !m_pCanvas->StrokeTool())
        return kErrNone;
    // A nested beat finds the flag set and returns at once, so the same stroke is not entered
    // twice.
    m_fInHeartbeat = 1;
    const int rc = m_pCanvas->MouseMove(GetTranslatedLocation(point));
    m_fInHeartbeat = 0;
    return rc;
}

void CScrapReference::UpdateUndoRedoButton(int redraw)
{
    if (!m_pWindow)
        return;
    // Without a canvas both buttons show as inactive.
    const int undo = m_pCanvas && m_pCanvas->CanUndo(), redo = m_pCanvas && m_pCanvas->CanRedo();
    m_pWindow->SetTrayButton(kButtonUndo, undo, undo ? kOpacityActive : kOpacityInactive);
    m_pWindow->SetTrayButton(kButtonRedo, redo, redo ? kOpacityActive : kOpacityInactive);
    if (redraw)
        m_pWindow->RedrawTray();
}

void CScrapReference::InvalidateArea(gCRect r, int redraw)
{
    // The window may invalidate the area itself, and then nothing is left to do. The width is
    // tested because it divides below.
    if (!m_pWindow || !m_pPicture || m_pPicture->Width() <= 0 || m_pWindow->InvalidatePictureArea(r, redraw))
        return;
    const int32_t dx = int32_t(std::lround(m_ptContentOffset.x)), dy = int32_t(std::lround(m_ptContentOffset.y));
    // Widget pixels per picture pixel: zoom 2 with 320 content pixels for 640 picture pixels gives
    // 1. The offset comes off in picture pixels before this is applied.
    const double scale = m_rContentZoom * double(m_ptContentSize.x) / m_pPicture->Width();
    const auto shown = [scale](int32_t v) { return int32_t(std::lround(v * scale)); };
    m_pWindow->InvalidatePicture(
        gCRect{shown(r.left - dx), shown(r.top - dy), shown(r.right - dx), shown(r.bottom - dy)}, redraw);
}

int CScrapReference::HandleLocalButtonClick(int32_t control)
{
    if (!m_pCanvas)
        return control == kButtonMenu ? DoReferencePopupMenu() : kErrNone;
    // The history is asked before each step, so a click with nothing to undo or redo is a success,
    // not an error.
    switch (control) {
    case kButtonRedo:
        return m_pCanvas->CanRedo() ? m_pCanvas->DoUndoRedo(0, 1) : kErrNone;
    case kButtonUndo:
        return m_pCanvas->CanUndo() ? m_pCanvas->DoUndoRedo(1, 1) : kErrNone;
    case kButtonMenu:
        return DoReferencePopupMenu();
    default:
        return kErrNone;
    }
}

void CScrapReference::PopupMenuIds(std::vector<int64_t>& first, std::vector<int64_t>& second) const
{
    first.clear();
    second.clear();
    // The hidden-item list gets this id while the panel is not on screen.
    if (!m_pWindow || !m_pWindow->Visible())
        first.push_back(kItemHidden);
    if (!m_pCanvas || !m_pCanvas->CanRedo())
        second.push_back(kItemRedo);
    if (!m_pCanvas || !m_pCanvas->CanUndo())
        second.push_back(kItemUndo);
}

int CScrapReference::DoReferencePopupMenu()
{
    std::vector<int64_t> first, second;
    // Both this call and MenuID are virtual, so a subclass gets its own menu and lists here.
    PopupMenuIds(first, second);
    if (m_pWindow)
        m_pWindow->ShowPopupMenu(MenuID(), first, second);
    return kErrNone;
}

int CScrapReference::HandleLocalPopupSelection(int64_t menu, int64_t item)
{
    // This compares with the class's own constant, not with MenuID(), so a subclass with another
    // menu id must override this method.
    if (menu != kMenuID || !m_pCanvas)
        return kErrNone;
    if (item == kItemUndo)
        return m_pCanvas->CanUndo() ? m_pCanvas->DoUndoRedo(1, 1) : kErrNone;
    if (item == kItemRedo)
        return m_pCanvas->CanRedo() ? m_pCanvas->DoUndoRedo(0, 1) : kErrNone;
    if (item == kItemCopy)
        return m_pCanvas->CopyToClipboard();
    return kErrNone;
}

int CScrapReference::ProcessLocalData(int id, const void* sender, int64_t, int)
{
    // Each panel sends the same id, so the sender tells this panel's change from another's.
    if (id == kIdUndoStateChanged && sender == this)
        UpdateUndoRedoButton(1);
    return kErrNone;
}

void CScrapReference::SendUndoStateChanged()
{
    // The sender must be this panel, or ProcessLocalData ignores the message.
    gCCmdTarget::SetBackboneData(kIdUndoStateChanged, this, 0);
}
