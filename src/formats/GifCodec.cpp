/*
 * Turns the first image of a GIF stream into 32-bit pixels and writes one image as a GIF, with
 * giflib doing the coding and two callbacks reaching the stream. Reading goes from Read to Decode,
 * which walks the records up to the first image descriptor, creates the canvas and leaves the rows
 * to ReadFrame. Writing builds the whole palette and index buffer in Index before the encoder is
 * opened, so a failure there leaves the stream untouched. SGifStream is the user data of both
 * callbacks and carries a stream's write error past giflib to Write.
 */
#include "formats/GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "raster/CImage.h"

namespace {

// The largest colour table a GIF can have. GifMakeMapObject takes only powers of two, so the table
// is written at this size even when fewer colours are used.
constexpr int kPaletteSize = 256;

struct SGifStream {
    gCStream* pStream = nullptr;
    int nStreamError = kErrNone;
};

// With 10 bytes left and 255 asked for, 10 are read and 10 is returned. giflib compares the count
// with its request and takes a shorter one as a read error, so a truncated file fails instead of
// decoding leftovers.
int ReadProc(GifFileType* pGif, GifByteType* pData, int nBytes)
{
    gCStream& stream = *static_cast<SGifStream*>(pGif->UserData)->pStream;
    const long long nCount = std::min<long long>(nBytes, stream.Length() - stream.GetFilePos());
    if (nCount <= 0 || stream.ReadBlock(pData, nCount))
        return 0;
    return int(nCount);
}

int WriteProc(GifFileType* pGif, const GifByteType* pData, int nBytes)
{
    auto& s = *static_cast<SGifStream*>(pGif->UserData);
    // The stream's own code is kept here because giflib learns only the count; 0 tells it that the
    // write failed.
    if ((s.nStreamError = s.pStream->WriteBlock(pData, nBytes)) != kErrNone)
        return 0;
    return nBytes;
}

struct SReaderCloser {
    void operator()(GifFileType* p) const { DGifCloseFile(p, nullptr); }
};
struct SMapFreer {
    void operator()(ColorMapObject* p) const { GifFreeMapObject(p); }
};
using GifReader = std::unique_ptr<GifFileType, SReaderCloser>;
using GifMap = std::unique_ptr<ColorMapObject, SMapFreer>;

// --- Reading ---

// Rows of an interlaced image arrive in four passes.
std::vector<int32_t> RowOrder(int32_t nHeight, bool fInterlaced)
{
    std::vector<int32_t> order;
    order.reserve(size_t(nHeight));
    if (!fInterlaced) {
        for (int32_t y = 0; y < nHeight; ++y)
            order.push_back(y);
        return order;
    }
    // For a height of 10 the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. Each
    // row appears once, so the result has nHeight entries as in the plain case.
    constexpr int32_t kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int nPass = 0; nPass < 4; ++nPass)
        for (int32_t y = kStart[nPass]; y < nHeight; y += kStep[nPass])
            order.push_back(y);
    return order;
}

// The first image's rows, clipped to the canvas; indices outside the colour
// map and the transparent index give transparent black.
int ReadFrame(GifFileType* pGif, const CDecodeTarget& target, int nTransparent)
{
    const GifImageDesc& desc = pGif->Image;
    // The image's own colour map goes before the one of the logical screen; a file with neither is
    // refused below.
    const ColorMapObject* pMap = desc.ColorMap ? desc.ColorMap : pGif->SColorMap;
    if (!pMap || desc.Width <= 0 || desc.Height <= 0 || desc.Width > CImageBase::kMaxSide ||
        desc.Height > CImageBase::kMaxSide)
        return kErrInvalidFile;
    std::vector<GifPixelType> line;
    if (!Allocate(line, size_t(desc.Width)))
        return kErrOutOfMemory;
    for (const int32_t nRow : RowOrder(desc.Height, desc.Interlace)) {
        if (DGifGetLine(pGif, line.data(), desc.Width) == GIF_ERROR)
            return kErrInvalidFile;
        const int64_t y = int64_t(desc.Top) + nRow;
        // A row below the canvas is decoded and dropped, but does not end the loop: in an
        // interlaced image a later row can lie higher up again.
        if (y >= target.Height())
            continue;
        CPixel* pRow = target.Row(int32_t(y));
        // With Left 90, width 20 and a canvas 100 wide, nEnd is 100 and only the first 10 indices
        // are used. An image wholly to the right of the canvas gives nEnd <= Left, and the loop
        // does not run.
        const int32_t nEnd = int32_t(std::min<int64_t>(int64_t(desc.Left) + desc.Width, target.Width()));
        for (int32_t x = desc.Left; x < nEnd; ++x) {
            const int nIndex = line[size_t(x - desc.Left)];
            if (nIndex == nTransparent || nIndex >= pMap->ColorCount)
                continue;
            const GifColorType& c = pMap->Colors[nIndex];
            pRow[x] = CPixel(0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
        }
    }
    return kErrNone;
}

// The canvas is made once the first image's descriptor has been read, so
// that a file cut short costs no canvas.
int Decode(GifFileType* pGif, CImage& image)
{
    // This is -1, which no index of 0 to 255 equals, so without a control block no pixel is
    // skipped for transparency.
    int nTransparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(pGif, &type) == GIF_ERROR)
            return kErrInvalidFile;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            CDecodeTarget target;
            if (DGifGetImageDesc(pGif) == GIF_ERROR)
                return kErrInvalidFile;
            // A negative side becomes 0, which Create refuses, instead of wrapping to a huge
            // unsigned number.
            const int rc =
                target.Create(image, uint32_t(std::max(pGif->SWidth, 0)), uint32_t(std::max(pGif->SHeight, 0)));
            return rc ? rc : ReadFrame(pGif, target, nTransparent);
        }
        // The end record lands here too, so a file that ends before its first image is invalid.
        if (type != EXTENSION_RECORD_TYPE)
            return kErrInvalidFile;
        int nCode = 0;
        GifByteType* pBlock = nullptr;
        if (DGifGetExtension(pGif, &nCode, &pBlock) == GIF_ERROR)
            return kErrInvalidFile;
        GraphicsControlBlock control;
        // giflib puts the block's length in pBlock[0] and its data behind it. A later control
        // block replaces the index of an earlier one, also with "none".
        if (nCode == GRAPHICS_EXT_FUNC_CODE && pBlock && DGifExtensionToGCB(pBlock[0], pBlock + 1, &control) == GIF_OK)
            nTransparent = control.TransparentColor;
        // The remaining sub-blocks must be read to the null block that ends them, or the next
        // record type would be taken from the middle of this extension.
        while (pBlock)
            if (DGifGetExtensionNext(pGif, &pBlock) == GIF_ERROR)
                return kErrInvalidFile;
    }
}

