#pragma once
#include "tools/CToolBase.h"

class gCStream;

// What the move, rotate and zoom tools share. They never paint: their
// presses become the canvas's view loops, or for the move tool a hit test
// of transform objects. The class holds the move tool's search-all-layers
// setting and the transform mode layers use when they attach the transform
// overlay (the move tool's is the one the backbone serves), and two statics
// every document shares.
class CTransToolBase : public CToolBase {
public:
    // Setting ids.
    enum : int {
        kPropTransformMode = 150152,
        kPropXformWithPerspective = int(3000000667u),
        kPropSearchAllLayers = int(3000000102u),
    };
    // Data ids: the transform mode or the perspective flag changed (sender
    // the tool, data the mode); the perspective flag asked for or set (an
    // int32 record); the transform overlay attached or detached (data a flag);
    // the tool settings pane is to be built again.
    static constexpr int kIdTransformChanged = int(0xFF0011AC);
    static constexpr int kIdXformWithPerspective = int(0xFF0011AD);
    static constexpr int kIdOverlayAttached = int(0xFF001157);
    static constexpr int kIdRebuildSettingsPane = int(0xFF001114);
    // The transform mode of pasting with perspective, the highest there is.
    static constexpr uint32_t kModePerspective = 2;
    // The view loops' target: the view itself.
    static constexpr int32_t kAppliesToView = -2;

    // The target of the move, rotate and zoom loops: -2 the view, -1 all
    // layers, otherwise a layer index. Only ResetTool changes it.
    static int32_t m_nAppliesTo;
    // Layer transforms follow the document's perspective.
    static int32_t m_fXformWithPerspective;
    // The documents' paste-with-perspective flag, which the documents hand
    // in; null reads as 0.
    static int32_t* m_pPasteWithPerspective;

    // --- Settings ---
    void ResetTool() override;
    // 150152 takes the mode truncated toward 0 and announces a change; a
    // value outside 0 .. 2 is ignored.
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    // The search flag, then the mode. A loaded mode above 2 is ignored, and
    // the search flag is 0 after every load.
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    // The transform mode, as the backbone reads and sets it; the set takes
    // the path of every setting change.
    int TransformMode(int32_t& mode) const override;
    int SetTransformMode(int32_t mode) override;
    int32_t SearchesAllLayers() const override { return m_fSearchAllLayers; }
    int32_t ActsOnView() const override { return m_nAppliesTo == kAppliesToView; }

    // --- Neither geometry nor paint ---
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return 1.0f; }
    float ToolAdvance(float) override { return 1.0f; }
    using CToolBase::StrokeStart;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeEnd;
    int StrokeStart(CLayerNavs*, gCRect&) override { return kErrNone; }
    int StrokeMain(CLayerNavs*, gCRect&) override { return kErrNone; }
    int StrokeEnd(CLayerNavs*, gCRect&) override { return kErrNone; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}

    int32_t m_fSearchAllLayers = 0;
    uint32_t m_nTransformMode = 0;

protected:
    explicit CTransToolBase(int32_t type);

private:
    void AnnounceTransform();
};
