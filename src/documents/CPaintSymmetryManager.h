#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCGeometry.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCString.h"
#include "framework/CTabletPoint.h"

class gCStream;
class CCanvas;
class CToolBase;
struct CLayerNavs;

// A document's paint symmetry: mirrored or turned copies of every stroke.
// The manager keeps the settings, holds one copy of the current tool for
// every extra segment, maps each stylus point into every segment and drives
// the copies with the mapped points before the canvas drives the main tool.
// Angles are in turns; the centre is held as fractions of the canvas.
class CPaintSymmetryManager : public gCPersistencyUtils {
public:
    enum ESymmetryType : int32_t { kMirrorH = 0, kMirrorV = 1, kMirrorHV = 2, kRotate = 3, kMirror = 4, kTypeCount };
    // The settings' group in painting files, and its children.
    static constexpr uint32_t kBlock = 0xFF004300;
    enum : uint32_t {
        kTagOn = 0xFF004301, kTagType, kTagSegments, kTagRotation, kTagCentre, kTagEditable, kTagShowControl, kTagClip,
    };
    // The segment count a setter keeps; painting files keep no more than the
    // most, so the setter stops there too and a saved painting reloads as it was.
    static constexpr int32_t kMinSegments = 2, kMaxSegments = 24;
    static constexpr int32_t kTextTool = 4919;
    static constexpr uint32_t kDefaultColour = 0xFFB0B070;

    // Where every mapping starts: the segments painted, the rig's turn of
    // the axes on the canvas (turns) and the centre in canvas pixels.
    struct SRig {
        int32_t nCount = 2;
        float rAngle = 0;
        gCRPoint ptCentre;
    };

    CPaintSymmetryManager();
    ~CPaintSymmetryManager() override;
    CPaintSymmetryManager(const CPaintSymmetryManager&) = delete;
    CPaintSymmetryManager& operator=(const CPaintSymmetryManager&) = delete;

    // Every setting back to its first value; the copies go.
    void Reset();
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    CCanvas* Canvas() const { return m_pCanvas; }

    // --- Settings ---
    int32_t On() const { return m_fOn; }
    int32_t Type() const { return m_nType; }
    int32_t Segments() const { return m_nSegments; }
    float Rotation() const { return m_rRotation; }
    const gCRPoint& Centre() const { return m_ptCentre; }
    int32_t Editable() const { return m_fEditable; }
    int32_t ControlShown() const { return m_fControlShown; }
    int32_t ClipToSegment() const { return m_fClip; }
    float Opacity() const { return m_rOpacity; }
    uint32_t Colour() const { return m_nColour; }
    // Switching on makes the tool copies, switching off drops them.
    void SetUseSymmetry(int32_t on);
    void SetSymmetryType(int32_t type);
    void SetSegmentCount(int32_t count);
    void SetSymmetryRotation(float turns);
    // The centre, limited to the canvas.
    void SetSymmetryCentre(const gCRPoint& centre);
    void SetEditable(int32_t editable) { m_fEditable = editable != 0; }
    // The on-canvas control follows the flag while symmetry is on.
    void SetPuckVisibility(int32_t shown);
    void SetClipToSegment(int32_t clip) { m_fClip = clip != 0; }
    void SetOpacity(float opacity);
    // Shows the on-canvas control while symmetry is on and the flag keeps it
    // shown, else hides it; only the manager of the painting on the screen
    // asks, through the interface's command.
    void ShowControl() const;
    static constexpr uint32_t kCmdShowControl = 3001000474u;

    // --- Mapping ---
    SRig Rig() const;
    // The point as tool copy `copy` paints it (copy i paints segment i + 1);
    // answers the new tilt direction.
    static float MungePoint(const CTabletPoint& in, CTabletPoint& out, int32_t copy, int32_t type, const SRig& rig);
    float MungePoint(const CTabletPoint& in, CTabletPoint& out, int32_t copy) const
    {
        return MungePoint(in, out, copy, m_nType, Rig());
    }
    // The segment that holds the canvas point; 0 while off.
    int32_t InSegment(gCRPoint point) const;
    // The segment a copy starts in when each keeps to its own segment.
    static int32_t CopyStartSegment(int32_t type, int32_t count, int32_t start, int32_t copy);

    // --- Tool copies and strokes ---
    // Remakes the copies of the current tool (of the canvas's eraser with
    // useEraser): 0, 6 below two segments, 5 when a copy cannot be made.
    int SetToolArray(int useEraser);
    void DeleteToolArray();
    int32_t CopyCount() const { return int32_t(m_aCopies.size()); }
    CToolBase* Copy(int32_t i) const { return m_aCopies[size_t(i)].get(); }
    // Each drives every copy with the point mapped into its segment; they
    // do nothing while off or for another canvas.
    int ToolDown(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point, int32_t startSegment);
    int ToolMove(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point);
    // A recorded sample played back: each copy takes it as its tool does.
    int ToolMoveScripted(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point, int live);
    int MouseMove(CCanvas* canvas, const CTabletPoint& point);
    int ToolUp(CCanvas* canvas, CLayerNavs* navs, const CTabletPoint& point);
    // The pen's finger wheel reaches every copy, as it reaches the tool.
    void StylusFingerWheelChanged(float wheel);

    // --- Stored settings ---
    // With childrenOnly 0 the children are wrapped in the settings' group.
    int SaveData(gCStream& stream, int childrenOnly) const;
    // A run of children of the length: 0, or 16 when the stream is shorter
    // than the run or a child runs past it (what was read stays).
    int LoadData(gCStream& stream, int64_t length);
    int ParseLoadBlock(gCStream& stream, int nTag, long long nLength) override;
    // The settings as a script event's fields, after its command preamble.
    gCString ScriptFields() const;
    // Applies a script event's fields; values outside their ranges are
    // brought into them as the setters keep them.
    void ApplyScriptFields(const gCString& line);

private:
    // Calls the copies in order, each with the point mapped into its segment.
    template <class Call> void ForEachCopy(const CTabletPoint& point, Call call);
    bool Drives(const CCanvas* canvas) const { return m_fOn && canvas && canvas == m_pCanvas && !m_aCopies.empty(); }

    int32_t m_fOn = 0;
    int32_t m_nType = kMirror;
    gCRPoint m_ptCentre{0.5f, 0.5f};
    float m_rRotation = 0;
    int32_t m_nSegments = 4;
    CCanvas* m_pCanvas = nullptr;
    float m_rOpacity = 0.5f;
    uint32_t m_nColour = kDefaultColour;
    int32_t m_fEditable = 0;
    int32_t m_fControlShown = 1;
    int32_t m_fClip = 0;
    std::vector<std::unique_ptr<CToolBase>> m_aCopies;
};
