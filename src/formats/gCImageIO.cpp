/*
 * Picks the reader or writer for an image and hands the work over. Reading goes by the data:
 * painting files are tried first, then PSD, then the sniffers of the codec table, with the stream
 * set back between the tests so that the chosen reader starts at the first byte. Writing goes by
 * type: a format name or type number is looked up in the platform lists, and the resulting type
 * code selects the table row whose writer gets the locked pixels. The platform type lists are the
 * shared state here, and they must be filled before a lookup.
 */
#include "formats/gCImageIO.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "base/gRound.h"
#include "formats/BmpCodec.h"
#include "formats/GifCodec.h"
#include "formats/JpegCodec.h"
#include "formats/PngCodec.h"
#include "formats/TiffCodec.h"
#include "formats/gCPVPtgIO.h"
#include "formats/gCPsdIO.h"
#include "platform/PlatformFiles.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

const gCImageIO::CParamsForWriteImage gCImageIO::m_sDefaultSaveParams{85, 72, 72};

namespace {

// One codec of the module: the type code and MIME type of the platform's
// type tables, how its files start, its reader and its writer, and its
// reader for a fitted picture when it can decode at a reduced size, and its
// reader of grey images when it decodes grey rows itself.
struct SCodec {
    // Compared with the m_nMacType of a file type when writing; reading finds its row through
    // sniff instead.
    uint32_t nTypeCode;
    std::string_view mimeType;
    bool (*sniff)(const uint8_t* pHead, size_t nBytes);
    ImageReadProc read;
    ImageWriteProc write;
    // Null sends a request with a box through read, which decodes at full size.
    ImageFitReadProc readFitted = nullptr;
    // Null makes Decode read a colour image first and reduce that to grey.
    ImageGreyReadProc readGrey = nullptr;
};

// Sniffers run in this order and the first match wins. Rows that stop early leave the optional
// readers null.
constexpr SCodec kCodecs[] = {
    {0x504E4766 /* 'PNGf' */, "image/png", PngCodec::Sniff, PngCodec::Read, PngCodec::Write, nullptr,
     PngCodec::ReadGrey},
    {0x4A504547 /* 'JPEG' */, "image/jpeg", JpegCodec::Sniff, JpegCodec::Read, JpegCodec::Write,
     JpegCodec::ReadFitted},
    {0x54494646 /* 'TIFF' */, "image/tiff", TiffCodec::Sniff, TiffCodec::Read, TiffCodec::Write},
    {0x47494666 /* 'GIFf' */, "image/gif", GifCodec::Sniff, GifCodec::Read, GifCodec::Write},
    {0x424D5066 /* 'BMPf' */, "image/bmp", BmpCodec::Sniff, BmpCodec::Read, BmpCodec::Write},
};

// The codec whose files start like the data at the stream's position; the
// position is left as it was.
const SCodec* CodecOfData(gCStream& stream)
{
    uint8_t head[8] = {};
    const long long nAt = stream.GetFilePos();
    // A position at or past the end gives 0 and so no codec. With 5 bytes left, nBytes is 5, and
    // the sniffers are told so instead of taking the zero padding for data.
    const long long nBytes = std::clamp<long long>(stream.Length() - nAt, 0, sizeof head);
    if (nBytes == 0 || stream.ReadBlock(head, nBytes))
        return nullptr;
    // The decoder reads the header again, so the position has to go back before a codec is
    // returned.
    stream.SetFilePos(nAt);
    for (const SCodec& codec : kCodecs)
        if (codec.sniff(head, size_t(nBytes)))
            return &codec;
    return nullptr;
}

const SCodec* CodecOfType(uint32_t nTypeCode)
{
    // A null result becomes kErrBadParam in WriteImage.
    for (const SCodec& codec : kCodecs)
        if (codec.nTypeCode == nTypeCode)
            return &codec;
    return nullptr;
}

// The platform type lists are filled at start-up; a program that reads or
// writes images before (or without) that fills them here.
void EnsureTypeLists()
{
    // The fill runs only while both lists are empty, so one that already has entries is not filled
    // again.
    if (gCFTypeList::m_aOSImageReadList.GetSize() == 0 && gCFTypeList::m_aOSImageWriteList.GetSize() == 0)
        gCFTypeList::InitOSImageTypeList();
}

int Decode(const SCodec& codec, gCStream& stream, CImage& image, SImageResolution& resolution, SImageFit& fit)
{
    // Both sides of the box must be positive; a box of 200 by 0 counts as none. The plain reader
    // does not get fit, so the file size in it stays unset and ReadImage reports the decoded
    // image's size.
    if (codec.readFitted && fit.nBoxWidth > 0 && fit.nBoxHeight > 0)
        return codec.readFitted(stream, image, resolution, fit);
    return codec.read(stream, image, resolution);
}

int Decode(const SCodec& codec, gCStream& stream, CImageBase& image, SImageResolution& resolution, SImageFit& fit)
{
    // The cast result has the exact type of the overload above, so this call goes there and does
    // not recurse.
    if (auto* pImage = dynamic_cast<CImage*>(&image))
        return Decode(codec, stream, *pImage, resolution, fit);
    auto* pGrey = dynamic_cast<CImage8*>(&image);
    if (!pGrey)
        return kErrNotImplemented;
    if (codec.readGrey)
        return codec.readGrey(stream, *pGrey, resolution);
    // A codec without a grey reader needs a temporary colour image, so for a while both images are
    // in memory. ReduceToGrey runs only when the decoding succeeded.
    CImage decoded;
    const int rc = Decode(codec, stream, decoded, resolution, fit);
    return rc ? rc : ReduceToGrey(decoded, *pGrey);
}

int Encode(const SCodec& codec, gCStream& stream, CImageBase& image, const gCImageIO::CParamsForWriteImage& params)
{
    void* pFirst = nullptr;
    if (image.Lock(pFirst) || !pFirst)
        return kErrBadParam;
    // The source is built from the locked pointer, so the image must stay locked until the writer
    // has returned. Rows are found through RowBytes, which may exceed the width in bytes.
    const SEncodeSource source{static_cast<const uint8_t*>(pFirst), size_t(image.RowBytes()),
                               uint32_t(image.Width()), uint32_t(image.Height()), image.BitsPerPixel() == 8};
    const int rc = codec.write(stream, source, params);
    image.Unlock();
    return rc;
}

// The resolution as 16.16 fixed point, pixels per inch, as PSD files hold it.
int WritePsd(gCStream& stream, CImageBase& image, const gCImageIO::CParamsForWriteImage& params)
{
    gCPsdIO::CPSDResolutionInfo resolution;
    // 72 dots per inch become 72 * 65536 = 4718592, with the fraction half zero.
    resolution.m_nHRes = uint32_t(params.m_nXDPI) << 16;
    resolution.m_nVRes = uint32_t(params.m_nYDPI) << 16;
    gCPsdIO writer;
    return writer.WriteImage(stream, &image, resolution);
}

} // namespace

