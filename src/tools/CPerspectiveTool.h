#pragma once
#include "tools/CToolBase.h"

class CPerspectiveManager;
class gCStream;

// The perspective tool. While it is the current tool the document's
// perspective overlay takes the presses and edits the guides itself; the
// tool shows the perspective manager's edit mode as its one setting and
// keeps the panel's projection value current. Its setting belongs to the
// document it reaches through its canvas, or without one through the
// active document's canvas; with no document open its setting reads 0 and
// setting it does nothing.
class CPerspectiveTool : public CToolBase {
public:
    static constexpr int32_t kType = 4924;
    // The edit mode's setting, and the projection the panel shows.
    static constexpr int kPropEditMode = int(3000000639u);
    static constexpr int kPropProjection = int(3000000813u);
    // The perspective manager made a wall active or hit one; it finished
    // editing a wall.
    static constexpr int kIdWallActive = int(0xFF0011D9);
    static constexpr int kIdWallEdited = int(0xFF0011DE);
    // The edit mode's tab strip: choices, their names' text list and the
    // second resource id.
    static constexpr int kEditModeChoices = 4;
    static constexpr int kEditModeNames = 155216;
    static constexpr int kEditModeResource = 155215;

    CPerspectiveTool();

    // Resetting the tool leaves the document's perspective as it is.
    void ResetTool() override {}
    int ToolUnselected() override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int SaveLocalToolData(gCStream&) override { return kErrNone; }
    int LoadLocalToolData(gCStream&, int64_t) override { return kErrNone; }
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return 1.0f; }
    // The edit mode rounded half away from zero into 0 .. 5.
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    float ToolAdvance(float) override { return 1.0f; }
    using CToolBase::StrokeMain;
    using CToolBase::StrokeEnd;
    // A beat, then the base's step; a stroke's end takes the same step.
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override { return StrokeMain(pNavs, rect); }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;

private:
    // The canvas whose document's perspective the tool edits: its own
    // while a stroke runs, else the active document's (null without one).
    CCanvas* TargetCanvas() const;
    CPerspectiveManager* Manager() const;
};
