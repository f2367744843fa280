/*
 * Keeps panels that show the document canvas in step with it. PrepareForShow stores the canvas and
 * enters the panel in m_aShown, which the static update methods walk and the destructor leaves.
 * Rendered areas gather in m_rcPending until a flush, asked for by the caller or brought on by a
 * layer, redraw or undo message. Undo and redo picked in the menu go to the document's history
 * through the backbone and the command host.
 */
#include "canvas/CSubCanvasReference.h"
#include "canvas/CCanvas.h"
#include "canvas/CReferenceWindow.h"
#include "canvas/CUICommandHost.h"
#include "canvas/CanvasPressSupport.h"
#include <algorithm>
#include <cmath>

namespace {

enum : int {
    kIdPeerChangedLayer = int(0xFF001298),
    kIdFullRedraw = int(0xFF001001),
    kIdUndoChangedLayer = int(0xFF001089),
};

bool IsEmpty(const gCRect& r) { return r.left >= r.right || r.top >= r.bottom; }

} // namespace

std::vector<CSubCanvasReference*> CSubCanvasReference::m_aShown;

CSubCanvasReference::CSubCanvasReference() : CScrapReference(kSubCanvasPanel, kTrayLayout) {}

CSubCanvasReference::~CSubCanvasReference()
{
    // Without this the shared list would keep a dangling pointer for the next update. It does
    // nothing for a panel that was never shown.
    m_aShown.erase(std::remove(m_aShown.begin(), m_aShown.end(), this), m_aShown.end());
}

int CSubCanvasReference::UpdateShownPanels(CCanvas* canvas, const gCRect& r, int flush)
{
    // No panel may be shown or destroyed during the walk, since changing the list would invalidate
    // the iteration.
    for (CSubCanvasReference* panel : m_aShown)
        if (const int rc = panel->UpdateSubCanvasReferences(canvas, r, flush))
            return rc;
    return kErrNone;
}

int CSubCanvasReference::UpdateShownPanelsResize(CCanvas* canvas)
{
    for (CSubCanvasReference* panel : m_aShown)
        if (const int rc = panel->UpdateSubCanvasResizeCanvas(canvas))
            return rc;
    return kErrNone;
}

gCPoint CSubCanvasReference::FittedSize(int32_t width, int32_t height)
{
    if (width <= kMaxSide && height <= kMaxSide)
        return gCPoint{width, height};
    // The same rule as SetPicture: 1600 x 800 gives min(0.2, 0.4), so 320 x 160.
    const double scale = std::min(double(kMaxSide) / width, double(kMaxSide) / height);
    return gCPoint{int32_t(std::lround(width * scale)), int32_t(std::lround(height * scale))};
}

int CSubCanvasReference::PrepareForShow(int, int, int64_t value)
{
    m_pDocCanvas = reinterpret_cast<CCanvas*>(value);
    // A panel shown again keeps its single entry; a second one would update it twice.
    if (std::find(m_aShown.begin(), m_aShown.end(), this) == m_aShown.end())
        m_aShown.push_back(this);
    if (!m_pPicture && m_pDocCanvas) {
        SetPicture(m_pDocCanvas->CanvasImage(), kMaxSide);
        m_rContentZoom = 1.0f;
    }
    return kErrNone;
}

int CSubCanvasReference::UpdateSubCanvasReferences(CCanvas* canvas, const gCRect& r, int flush)
{
    // The static methods call every shown panel, so one that shows another canvas must ignore the
    // call.
    if (!canvas || canvas != m_pDocCanvas)
        return kErrNone;
    // An empty area is replaced, not joined, as its zero corner would stretch the union to the
    // origin. Otherwise {0, 0, 10, 10} and {20, 5, 30, 15} become {0, 0, 30, 15}.
    if (IsEmpty(m_rcPending))
        m_rcPending = r;
    else
        m_rcPending = gCRect{std::min(m_rcPending.left, r.left), std::min(m_rcPending.top, r.top),
                             std::max(m_rcPending.right, r.right), std::max(m_rcPending.bottom, r.bottom)};
    if (flush) {
        InvalidateArea(m_rcPending, 1);
        m_rcPending = gCRect{};
    }
    return kErrNone;
}

int CSubCanvasReference::UpdateSubCanvasResizeCanvas(CCanvas* canvas)
{
    if (!canvas || canvas != m_pDocCanvas)
        return kErrNone;
    // The picture and view are set before InvalidateArea, which computes with the new content
    // size, zoom and offset. The interface scale belongs to the window and is kept.
    SetPicture(canvas->CanvasImage(), kMaxSide);
    SetContentView(1.0f, gCRPoint{}, m_rInterfaceScale);
    InvalidateArea(gCRect{0, 0, canvas->Width(), canvas->Height()}, 1);
    SendUndoStateChanged();
    return kErrNone;
}

void CSubCanvasReference::FlushPending()
{
    // Joining the pending area with itself leaves it unchanged, so the call only forces the flush.
    if (!IsEmpty(m_rcPending))
        (void)UpdateSubCanvasReferences(m_pDocCanvas, m_rcPending, 1);
}

int CSubCanvasReference::ProcessLocalData(int id, const void* sender, int64_t value, int set)
{
    switch (id) {
    case canvaspress::kIdLayerChanged:
    case kIdPeerChangedLayer:
        // Messages from other canvases go on to the base class.
        if (!m_pDocCanvas || sender != m_pDocCanvas)
            break;
        FlushPending();
        SendUndoStateChanged();
        return kErrNone;
    case kIdFullRedraw:
        if (!m_pDocCanvas)
            break;
        // The whole canvas covers whatever was pending, so the old area can be overwritten.
        m_rcPending = gCRect{0, 0, m_pDocCanvas->Width(), m_pDocCanvas->Height()};
        FlushPending();
        SendUndoStateChanged();
        return kErrNone;
    case kIdUndoChangedLayer:
        FlushPending();
        break;
    default:
        break;
    }
    return CScrapReference::ProcessLocalData(id, sender, value, set);
}

int CSubCanvasReference::HandleLocalButtonClick(int32_t control)
{
    // kButtonMenu is this class's own constant, which hides the base's different value.
    return control == kButtonMenu ? DoReferencePopupMenu() : kErrNone;
}

void CSubCanvasReference::PopupMenuIds(std::vector<int64_t>& first, std::vector<int64_t>& second) const
{
    // Nothing is greyed here; whether a step exists is asked when the item is picked.
    first.clear();
    second.clear();
    if (!m_pWindow || !m_pWindow->Visible())
        first.push_back(kItemHidden);
}

int CSubCanvasReference::HandleLocalPopupSelection(int64_t menu, int64_t item)
{
    if (menu != kMenuID || (item != kItemUndo && item != kItemRedo))
        return kErrNone;
    // The document's history moves only when it has a step to take.
    int32_t can = 0;
    // can starts at 0, so a question that nobody answers counts as no.
    gCCmdTarget::GetBackboneData(item == kItemUndo ? kIdCanUndo : kIdCanRedo, &can, sizeof can);
    if (can)
        (void)CUICommandHost::Execute(item == kItemUndo ? CUICommandHost::kCmdUndo : CUICommandHost::kCmdRedo, nullptr, nullptr);
    return kErrNone;
}

int CSubCanvasReference::ParseBlock(gCStream&, uint32_t id, uint64_t& length)
{
    // The panel keeps no picture: its header has no payload and an old
    // source block is skipped.
    if (id == kHeaderBlockID)
        length = 0;
    // Other blocks keep their length, and nothing is read from the stream here.
    return kErrNone;
}
