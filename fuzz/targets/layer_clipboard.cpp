// Layer records as any program may put them on the clipboard under the
// program's own type, pasted as the user pastes them: into a new layer above
// the active one of a small painting. Whatever the bytes, the painting keeps
// its own layer, and a layer that is added is never larger than it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "app/CProjectInfo.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerClipboard.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessClipboard.h"

namespace {

constexpr int32_t kWidth = 64, kHeight = 48;

CCanvas& Painting()
{
    static CCanvas* canvas = [] {
        auto* made = new CCanvas();
        CProjectInfo project;
        project.m_nWidth = kWidth;
        project.m_nHeight = kHeight;
        if (made->CreateProject(&project) != kErrNone)
            std::abort();
        return made;
    }();
    return *canvas;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    gCImageCodec::Install(&gCImageIO::Codec());
    auto& clipboard = static_cast<platform::HeadlessClipboard&>(platform::PlatformBackend::Get().Clipboard());
    (void)clipboard.Clear();
    clipboard.Offer(CLayerClipboard::kLayerType, std::vector<uint8_t>(data, data + size));
    CLayerManager& layers = Painting().LayerManager();
    (void)layers.ImportFromClipboardToNewLayer();
    if (layers.LayerCount() < 1)
        std::abort();
    for (int32_t j = layers.LayerCount() - 1; j >= 1; --j) {
        const CLayerBase* added = layers.Layer(j);
        if (added->Width() > kWidth || added->Height() > kHeight)
            std::abort();
        layers.DeleteLayerNoUndo(j);
    }
    layers.SetActiveLayer(0);
    return 0;
}
