// Turning text and sticker layers into paint layers on the user's behalf.
#include "canvas/CLayerManager.h"

namespace {

// UI data: the layers from the index up were rasterized.
constexpr int kDataLayersRasterized = static_cast<int>(0xff001031);

} // namespace

int CLayerManager::RasterizeLayers(int32_t index)
{
    // A group's own entries only: the layers above it are not the group's
    // and keep their text.
    const CLayerBase* group = Layer(index);
    const bool inGroup = group && group->IsGroupHeader();
    const int32_t from = inGroup ? GroupEndIndex(index) : 0;
    const int32_t to = inGroup ? index : LayerCount() - 1;
    int first = kErrNone;
    for (int32_t j = from; j <= to; ++j) {
        const int rc = ConvertOtherToPaintLayer(j);
        first = first ? first : rc;
    }
    gCCmdTarget::SetUIData(kDataLayersRasterized, nullptr, index);
    return first;
}