// --- Writing ---

// The palette and the index of every pixel.
struct SIndexed {
    // Full size from the start: the encoder's colour map is made from 256 entries, and those no
    // colour claims stay black.
    std::vector<GifColorType> palette = std::vector<GifColorType>(kPaletteSize);
    std::vector<GifPixelType> indices;
    int nTransparent = NO_TRANSPARENT_COLOR;
};

// A GIF pixel is either clear or opaque, so alpha is cut in the middle: 127 is clear, 128 opaque.
bool IsClear(CPixel px) { return px.Alpha() < 128; }

void IndexGrey(const SEncodeSource& source, SIndexed& out)
{
    // Entry i is grey i, so a source byte is already its own index and the rows can be copied.
    // They go one by one because source rows may be longer than nWidth.
    for (int i = 0; i < kPaletteSize; ++i)
        out.palette[size_t(i)] = {GifByteType(i), GifByteType(i), GifByteType(i)};
    for (uint32_t y = 0; y < source.nHeight; ++y)
        std::memcpy(&out.indices[size_t(y) * source.nWidth], source.Row(y), source.nWidth);
}

// The image's own colours when they fit beside the transparent index.
bool IndexExactly(const SEncodeSource& source, SIndexed& out)
{
    std::unordered_map<uint32_t, GifPixelType> colours;
    // Index 255 is held back even before a clear pixel is seen, since one may still come. Opaque
    // images with 256 colours therefore go to the median cut.
    const int nLimit = kPaletteSize - 1;
    for (uint32_t y = 0; y < source.nHeight; ++y) {
        const CPixel* pRow = source.PixelRow(y);
        for (uint32_t x = 0; x < source.nWidth; ++x) {
            GifPixelType& index = out.indices[size_t(y) * source.nWidth + x];
            if (IsClear(pRow[x])) {
                index = GifPixelType(nLimit);
                out.nTransparent = nLimit;
                continue;
            }
            const uint32_t rgb = pRow[x].m_nValue & 0xFFFFFF;
            auto found = colours.find(rgb);
            if (found == colours.end()) {
                // A 256th colour ends the attempt with out partly filled; IndexByMedianCut then
                // sets the indices and the transparent index anew.
                if (int(colours.size()) == nLimit)
                    return false;
                // The size is taken before the insertion, so the first colour gets index 0 and the
                // last possible one 254.
                found = colours.emplace(rgb, GifPixelType(colours.size())).first;
                out.palette[found->second] = {GifByteType(rgb >> 16), GifByteType(rgb >> 8), GifByteType(rgb)};
            }
            index = found->second;
        }
    }
    return true;
}

