// Compositing a row of the whole list.
#include "canvas/CLayerManager.h"

// Walks the entry list in index order for one row from x0 to x1: a group marker also gets nPipe
// and the whole list, a CLayer only its index. One destination pointer and one multiplier,
// starting at 1, serve the whole walk.
void CLayerManager::CompositeRow(int32_t nPipe, int32_t x0, int32_t x1, int32_t y, CPixel* pRow,
                                 const CPixel::CGammaTable& gt, int32_t nQuality) const
{
    const std::vector<CLayerBase*> list = EntryList();
    CPixel* pDest = pRow;
    float rMultiplier = 1.0f;
    for (int32_t i = 0; i < int32_t(list.size()); ++i) {
        CLayerBase& layer = *list[size_t(i)];
        if (layer.IsGroupMarker())
            layer.CompositeColourNonPaintLayer(nPipe, list, i, x0, x1, y, pDest, rMultiplier, gt, nQuality);
        else if (CLayer* pContent = dynamic_cast<CLayer*>(&layer))
            pContent->CompositeColourPaintLayer(i, x0, x1, y, pDest, rMultiplier, gt, nQuality);
    }
}
