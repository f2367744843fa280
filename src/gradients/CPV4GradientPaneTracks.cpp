// The gradient editor's preview and tracks: drawing the handles, and the
// presses that select, add and drag points.
#include "gradients/CPV4GradientPane.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CModalScope.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5SampleControl.h"
#include "ui/UIUnits.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// A handle is 11 units wide; a press within 6 of its centre takes it.
constexpr int kHandleHalf = 5, kReach = 6;
constexpr uint32_t kTrackColour = 0xFFD8D8D8, kHandleBorder = 0xFF505050, kSelectedBorder = 0xFF1E64FF;

CImage* Lockable(CImWidget* widget)
{
    CImage* image = widget ? widget->Image() : nullptr;
    if (!image || !image->IsValid() || (image->IsCompressed() && image->Decompress() != kErrNone))
        return nullptr;
    return image;
}

uint32_t Channel(float v) { return uint32_t(std::clamp(RoundToInt(v * 255.0f), 0, 255)); }

uint32_t Packed(float r, float g, float b) { return 0xFF000000u | Channel(r) << 16 | Channel(g) << 8 | Channel(b); }

// The colour a handle shows: a colour point's colour in effect, an alpha
// point's opacity as a grey.
uint32_t HandleColour(const CGradientManager::CPVGradientPointBase& base, int32_t track)
{
    if (track == CGradientEdit::kAlphaTrack) {
        const float o = static_cast<const CGradientManager::CPVAlphaPoint&>(base).m_rOpacity;
        return Packed(o, o, o);
    }
    float rgb[3];
    static_cast<const CGradientManager::CPVGradientPoint&>(base).ActualColour(rgb);
    return Packed(rgb[0], rgb[1], rgb[2]);
}

void FillBox(CImNav& nav, int left, int top, int right, int bottom, uint32_t colour)
{
    for (int y = std::max(top, 0); y < std::min(bottom, int(nav.m_nHeight)); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(nav.Row(y));
        for (int x = std::max(left, 0); x < std::min(right, int(nav.m_nWidth)); ++x)
            row[x] = colour;
    }
}

// A midpoint handle: a diamond across the middle of the track, the width
// of its reach either side of the centre (pixels).
void FillDiamond(CImNav& nav, int centre, int half, uint32_t colour)
{
    const int middle = int(nav.m_nHeight) / 2;
    for (int dy = -half; dy <= half; ++dy) {
        const int spread = half - std::abs(dy);
        FillBox(nav, centre - spread, middle + dy, centre + spread + 1, middle + dy + 1, colour);
    }
}

} // namespace

int CPV4GradientPane::RenderPreview()
{
    CImage* image = Lockable(m_pPreview);
    if (!image)
        return kErrCreateObject;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrCreateObject;
    (void)m_Edit.Gradient().RenderProxy(nav, 0, 1, 1);
    m_pPreview->InvalidateClient(1);
    return kErrNone;
}

int CPV4GradientPane::RenderTrack(int32_t track)
{
    CImWidget* widget = track == CGradientEdit::kAlphaTrack ? m_pTracks[1] : m_pTracks[0];
    CImage* image = Lockable(widget);
    if (!image)
        return kErrCreateObject;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrCreateObject;
    nav.Fill(CPixel(kTrackColour));
    const int width = UIUnits::Width(widget);
    const int h = int(nav.m_nHeight);
    const auto px = [&](int units) { return Scaled(*widget, units); };
    for (int i = 0; i < m_Edit.Count(track); ++i)
        if (const int centre = m_Edit.MidpointCentre(track, i, width); centre >= 0)
            FillDiamond(nav, px(centre), px(CGradientEdit::kMidpointReach), kHandleBorder);
    for (int i = 0; i < m_Edit.Count(track); ++i) {
        const auto* point = m_Edit.PointAt(track, i);
        const bool selected = track == m_Edit.SelectedTrack() && point->m_nUniqueID == m_Edit.SelectedID();
        const int centre = CGradientEdit::HandleCentre(point->m_rPosition, width);
        const int left = px(centre - kHandleHalf), right = px(centre + kHandleHalf + 1);
        FillBox(nav, left, 0, right, h, selected ? kSelectedBorder : kHandleBorder);
        const int inset = px(selected ? 3 : 1);
        FillBox(nav, left + inset, inset, right - inset, h - inset, HandleColour(*point, track));
    }
    widget->InvalidateClient(1);
    return kErrNone;
}

void CPV4GradientPane::SetSlider(int32_t id, float value)
{
    if (CPV3Control* slider = GetControl(id))
        (void)slider->ProcessData(CPV2Control::kDataValue, this, int64_t(intptr_t(&value)), 1);
}

