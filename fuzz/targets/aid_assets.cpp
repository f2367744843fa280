// The drawing aids a friend sends as chat assets, used by a painting: the
// first byte picks the kind (the symmetry, the grid, the guides), the rest
// are the asset's bytes.
#include "FuzzSupport.h"
#include "app/CCollabAsset.h"
#include "documents/CDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static constexpr uint32_t kKinds[] = {CCollabAsset::kSymmetry, CCollabAsset::kGrid, CCollabAsset::kGuides};
    const uint32_t kind = kKinds[data[0] % 3];
    CDocument document(nullptr);
    if (document.Initialize())
        return 0;
    document.Info().m_nWidth = 64;
    document.Info().m_nHeight = 48;
    if (document.CreateProject())
        return 0;
    gCMemFile bytes;
    if (size > 1 && bytes.WriteBlock(data + 1, int64_t(size - 1)))
        return 0;
    if (document.UseAidAsset(kind, bytes) == 0 && kind == CCollabAsset::kGuides &&
        document.Live(CDrawingAidSet::kGuides).LineCount(0) + document.Live(CDrawingAidSet::kGuides).LineCount(1) >
            CDocument::kMaxReceivedGuides)
        __builtin_trap();
    // What the painting does with them afterwards: sends them on.
    gCMemFile sent;
    (void)document.WriteAidAsset(kind, sent);
    return 0;
}
