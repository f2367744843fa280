// Painting files as the user opens and saves them: every block the reader
// takes into the active document of a backbone with the program's document
// manager (the drawing aids among them), every block it keeps because no
// reader takes it, and the writer that puts both back into a file.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "documents/CPV3ProjectIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::StartPaintingInput(data, size))
        return 0;
    fuzz::StartDocumentBackbone();
    CProjectInfo info;
    info.m_FileRef = gCFRef(fuzz::PathText(fuzz::WriteScratchFile("open.ptg", data, size)));
    const int rc = CPV3ProjectIO::LoadProject(&info);
    if (rc == 0 || rc == kErrDamagedObject) {
        info.m_FileRef = gCFRef(fuzz::PathText(fuzz::ScratchFolder() + "/saved.ptg"));
        (void)CPV3ProjectIO::SaveProject(&info);
    }
    return 0;
}