int gCImageIO::GetImageType(gCStream& stream)
{
    // Painting and PSD files have no row in the codec table, so they are asked for before it.
    if (gCPVPtgIO::TypeOf(stream))
        return kTypePainting;
    if (gCPsdIO::TypeOf(stream))
        return kTypePSD;
    const SCodec* pCodec = CodecOfData(stream);
    if (!pCodec)
        return kTypeNone;
    // The MIME lookup below searches these lists, so they must be filled first.
    EnsureTypeLists();
    gCString mime;
    gCFTypeList::sCustomFileType desc;
    // Data that a codec recognises still counts as no image when the platform's read list lacks
    // its MIME type. ReadImage does not consult that list and can decode such data all the same.
    if (mime.CopyStringUtf8(pCodec->mimeType) || gCFTypeList::GetImageReadListByMimeType(mime, desc))
        return kTypeNone;
    return desc.m_nID;
}

int gCImageIO::IsImage(gCStream& stream) { return GetImageType(stream) != kTypeNone ? 1 : 0; }

int gCImageIO::FileIsJPG(gCStream& stream)
{
    const long long nAt = stream.GetFilePos();
    unsigned int nHead = 0;
    // Fewer than four bytes give 0 before anything is read, so the position has not moved.
    if (stream.Length() - nAt < 4 || stream.ReadUint32(nHead))
        return 0;
    stream.SetFilePos(nAt);
    // The number holds the first byte lowest, so FF D8 FF E1 reads as 0xE1FFD8FF. The mask keeps
    // the top three bits of the fourth byte: E1 becomes E0 and matches, while DB becomes C0 and
    // does not.
    return (nHead & 0xE0FFFFFF) == 0xE0FFD8FF ? 1 : 0;
}

int gCImageIO::ReadImage(gCStream& stream, CImageBase* pImage, CParamsForReadImage* pParams)
{
    if (!pImage)
        return kErrBadParam;
    SImageResolution resolution;
    SImageFit fit;
    if (pParams) {
        fit.nBoxWidth = pParams->m_nFitWidth;
        fit.nBoxHeight = pParams->m_nFitHeight;
    }
    int rc = kErrNone;
    // The painting and PSD readers take neither the box nor the resolution. For their files the
    // caller's DPI fields stay as they came in, and the file size is that of the image read.
    if (gCPVPtgIO::TypeOf(stream)) {
        gCPVPtgIO reader;
        rc = reader.ReadImage(stream, pImage);
    } else if (gCPsdIO::TypeOf(stream)) {
        gCPsdIO reader;
        rc = reader.ReadImage(stream, pImage);
    } else {
        const SCodec* pCodec = CodecOfData(stream);
        rc = pCodec ? Decode(*pCodec, stream, *pImage, resolution, fit) : int(kErrInvalidFile);
        // A codec may fail after it has set up the surface, so whatever it left is dropped.
        if (rc)
            pImage->DestroySurface();
    }
    if (rc || !pParams)
        return rc;
    // Only a reduced decoding differs from the file's own size.
    pParams->m_nFileWidth = fit.nFileWidth ? int32_t(fit.nFileWidth) : pImage->Width();
    pParams->m_nFileHeight = fit.nFileHeight ? int32_t(fit.nFileHeight) : pImage->Height();
    // Without a stated resolution the caller's values stand, 72 by default. A stated 299.5 becomes
    // 300.
    if (resolution.fKnown) {
        pParams->m_nXDPI = RoundHalfAway(resolution.rX);
        pParams->m_nYDPI = RoundHalfAway(resolution.rY);
    }
    return kErrNone;
}

