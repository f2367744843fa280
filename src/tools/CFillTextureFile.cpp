// Fill textures read from image files and carried as payloads.
#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"
#include "base/gCString.h"
#include "formats/gCImageIO.h"
#include "tools/CFillTexture.h"

int CFillTexture::SetImageFile(gCStream& stream)
{
    if (!gCImageIO::IsImage(stream))
        return kErrBadParam;
    // Decodes into a new image, so a failed read leaves the present texture alone.
    auto pImage = std::make_unique<CImage>();
    const int nResult = gCImageIO::ReadImage(stream, *pImage, nullptr);
    if (nResult == kErrInvalidFile || nResult == kErrNotImplemented)
        return kErrBadParam;
    if (nResult != kErrNone)
        return nResult;
    return SetImage(std::move(pImage));
}

int CFillTexture::Save(gCStream& stream) const
{
    // Writes no bytes without an image; Load accepts such an empty payload.
    if (!m_pImage)
        return kErrNone;
    gCString format;
    format = u"PNG";
    return gCImageIO::WriteImage(stream, m_pImage.get(), format, gCImageIO::m_sDefaultSaveParams);
}

int CFillTexture::Load(gCStream& stream, int64_t nLength)
{
    const int64_t nStart = stream.GetFilePos();
    // Comparing with the bytes left avoids an overflowing sum.
    if (nLength < 0 || nStart < 0 || nLength > stream.Length() - nStart)
        return kErrInvalidFile;
    if (nLength == 0)
        return kErrNone;
    // The decoder sees the payload alone, never the bytes after it.
    CMemBlock block;
    if (!block.Resize(uint64_t(nLength), 0))
        return kErrOutOfMemory;
    // Reading the whole payload at once moves the stream past it, whatever the decoder then makes
    // of the data.
    int nResult = stream.ReadBlock(block.m_pData, nLength);
    if (nResult != kErrNone)
        return kErrInvalidFile;
    // The file works on the block's memory, so the block must outlive it.
    gCMemFile file(&block);
    nResult = SetImageFile(file);
    // SetImageFile reports unreadable data as kErrBadParam, which for a payload means an invalid
    // file. Other errors pass through.
    return nResult == kErrBadParam ? kErrInvalidFile : nResult;
}