// Only the group of the selected point's kind shows; its delete button
// offers itself while more than two points of that kind remain.
int CPV4GradientPane::ShowControls()
{
    const int32_t track = m_Edit.SelectedTrack();
    const auto* point = m_Edit.PointAt(track, m_Edit.SelectedIndex());
    for (int32_t t : {CGradientEdit::kColourTrack, CGradientEdit::kAlphaTrack})
        if (m_pGroups[t])
            (void)m_pGroups[t]->SetVisibility(point && t == track ? 1 : 0, 1);
    if (!point)
        return kErrNone;
    const bool colour = track == CGradientEdit::kColourTrack;
    SetSlider(colour ? kColourLocation : kAlphaLocation, point->m_rPosition);
    if (!colour)
        SetSlider(kOpacity, static_cast<const CGradientManager::CPVAlphaPoint*>(point)->m_rOpacity);
    if (CPV3Control* remove = GetControl(colour ? kColourDelete : kAlphaDelete))
        (void)remove->SetActive(m_Edit.CanDeleteByButton() ? 1 : 0, 1, 1);
    // The first point's midpoint lies before the gradient begins: it does nothing.
    SetSlider(kMidpoint, point->m_rMidpoint);
    if (CPV3Control* midpoint = GetControl(kMidpoint))
        (void)midpoint->SetActive(m_Edit.SelectedIndex() > 0 ? 1 : 0, 1, 1);
    return kErrNone;
}

void CPV4GradientPane::ShowSamples()
{
    const auto show = [this](int32_t id, CPixel colour) {
        if (CPV3Control* sample = GetControl(id))
            (void)sample->ProcessData(CPV5SampleControl::kDataSampleColour, this, int64_t(intptr_t(&colour)), 1);
    };
    for (auto [id, data] : {std::pair{kMainSample, kDataMainPixel}, std::pair{kSecondarySample, kDataSecondaryPixel}}) {
        uint32_t pixel = 0xFF000000u;
        (void)GetBackboneData(data, &pixel, sizeof pixel);
        show(id, CPixel(pixel | 0xFF000000u));
    }
    if (const auto* point = m_Edit.PointAt(CGradientEdit::kColourTrack, m_Edit.SelectedTrack() == CGradientEdit::kColourTrack
                                                                            ? m_Edit.SelectedIndex()
                                                                            : -1))
        show(kPointSample, CPixel(HandleColour(*point, CGradientEdit::kColourTrack)));
}

int CPV4GradientPane::Refresh(int)
{
    (void)RenderPreview();
    (void)RenderTrack(CGradientEdit::kColourTrack);
    (void)RenderTrack(CGradientEdit::kAlphaTrack);
    ShowSamples();
    return ShowControls();
}

uint32_t CPV4GradientPane::PressTrack(int32_t track, int x, int width)
{
    int nearest = -1, distance = kReach + 1;
    for (int i = 0; i < m_Edit.Count(track); ++i) {
        const int d = std::abs(CGradientEdit::HandleCentre(m_Edit.PointAt(track, i)->m_rPosition, width) - x);
        if (d < distance)
            nearest = i, distance = d;
    }
    m_nHeldMidpoint = nearest < 0 ? m_Edit.MidpointNear(track, x, width) : -1;
    if (nearest >= 0)
        (void)m_Edit.Select(track, m_Edit.PointAt(track, nearest)->m_nUniqueID);
    else if (m_nHeldMidpoint < 0 && m_Edit.AddPoint(track, CGradientEdit::TrackFraction(x, width)) != kErrNone)
        return CGradientEdit::kNoPoint;
    (void)Refresh(1);
    return m_Edit.SelectedID();
}

int CPV4GradientPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    switch (control->ControlID()) {
    case kColourTrack:
    case kAlphaTrack: return DragHandle(control);
    default: return kErrNone;
    }
}

// A press selects the handle under it (or adds a point there) and, while
// the button stays down, the point follows the pointer along the track; a
// midpoint handle taken instead follows it between its two points, less
// the offset at which it was taken.
int CPV4GradientPane::DragHandle(CPV3Control* control)
{
    CWidget* widget = control->Widget();
    CAppBase* app = CAppBase::m_pApp;
    if (!widget || !app)
        return kErrHandled;
    const int32_t track = control->ControlID() == kAlphaTrack ? CGradientEdit::kAlphaTrack : CGradientEdit::kColourTrack;
    const int width = UIUnits::Width(widget);
    // Where the press was, not where the pointer is by now: on a busy
    // desktop the pointer is already on its way, and the handle it left
    // would stay behind while a new point is added where it got to.
    gCPoint at = app->EventCursorLoc();
    widget->DesktopToUILocal(at);
    if (PressTrack(track, at.x, width) == CGradientEdit::kNoPoint)
        return kErrHandled;
    int lastX = at.x;
    const int midpoint = m_nHeldMidpoint;
    const int grabbed = midpoint > 0 ? at.x - m_Edit.MidpointCentre(track, midpoint, width) : 0;
    TrackLeftButton(widget, ETrackPump::kHeartbeat, [&] {
        // The pointer where the handled events put it: a drag that lags
        // behind must not jump to where the hand has gone since.
        gCPoint now = app->EventCursorLoc();
        widget->DesktopToUILocal(now);
        if (now.x == lastX)
            return;
        lastX = now.x;
        const int span = width - 2 * CGradientEdit::kTrackMargin;
        if (midpoint > 0)
            (void)m_Edit.DragMidpoint(track, midpoint, now.x - grabbed, width);
        else
            (void)m_Edit.MoveSelected(float(std::clamp(now.x - CGradientEdit::kTrackMargin, 0, span)) / float(span));
        (void)Refresh(1);
    });
    return kErrHandled;
}