int gCImageIO::ReadImage(gCStream& stream, CImage& image, CParamsForReadImage* pParams)
{
    return ReadImage(stream, static_cast<CImageBase*>(&image), pParams);
}

int gCImageIO::ReadImage(gCStream& stream, CImage8& image, CParamsForReadImage* pParams)
{
    return ReadImage(stream, static_cast<CImageBase*>(&image), pParams);
}

int gCImageIO::ReadImageFile(const gCString& path, CImage& image)
{
    // This test has to come before Open, because opening a pipe can already block.
    if (!platform::IsReadableRegularFile(path.Utf8(), kMaxFileBytes))
        return kErrFileOpen;
    gCFile stream;
    if (const int rc = stream.Open(path, kOpenReadOnly))
        return rc;
    if (const int rc = ReadImage(stream, image, nullptr))
        return rc;
    // A painting file without a preview returns kErrNone and leaves the image untouched, so
    // success alone does not prove that there are pixels.
    return image.Width() > 0 && image.Height() > 0 ? int(kErrNone) : int(kErrInvalidFile);
}

int gCImageIO::ReadImage(CMemBlock& block, CImageBase* pImage, CParamsForReadImage* pParams)
{
    gCMemFile file(&block);
    return ReadImage(file, pImage, pParams);
}

int gCImageIO::WriteImage(gCStream& stream, CImageBase* pImage, const gCFTypeList::sCustomFileType& type,
                          const CParamsForWriteImage& params)
{
    void* pFirst = nullptr;
    if (!pImage || pImage->Lock(pFirst) || !pFirst)
        return kErrBadParam;
    // The lock only tested for a surface. Encode takes its own lock, so this one is released
    // first.
    pImage->Unlock();
    // An image without pixels would give a file that reads as nothing.
    if (pImage->Width() < 1 || pImage->Height() < 1 || type.m_nID == eFTPainting)
        return kErrBadParam;
    if (pImage->BitsPerPixel() != 32 && pImage->BitsPerPixel() != 8)
        return kErrNotImplemented;
    // PSD has its own writer and no row in the table, so it must branch off before CodecOfType,
    // which would find nothing.
    if (type.m_nID == eFTPSD)
        return WritePsd(stream, *pImage, params);
    const SCodec* pCodec = CodecOfType(type.m_nMacType);
    if (!pCodec)
        return kErrBadParam;
    return Encode(*pCodec, stream, *pImage, params);
}

int gCImageIO::WriteImage(gCStream& stream, CImageBase* pImage, const gCString& formatName,
                          const CParamsForWriteImage& params)
{
    // The overload that takes a type does not test for the compressed form, so it is refused here,
    // before any lookup.
    if (!pImage || pImage->IsCompressed())
        return kErrBadParam;
    EnsureTypeLists();
    gCFTypeList::sCustomFileType type;
    if (const int rc = gCFTypeList::GetImageWriteListByName(formatName, type))
        return rc;
    return WriteImage(stream, pImage, type, params);
}

int gCImageIO::WriteImage(gCStream& stream, CImageBase* pImage, int32_t nFileType, const CParamsForWriteImage& params)
{
    if (!pImage || pImage->IsCompressed())
        return kErrBadParam;
    EnsureTypeLists();
    gCFTypeList::sCustomFileType type;
    // Every lookup failure becomes kErrBadParam here, whereas the overload by name passes the
    // lookup's own code on.
    if (gCFTypeList::GetFileInfoByTrevikOrOSType(nFileType, type))
        return kErrBadParam;
    return WriteImage(stream, pImage, type, params);
}

int gCImageIO::WriteImage(CMemBlock& block, CImageBase* pImage, const gCString& formatName,
                          const CParamsForWriteImage& params)
{
    gCMemFile file(&block);
    // The block's old content is dropped first; otherwise a shorter encoding could leave old bytes
    // behind its end.
    int rc = file.SetLength(0);
    if (rc || (rc = WriteImage(file, pImage, formatName, params)) != kErrNone)
        return rc;
    // Sets the block to the file's length, so its size can be taken as the size of the encoded
    // image.
    return block.Resize(uint64_t(file.Length()), 0) ? kErrNone : kErrOutOfMemory;
}
