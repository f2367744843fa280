#pragma once
#include <cstdint>
#include <vector>

#include "canvas/CLayerBase.h"

class CLayer;
class CImNav16;

// A document's perspective guides as the canvas and the tools reach them:
// the edit mode the perspective tool shows, and the walls of the guides with
// the projection of each. The document owns one and hands its canvas the
// address; the guides' own subsystem draws the overlay and edits the walls,
// and overrides the overlay's hooks.
class CPerspectiveManager {
public:
    static constexpr int32_t kEditModeLast = 5;
    static constexpr int32_t kNoWall = -1;

    virtual ~CPerspectiveManager() = default;

    int32_t EditMode() const { return m_nEditMode; }
    // Kept within 0 .. kEditModeLast.
    void SetEditMode(int32_t mode);

    // A new wall with its projection; it does not become active: its index.
    int32_t AddWall(float projection);
    int32_t WallCount() const { return int32_t(m_aWalls.size()); }
    int32_t ActiveWall() const { return m_nActiveWall; }
    // An index outside the walls leaves no wall active.
    void SetActiveWall(int32_t wall);

    // The active wall's projection; 0 without an active wall.
    float Projection() const;
    // Stores the projection into the active wall (nothing without one), and
    // rebuilds the overlay when fRebuild is set.
    void SetProjection(float projection, int fRebuild);

    // The overlay drawn again for the guides as they now are.
    virtual void RebuildOverlay(int) {}
    // Presses pass through the overlay again, once the perspective tool is
    // no longer current: 0.
    virtual int ToolUnselected() { return 0; }
    // Whether the layer's content (under the mask, when there is one) sits
    // in the guides' perspective: 1 with the description filled (its last
    // four floats a rectangle), else 0. Without guides nothing does.
    virtual int GetLayerContentDistortion(CLayer*, CImNav16*, SPerspectiveDistortedDescription&) { return 0; }

private:
    int32_t m_nEditMode = 0;
    std::vector<float> m_aWalls;
    int32_t m_nActiveWall = kNoWall;
};
