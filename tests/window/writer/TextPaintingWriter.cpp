// window-text-painting FILE
// Writes, with the program's own painting writer, a painting whose top
// layer is a text layer: large dark words on white paper, stored as RTF
// with the box's offset and rotation, so that opening it lays the text
// out again as live text.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/CProjectInfo.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CTextLayer.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"
#include "platform/headless/HeadlessBackend.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-text-painting FILE\n");
        return 2;
    }
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    gCImageCodec::Install(&gCImageIO::Codec());
    CCanvas canvas;
    CProjectInfo info;
    info.m_nWidth = 400;
    info.m_nHeight = 300;
    if (canvas.CreateProject(&info) != kErrNone)
        return 1;
    CLayerManager& layers = canvas.LayerManager();
    const int32_t top = layers.LayerCount();
    if (const int rc = layers.AddLayerNoUndo(top, CLayerBase::kText)) {
        std::fprintf(stderr, "window-text-painting: no text layer (%d)\n", rc);
        return 1;
    }
    auto* text = dynamic_cast<CTextLayer*>(layers.Layer(top));
    if (!text)
        return 1;
    CRichText words;
    for (char c : std::string("Sharp"))
        words.AddCharacter(uint16_t(c));
    words.ApplyFontSizeProperty(72.0f, 0, words.Length() - 1);
    words.ApplyColourProperty(0xFF102060u, 0, words.Length() - 1);
    int rc = text->SetText(words);
    text->SetPlacement(gCRPoint{0, 0}, 0);
    gCMemFile file;
    rc = rc ? rc : CPV3ProjectIO::SaveProject(&canvas, &info, 0, file, CPV3ProjectIO::kSaveNoPreview, 0);
    if (rc != kErrNone) {
        std::fprintf(stderr, "window-text-painting: error %d\n", rc);
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.Data()), std::streamsize(file.Length()));
    return 0;
}
