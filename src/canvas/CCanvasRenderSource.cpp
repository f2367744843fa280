// The canvas and its layer list as the lit renderer reads them.
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "raster/CImage8.h"
#include <algorithm>

namespace {

// The gamma the stroke in progress is blended with.
constexpr double kTransitGamma = 1.7;

CPixel NormalBlend(CPixel dest, CPixel source, uint32_t)
{
    CPixel::AlphaBlendProc(&dest, source);
    return dest;
}

int32_t HigherBump(int32_t dest, int32_t source, int32_t)
{
    return std::max(dest, source);
}

int32_t AddedBump(int32_t dest, int32_t source, int32_t)
{
    return dest + source;
}

// The bump mode that piles the layer's heights onto those below.
constexpr int32_t kBumpAdd = 2;

} // namespace

// --- One layer ---------------------------------------------------------------------

int32_t CCanvasRenderLayer::Type() const
{
    switch (m_pLayer->LayerType()) {
    case CLayerBase::kGroupOpen:
        return kGroupHeaderOpen;
    case CLayerBase::kGroupClosed:
        return kGroupHeader;
    case CLayerBase::kGroupEnd:
        return kGroupEnd;
    case CLayerBase::kText:
        return kText;
    case CLayerBase::kSticker:
        return kSticker;
    default:
        return kPaint;
    }
}

int32_t CCanvasRenderLayer::BlendMode() const
{
    return m_pLayer->m_nBlendMode;
}

int32_t CCanvasRenderLayer::BumpMode() const
{
    return m_pLayer->m_nBumpBlendMode;
}

float CCanvasRenderLayer::Opacity() const
{
    return m_pLayer->m_rOpacity;
}

CRenderLayer::SGroupProperties CCanvasRenderLayer::GroupProperties() const
{
    CLayerGroupProperties group;
    m_pLayer->GetLayerGroupProperties(group);
    SGroupProperties props;
    props.m_fVisible = m_pLayer->m_fVisible && group.m_fEffectivelyVisible ? 1 : 0;
    props.m_rOpacity = group.m_rEffectiveOpacity;
    props.m_nGroup = group.m_nGroupStartIndex;
    return props;
}

int32_t CCanvasRenderLayer::TransparencyLocked() const
{
    return m_pLayer->m_fPreserveTransparency;
}

CPaintCellMap* CCanvasRenderLayer::CellMap()
{
    CLayer* paint = dynamic_cast<CLayer*>(m_pLayer);
    return paint ? &paint->m_Cells : nullptr;
}

int CCanvasRenderLayer::Load()
{
    return m_pLayer->Load();
}

// --- The canvas --------------------------------------------------------------------

CCanvasRenderSource::CCanvasRenderSource(CCanvas& canvas) : m_Canvas(canvas) {}

void CCanvasRenderSource::Refresh()
{
    CLayerManager& manager = m_Canvas.LayerManager();
    m_aLayers.clear();
    for (int32_t i = 0; i < manager.LayerCount(); ++i)
        m_aLayers.emplace_back(manager.Layer(i));
    m_TemporaryMask = CCanvasRenderLayer(manager.TemporaryMaskLayer());
}

int32_t CCanvasRenderSource::Width() const
{
    return m_Canvas.Width();
}

int32_t CCanvasRenderSource::Height() const
{
    return m_Canvas.Height();
}

int32_t CCanvasRenderSource::ActiveLayerIndex() const
{
    return m_Canvas.LayerManager().ClampedActiveIndex();
}

CRenderCanvas::BlendProc CCanvasRenderSource::LayerBlend(int32_t) const
{
    return &NormalBlend;
}

CRenderCanvas::BumpProc CCanvasRenderSource::LayerBump(int32_t mode) const
{
    return mode == kBumpAdd ? &AddedBump : &HigherBump;
}

const CPixel::CGammaTable& CCanvasRenderSource::Gamma() const
{
    static const CPixel::CGammaTable table = [] {
        CPixel::CGammaTable t;
        t.SetGamma(kTransitGamma);
        return t;
    }();
    return table;
}

SRenderPaper CCanvasRenderSource::Paper() const
{
    const CLayerManager& paper = m_Canvas.LayerManager();
    SRenderPaper out;
    out.m_pxColour = paper.m_PaperColour;
    out.m_rOpacity = paper.m_rPaperOpacity;
    out.m_rMetallic = paper.m_rPaperReflect;
    if (CImage8* grain = paper.m_pPaperTexture.get()) {
        void* bits = nullptr;
        if (grain->Lock(bits) == kErrNone && bits) {
            out.m_pGrain = static_cast<const uint8_t*>(bits);
            out.m_nGrainWidth = grain->Width();
            out.m_nGrainHeight = grain->Height();
            out.m_nGrainRowBytes = grain->RowBytes();
            out.m_rGrainScale = paper.m_rPaperScale;
            out.m_rGrainStrength = paper.m_rPaperDepth;
            out.m_rGrainOffsetX = paper.m_PaperOffset.x;
            out.m_rGrainOffsetY = paper.m_PaperOffset.y;
        }
    }
    return out;
}

int32_t CCanvasRenderSource::LightingOn() const
{
    return m_Canvas.m_fLighting;
}

void CCanvasRenderSource::SetLightingOn(int32_t on)
{
    m_Canvas.m_fLighting = on;
}

float CCanvasRenderSource::ReliefDepth() const
{
    return m_Canvas.m_rLightParameter;
}

float CCanvasRenderSource::LightAngle() const
{
    return m_Canvas.m_rLightAngle;
}

CImage16* CCanvasRenderSource::Mask()
{
    return m_Canvas.m_fStencilMask || m_Canvas.m_fHasSelectionMask ? m_Canvas.MaskImage() : nullptr;
}

CRenderLayer* CCanvasRenderSource::TemporaryMaskLayer()
{
    return m_Canvas.LayerManager().TemporaryMaskLayer() ? &m_TemporaryMask : nullptr;
}

CImage* CCanvasRenderSource::SparkleMap()
{
    return m_Canvas.SparkleImageA();
}

CImage* CCanvasRenderSource::FilteredSparkleMap()
{
    return m_Canvas.SparkleImageB();
}

int32_t CCanvasRenderSource::FirstRow() const
{
    return m_Canvas.FirstRow();
}

int32_t CCanvasRenderSource::LastRow() const
{
    return m_Canvas.LastRow();
}

int32_t CCanvasRenderSource::MinColumn() const
{
    return m_Canvas.MinColumn();
}

int32_t CCanvasRenderSource::MaxColumn() const
{
    return m_Canvas.MaxColumn();
}

void CCanvasRenderSource::RowSpan(int32_t row, int32_t& x0, int32_t& x1) const
{
    m_Canvas.RowSpan(row, x0, x1);
}

void CCanvasRenderSource::ResetRange()
{
    m_Canvas.ResetInvLut();
}

void CCanvasRenderSource::SetStartEndColumn(int32_t row, int32_t x0, int32_t x1)
{
    m_Canvas.SetStartEndColumn(row, x0, x1);
}

void CCanvasRenderSource::AddMinMaxX(int32_t x0, int32_t x1)
{
    m_Canvas.AddMinMaxX(x0, x1);
}

void CCanvasRenderSource::SetStartEndRow(int32_t y0, int32_t y1)
{
    m_Canvas.SetStartEndRow(y0, y1);
}
