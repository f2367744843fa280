// Clearing a preview for a tool: what the tool shows itself on.
#include "canvas/CProxyCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "widgets/CWidget.h"
#include <cmath>
#include <numbers>

namespace {

// The bitmap brush, and its setting that makes it erase.
constexpr int32_t kTypeBitmapBrush = 4925;
constexpr uint32_t kSettingBitmapErases = 3000000669u;
// The palette knife's blade type.
constexpr uint32_t kSettingKnifeType = 3000000096u;
// The alpha of the paint the eraser removes.
constexpr uint32_t kEraserPaintAlpha = 0x6E;
// The knife pushes a band of paint (rows kBandTop..kBandBottom) or a wet ridge (rows 0..kRidgeRows - 1).
constexpr int32_t kBandTop = 20;
constexpr int32_t kBandBottom = 39;
constexpr int32_t kRidgeRows = 30;
constexpr float kRidgeHeight = 16.0f;

// Each non-zero channel darkened by about 161/256 of itself.
uint32_t Darkened(uint32_t colour)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = CPixel::ChannelAt(colour, shift);
        result |= (v - ((v * 161 + 127) >> 8)) << shift;
    }
    return result;
}

void FillRows(CLayer& layer, int32_t first, int32_t last, const CPaintCell& cell)
{
    const gCRect rows{0, first, layer.m_Cells.Width(), last + 1};
    CPaintCellNav nav(&layer.m_Cells, &rows);
    nav.Fill(cell);
}

} // namespace

CLayer* CProxyCanvas::FirstLayer()
{
    return LayerManager().LayerCount() > 0 ? dynamic_cast<CLayer*>(LayerManager().Layer(0)) : nullptr;
}

int CProxyCanvas::ClearCanvas(CStrokeTool* tool)
{
    CLayer* layer = FirstLayer();
    if (!layer)
        return kErrNone;
    layer->m_Cells.Zero();
    const int32_t type = tool ? tool->Type() : 0;
    if (type == CStrokeTool::kTypeEraser || (type == kTypeBitmapBrush && tool->ToolSetting(kSettingBitmapErases) != 0))
        FillForEraser(*layer);
    else if (type == CStrokeTool::kTypePaletteKnife)
        FillForKnife(*layer, *tool);
    if (!Renderer())
        return kErrNone;
    if (const int rc = RenderFull())
        return rc;
    if (CWidget* widget = CanvasWidget())
        widget->InvalidateClient(0);
    return kErrNone;
}

void CProxyCanvas::FillForEraser(CLayer& layer)
{
    const CPaintCell cell{Darkened(m_StrokeColour.m_nValue) | (kEraserPaintAlpha << 24), 0, 0, 0};
    FillRows(layer, 0, layer.m_Cells.Height() - 1, cell);
}

void CProxyCanvas::FillForKnife(CLayer& layer, CStrokeTool& tool)
{
    const uint32_t colour = m_StrokeColour.m_nValue & 0xFFFFFFu;
    const float blade = tool.ToolSetting(kSettingKnifeType);
    if (std::isfinite(blade) && std::lround(blade) >= 2) {
        const CPaintCell edge{colour | 0x80000000u, 0, 0, 0};
        const CPaintCell inner{colour | 0xFF000000u, 0, 0, 0};
        FillRows(layer, kBandTop, kBandTop, edge);
        FillRows(layer, kBandTop + 1, kBandBottom - 1, inner);
        FillRows(layer, kBandBottom, kBandBottom, edge);
        return;
    }
    for (int32_t row = 0; row < kRidgeRows; ++row) {
        const float height = kRidgeHeight * std::sin(std::numbers::pi_v<float> * float(row) / float(kRidgeRows));
        const CPaintCell ridge{colour | 0xFF000000u, uint16_t(std::lround(height)), 0xFF, 0};
        FillRows(layer, row, row, ridge);
    }
}
