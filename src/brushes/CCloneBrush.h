#pragma once
#include "base/CTimeStep.h"
#include "brushes/CAirBrushNew.h"
#include <memory>

class CCloneReference;
class CCloneSource;
class CImWidget;

// The clone brush: an airbrush whose paint is the picture found at a fixed
// offset from a source point, on the painting itself or on a reference
// image. The spray lays coverage as the airbrush does; at pen-up the
// stroke's coverage copies the source's colours (or cells) into the layer.
// A small marker shows where the source is.
class CCloneBrush : public CAirBrushNew {
public:
    static constexpr int32_t kType = 4923;
    // A source or anchor coordinate that is not set.
    static constexpr int32_t kUnset = -1000000;
    enum : int {
        kPropAligned = 150162,
        kPropIncludePaper = 150163,
        kPropAllLayers = 150164,
        kPropClonePaintCells = int(3000000068u),
    };
    // Backbone data: a reference image window was closed (data: the window's
    // clone reference, or null for any reference).
    static constexpr int kIdReferenceClosed = int(0xFF0010C0);

    CCloneBrush();
    ~CCloneBrush() override;

    // --- Settings ---
    void ResetTool() override;
    int ToolUnselected() override;
    void CalcInputEffectsBeforeStrokeSegment() override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;

    // --- The stroke ---
    int Heartbeat() override;
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    using CToolBase::StrokeEnd;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeStart;
    int ToolDown(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt) override;
    void BuildLUT() override;

    // --- The source ---
    void ResetCloneSource() override;
    // A reference window's Option-click: the point in the reference's pixels.
    int SetCloneSourceReference(CCloneReference* pReference, gCPoint point);
    // A recorded source change played back; without a reference the source
    // is the active canvas (none: the source is reset).
    int SetCloneSourceFromScript(CCloneReference* pReference, gCRPoint source, gCPoint destination);
    // Records the source and anchor while a script records: 0 or its code.
    int ScriptCloneSourceChange();
    // Whether the key that picks a source is held (the canvas's sampling key).
    static int SourceKeyHeld();

    // What the stroke copies: the source, and the offset from a source cell
    // to the canvas cell it lands on; null without a usable source.
    std::unique_ptr<CCloneSource> StrokeSource(gCPoint& offset);
    // The source canvas or reference (as m_fSourceIsReference says); null without one.
    CCanvas* SourceCanvas() const;
    CCloneReference* SourceReference() const;
    bool HasSourcePoint() const { return m_ptSource.x != kUnset || m_ptSource.y != kUnset; }
    bool Anchored() const { return m_ptAnchor.x != kUnset || m_ptAnchor.y != kUnset; }

    // --- Settings and source state ---
    int32_t m_fAligned = 1;
    int32_t m_fClonePaintCells = 0;
    int32_t m_fAllLayers = 1;
    int32_t m_fIncludePaper = 0;
    gCPoint m_ptSource{kUnset, kUnset};
    gCPoint m_ptAnchor{kUnset, kUnset};
    // A CCanvas, or a CCloneReference when m_fSourceIsReference is set; not owned.
    void* m_pSource = nullptr;
    int32_t m_fSourceIsReference = 0;
    // Owned by the widget tree it was added to.
    CImWidget* m_pSourceMarker = nullptr;
    CTimeStep m_tsMarkerFade{0, 1, 40, 0.1f, 1};

protected:
    // The clone merge: the coverage copies the source at the anchor's offset.
    int MergeTransitCells(CCanvas* pCanvas, CLayerNavs* pNavs, CPaintCellMap& map) override;

private:
    void ForgetSource();
    // The canvas type a stroke runs on; a document's without a canvas.
    int32_t CanvasType() const;
    // Reads the source as the settings select; null without a usable source.
    std::unique_ptr<CCloneSource> MakeSource();

    // --- The marker ---
    int FindMarker();
    bool MarkerCentre(gCPoint& centre);
    void PlaceMarker(gCPoint centre);
    void RestartFade();
    void ShowFade();
    gCPoint m_ptMarkerTool{kUnset, kUnset};
    gCPoint m_ptMarkerAt{kUnset, kUnset};
    bool m_fMarkerPlaced = false;
};
