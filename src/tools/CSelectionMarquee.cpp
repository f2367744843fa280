#include "tools/CSelectionMarquee.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "tools/CSelectionUtils.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

namespace {

CHFMBackdrop* BackdropOf(const CCanvas& canvas)
{
    CWidget* widget = canvas.CanvasWidget();
    return widget ? dynamic_cast<CHFMBackdrop*>(widget->Backdrop()) : nullptr;
}

// The active layer when it is of a kind whose pixels a selection limits.
CLayerBase* SelectableLayer(CCanvas& canvas)
{
    CLayerBase* layer = canvas.LayerManager().ActiveLayer();
    const int32_t type = layer ? layer->LayerType() : -1;
    return type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker ? layer : nullptr;
}

// A get writes the value out, a set takes it in; 6 without a record.
template <class T, class Set>
int Exchange(const void* data, int64_t size, int set, T value, Set store)
{
    if (!data || size < int64_t(sizeof(T)))
        return kErrBadParam;
    if (set)
        store(*static_cast<const T*>(data));
    else
        *static_cast<T*>(const_cast<void*>(data)) = value;
    return kErrNone;
}

} // namespace

void CSelectionMarquee::InstallLayer()
{
    static CSelectionMarquee marquee;
    CCanvas::SetSelectionMarquee(&marquee);
}

int CSelectionMarquee::ProcessSelectionData(CCanvas& canvas, int id, const void* data, int64_t size, int set)
{
    switch (uint32_t(id)) {
    case kIdSelectAll:
        return SelectableLayer(canvas) ? CSelectionUtils::SelectAll(&canvas, nullptr) : int(kErrNone);
    case kIdDeselect:
        return CSelectionUtils::DeselectAll(&canvas);
    case kIdInvert:
        return CSelectionUtils::InvertSelection(&canvas);
    case kIdLayerAlpha:
        return CSelectionUtils::CopyAlphaToSelection(&canvas, dynamic_cast<CLayer*>(SelectableLayer(canvas)));
    case kIdOverlayColour:
        return Exchange(data, size, set, CSelectionUtils::m_pxOverlayColour.m_nValue,
                        [](uint32_t v) { CSelectionUtils::m_pxOverlayColour = CPixel(v); });
    case kIdOverlayOpacity:
        return Exchange(data, size, set, CSelectionUtils::m_rOverlayOpacity, [](float v) {
            // The opacity also comes from scripts: not a number is none.
            CSelectionUtils::m_rOverlayOpacity = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
        });
    default:
        return kErrNone;
    }
}

int CSelectionMarquee::ViewChanged(CCanvas& canvas)
{
    // Without a selection in force nothing is shown, and the next selection
    // rebuilds the map itself.
    if (canvas.Type() != CCanvas::kDocument || !canvas.m_fHasSelectionMask)
        return kErrNone;
    return CSelectionUtils::UpdateBackdropSelectionEdgeMap(&canvas, BackdropOf(canvas));
}

int CSelectionMarquee::Heartbeat(CCanvas& canvas)
{
    return CSelectionUtils::InvalidateMarquee(&canvas, BackdropOf(canvas), 1, 1);
}

int CSelectionMarquee::Render(CCanvas& canvas, const gCRect& area, CImage* image)
{
    return CSelectionUtils::RenderMarquee(&canvas, BackdropOf(canvas), area, image);
}
