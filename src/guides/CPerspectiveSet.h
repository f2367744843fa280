#pragma once
#include "base/gCGeometry.h"
#include "raster/CDistortion.h"
#include <cstddef>
#include <cstdint>
#include <vector>

class CDrawingAidSet;
class gCStream;

// A perspective guide set's own content: the horizon, the vanishing points
// on it and the walls that recede to each, with their construction lines.
// Positions are normalised canvas coordinates: x = px / width - 0.5,
// y = 0.5 - py / height (the canvas centre at the origin, y up). The set's
// shown flag, opacity, colour and snapping switch stay in its
// CDrawingAidSet; this is read from and written to that set's own records.
class CPerspectiveSet {
public:
    // A plane bounded by its base line p1-p2 and the lines from its ends
    // towards its vanishing point (or, with a second point, the far edge
    // towards that one).
    struct CPerspWall {
        gCRPoint p1, p2;
        std::vector<float> aLong;   // positions 0..1 along the base line
        std::vector<float> aShort;  // depths across the wall, in wall units
        int32_t nSecondVP = -1;
        float rProjection = 1.0f / 3.0f;
        float rExtent = -1.0f;
        // View coordinates onto the wall's unit square: u the depth, v across.
        CDistortion::CPerspective mapping;

        bool HasExtent() const { return rExtent > 0 && rExtent < 1; }
    };
    struct CVanishingPoint {
        gCRPoint ptLocation;
        std::vector<CPerspWall> aWalls;
    };
    // What a point of the view lies on: type (0 none, 1 base line, 2 its
    // start, 3 its end, 4 the projection handle, 5 a long and 6 a short
    // construction line, 7 a vanishing point, 8 the horizon) and indices.
    struct CHitObject {
        int32_t nType = 0, nVP = -1, nWall = -1, nLine = -1;
        bool operator==(const CHitObject&) const = default;
    };

    // The records of the set's group.
    enum : uint32_t {
        kTagDivisions = 0xFF004808,
        kTagActiveVP = 0xFF004809,
        kTagActiveWall = 0xFF00480A,
        kTagToolMode = 0xFF00480B,
        kTagHorizon = 0xFF00480C,
        kTagSketchSnap = 0xFF00480D,
        kTagPoint = 0xFF004820,
        kTagLocation = 0xFF004821,
        kTagWall = 0xFF004840,
        kTagBaseLine = 0xFF004841,
        kTagSecondVP = 0xFF004842,
        kTagProjection = 0xFF004843,
        kTagExtent = 0xFF004844,
        kTagLong = 0xFF004860,
        kTagShort = 0xFF004861,
    };
    static constexpr float kHorizonY = 1.0f / 6.0f;
    static constexpr int32_t kMaxDivisions = 20, kLastToolMode = 5;
    // Walls, points and construction lines a file may hold: far past any
    // drawing, short of what would stall it.
    static constexpr size_t kMaxPoints = 1000, kMaxWalls = 1000, kMaxLines = 1000;

    gCPoint m_ptDivisions{4, 4};
    gCRPoint m_aHorizon[2] = {{-0.5f, kHorizonY}, {0.5f, kHorizonY}};
    std::vector<CVanishingPoint> m_aPoints;
    int32_t m_nActiveVP = -1, m_nActiveWall = -1;
    int32_t m_nToolMode = 0;
    int32_t m_fSketchSnap = 0;

    // The content of the set's records (each value clamped as it is read),
    // or the defaults where a record is absent or damaged.
    void Read(const CDrawingAidSet& set);
    // Whether a set from elsewhere (a friend's) holds only sound records:
    // every group's lengths fit, no value is NaN or infinite, and no count
    // passes its cap. Read would clamp such values; a friend's set is refused.
    static bool Acceptable(const CDrawingAidSet& set);
    // Replaces the set's own records with this content.
    void Write(CDrawingAidSet& set) const;
    // The bytes of one vanishing point's group payload read into a point.
    static CVanishingPoint ReadPoint(const uint8_t* data, size_t n);

    bool ValidPoint(int32_t vp) const { return vp >= 0 && size_t(vp) < m_aPoints.size(); }
    bool ValidWall(int32_t vp, int32_t wall) const
    {
        return ValidPoint(vp) && wall >= 0 && size_t(wall) < m_aPoints[size_t(vp)].aWalls.size();
    }
    CPerspWall* ActiveWall();
    int32_t WallCount() const;
    // The active pair kept only where it names a wall (or, with wall -1, a point).
    void ValidateActive();

    // Page Up and Page Down: the next (or previous) wall becomes active,
    // passing on to the next point's walls (wrapping round) at a point's
    // last; a point without walls is stepped onto as itself (wall -1).
    // Without an active point the first point's first wall is taken. false
    // without any point.
    bool AdvanceActiveWall(bool backwards);
    // Removes every point and puts the horizon back.
    void Clear();
    // The default perspectives on a canvas of the size: 0 a room, 1 a
    // corner, 2 one point, 3 two points. 0, or 10 (nothing left) for any
    // other kind.
    int CreateDefaultPerspective(int32_t kind, gCPoint size);
    // A wall's depth scale from its base line's length on the canvas.
    static float DefaultProjection(const CPerspWall& wall, gCPoint size);
    // Moves a point; the walls of other points that recede to it as their
    // second point keep p1 and put p2 on the line from it through p1.
    void MoveVanishingPoint(int32_t vp, gCRPoint delta);

    // --- Script replay (CPerspectiveSetScript.cpp). A point or wall of -1
    // is the active one; indexes that name nothing change nothing. ---
    // The horizon through the first end's height (within -3 .. 3); every
    // point moves with it.
    void UnscriptHorizon(gCRPoint a);
    // Moves the point there; the index one past the last adds a point.
    void UnscriptVanishingPoint(int32_t vp, gCRPoint location);
    // Changes the wall, or adds one when the index names none and its ends
    // differ. Stretch -1 is the ends' default projection, any other is held
    // to 0 .. 1; the perpendicular point counts only when it is another one.
    void UnscriptWall(int32_t vp, int32_t wall, gCRPoint a, gCRPoint b, float stretch, int32_t perpVP, gCPoint size);
    // Moves the long or short line there (0 .. 1 long, 0 .. 80 short), or
    // adds one when the index names none.
    void UnscriptConstructionLine(int32_t vp, int32_t wall, int32_t line, int32_t fLong, float position);
    // Takes away the wall (line below 0) or its long or short line.
    void UnscriptDeleteObject(int32_t vp, int32_t wall, int32_t line, int32_t fLong);
    // The events that turn the set before into the set after, in the order
    // a replay applies them (the set's own display settings excepted).
    static void ScriptChanges(const CPerspectiveSet& before, const CPerspectiveSet& after,
                              std::vector<struct SPerspectiveEvent>& events);
};
