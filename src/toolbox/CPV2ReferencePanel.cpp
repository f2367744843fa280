// A scrap or view window: the panel that is its picture, the mouse on it,
// its tray buttons and menu, and its stored block.
#include "app/CCursorHost.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CScrapReference.h"
#include "canvas/CSubCanvasReference.h"
#include "framework/CAppBase.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CRefBlock.h"
#include "toolbox/CRefPanelHost.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <new>

// Once TakePanel has stored a panel, its picture is the source; before that, and in a window
// without a panel, it is the window's own image. The result can be null, so callers test it.
CImage* CPV2Reference::SourceImage() const
{
    return m_pPanel ? m_pPanel->Picture() : m_pSourceImage.get();
}

// The stored rotation goes into m_rBaseRotation, not into m_View.rRotation, which UpdateFromScript
// sets. The stored id becomes m_nLastUID and does not replace the window's present id.
void CPV2Reference::TakeStored(const CRefBlock& block)
{
    m_nLastUID = block.nLastUID;
    m_rBaseRotation = block.rRotation;
    m_ptSize = block.ptSize;
    m_rptLocation = block.rptLocation;
    m_View.rZoom = block.rZoom;
    m_View.ptOffset = block.rptOffset;
}

// The panel is built in a local and moved into m_pPanel only when every step has succeeded, so an
// early return leaves m_pPanel as it was. By then m_pHost may already be replaced, and the block's
// values taken.
int CPV2Reference::TakePanel(SCreate& create)
{
    // A view shows the painting's canvas, which it must have.
    if (m_nKind == kKindView && !create.pCanvas)
        return kErrBadParam;
    std::unique_ptr<CScrapReference> panel(m_nKind == kKindView ? new (std::nothrow) CSubCanvasReference
                                                                 : new (std::nothrow) CScrapReference);
    m_pHost.reset(new (std::nothrow) CRefPanelHost(*this));
    if (!panel || !m_pHost)
        return kErrOutOfMemory;
    // The panel gets a bare pointer while m_pHost keeps ownership, so the host has to live as long
    // as the panel uses it.
    panel->SetWindow(m_pHost.get());
    if (create.pBlock) {
        TakeStored(*create.pBlock);
        const auto parse = [&panel](gCStream& stream, uint32_t tag, uint64_t& length) {
            return panel->ParseBlock(stream, tag, length);
        };
        // The panel reads its own stored part before PrepareForShow. A non-zero code ends the
        // opening, and the local panel is deleted on return.
        if (const int rc = create.pBlock->ReplayOwn(parse); rc)
            return rc;
    }
    // The canvas pointer travels as an integer; without a canvas it is 0.
    if (const int rc = panel->PrepareForShow(0, 0, int64_t(reinterpret_cast<intptr_t>(create.pCanvas))); rc)
        return rc;
    m_pPanel = std::move(panel);
    // A window from a block keeps the size TakeStored gave it; a new one takes the size of its
    // content.
    if (!create.pBlock)
        m_ptSize = m_pPanel->ContentSize();
    return kErrNone;
}

// Needs a panel. The block owns the new memory file, even when the write fails, so the returned
// code decides whether its content may be used.
int CPV2Reference::SavePanel(CRefBlock& block)
{
    block.pOwn.reset(new (std::nothrow) gCMemFile);
    if (!block.pOwn)
        return kErrOutOfMemory;
    return m_pPanel->PersistReferenceSource(*block.pOwn);
}

// Turns a frame pixel into a picture point, or returns false and leaves the point alone. The inset
// replaces the scaled border by the plain one: at scale 2 the border is 20 pixels and the inset 10
// * (1 - 2) = -10, so pixel 20 becomes 10. The floor of 0.01 keeps the inset at 9.9 or less.
bool CPV2Reference::FrameToPicture(gCPoint framePixel, gCRPoint& picture) const
{
    if (!m_pFrame || !m_View.Valid())
        return false;
    // The picture's border is 10 units wide: in pixels at the frame's scale.
    const float inset = CRefGeometry::kBorder * (1 - std::max(m_pFrame->UIScale(), 0.01f));
    picture = m_View.FrameToSource({float(framePixel.x) + inset, float(framePixel.y) + inset});
    return true;
}

// The area is in source pixels. That part of the display image is rebuilt first and then the same
// part of the widget is invalidated, so the redraw finds the new pixels.
void CPV2Reference::ShowPictureArea(const gCRect& area, int redraw)
{
    CImage* source = SourceImage();
    CImage* display = DisplayImage();
    if (!source || !display)
        return;
    // A picture of another size (the painting was resized) is shown whole
    // again, the frame fitted to it.
    if (float(source->Width()) != m_View.ptSource.x || float(source->Height()) != m_View.ptSource.y) {
        m_View.rZoom = 1;
        m_View.ptOffset = {};
        // The border counts on both sides: content of 300 by 200 asks for a frame of 320 by 220.
        const gCPoint content = m_pPanel->ContentSize();
        (void)Resize(CRefGeometry::MinFrame(
            {content.x + 2 * CRefGeometry::kBorder, content.y + 2 * CRefGeometry::kBorder}, content));
        if (redraw)
            m_pImageWidget->InvalidateTotal(1);
        return;
    }
    // The offset is taken off so that the area counts from the visible corner: with an offset of
    // 30, a left edge at 100 becomes 70.
    const gCRPoint o = m_View.ClampedOffset();
    const gCRRect shifted{float(area.left) - o.x, float(area.top) - o.y, float(area.right) - o.x,
                          float(area.bottom) - o.y};
    if (RefDisplay::Rebuild(*display, *source, m_View, shifted, m_pGrid.get()) != kErrNone)
        return;
    // Display pixels per source pixel. A 400 wide source in a 200 wide display at zoom 1 gives
    // 0.5, so a shifted left edge of 70 lands on 35 and invalidation starts at 34.
    const double kx = double(m_View.ptDisplay.x) / m_View.ptSource.x * m_View.rZoom,
                 ky = double(m_View.ptDisplay.y) / m_View.ptSource.y * m_View.rZoom;
    // One pixel round it for the stretch's rounding.
    m_pImageWidget->InvalidateArea({RoundHalfAway(shifted.left * kx) - 1, RoundHalfAway(shifted.top * ky) - 1,
                                    RoundHalfAway(shifted.right * kx) + 1, RoundHalfAway(shifted.bottom * ky) + 1},
                                   redraw);
}

