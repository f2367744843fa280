// The clone brush's source: picking it with a stroke or a reference click,
// anchoring it at pen-down, the spray that runs only with a source, and the
// merge that copies the source into the layer.
#include "brushes/CCloneBrush.h"
#include "base/ErrorCodes.h"
#include "brushes/CCloneReference.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasCloneSource.h"
#include "canvas/CanvasDataIDs.h"
#include "cells/CCloneSource.h"
#include "cells/CPaintCellMap.h"
#include "framework/CAppBase.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>
#include <cmath>

namespace {

// Coordinates from scripts are kept within this, so offsets never overflow.
constexpr float kMaxCoordinate = 1 << 24;

int32_t RoundCoordinate(float v)
{
    if (!std::isfinite(v))
        return CCloneBrush::kUnset;
    return int32_t(std::lround(std::clamp(v, -kMaxCoordinate, kMaxCoordinate)));
}

gCPoint Rounded(float x, float y) { return gCPoint{RoundCoordinate(x), RoundCoordinate(y)}; }

bool PicksSource(int32_t type) { return type == CCanvas::kDocument || type == CCanvas::kScratch; }

} // namespace

int CCloneBrush::SourceKeyHeld()
{
    return CAppBase::m_pApp && CAppBase::m_pApp->IsKeyDown(CCanvas::m_nSampleKey) ? 1 : 0;
}

int32_t CCloneBrush::CanvasType() const { return m_pCanvas ? m_pCanvas->Type() : int32_t(CCanvas::kDocument); }

void CCloneBrush::BuildLUT()
{
    if (LutBuiltBy() == kType)
        return;
    std::array<float, kGaussEntries>& gauss = AirGauss();
    float low = 1;
    for (int32_t i = 0; i < kGaussEntries; ++i) {
        const float d = std::sqrt(float(i)) * kGaussStep;
        gauss[size_t(i)] = std::exp(-0.5f * d * d);
        low = std::min(low, gauss[size_t(i)]);
    }
    AirGaussZeroPoint() = low;
    SetLutBuiltBy(kType);
}

int CCloneBrush::StrokeStart(CLayerNavs* pNavs, gCRect& rect)
{
    BuildLUT();
    rect = gCRect{};
    return SourceKeyHeld() ? int(kErrNone) : CAirBrushNew::StrokeStart(pNavs, rect);
}

// Without a source, or while the source key is held, the stroke paints
// nothing; a preview canvas sprays as the airbrush.
int CCloneBrush::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    rect = gCRect{};
    const int32_t type = CanvasType();
    if (type != CCanvas::kPreviewFollowing) {
        if (PicksSource(type) && !HasSourcePoint())
            return kErrNone;
        if (!m_pSource || SourceKeyHeld())
            return kErrNone;
        Heartbeat();
    }
    return CAirBrushNew::StrokeMain(pNavs, rect);
}

// A stroke made without a source, or with the source key held, picks the
// source at its end point and clears the anchor.
int CCloneBrush::StrokeEnd(CLayerNavs* pNavs, gCRect& rect)
{
    rect = gCRect{};
    const int32_t type = CanvasType();
    if (!PicksSource(type) || (HasSourcePoint() && !SourceKeyHeld()))
        return StrokeMain(pNavs, rect);
    m_ptSource = Rounded(m_ptSegEnd.x, m_ptSegEnd.y);
    m_ptAnchor = gCPoint{kUnset, kUnset};
    // A reference window's canvas is copied as a canvas: closing its window
    // names that canvas, which makes the brush forget it.
    m_pSource = m_pCanvas;
    m_fSourceIsReference = 0;
    return kErrNone;
}

int CCloneBrush::ToolDown(CCanvas* pCanvas, CLayerNavs* pNavs, CTabletPoint& pt)
{
    const bool fCanvas = pCanvas && PicksSource(pCanvas->Type());
    if (fCanvas && HasSourcePoint() && m_pSource && (!Anchored() || !m_fAligned)) {
        m_ptAnchor = Rounded(pt.x, pt.y);
        m_pCanvas = pCanvas;
        if (const int rc = ScriptCloneSourceChange(); rc != kErrNone)
            return rc;
    }
    return CAirBrushNew::ToolDown(pCanvas, pNavs, pt);
}

int CCloneBrush::SetCloneSourceReference(CCloneReference* pReference, gCPoint point)
{
    m_pSource = pReference;
    m_fSourceIsReference = pReference ? 1 : 0;
    m_ptSource = point;
    m_ptAnchor = gCPoint{kUnset, kUnset};
    return ScriptCloneSourceChange();
}

int CCloneBrush::SetCloneSourceFromScript(CCloneReference* pReference, gCRPoint source, gCPoint destination)
{
    if (pReference) {
        m_pSource = pReference;
        m_fSourceIsReference = 1;
    } else {
        CCanvas* pActive = nullptr;
        GetBackboneData(int(kCanvasItself), &pActive, sizeof pActive);
        if (!pActive) {
            ForgetSource();
            return kErrNone;
        }
        m_pSource = pActive;
        m_fSourceIsReference = 0;
    }
    m_ptSource = Rounded(source.x, source.y);
    m_ptAnchor = Rounded(float(destination.x), float(destination.y));
    return kErrNone;
}

int CCloneBrush::ScriptCloneSourceChange()
{
    if (!m_pRecorder || !m_pRecorder->Recording())
        return kErrNone;
    return m_pRecorder->ScriptCloneSourceChange(this, m_ptSource, m_ptAnchor, m_pSource, m_fSourceIsReference);
}

std::unique_ptr<CCloneSource> CCloneBrush::MakeSource()
{
    const bool fPaper = m_fIncludePaper != 0;
    const CPixel::CGammaTable& gt = m_gtGammaTable;
    using EMode = CCanvasCloneSource::EMode;
    if (CCloneReference* pReference = SourceReference()) {
        if (CImage* pImage = pReference->ReferenceImage())
            return std::make_unique<CImageCloneSource>(*pImage);
        CCanvas* pCanvas = pReference->ReferenceCanvas();
        if (!pCanvas)
            return nullptr;
        const EMode mode = m_fClonePaintCells ? EMode::kActiveCells : EMode::kAllLayers;
        return std::make_unique<CCanvasCloneSource>(*pCanvas, mode, fPaper, gt);
    }
    CCanvas* pCanvas = SourceCanvas();
    if (!pCanvas)
        return nullptr;
    // Only the painting being painted offers its active layer alone.
    EMode mode = EMode::kAllLayers;
    if (m_fClonePaintCells)
        mode = EMode::kActiveCells;
    else if (!m_fAllLayers && pCanvas == m_pCanvas)
        mode = EMode::kActiveLayer;
    return std::make_unique<CCanvasCloneSource>(*pCanvas, mode, fPaper, gt);
}

// Without an anchored source the stroke's coverage is only cleared.
std::unique_ptr<CCloneSource> CCloneBrush::StrokeSource(gCPoint& offset)
{
    offset = gCPoint{m_ptAnchor.x - m_ptSource.x, m_ptAnchor.y - m_ptSource.y};
    const bool fReady = m_pSource && HasSourcePoint() && Anchored();
    return fReady ? MakeSource() : nullptr;
}

int CCloneBrush::MergeTransitCells(CCanvas* pCanvas, CLayerNavs* pNavs, CPaintCellMap& map)
{
    gCPoint offset;
    const std::unique_ptr<CCloneSource> pSource = StrokeSource(offset);
    return map.MergeTransit(pCanvas, m_gtGammaTable, pSource.get(), offset, PreserveTransparency(pNavs));
}
