// The clone source marker: a small image over the canvas that shows where
// the source is, and fades out while nothing moves it.
#include "brushes/CCloneBrush.h"
#include "base/ErrorCodes.h"
#include "brushes/CCloneReference.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kMarkerContainer = 100912;
constexpr uint32_t kMarkerImage = 150600;
// The fade: fully opaque for its first part (values above 255), then out.
constexpr float kFadeStart = 800;
// From 800 to 0 takes 87.5 steps, or 3.5 s at 40 ms each; about 60 of them pass before the value
// falls below 255 and the image starts to fade.
constexpr float kFadeStep = -9.142857f;
constexpr float kFadeMs = 40;

// Null while there is no main window, its backdrop is of another class, or the container is not in
// it.
CWidget* MarkerContainer()
{
    CWindowBase* window = CWindowBase::AppWindow();
    auto* backdrop = window ? dynamic_cast<CBackdrop*>(window->Backdrop()) : nullptr;
    return backdrop ? backdrop->FindByID(kMarkerContainer) : nullptr;
}

gCPoint CanvasToView(const CCanvas& canvas, float x, float y)
{
    CTabletPoint pt;
    pt.x = x, pt.y = y;
    canvas.UnTranslate(pt);
    return gCPoint{int32_t(std::lround(pt.x)), int32_t(std::lround(pt.y))};
}

} // namespace

// Finds the marker in the main window, or makes it there: 0, or 24 when it
// cannot be made (the next beat tries again).
int CCloneBrush::FindMarker()
{
    CWidget* container = MarkerContainer();
    // Not an error: the pointer stays null, which Heartbeat tests apart from the code.
    if (!container)
        return kErrNone;
    // An image already in the container is taken over, so another clone brush does not add a
    // second one.
    m_pSourceMarker = dynamic_cast<CImWidget*>(container->FindByID(kMarkerImage));
    if (m_pSourceMarker)
        return kErrNone;
    CImWidget* marker = CImWidget::CreateFromRes(int(kMarkerImage), nullptr, nullptr, container->UIScale());
    if (!marker)
        return kErrCreateObject;
    if (const int rc = container->AddChild(marker, 0); rc != kErrNone) {
        // The container did not take the widget, so it is still ours to delete; after a successful
        // add the tree owns it.
        delete marker;
        return kErrCreateObject;
    }
    m_pSourceMarker = marker;
    RestartFade();
    return kErrNone;
}

int CCloneBrush::Heartbeat()
{
    if (!m_pSourceMarker) {
        if (const int rc = FindMarker(); rc != kErrNone || !m_pSourceMarker)
            return rc;
    }
    // Only copy 0 drives the marker; the other symmetry copies have their own positions and would
    // pull the one image about.
    if (m_nSymmetryCopy != 0)
        return kErrNone;
    gCPoint centre;
    if (!MarkerCentre(centre))
        return kErrNone;
    // Placing comes before fading, so a move that restarts the fade shows at full opacity in the
    // same beat.
    PlaceMarker(centre);
    ShowFade();
    return kErrNone;
}

// Where the marker goes, in the canvas widget's coordinates: the point
// being copied, the source point, or the pointer while there is no source.
bool CCloneBrush::MarkerCentre(gCPoint& centre)
{
    CCanvas* active = nullptr;
    GetBackboneData(int(kCanvasItself), &active, sizeof active);
    if (!active)
        return false;
    const gCPoint tool = gCPoint{int32_t(std::lround(m_ptCurrent.x)), int32_t(std::lround(m_ptCurrent.y))};
    const bool fSource = m_pSource && (m_ptSource.x != kUnset || m_ptSource.y != kUnset) && !SourceKeyHeld();
    if (!fSource) {
        centre = CanvasToView(*active, m_ptCurrent.x, m_ptCurrent.y);
        return true;
    }
    gCPoint s = m_ptSource;
    // The source point follows the tool from the anchor: source (100, 50), anchor (300, 200) and
    // tool (310, 205) give (110, 55).
    if ((active->StrokeInProgress() || m_fAligned) && Anchored()) {
        s = gCPoint{m_ptSource.x + tool.x - m_ptAnchor.x, m_ptSource.y + tool.y - m_ptAnchor.y};
    } else if (tool.x != m_ptMarkerTool.x || tool.y != m_ptMarkerTool.y) {
        // Here the marker rests on the source point, so PlaceMarker sees no move; the tool's own
        // movement has to restart the fade.
        m_ptMarkerTool = tool;
        RestartFade();
    }
    // When the reference reports false, Heartbeat leaves the marker's place and opacity as they
    // are.
    if (CCloneReference* reference = SourceReference())
        return reference->MarkerPoint(gCRPoint{float(s.x), float(s.y)}, centre);
    // SourceCanvas cannot be null here: m_pSource is set and the reference case has returned.
    centre = CanvasToView(*SourceCanvas(), float(s.x), float(s.y));
    return true;
}

void CCloneBrush::PlaceMarker(gCPoint centre)
{
    const gCPoint at{centre.x - m_pSourceMarker->Width() / 2, centre.y - m_pSourceMarker->Height() / 2};
    // Returning early for an unchanged place lets the fade run on; otherwise each beat would
    // restart it and the marker would never disappear.
    if (m_fMarkerPlaced && at.x == m_ptMarkerAt.x && at.y == m_ptMarkerAt.y)
        return;
    // SetPosition is given units before UI scaling: 300 at scale 1.5 becomes 200. The lower bound
    // keeps a zero scale from dividing.
    const float scale = std::max(m_pSourceMarker->UIScale(), 0.01f);
    m_pSourceMarker->SetPosition(int(std::lround(float(at.x) / scale)), int(std::lround(float(at.y) / scale)), 1);
    RestartFade();
    m_ptMarkerAt = at;
    m_fMarkerPlaced = true;
}

void CCloneBrush::RestartFade()
{
    // Every field is set again because the header's initial values describe a different ramp, from
    // 0 to 1.
    m_tsMarkerFade.m_rStart = m_tsMarkerFade.m_rCurrent = kFadeStart;
    m_tsMarkerFade.m_rEnd = 0;
    m_tsMarkerFade.m_rStepSize = kFadeStep;
    m_tsMarkerFade.m_rMsPerStep = kFadeMs;
    m_tsMarkerFade.m_nCurveType = 1;
    m_tsMarkerFade.m_Timer.StartTimer();
    m_tsMarkerFade.m_fRunning = 1;
}

void CCloneBrush::ShowFade()
{
    const float value = m_tsMarkerFade.m_fRunning ? m_tsMarkerFade.CalcVal() : m_tsMarkerFade.m_rCurrent;
    // Values from 800 down to 255 all clamp to 255, which makes the opaque hold; anything that
    // rounds to 0 hides the widget.
    const uint32_t opacity = uint32_t(std::clamp(std::lround(value), 0L, 255L));
    const int visible = opacity >= 1 ? 1 : 0;
    // The setters are called only on a change, so a marker that has faded out costs no further
    // updates.
    if (m_pSourceMarker->Visible() != visible)
        m_pSourceMarker->SetVisibility(visible, 1);
    if (m_pSourceMarker->Opacity() != opacity)
        m_pSourceMarker->SetOpacity(opacity, 1);
}