// The user pointer must be the CPV2Reference itself, since it is cast back without a check. With
// Alt down the press goes to FrameAction and the panel never sees it, so no stroke starts.
int CPV2Reference::PanelDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    auto* self = static_cast<CPV2Reference*>(user);
    if (!self || !self->m_pPanel)
        return kErrNone;
    CCursorHost::Get().Rollover(nullptr, nullptr, 1);
    // Alt picks a colour, or the clone brush's source, as on a picture window.
    if (CAppBase::m_pApp && CAppBase::m_pApp->IsAltKeyDown())
        return self->FrameAction();
    return self->m_pPanel->ButtonDown(point);
}

int CPV2Reference::PanelUp(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    auto* self = static_cast<CPV2Reference*>(user);
    CCursorHost::Get().Rollover(nullptr, nullptr, 1);
    // The code is held back so that the keyboard is handed over before returning, whatever the
    // panel answers.
    const int rc = self && self->m_pPanel ? self->m_pPanel->ButtonUp(point) : int(kErrNone);
    // The painter goes on with the main window's shortcuts after a stroke here.
    KeepKeyboardOnMain();
    return rc;
}

int CPV2Reference::PanelMove(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    auto* self = static_cast<CPV2Reference*>(user);
    return self && self->m_pPanel ? self->m_pPanel->MouseMove(point) : int(kErrNone);
}

// A stroke goes on growing while the pen rests.
int CPV2Reference::PanelBeat(void* user, CWidget* widget)
{
    auto* self = static_cast<CPV2Reference*>(user);
    if (!self || !self->m_pPanel || !widget || !CAppBase::m_pApp)
        return kErrNone;
    // A beat brings no point of its own, so the cursor's place is read from the application and
    // converted to the widget's coordinates in place.
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    widget->DesktopToLocal(at);
    return self->m_pPanel->Heartbeat(at);
}

// Every message goes on to the panel, also one that was just announced for the window, and the
// panel's code is the result.
int CPV2Reference::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    if (!m_pPanel)
        return kErrNone;
    // The panel's own change shows in the references pane as the window's.
    if (id == kDataChanged && data == m_pPanel.get())
        (void)SetBackboneData(kDataChanged, this, 0);
    return m_pPanel->ProcessLocalData(id, data, size, set);
}

// --- CRefPanelHost ---

CWidget* CRefPanelHost::FrameWidget()
{
    return m_Window.m_pFrame;
}

// Here the area is in the image widget's pixels and nothing is rebuilt; InvalidatePictureArea
// takes picture pixels and rebuilds the display first.
void CRefPanelHost::InvalidatePicture(const gCRect& area, int redraw)
{
    if (m_Window.m_pImageWidget)
        m_Window.m_pImageWidget->InvalidateArea(area, redraw);
}

bool CRefPanelHost::InvalidatePictureArea(const gCRect& area, int redraw)
{
    m_Window.ShowPictureArea(area, redraw);
    return true;
}

void CRefPanelHost::SetTrayButton(int32_t id, int active, int opacity)
{
    // The tray or the button may be absent, and then the call does nothing. Opacity is clamped
    // before the cast, as a negative value would turn into a huge unsigned one: -5 gives 0 and 300
    // gives 255.
    CWidget* button = m_Window.m_pTray ? m_Window.m_pTray->FindByID(uint32_t(id)) : nullptr;
    if (!button)
        return;
    button->SetActive(active);
    (void)button->SetOpacity(uint32_t(std::clamp(opacity, 0, 255)), 0);
}

void CRefPanelHost::RedrawTray()
{
    if (m_Window.m_pTray)
        m_Window.m_pTray->InvalidateTotal(1);
}

void CRefPanelHost::ShowPopupMenu(int32_t textList, const std::vector<int64_t>& first,
                                  const std::vector<int64_t>& second)
{
    // The panel's list is const and the grid belongs to the window, so the grid's tick is added to
    // a copy.
    std::vector<int64_t> ticked = first;
    if (m_Window.m_pGrid && m_Window.m_pGrid->Visible())
        ticked.push_back(int64_t(CPV2Reference::kItemGrid));
    (void)m_Window.ShowMenu(textList, ticked, second, nullptr);
}

int CRefPanelHost::PanView()
{
    // The change is reported after the loop has ended, even when the loop returns an error.
    const int rc = m_Window.ContentLoop(false);
    m_Window.Changed();
    return rc;
}

int CRefPanelHost::ImageClick()
{
    return m_Window.FrameAction();
}

bool CRefPanelHost::Visible() const
{
    return m_Window.m_fShown != 0;
}

bool CRefPanelHost::FrameToPicture(gCPoint point, gCRPoint& picture) const
{
    return m_Window.FrameToPicture(point, picture);
}
