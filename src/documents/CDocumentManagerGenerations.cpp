// The document manager's part in the generations of painting files, in
// exporting the active painting and in printing it.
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

int CDocumentManager::PrintActive(const void* data, int64_t size)
{
    int64_t pageSetup = 0;
    ReadBusInteger(data, size, pageSetup);
    if (pageSetup)
        return m_Printer.SetPrintSettings();
    CCanvas* canvas = ActiveCanvas();
    if (!canvas || canvas->Width() <= 0)
        return kErrInvalidObject;
    // The printed picture is the lit painting, as an export writes it.
    if (const int rc = canvas->PrelightLayer(-1, 0, 0))
        return rc;
    m_Printer.SetPrintResolution(Active()->Info().m_rResolution);
    return m_Printer.Print(Active()->Info().m_sName, canvas->CanvasImage(), 0);
}
