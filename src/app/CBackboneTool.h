#pragma once
#include "framework/CTabletPoint.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>

class gCStream;

// What the backbone needs of a painting tool. The tools themselves live in
// a higher layer and implement this; a tool that has no setting answers
// with these defaults.
class CBackboneTool : public gCCmdTarget {
public:
    explicit CBackboneTool(int32_t type) : m_nType(type) {}

    int32_t Type() const { return m_nType; }

    virtual int Heartbeat() { return kErrNone; }
    virtual void StylusFingerWheelChanged(float) {}
    virtual int ToolSelected() { return kErrNone; }
    virtual int ToolUnselected() { return kErrNone; }
    virtual void ResetTool() {}
    virtual void ResetStrokeCount() {}
    virtual void ResetCloneSource() {}
    // The tool's settings as its data block.
    virtual int SaveToolData(gCStream&) { return kErrNone; }
    virtual int LoadToolData(gCStream&, int) { return kErrNone; }
    virtual int AutoClean() const { return 0; }
    virtual void SetAutoClean(int) {}
    virtual int AutoCleanable() const { return 0; }
    virtual float ToolWeight() const { return 0; }
    virtual void SetToolWeight(float) {}
    virtual int HasToolProp(uint32_t) const { return 0; }
    // The move tool's transform mode; other tools refuse it.
    virtual int TransformMode(int32_t&) const { return kErrBadParam; }
    virtual int SetTransformMode(int32_t) { return kErrBadParam; }

    // The last pointer sample, carried over when the tool changes; the
    // field after it is cleared on each selection.
    CTabletPoint m_cTabletPoint;
    uint32_t m_nTabletFlags = 0;

private:
    int32_t m_nType;
};
