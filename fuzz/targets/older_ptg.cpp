// Painting files as the user opens them: the head that tells the kinds of
// file apart, and the reader of older painting files with every block it
// takes, into the active document of a backbone with the program's
// document manager.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "documents/CPV3ProjectIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::StartPaintingInput(data, size))
        return 0;
    fuzz::StartDocumentBackbone();
    CProjectInfo info;
    info.m_FileRef = gCFRef(fuzz::PathText(fuzz::WriteScratchFile("older.ptg", data, size)));
    (void)CPV3ProjectIO::ImportV1Project(&info);
    return 0;
}
