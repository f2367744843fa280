/*
 * Keeps one set of canvas settings in memory together with the images it needs. The two unique
 * pointers own the grain and the pattern, while the canvas and paper records only borrow them
 * through raw pointers. Images come in by copying or decoding, so the caller's originals stay the
 * caller's. CanvasInfo() and ColouredPaperInfo() set those raw pointers again on each call, which
 * makes them the way to reach a record with its images.
 */
#include "collections/CPV3CanvasPreset.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CStretcher.h"

namespace {

// A copy of the source at the image type's depth and the same size; null
// for a missing or invalid source or a failed copy.
template <class TImage>
std::unique_ptr<TImage> CopyOf(CImageBase* pSource)
{
    // A null source is allowed here, so callers can pass on an optional image without testing it
    // first.
    if (!pSource || !pSource->IsValid())
        return nullptr;
    auto copy = std::make_unique<TImage>(pSource->Width(), pSource->Height());
    if (!copy->IsValid() || CStretcher::Blit(copy.get(), pSource) != kErrNone)
        return nullptr;
    return copy;
}

// A new image decoded from the stream; null when it is not one.
template <class TImage>
std::unique_ptr<TImage> DecodedFrom(gCStream& stream)
{
    auto image = std::make_unique<TImage>();
    if (gCImageCodec::Read(stream, *image) != kErrNone || !image->IsValid())
        return nullptr;
    return image;
}

// Opens an existing image file for reading: 6 for none, 24 when it cannot
// be opened or holds no image.
int OpenImageFile(gCFile& file, gCFRef* pRef)
{
    if (!pRef || !pRef->Exists())
        return kErrBadParam;
    // The order matters: the image test reads from the file, so it may only run once the open has
    // succeeded.
    if (file.Open(pRef, kOpenReadOnly) != kErrNone || !gCImageIO::IsImage(file))
        return kErrCreateObject;
    return kErrNone;
}

} // namespace

CPV3CanvasPreset::CPV3CanvasPreset() = default;

// Defined here because the header only forward-declares the image classes, and the unique pointers
// need the complete types to delete them.
CPV3CanvasPreset::~CPV3CanvasPreset() = default;

gCString CPV3CanvasPreset::HeaderText()
{
    return AppString(kStrHeader);
}

void CPV3CanvasPreset::ResetPaper()
{
    m_PaperInfo = CColouredPaperInfo();
    m_pPatternImage.reset();
}

bool CPV3CanvasPreset::HeaderMissing()
{
    const gCString header = HeaderText();
    return header.IsEmpty() || IsMissingText(header);
}

int CPV3CanvasPreset::InitialiseFromCanvasInfo(const CCanvasInfo* pInfo, const CColouredPaperInfo* pPaper)
{
    if (!pInfo)
        return kErrBadParam;
    m_CanvasInfo = *pInfo;
    // Drops whatever image pointers the assignment brought over from the caller. The record may
    // only refer to images this preset owns, and CanvasInfo() sets them again.
    m_CanvasInfo.m_pPaperTexture = nullptr;
    m_CanvasInfo.m_pColouredPaper = nullptr;
    m_pGrainImage = CopyOf<CImage8>(pInfo->m_pPaperTexture);
    ResetPaper();
    if (pPaper) {
        m_PaperInfo.m_rScale = pPaper->m_rScale;
        m_PaperInfo.m_rOffsetX = pPaper->m_rOffsetX;
        m_PaperInfo.m_rOffsetY = pPaper->m_rOffsetY;
        m_PaperInfo.m_rStrength = pPaper->m_rStrength;
        m_pPatternImage = CopyOf<CImage>(pPaper->m_pImage);
    }
    return kErrNone;
}

int CPV3CanvasPreset::InitialiseFromPreset(const CPV3CanvasPreset* pOther)
{
    if (!pOther)
        return kErrBadParam;
    // The accessors are not const because they refresh the image pointers in the records; the
    // other preset's settings stay as they are.
    auto& other = const_cast<CPV3CanvasPreset&>(*pOther);
    const int rc = InitialiseFromCanvasInfo(other.CanvasInfo(), other.ColouredPaperInfo());
    m_nVersion = pOther->m_nVersion;
    return rc;
}

CCanvasInfo* CPV3CanvasPreset::CanvasInfo()
{
    // The returned record points into this object, so it is good only while the preset lives and
    // its images are not replaced.
    m_CanvasInfo.m_pPaperTexture = m_pGrainImage.get();
    m_CanvasInfo.m_pColouredPaper = &m_PaperInfo;
    m_PaperInfo.m_pImage = m_pPatternImage.get();
    return &m_CanvasInfo;
}

CColouredPaperInfo* CPV3CanvasPreset::ColouredPaperInfo()
{
    m_PaperInfo.m_pImage = m_pPatternImage.get();
    return &m_PaperInfo;
}

int CPV3CanvasPreset::SetGrainImage(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    // Cleared first because the next assignment frees the old grain. When decoding fails, the old
    // grain is gone and both pointers are null.
    m_CanvasInfo.m_pPaperTexture = nullptr;
    m_pGrainImage = DecodedFrom<CImage8>(*pStream);
    m_CanvasInfo.m_pPaperTexture = m_pGrainImage.get();
    return m_pGrainImage ? kErrNone : kErrCreateObject;
}

int CPV3CanvasPreset::SetGrainImage(gCFRef* pRef)
{
    gCFile file;
    const int rc = OpenImageFile(file, pRef);
    // A file that OpenImageFile refuses leaves the current grain in place; one that passes
    // replaces it, even if decoding then fails.
    return rc ? rc : SetGrainImage(static_cast<gCStream*>(&file));
}

int CPV3CanvasPreset::SetGrainImage(CImage8* pImage)
{
    if (!pImage)
        return kErrNone;
    // The copy is complete before the old grain is freed, so passing the preset's own grain works.
    m_pGrainImage = CopyOf<CImage8>(pImage);
    m_CanvasInfo.m_pPaperTexture = m_pGrainImage.get();
    return m_pGrainImage ? kErrNone : kErrCreateObject;
}

int CPV3CanvasPreset::SetPatternImage(gCStream* pStream)
{
    if (!pStream)
        return kErrBadParam;
    m_PaperInfo.m_pImage = nullptr;
    m_pPatternImage = DecodedFrom<CImage>(*pStream);
    m_PaperInfo.m_pImage = m_pPatternImage.get();
    return m_pPatternImage ? kErrNone : kErrCreateObject;
}

int CPV3CanvasPreset::SetPatternImage(gCFRef* pRef)
{
    gCFile file;
    const int rc = OpenImageFile(file, pRef);
    return rc ? rc : SetPatternImage(static_cast<gCStream*>(&file));
}

int CPV3CanvasPreset::SetPatternImage(CImageBase* pImage)
{
    if (!pImage)
        return kErrNone;
    m_pPatternImage = CopyOf<CImage>(pImage);
    m_PaperInfo.m_pImage = m_pPatternImage.get();
    return m_pPatternImage ? kErrNone : kErrCreateObject;
}

void CPV3CanvasPreset::RemovePatternImage()
{
    m_pPatternImage.reset();
    // The record's pointer is not owning and would otherwise still point to the freed image.
    m_PaperInfo.m_pImage = nullptr;
}
