// The canvas's life: construction, sizing, and the undo hooks that reach
// whoever records its strokes.
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"
#include "raster/CImage16.h"

namespace {

// The blank grain handed to tools when no layer has one.
constexpr int32_t kPaperStubSide = 4;

} // namespace

CCanvas::CCanvas() = default;

CCanvas::~CCanvas() = default;

int CCanvas::CreateCanvas(int32_t width, int32_t height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return kErrBadParam;
    auto mask = std::make_unique<CImage16>();
    if (int rc = mask->Create(width, height))
        return rc;
    if (int rc = m_PaperStub.Create(kPaperStubSide, kPaperStubSide))
        return rc;
    if (int rc = m_LayerManager.Create(width, height))
        return rc;
    m_nWidth = width;
    m_nHeight = height;
    m_pMaskImage = std::move(mask);
    m_aRowStart.assign(size_t(height), 0x7FFFFFFF);
    m_aRowEnd.assign(size_t(height), -1);
    ResetInvLut();
    m_rcView = gCRect{0, 0, width, height};
    m_rScale = 1.0f;
    return kErrNone;
}

int CCanvas::StartProtect(int kind)
{
    return m_pUndo ? m_pUndo->StartProtect(kind) : kErrNone;
}

int CCanvas::EndProtect()
{
    return m_pUndo ? m_pUndo->EndProtect() : kErrNone;
}

int CCanvas::ProtectArea(CLayerNavs* navs, const gCRect& area)
{
    return m_pUndo ? m_pUndo->ProtectArea(navs, area) : kErrNone;
}

int CCanvas::RestoreLayerDataFromStrokeBuffer(CLayerNavs* navs, CRegion& region)
{
    return m_pUndo ? m_pUndo->RestoreLayerDataFromStrokeBuffer(navs, region) : kErrNone;
}
