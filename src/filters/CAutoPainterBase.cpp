// The automatic painters' run and their strokes: a run paints a block a
// heartbeat until its painter reports the end, an error or five minutes
// pass; each stroke paints with a colour of the painter's and the user's
// colour comes back when the run ends.
#include "filters/CAutoPainterBase.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CPressNavs.h"
#include "tools/CToolBase.h"
#include <algorithm>
#include <cmath>

namespace {

float Unit(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

} // namespace

CAutoPainterBase::CAutoPainterBase() = default;

// A run still going when the painter goes keeps its undo step whole.
CAutoPainterBase::~CAutoPainterBase()
{
    if (m_fProtecting && m_pCanvas)
        (void)m_pCanvas->EndProtect();
}

int CAutoPainterBase::AutoPaint(CCanvas* canvas, CImage* reference)
{
    if (m_fPainting)
        if (const int rc = CancelPainting())
            return rc;
    if (!canvas || !reference)
        return kErrBadParam;
    m_pCanvas = canvas;
    m_pReference = reference;
    m_fPainting = 1;
    m_fPainted = 0;
    m_timPainting.StartTimer();
    (void)GetBackboneData(kDataPrimaryPoint, &m_cpSavedColour, sizeof m_cpSavedColour);
    (void)GetBackboneData(kDataMetallic, &m_rSavedMetallicity, sizeof m_rSavedMetallicity);
    // Every stroke of the run goes into one undo step.
    if (m_pCanvas->StartProtect(0) == kErrNone)
        m_fProtecting = 1;
    if (const int rc = PrepareToPaint()) {
        (void)CancelPainting();
        return rc;
    }
    if (const int rc = BaseHeartbeat()) {
        (void)CancelPainting();
        return rc;
    }
    return kErrNone;
}

int CAutoPainterBase::BaseHeartbeat()
{
    if (!m_fPainting || !m_pCanvas || !m_pReference)
        return kErrNone;
    if (m_timPainting.ElapsedMilliSeconds() >= uint32_t(m_nTimeLimit))
        return CancelPainting();
    const int block = PaintBlock();
    if (block == kErrNone)
        return kErrNone;
    // A stroke that failed has ended the run already.
    if (m_fPainting)
        if (const int rc = CancelPainting())
            return rc;
    return block == kErrHandled || block == kErrCompleted || block == kErrCancelled ? int(kErrNone) : block;
}

int CAutoPainterBase::CancelPainting()
{
    const int rc = StopPainting();
    m_pNavs.reset();
    m_aStrokePoints.clear();
    if (m_fProtecting && m_pCanvas) {
        (void)m_pCanvas->EndProtect();
        (void)SetBackboneData(kDataLayerChanged, nullptr, -1);
    }
    m_fProtecting = 0;
    m_fPainting = 0;
    m_pCanvas = nullptr;
    m_pReference = nullptr;
    (void)SetBackboneData(kDataPrimaryPoint, &m_cpSavedColour, sizeof m_cpSavedColour);
    float metallic = Unit(m_rSavedMetallicity);
    (void)SetBackboneData(kDataMetallic, &metallic, sizeof metallic);
    return rc;
}

int CAutoPainterBase::LoadData(gCStream& stream, int64_t length)
{
    const int64_t start = stream.GetFilePos();
    if (length < 0 || stream.Length() - start < length)
        return kErrFileReadWrite;
    int64_t consumed = 0;
    while (consumed < length) {
        int tag = 0;
        long long size = 0;
        if (const int rc = stream.ReadInt32(tag))
            return rc;
        if (const int rc = stream.ReadInt64(size))
            return rc;
        if (size < 0 || size > length - consumed - 12) {
            const int rc = stream.SetFilePos(start + length);
            return rc ? rc : int(kErrFileReadWrite);
        }
        (void)ParseLoadBlock(stream, tag, size);
        consumed += 12 + size;
        if (const int rc = stream.SetFilePos(start + consumed))
            return rc;
    }
    return stream.SetFilePos(start + length);
}

int CAutoPainterBase::Failed(int rc)
{
    if (m_fPainting)
        (void)CancelPainting();
    return rc;
}

int CAutoPainterBase::RefuseLayer()
{
    const CLayerBase* layer = m_pCanvas->LayerManager().ActiveLayer();
    if (!layer)
        return kErrInvalidObject;
    if (!layer->m_fEffectivelyVisible)
        return SetUIData(kDataLayerHidden, nullptr, 0);
    if (m_pCanvas->m_fSelectionEmpty)
        return SetUIData(kDataPaintingRefused, nullptr, 0);
    if (!layer->CanBeChanged())
        return SetUIData(kDataLayerLocked, nullptr, 0);
    return kErrNone;
}

int CAutoPainterBase::BuildNavs()
{
    auto* layer = dynamic_cast<CLayer*>(m_pCanvas->LayerManager().ActiveLayer());
    if (!layer)
        return kErrInvalidObject;
    if (!m_pNavs)
        m_pNavs = std::make_unique<CPressNavs>();
    return m_pNavs->Build(*m_pCanvas, *layer);
}

int CAutoPainterBase::PrepareForStroke(CToolBase* tool, const CTabletPoint& point, CPixel colour, float metallicity)
{
    if (!tool || !m_pCanvas || !m_fPainting)
        return kErrBadParam;
    CColourHi::CColourPoint paint;
    paint.SetPixel(colour.m_nValue | 0xFF000000u);
    (void)SetBackboneData(kDataPrimaryPoint, &paint, sizeof paint);
    float metallic = Unit(metallicity);
    (void)SetBackboneData(kDataMetallic, &metallic, sizeof metallic);
    m_rStrokePressure = kStartPressure;
    CWidget* capture = nullptr;
    gCPoint at{int32_t(std::lround(point.x)), int32_t(std::lround(point.y))};
    if (const int rc = m_pCanvas->EnsureLayerSafeForTool(tool, capture, at))
        return Failed(rc);
    if (const int rc = RefuseLayer())
        return Failed(rc);
    const auto* layer = dynamic_cast<const CLayer*>(m_pCanvas->LayerManager().ActiveLayer());
    const CImage* image = m_pCanvas->CanvasImage();
    // As the canvas's own stroke start: the layer must fit the canvas. The
    // run ends, and the caller hears that no stroke started.
    if (!layer || !m_pCanvas->LayerManager().TemporaryMaskLayer() || !image || layer->Width() != m_pCanvas->Width() ||
        layer->Height() != m_pCanvas->Height() || image->Width() != m_pCanvas->Width() ||
        image->Height() != m_pCanvas->Height())
        return Failed(kErrCancelled);
    if (const int rc = BuildNavs())
        return Failed(rc);
    m_pCanvas->SetStrokeInProgress(1);
    CTabletPoint down = point;
    if (tool->Type() == kTypePencil)
        tool->SetReversed(0);
    m_aStrokePoints.clear();
    (void)tool->ToolDown(m_pCanvas, m_pNavs->Navs(), down);
    return AddStrokePoint(tool, point);
}

int CAutoPainterBase::AddStrokePoint(CToolBase* tool, const CTabletPoint& point)
{
    if (!tool || !m_pCanvas || !m_fPainting)
        return kErrBadParam;
    // As the tool refuses a layer it may not change.
    const CLayerBase* layer = m_pCanvas->LayerManager().ActiveLayer();
    if (!layer || !layer->CanBeChanged())
        return Failed(SetUIData(kDataLayerLocked, nullptr, 0));
    m_rStrokePressure = point.pressure;
    m_aStrokePoints.push_back(point);
    return kErrNone;
}

int CAutoPainterBase::FinishStroke(CToolBase* tool, const CTabletPoint& point)
{
    if (!tool || !m_pCanvas || !m_fPainting)
        return kErrBadParam;
    m_pCanvas->SetStrokeInProgress(0);
    if (const int rc = BuildNavs())
        return Failed(rc);
    CTabletPoint last = point;
    if (tool->Type() == kTypePencil)
        last.pressure = m_rStrokePressure;
    // The stroke's points, the last one twice more, painted as one stroke
    // with no snapping to the drawing aids.
    m_aStrokePoints.push_back(last);
    m_aStrokePoints.push_back(last);
    int rc = kErrNone;
    for (CTabletPoint& p : m_aStrokePoints)
        if ((rc = tool->ToolMoveScripted(m_pCanvas, m_pNavs->Navs(), p, 0)))
            break;
    m_aStrokePoints.clear();
    const int up = tool->ToolUp(m_pCanvas, m_pNavs->Navs(), last);
    rc = rc ? rc : up;
    m_pNavs.reset();
    if (rc)
        return Failed(rc);
    if (!m_fPainted) {
        m_fPainted = 1;
        (void)SetBackboneData(kDataDocumentModified, nullptr, 1);
    }
    return kErrNone;
}
