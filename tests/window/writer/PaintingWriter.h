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

// `build` lays out the new painting: 0, or an error code that ends the
// program unsaved. The program's exit code: 0 when the file was written.
template <class Build> int WritePainting(const char* name, int argc, char** argv, Build build)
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
    if (rc != kErrNone) {
        std::fprintf(stderr, "%s: error %d\n", name, rc);
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.Data()), std::streamsize(file.Length()));
    return 0;
}
