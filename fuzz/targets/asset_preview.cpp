// A friend's announcement of an asset ("ASpv"): its fields, name and small
// preview picture, read back the same after writing it again.
#include "FuzzSupport.h"
#include "collab/CCollabAssetAnnouncement.h"
#include "raster/CImage.h"
#include <algorithm>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCollabAssetAnnouncement announced;
    if (CCollabAssetAnnouncement::Read(data, size, announced) != 0)
        return 0;
    const std::vector<uint8_t> again = announced.Write();
    if (again.size() != size || !std::equal(again.begin(), again.end(), data))
        __builtin_trap();
    const std::unique_ptr<CImage> preview = announced.PreviewImage();
    if (announced.nBytesPerPixel != 0 &&
        (!preview || preview->Width() != announced.nPreviewWidth || preview->Height() != announced.nPreviewHeight))
        __builtin_trap();
    return 0;
}
