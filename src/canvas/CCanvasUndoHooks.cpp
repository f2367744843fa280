// The undo hooks that tools, layers and stickers reach through the canvas:
// each hands its change to whoever records the canvas's undo, and does
// nothing while nobody does (no document is open).
#include "canvas/CCanvas.h"
#include "canvas/CCanvasUndo.h"

int CCanvas::ProtectAreaSafe(CLayerNavs* navs, const gCRect& area)
{
    return m_pUndo ? m_pUndo->ProtectAreaSafe(navs, area) : kErrNone;
}

int CCanvas::ProtectLayerParamData(int32_t index)
{
    return m_pUndo ? m_pUndo->ProtectLayerParamData(index) : kErrNone;
}

int CCanvas::ProtectStickerAdded(CLayerBase* layer, int32_t value, CStickerInstance* sticker)
{
    return m_pUndo ? m_pUndo->ProtectStickerAdded(IndexOfLayer(layer), value, sticker) : kErrNone;
}

int CCanvas::ProtectStickerDeleted(CLayerBase* layer, int32_t value, CStickerInstance* sticker)
{
    return m_pUndo ? m_pUndo->ProtectStickerDeleted(IndexOfLayer(layer), value, sticker) : kErrNone;
}

int CCanvas::ProtectStickerChanged(CLayerBase* layer, int32_t value, CStickerInstance* sticker)
{
    return m_pUndo ? m_pUndo->ProtectStickerChanged(IndexOfLayer(layer), value, sticker) : kErrNone;
}

int CCanvas::ProtectStickerZOrderChanged(CLayerBase* layer, int32_t from, int32_t to, CStickerInstance* sticker)
{
    return m_pUndo ? m_pUndo->ProtectStickerZOrderChanged(IndexOfLayer(layer), from, to, sticker) : kErrNone;
}

int32_t CCanvas::IndexOfLayer(const CLayerBase* layer) const
{
    for (int32_t i = 0; layer && i < m_LayerManager.LayerCount(); ++i)
        if (m_LayerManager.Layer(i) == layer)
            return i;
    return -1;
}
