// A document's paint symmetry settings as a painting file, an undo record or
// a peer's asset hands them over, and as a replayed script line gives them.
#include "FuzzSupport.h"
#include "documents/CDocument.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CDocument document(nullptr);
    if (document.Initialize())
        return 0;
    CPaintSymmetryManager& symmetry = document.Symmetry();
    symmetry.LoadData(input.Stream(), int64_t(size));
    // What follows a load: the segments mapped, written back.
    CTabletPoint point, mapped;
    symmetry.InSegment({10, 20});
    for (int32_t i = 0; i + 1 < symmetry.Rig().nCount; ++i)
        symmetry.MungePoint(point, mapped, i);
    gCMemFile saved;
    symmetry.SaveData(saved, 0);
    gCString line;
    if (line.CopyStringUtf8(std::string_view(reinterpret_cast<const char*>(data), size)) == kErrNone)
        document.ReplaySymmetryChange(line);
    return 0;
}
