// Painting files as the user opens them: the head that tells the kinds of
// file apart, and the reader of older painting files with every block it
// takes, into the active document of a backbone with the program's
// document manager.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "app/CHFMBackbone.h"
#include "documents/CDocumentParts.h"
#include "documents/CPV3ProjectIO.h"

namespace {

// One backbone for the whole run, with a small painting open.
void StartBackbone()
{
    static CHFMBackbone* const backbone = [] {
        auto* made = new CHFMBackbone(CDocumentParts::Make());
        gCCmdTarget::SetBackboneModule(made);
        (void)made->InitBackbone();
        CProjectInfo info;
        info.m_nWidth = 64;
        info.m_nHeight = 48;
        (void)gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info);
        return made;
    }();
    (void)backbone;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!fuzz::StartPaintingInput(data, size))
        return 0;
    StartBackbone();
    CProjectInfo info;
    info.m_FileRef = gCFRef(fuzz::PathText(fuzz::WriteScratchFile("older.ptg", data, size)));
    (void)CPV3ProjectIO::ImportV1Project(&info);
    return 0;
}
