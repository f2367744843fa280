#pragma once
#include "base/gCGeometry.h"
#include <cstdint>
#include <vector>

class CImNav8;
class CStencilView;

// How strokes slide along the edges of guiding stencils, worked in the mask
// edge map (window pixels; 128 or more is inside a guide): a stroke's first
// point moves to the nearest free pixel, refined onto the sub-pixel edge,
// and each further segment crosses free space straight but follows a
// guide's edge pixel by pixel. One last point is kept per stroke slot.
class CStencilGuide {
public:
    static constexpr uint8_t kInside = 128;
    // Where a point goes when no free pixel exists.
    static constexpr float kNowhere = -10000.0f;

    // A guiding ruler's band in window pixels: its widget rectangle, its
    // centre and direction (radians), half its length and its thickness.
    struct SRuler {
        gCRect rect;
        gCRPoint centre{0, 0};
        float angle = 0;
        float halfLength = 0;
        float thickness = 0;
    };

    // Squared distance from p to the nearer long edge of the ruler, or -1
    // when p lies off the band (with strict, also past its ends).
    static float DistSqToRulerEdge(const SRuler& ruler, gCRPoint p, int strict);
    // A free pixel next to a guide refined to a point on the guide's edge.
    static void TweakOutlinePoint(gCRPoint& p, const CImNav8& map);

    // The point (canvas pixels) moved out of any guide; it becomes the
    // slot's last point.
    void FirstUnmaskedPoint(const CStencilView& view, const CImNav8& map, const std::vector<SRuler>& rulers,
                            gCRPoint& point, int32_t slot);
    // Appends the points (canvas pixels) by which the slot's stroke goes
    // toward to: 0, 6 for a slot that no stroke began, 5 for memory.
    int PathUnmaskedPoints(const CStencilView& view, const CImNav8& map, const std::vector<SRuler>& rulers,
                           const gCRPoint& to, std::vector<gCRPoint>& out, int32_t slot);
    int32_t SlotCount() const { return int32_t(m_aLastPoints.size()); }

private:
    gCRPoint NearestFree(const CImNav8& map, gCRPoint q, const SRuler* ruler) const;
    std::vector<gCRPoint> m_aLastPoints;
};
