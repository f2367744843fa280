/*
 * Edits a copy of a gradient as two tracks of points, colour and alpha, with one point selected.
 * SetFrom starts an edit: it fills the copy, completes tracks with fewer than two points, numbers
 * the points and selects the first colour point. The selection is a track and a unique id instead
 * of an index, since adding, moving or deleting points can shift indexes. Most edits act on that
 * selection and return kErrHandled when it does not suit them; the track and midpoint methods
 * translate between pixels and fractions of a track.
 */
#include "gradients/CGradientEdit.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include <algorithm>
#include <cstdlib>

namespace {

using CPVGradientPoint = CGradientManager::CPVGradientPoint;
using CPVAlphaPoint = CGradientManager::CPVAlphaPoint;

float Unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

CPVGradientPoint ColourPoint(float position, int32_t type, const float* aRGB)
{
    CPVGradientPoint point;
    point.m_rPosition = position;
    point.m_nColourType = type;
    // Points of the main and secondary colour types are made without a colour and keep the default
    // one.
    if (aRGB)
        for (int i = 0; i < 3; ++i)
            point.m_aColour[i] = Unit(aRGB[i]);
    return point;
}

CPVAlphaPoint AlphaPoint(float position, float opacity)
{
    CPVAlphaPoint point;
    point.m_rPosition = position;
    point.m_rOpacity = Unit(opacity);
    return point;
}

// The far end from a lone point: 0 when it lies at 0.5 or beyond, else 1.
float PartnerPosition(float position) { return position >= 0.5f ? 0.0f : 1.0f; }

} // namespace

void CGradientEdit::SetFrom(const CPVGradient& gradient)
{
    m_Gradient = gradient;
    CPVGradient& g = m_Gradient;
    // A lone colour point gets a partner at the far end, with the colour PointAt gives there
    // before the insertion. A point at 0.3 gets its partner at 1, one at 0.5 at 0.
    if (g.m_aColourPoints.GetSize() == 1) {
        const float at = PartnerPosition(g.m_aColourPoints[0].m_rPosition);
        const auto c = g.PointAt(at, 0);
        const float rgb[3] = {c.m_rRed, c.m_rGreen, c.m_rBlue};
        (void)g.m_aColourPoints.AddKey(ColourPoint(at, CPVGradientPoint::kOwnColour, rgb));
    } else if (g.m_aColourPoints.GetSize() == 0) {
        (void)g.m_aColourPoints.AddKey(ColourPoint(0, CPVGradientPoint::kMainColour, nullptr));
        (void)g.m_aColourPoints.AddKey(ColourPoint(1, CPVGradientPoint::kSecondaryColour, nullptr));
    }
    // The alpha track is completed in the same way; without any points it becomes fully opaque
    // from end to end.
    if (g.m_aAlphaPoints.GetSize() == 1) {
        const float at = PartnerPosition(g.m_aAlphaPoints[0].m_rPosition);
        (void)g.m_aAlphaPoints.AddKey(AlphaPoint(at, g.PointAt(at, 0).m_rAlpha));
    } else if (g.m_aAlphaPoints.GetSize() == 0) {
        (void)g.m_aAlphaPoints.AddKey(AlphaPoint(0, 1));
        (void)g.m_aAlphaPoints.AddKey(AlphaPoint(1, 1));
    }
    // The ids are given out only now, so that the added points get theirs too and the selection
    // below refers to a final id.
    g.SetUniqueIDs();
    m_nTrack = kColourTrack;
    m_nSelected = g.m_aColourPoints[0].m_nUniqueID;
}

float CGradientEdit::TrackFraction(int x, int trackWidth)
{
    // A track no wider than its two margins has no usable length. The -1 lies outside 0 to 1, so
    // AddPoint refuses it, as it does any x beyond the margins.
    if (trackWidth <= 2 * kTrackMargin)
        return -1;
    return float(x - kTrackMargin) / float(trackWidth - 2 * kTrackMargin);
}

int CGradientEdit::HandleCentre(float position, int trackWidth)
{
    // The -1 puts position 1 on the last pixel inside the margin. With 101 pixels between the
    // margins, 0.5 lies 50 pixels after the left one.
    return RoundToInt(float(trackWidth - 2 * kTrackMargin - 1) * position) + kTrackMargin;
}

