// Writing the canvas preset file: the header line, then the records in tag
// order. Images go in as PNG files; one that cannot be encoded is left out.
#include "collections/CPV3CanvasPreset.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "raster/CImage8.h"
#include <climits>

namespace {

using Records = gCPersistencyUtils;

int WriteImageRecord(gCStream* pStream, int nTag, CImageBase* pImage)
{
    if (!pImage || !pImage->IsValid())
        return kErrNone;
    gCMemFile encoded;
    if (gCImageCodec::Write(encoded, pImage, PaperImageFormat()) != kErrNone || encoded.Length() <= 0 ||
        encoded.Length() > INT_MAX)
        return kErrNone;
    return Records::WritePersistencyBlock(pStream, nTag, encoded.Data(), int(encoded.Length()));
}

int WriteHeader(gCStream* pStream, const gCString& header)
{
    int rc = pStream->Rewind();
    if (!rc)
        rc = pStream->WriteString(header, 1);
    // A memory stream closes the text with a 0 unit: the records go over it.
    if (!rc && pStream->StreamKind() == gCStream::kKindMemory)
        rc = pStream->SetFilePos(pStream->GetFilePos() - 2);
    return rc;
}

int WriteRecords(gCStream* s, const CCanvasInfo& info, const CColouredPaperInfo& paper)
{
    using P = CPV3CanvasPreset;
    int rc = Records::WritePersistencyData(s, P::kVersion, int(P::kFormatVersion));
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kColour, int(info.m_pxPaperColour.m_nValue));
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kOpacity, int(info.m_nPaperOpacity));
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kGrainScale, info.m_rGrainScale);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kReserved, 0);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kDepth, info.m_rGrainDepth);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kShine, info.m_rShine);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kReflect, info.m_rReflect);
    if (!rc)
        rc = WriteImageRecord(s, P::kGrain, info.m_pPaperTexture);
    if (!rc)
        rc = WriteImageRecord(s, P::kPattern, paper.m_pImage);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kPaperScale, paper.m_rScale);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kPaperAmount, paper.m_rStrength);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kLighting, int(info.m_fLighting));
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kPresetPath, info.m_sPresetPath);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kLightParameter, info.m_rLightParameter);
    if (!rc)
        rc = Records::WritePersistencyData(s, P::kLightAngle, info.m_rLightAngle);
    return rc;
}

} // namespace

int CPV3CanvasPreset::WritePersistencyData(gCStream* pStream, CCanvasInfo* pInfo, CColouredPaperInfo* pPaper)
{
    if (!pStream || !pInfo || !pPaper)
        return kErrBadParam;
    if (HeaderMissing())
        return kErrCreateObject;
    const int rc = WriteHeader(pStream, HeaderText());
    return rc ? rc : WriteRecords(pStream, *pInfo, *pPaper);
}

int CPV3CanvasPreset::CreatePreset(gCFRef ref)
{
    // The whole file is made in memory first, so that a failed writing
    // never replaces a preset that is already there.
    gCMemFile file;
    const int rc = WritePersistencyData(&file, CanvasInfo(), ColouredPaperInfo());
    return rc ? rc : gCFileIO::SaveMemFile(&file, &ref);
}
