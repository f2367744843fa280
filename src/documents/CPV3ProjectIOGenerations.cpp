// Painting files: the generations kept beside them, and image export.
#include "app/CProjectInfo.h"
#include "base/gCFTypeList.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "documents/CGenerationFiles.h"
#include "documents/CPV2PSDIO.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"

namespace {

// A PSD file keeps the layers, so it goes through the layered writer; every
// other type gets the flat painting through the image writers.
int EncodeImage(gCStream& out, CCanvas& canvas, const gCFRef& file)
{
    gCString type = file.Suffix();
    gCFTypeList::CleanFormatName(type);
    if (type.Utf8() == "psd") {
        CProjectInfo notRead;
        return CPV2PSDIO::WriteImage(out, canvas, notRead);
    }
    return gCImageIO::WriteImage(out, canvas.CanvasImage(), file.Suffix(), gCImageIO::m_sDefaultSaveParams);
}

// Encoded whole before the file is touched: a type no writer has, or a
// failing writer, leaves whatever is at the reference.
int WriteEncoded(gCMemFile& encoded, gCFRef& file)
{
    gCFile out;
    int rc = out.Open(&file, kOpenWriteNew);
    rc = rc ? rc : out.WriteBlock(encoded.Data(), encoded.Length());
    const int rcClose = out.Close();
    return rc ? rc : rcClose;
}

} // namespace

int CPV3ProjectIO::GenerationalAdvance(CProjectInfo* info, uint32_t count)
{
    if (!info)
        return kErrBadParam;
    CGenerationFiles generations(info->m_FileRef.FileReference().Utf8());
    const int rc = generations.Advance(count);
    if (!rc)
        generations.Commit();
    return rc;
}

int CPV3ProjectIO::GenerationalGetAvailableCount(CProjectInfo* info)
{
    if (!info)
        return kErrBadParam;
    info->m_nUnit = CGenerationFiles::Count(info->m_FileRef.FileReference().Utf8());
    return kErrNone;
}

int CPV3ProjectIO::GenerationalLoadGeneration(CProjectInfo*)
{
    return kErrNotImplemented;
}

int CPV3ProjectIO::ExportImage(CCanvas* canvas, gCFRef* file)
{
    if (!canvas || !file || canvas->Width() <= 0)
        return kErrBadParam;
    if (const int rc = canvas->PrelightLayer(-1, 0, 0))
        return rc;
    gCMemFile encoded;
    const int rc = EncodeImage(encoded, *canvas, *file);
    return rc ? rc : WriteEncoded(encoded, *file);
}

int CPV3ProjectIO::ExportImageFile(CImageBase* image, gCFRef* file)
{
    if (!image || !file)
        return kErrBadParam;
    gCMemFile encoded;
    const int rc = gCImageIO::WriteImage(encoded, image, file->Suffix(), gCImageIO::m_sDefaultSaveParams);
    return rc ? rc : WriteEncoded(encoded, *file);
}

void CPV3ProjectIO::WritePaintFileIcon(const gCFRef&, const void*, int) {}