int CGradientEdit::AddPoint(int32_t track, float f)
{
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(f >= 0 && f <= 1) || (track != kColourTrack && track != kAlphaTrack))
        return kErrHandled;
    // Sampled before the insertion, so the new point takes the colour or opacity the gradient
    // already has at f.
    const auto c = m_Gradient.PointAt(f, 0);
    const uint32_t id = CPVGradient::m_nUniqueIDSeed++;
    if (track == kColourTrack) {
        const float rgb[3] = {c.m_rRed, c.m_rGreen, c.m_rBlue};
        CPVGradientPoint point = ColourPoint(f, CPVGradientPoint::kOwnColour, rgb);
        point.m_nUniqueID = id;
        if (const int rc = m_Gradient.m_aColourPoints.AddKey(point))
            return rc;
    } else {
        CPVAlphaPoint point = AlphaPoint(f, c.m_rAlpha);
        point.m_nUniqueID = id;
        if (const int rc = m_Gradient.m_aAlphaPoints.AddKey(point))
            return rc;
    }
    return Select(track, id);
}

int CGradientEdit::Select(int32_t track, uint32_t id)
{
    // The selection changes even when no such point exists. SelectedIndex is then negative, and
    // the edits of the selection return kErrHandled.
    m_nTrack = track;
    m_nSelected = id;
    return SelectedIndex() < 0 ? kErrHandled : kErrNone;
}

int CGradientEdit::SelectedIndex() const
{
    return m_nTrack == kColourTrack ? m_Gradient.ColourPointIndexWithID(m_nSelected)
                                    : m_Gradient.AlphaPointIndexWithID(m_nSelected);
}

int CGradientEdit::Count(int32_t track) const
{
    return track == kColourTrack ? m_Gradient.m_aColourPoints.GetSize() : m_Gradient.m_aAlphaPoints.GetSize();
}

const CGradientManager::CPVGradientPointBase* CGradientEdit::PointAt(int32_t track, int index) const
{
    if (index < 0 || index >= Count(track))
        return nullptr;
    if (track == kColourTrack)
        return &m_Gradient.m_aColourPoints[index];
    return &m_Gradient.m_aAlphaPoints[index];
}

CGradientManager::CPVGradientPointBase* CGradientEdit::Selected()
{
    return const_cast<CGradientManager::CPVGradientPointBase*>(PointAt(m_nTrack, SelectedIndex()));
}

int CGradientEdit::MoveSelected(float f)
{
    if (!Selected())
        return kErrHandled;
    // Clamping makes a drag beyond the track stop at its end.
    return m_nTrack == kColourTrack ? m_Gradient.MoveGradientPointWithID(m_nSelected, Unit(f))
                                    : m_Gradient.MoveAlphaPointWithID(m_nSelected, Unit(f));
}

int CGradientEdit::DeleteSelected()
{
    const int index = SelectedIndex();
    // The last point of a track cannot be deleted, so the selection always has a point to move to.
    if (index < 0 || Count(m_nTrack) <= 1)
        return kErrHandled;
    const int rc = m_nTrack == kColourTrack ? m_Gradient.DeleteGradientPointWithID(m_nSelected)
                                            : m_Gradient.DeleteAlphaPointWithID(m_nSelected);
    if (rc)
        return rc;
    // The old index now belongs to the following point, or lies past the end. Of three points,
    // deleting index 0 selects the new index 0, deleting index 2 selects index 1.
    const auto* next = PointAt(m_nTrack, std::min(index, Count(m_nTrack) - 1));
    m_nSelected = next ? next->m_nUniqueID : kNoPoint;
    return kErrNone;
}

int CGradientEdit::Step(int step)
{
    const int index = SelectedIndex(), n = Count(m_nTrack);
    if (index < 0 || n < 1)
        return kErrHandled;
    // The second modulo is for negative steps, as % keeps the sign in C++: from index 0 of 3, step
    // -1 gives -1, then 2.
    m_nSelected = PointAt(m_nTrack, ((index + step) % n + n) % n)->m_nUniqueID;
    return kErrNone;
}

