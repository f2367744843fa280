#pragma once
#include <cstdint>

#include "gradients/CGradientManager.h"

// The gradient editor's working copy and its selection, apart from any
// widget: points are added where a track is clicked, moved, deleted, given
// colour types and midpoints, and stepped through with Tab. Points are
// named by their unique ids, so the lists may re-sort freely.
class CGradientEdit {
public:
    using CPVGradient = CGradientManager::CPVGradient;
    enum ETrack : int32_t { kColourTrack = 0, kAlphaTrack = 1 };
    // The margin at either end of a track, in interface units.
    static constexpr int kTrackMargin = 10;
    static constexpr uint32_t kNoPoint = 0xFFFFFFFFu;

    // The working copy of the gradient: a list with one point gains a
    // partner at the far end, an empty colour list the main colour at 0 and
    // the secondary colour at 1, an empty alpha list two opaque points.
    void SetFrom(const CPVGradient& gradient);
    const CPVGradient& Gradient() const { return m_Gradient; }
    void SetName(const gCString& name) { m_Gradient.m_Name = name; }

    // Where x (track units) lies along a track of the width: (x - 10) / (w - 20).
    static float TrackFraction(int x, int trackWidth);
    // The centre of a point's handle on a track of the width.
    static int HandleCentre(float position, int trackWidth);

    // A new point at f on the track, selected: 0; 2 for f outside 0..1.
    int AddPoint(int32_t track, float f);
    // The selected point moves to f (clamped): 0; 2 without a selection.
    int MoveSelected(float f);
    // The selected point goes, unless it is the last of its list: 0 or 2.
    // Its neighbour at the same index (the last when it was last) is selected.
    int DeleteSelected();
    // The delete buttons offer a deletion only while more than two remain.
    bool CanDeleteByButton() const { return Count(m_nTrack) > 2; }
    // Tab (step 1) and Shift+Tab (-1) through the selected point's list,
    // wrapping at either end: 0; 2 without a selection.
    int Step(int step);

    int Select(int32_t track, uint32_t id);
    int32_t SelectedTrack() const { return m_nTrack; }
    uint32_t SelectedID() const { return m_nSelected; }
    // The selected point's index in its list, -1 without one.
    int SelectedIndex() const;
    int Count(int32_t track) const;
    // The point of the track at the index, or null.
    const CGradientManager::CPVGradientPointBase* PointAt(int32_t track, int index) const;

    // Colour type of the selected colour point: own colour (0) takes the
    // colour the point shows at that moment. 0; 2 without a colour point.
    int SetColourType(int32_t type);
    int SetColour(const float aRGB[3]);
    int SetOpacity(float opacity);
    int SetMidpoint(float midpoint);

    // Midpoint handles show where a segment reaches its half-way value: the
    // selected point's own (between it and the point before) and the next
    // point's, on the selected point's track; the first point has none.
    static constexpr int kMidpointReach = 4;
    // The centre of the shown midpoint handle of the point at the index on
    // a track of the width, or -1 when it is not shown.
    int MidpointCentre(int32_t track, int index, int trackWidth) const;
    // The index of the point whose shown midpoint handle lies within reach
    // of x, or -1.
    int MidpointNear(int32_t track, int x, int trackWidth) const;
    // That handle dragged to x: the point's midpoint becomes where x lies
    // between the two points' handles, kept a twentieth of the way from
    // either. 0; 2 for a handle that is not shown.
    int DragMidpoint(int32_t track, int index, int x, int trackWidth);

private:
    CGradientManager::CPVGradientPointBase* Selected();

    CPVGradient m_Gradient;
    int32_t m_nTrack = kColourTrack;
    uint32_t m_nSelected = kNoPoint;
};