// A 255-colour palette from giflib's median cut; clear pixels then take
// the last index.
int IndexByMedianCut(const SEncodeSource& source, SIndexed& out)
{
    const size_t nPixels = size_t(source.nWidth) * source.nHeight;
    std::vector<GifByteType> red, green, blue;
    if (!Allocate(red, nPixels) || !Allocate(green, nPixels) || !Allocate(blue, nPixels))
        return kErrOutOfMemory;
    for (uint32_t y = 0; y < source.nHeight; ++y) {
        const CPixel* pRow = source.PixelRow(y);
        for (uint32_t x = 0; x < source.nWidth; ++x) {
            const size_t i = size_t(y) * source.nWidth + x;
            red[i] = GifByteType(pRow[x].Red());
            green[i] = GifByteType(pRow[x].Green());
            blue[i] = GifByteType(pRow[x].Blue());
        }
    }
    // Giving the quantiser 255 colours leaves the last entry free for clear pixels. Their hidden
    // colours still take part in the cut, as the planes hold the whole image.
    int nColours = kPaletteSize - 1;
    if (GifQuantizeBuffer(source.nWidth, source.nHeight, &nColours, red.data(), green.data(), blue.data(),
                          out.indices.data(), out.palette.data()) == GIF_ERROR)
        return kErrOutOfMemory;
    // IndexExactly may have set this before it gave up.
    out.nTransparent = NO_TRANSPARENT_COLOR;
    // Has to follow the quantiser, which writes an index for clear pixels as well.
    for (uint32_t y = 0; y < source.nHeight; ++y) {
        const CPixel* pRow = source.PixelRow(y);
        for (uint32_t x = 0; x < source.nWidth; ++x)
            if (IsClear(pRow[x])) {
                out.indices[size_t(y) * source.nWidth + x] = GifPixelType(kPaletteSize - 1);
                out.nTransparent = kPaletteSize - 1;
            }
    }
    return kErrNone;
}

int Index(const SEncodeSource& source, SIndexed& out)
{
    if (!Allocate(out.indices, size_t(source.nWidth) * source.nHeight))
        return kErrOutOfMemory;
    if (source.fGrey) {
        IndexGrey(source, out);
        return kErrNone;
    }
    return IndexExactly(source, out) ? kErrNone : IndexByMedianCut(source, out);
}

int Encode(GifFileType* pGif, const SEncodeSource& source, SIndexed& indexed)
{
    // giflib copies the map for the screen descriptor, so this one remains ours to free on each
    // return.
    const GifMap map(GifMakeMapObject(kPaletteSize, indexed.palette.data()));
    if (!map)
        return kErrOutOfMemory;
    // The version goes out with the screen descriptor and must be chosen before it. Only the
    // transparency extension needs GIF89a.
    EGifSetGifVersion(pGif, indexed.nTransparent != NO_TRANSPARENT_COLOR);
    if (EGifPutScreenDesc(pGif, int(source.nWidth), int(source.nHeight), 8, 0, map.get()) == GIF_ERROR)
        return kErrFileReadWrite;
    if (indexed.nTransparent != NO_TRANSPARENT_COLOR) {
        // A control extension applies to the image that follows it, so it is put before the image
        // descriptor.
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, indexed.nTransparent};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(pGif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR)
            return kErrFileReadWrite;
    }
    // No local map is given, so the image uses the screen's; without interlacing the rows follow
    // from top to bottom.
    if (EGifPutImageDesc(pGif, 0, 0, int(source.nWidth), int(source.nHeight), false, nullptr) == GIF_ERROR)
        return kErrFileReadWrite;
    for (uint32_t y = 0; y < source.nHeight; ++y)
        if (EGifPutLine(pGif, &indexed.indices[size_t(y) * source.nWidth], int(source.nWidth)) == GIF_ERROR)
            return kErrFileReadWrite;
    return kErrNone;
}

} // namespace

bool GifCodec::Sniff(const uint8_t* pHead, size_t nBytes)
{
    return nBytes >= 6 && (std::memcmp(pHead, "GIF87a", 6) == 0 || std::memcmp(pHead, "GIF89a", 6) == 0);
}

int GifCodec::Read(gCStream& stream, CImage& image, SImageResolution&)
{
    SGifStream s{&stream};
    const GifReader gif(DGifOpen(&s, ReadProc, nullptr));
    return gif ? Decode(gif.get(), image) : kErrInvalidFile;
}

int GifCodec::Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage&)
{
    // GIF stores each side in 16 bits; a width of 65536 would be written as 0.
    if (source.nWidth > 0xFFFF || source.nHeight > 0xFFFF)
        return kErrBadParam;
    SIndexed indexed;
    if (const int rc = Index(source, indexed))
        return rc;
    SGifStream s{&stream};
    int rc = kErrOutOfMemory;
    GifFileType* pGif = EGifOpen(&s, WriteProc, nullptr);
    if (pGif) {
        rc = Encode(pGif, source, indexed);
        // Closing writes the file's end and can fail itself, so its result counts, but only when
        // Encode has not already reported an error.
        if (EGifCloseFile(pGif, nullptr) == GIF_ERROR && !rc)
            rc = kErrFileReadWrite;
    }
    return s.nStreamError ? s.nStreamError : rc;
}