int CGradientEdit::SetColourType(int32_t type)
{
    auto* point = m_nTrack == kColourTrack ? m_Gradient.ColourPointWithID(m_nSelected) : nullptr;
    if (!point || type < CPVGradientPoint::kOwnColour || type > CPVGradientPoint::kSecondaryColour)
        return kErrHandled;
    // The visible colour is copied into the point while the old type is still set, so switching to
    // an own colour does not change how it looks.
    if (type == CPVGradientPoint::kOwnColour) {
        float rgb[3];
        point->ActualColour(rgb);
        for (int i = 0; i < 3; ++i)
            point->m_aColour[i] = Unit(rgb[i]);
    }
    point->m_nColourType = type;
    return kErrNone;
}

int CGradientEdit::SetColour(const float aRGB[3])
{
    auto* point = m_nTrack == kColourTrack ? m_Gradient.ColourPointWithID(m_nSelected) : nullptr;
    if (!point)
        return kErrHandled;
    // A point that followed the main or secondary colour stops doing so once it is given a colour.
    point->m_nColourType = CPVGradientPoint::kOwnColour;
    for (int i = 0; i < 3; ++i)
        point->m_aColour[i] = Unit(aRGB[i]);
    return kErrNone;
}

int CGradientEdit::SetOpacity(float opacity)
{
    auto* point = m_nTrack == kAlphaTrack ? m_Gradient.AlphaPointWithID(m_nSelected) : nullptr;
    if (!point)
        return kErrHandled;
    point->m_rOpacity = Unit(opacity);
    return kErrNone;
}

int CGradientEdit::MidpointCentre(int32_t track, int index, int trackWidth) const
{
    const int selected = SelectedIndex();
    const auto* point = PointAt(track, index);
    // A midpoint belongs to the segment that ends at its point, so index 0 has none. Only the
    // segments beside the selected point count: with point 2 selected, indexes 2 and 3.
    if (track != m_nTrack || !point || index < 1 || (index != selected && index != selected + 1))
        return -1;
    const int a = HandleCentre(PointAt(track, index - 1)->m_rPosition, trackWidth);
    const int b = HandleCentre(point->m_rPosition, trackWidth);
    // With handles at 10 and 110, a midpoint of 0.25 lies at 35.
    return a + RoundToInt(float(b - a) * point->m_rMidpoint);
}

int CGradientEdit::MidpointNear(int32_t track, int x, int trackWidth) const
{
    const int selected = SelectedIndex();
    // The segment before the selected point is tried first and wins when both midpoints are in
    // reach. Without a selection both indexes are refused by MidpointCentre.
    for (int index : {selected, selected + 1}) {
        const int centre = MidpointCentre(track, index, trackWidth);
        if (centre >= 0 && std::abs(centre - x) <= kMidpointReach)
            return index;
    }
    return -1;
}

int CGradientEdit::DragMidpoint(int32_t track, int index, int x, int trackWidth)
{
    // This check also ensures that the point and its predecessor exist, so the PointAt results
    // below are not null.
    if (MidpointCentre(track, index, trackWidth) < 0)
        return kErrHandled;
    auto* point = const_cast<CGradientManager::CPVGradientPointBase*>(PointAt(track, index));
    const int a = HandleCentre(PointAt(track, index - 1)->m_rPosition, trackWidth);
    const int b = HandleCentre(point->m_rPosition, trackWidth);
    // Two points in one place have no segment between them to shape.
    if (b <= a)
        return kErrNone;
    // The midpoint stays 5% of the segment away from either handle. For handles at 10 and 110, r
    // is 5, and x = 200 is held at 105, which gives 0.95.
    const int r = RoundToInt(0.05f * float(b - a));
    point->m_rMidpoint = Unit(float(std::clamp(x, a + r, b - r) - a) / float(b - a));
    return kErrNone;
}

int CGradientEdit::SetMidpoint(float midpoint)
{
    CGradientManager::CPVGradientPointBase* point = Selected();
    if (!point)
        return kErrHandled;
    // Accepts the full range from 0 to 1, without the 5% border that DragMidpoint keeps.
    point->m_rMidpoint = Unit(midpoint);
    return kErrNone;
}
