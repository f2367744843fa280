// window-layer-stack FILE
// Prints the layer stack of a saved painting, read with the program's own
// reader: one line a layer, the top of the stack first, its name, a tab,
// 1 when it is shown or 0 when it is hidden, a tab and its blend mode.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"
#include "platform/headless/HeadlessBackend.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-layer-stack FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    gCImageCodec::Install(&gCImageIO::Codec());
    CCanvas canvas;
    CProjectInfo info;
    gCMemFile file;
    int rc = canvas.CreateProject(&info);
    rc = rc ? rc : file.WriteBlock(bytes.data(), int64_t(bytes.size()));
    rc = rc ? rc : file.Rewind();
    rc = rc ? rc : CPV3ProjectIO::LoadProject(file, int64_t(bytes.size()), 1.0f, &info, &canvas);
    // Without the program's resources a layer's paper reads as damaged; its
    // place, name and visibility are read all the same.
    if (rc != 0 && rc != kErrDamagedObject) {
        std::fprintf(stderr, "window-layer-stack: error %d\n", rc);
        return 1;
    }
    const CLayerManager& layers = canvas.LayerManager();
    for (int32_t i = layers.LayerCount(); i-- > 0;)
        if (const CLayerBase* layer = layers.Layer(i); layer && !layer->IsGroupMarker())
            std::printf("%s\t%d\t%d\n", layer->m_sName.Utf8().c_str(), layer->m_fVisible ? 1 : 0,
                        int(layer->BlendMode()));
    return 0;
}
