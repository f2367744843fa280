#pragma once
// The frame of the programs that write the window tests' paintings: a
// headless program that makes a 400 × 300 painting, lets the caller lay
// out its layers and saves it with the program's own writer to the file
// named on the command line.
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/CProjectInfo.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"

// A square picture of one colour, for stickers.
inline CImage* SquareImage(int32_t side, uint32_t colour)
{
    auto* image = new CImage(side, side);
    CImNav nav(image);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            nav.Row(y)[x] = CPixel(colour);
    return image;
}

// Where the layers begin in a painting file the writer made: after the
// head texts, the version and the document head block.
inline int64_t FirstBlockAfterHead(gCMemFile& file)
{
    const int64_t head = int64_t(sizeof CPV3ProjectIO::kMakerText - 1 + 2 + sizeof CPV3ProjectIO::kFormatText - 1 + 2 + 4);
    long long length = 0;
    if (file.SetFilePos(head + 4) || file.ReadInt64(length))
        return -1;
    return head + 12 + length;
}

// `build` lays out the new painting: 0, or an error code that ends the
// program unsaved; `before` writes blocks that stand before the layers (what
// a painting's document adds, which this frame has not). The program's exit
// code: 0 when the file was written.
template <class Build, class Before>
int WritePainting(const char* name, int argc, char** argv, Build build, Before before)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", name);
        return 2;
    }
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    gCImageCodec::Install(&gCImageIO::Codec());
    CCanvas canvas;
    CProjectInfo info;
    info.m_nWidth = 400;
    info.m_nHeight = 300;
    int rc = canvas.CreateProject(&info);
    rc = rc ? rc : build(canvas);
    gCMemFile file;
    rc = rc ? rc : CPV3ProjectIO::SaveProject(&canvas, &info, 0, file, CPV3ProjectIO::kSaveNoPreview, 0);
    gCMemFile blocks;
    rc = rc ? rc : before(blocks);
    const int64_t split = rc ? 0 : FirstBlockAfterHead(file);
    if (!rc && split < 0)
        rc = kErrFileReadWrite;
    if (!rc && blocks.Length() > 0) {
        gCMemFile whole;
        rc = whole.WriteBlock(file.Data(), split);
        rc = rc ? rc : whole.WriteBlock(blocks.Data(), blocks.Length());
        rc = rc ? rc : whole.WriteBlock(file.Data() + split, file.Length() - split);
        rc = rc ? rc : file.SetLength(0);
        rc = rc ? rc : file.Rewind();
        rc = rc ? rc : file.WriteBlock(whole.Data(), whole.Length());
    }
    if (rc != kErrNone) {
        std::fprintf(stderr, "%s: error %d\n", name, rc);
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.Data()), std::streamsize(file.Length()));
    return 0;
}

template <class Build> int WritePainting(const char* name, int argc, char** argv, Build build)
{
    return WritePainting(name, argc, argv, build, [](gCStream&) { return int(kErrNone); });
}
