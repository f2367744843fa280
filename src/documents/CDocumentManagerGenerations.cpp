// The document manager's part in the generations of painting files and in
// exporting the active painting.
#include "documents/BusValues.h"
#include "documents/CDocumentManager.h"
#include "documents/CPV3ProjectIO.h"

int CDocumentManager::GenerationalAdvance(CProjectInfo& info, int32_t count)
{
    return CPV3ProjectIO::GenerationalAdvance(&info, uint32_t(count));
}

int CDocumentManager::GenerationalGetAvailableCount(CProjectInfo& info)
{
    return CPV3ProjectIO::GenerationalGetAvailableCount(&info);
}

int CDocumentManager::ExportActiveImage(const void* data, int64_t size)
{
    if (!Active())
        return kErrOutOfMemory;
    auto* file = BusRecord<gCFRef>(data, size);
    return file ? CPV3ProjectIO::ExportImage(&Active()->Canvas(), file) : int(kErrBadParam);
}
