// A document's drawing-aid blocks (grids, guides, perspectives) as a
// painting file, an undo record or a peer hands them to the document.
#include "FuzzSupport.h"
#include "documents/CDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CDocument document(nullptr);
    if (document.Initialize())
        return 0;
    document.LoadAllGridGuideSets(input.Stream(), int64_t(size));
    // What the document does with them afterwards: shows one, writes them all.
    input.Stream().Rewind();
    document.SetActiveGridGuideFromFile(input.Stream());
    gCMemFile saved;
    document.SaveGridsAndGuides(saved);
    return 0;
}
