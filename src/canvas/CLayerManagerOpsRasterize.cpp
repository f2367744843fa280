// Turning text and sticker layers into paint layers on the user's behalf.
#include "canvas/CLayerManager.h"

namespace {

// UI data: the layers from the index up were rasterized.
constexpr int kDataLayersRasterized = static_cast<int>(0xff001031);

} // namespace

int CLayerManager::RasterizeLayers(int32_t index)
{
    const CLayerBase* group = Layer(index);
    const int32_t from = group && group->IsGroupHeader() ? GroupEndIndex(index) : 0;
    int first = kErrNone;
    for (int32_t j = from; j < LayerCount(); ++j) {
        const int rc = ConvertOtherToPaintLayer(j);
        first = first ? first : rc;
    }
    gCCmdTarget::SetUIData(kDataLayersRasterized, nullptr, index);
    return first;
}
