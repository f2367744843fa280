#include "formats/PngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

// libpng reports errors by longjmp back into the function that called
// setjmp. Only the small Read/Write steps below call setjmp, and they hold
// nothing with a destructor: the structures, the image and the row table
// belong to their callers, so an error never skips a destructor or leaks.

namespace {

// Where libpng's reads and writes go, and the stream's own failure.
struct SStreamIO {
    gCStream* pStream = nullptr;
    int nStreamError = kErrNone;
};

void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromStream(png_structp png, png_bytep pData, size_t nBytes)
{
    auto* pIO = static_cast<SStreamIO*>(png_get_io_ptr(png));
    if (const int rc = pIO->pStream->ReadBlock(pData, static_cast<long long>(nBytes))) {
        pIO->nStreamError = rc;
        png_error(png, "read");
    }
}

void WriteToStream(png_structp png, png_bytep pData, size_t nBytes)
{
    auto* pIO = static_cast<SStreamIO*>(png_get_io_ptr(png));
    if (const int rc = pIO->pStream->WriteBlock(pData, static_cast<long long>(nBytes))) {
        pIO->nStreamError = rc;
        png_error(png, "write");
    }
}

void FlushStream(png_structp) {}

// A table of row addresses into a locked image; null when memory ran out.
std::unique_ptr<png_bytep[]> RowTable(CImageBase& image, void* pFirst)
{
    std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[size_t(image.Height())]);
    if (!rows)
        return rows;
    auto* pRow = static_cast<png_bytep>(pFirst);
    const size_t nRowBytes = size_t(image.RowBytes());
    for (int32_t y = 0; y < image.Height(); ++y)
        rows[size_t(y)] = pRow + size_t(y) * nRowBytes;
    return rows;
}

// The libpng read structures of one file, decoded to 8-bit BGRA.
class CPngReader {
public:
    explicit CPngReader(gCStream& stream) : m_io{&stream}
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
    }
    ~CPngReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    CPngReader(const CPngReader&) = delete;
    CPngReader& operator=(const CPngReader&) = delete;

    bool IsReady() const { return m_png && m_info; }

    // Reads up to the image data and sets the transformations to straight
    // BGRA with 8 bits per channel. kErrNone, or kErrInvalidFile.
    int ReadHeader(uint32_t& nWidth, uint32_t& nHeight)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return kErrInvalidFile;
        png_set_read_fn(m_png, &m_io, ReadFromStream);
        LimitWhatIsRead();
        png_read_info(m_png, m_info);
        // A colour key the bit depth cannot hold matches no pixel; libpng
        // would mask it into range and make the wrong pixels transparent.
        if (ColourKeyFits())
            png_set_expand(m_png);
        else
            png_set_expand_gray_1_2_4_to_8(m_png);
        png_set_scale_16(m_png);
        png_set_gray_to_rgb(m_png);
        png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(m_png);
        png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        nWidth = png_get_image_width(m_png, m_info);
        nHeight = png_get_image_height(m_png, m_info);
        // The transformations must give exactly one CPixel word per pixel.
        if (png_get_rowbytes(m_png, m_info) != uint64_t(nWidth) * 4)
            return kErrInvalidFile;
        return kErrNone;
    }

    // Decodes every row and the rest of the file. kErrNone, or kErrInvalidFile.
    int ReadRows(png_bytep* pRows)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return kErrInvalidFile;
        png_read_image(m_png, pRows);
        png_read_end(m_png, nullptr);
        return kErrNone;
    }

private:
    // Only the chunks that make the pixels are read: every ancillary chunk
    // but the transparency is skipped unread, so that no chunk can make
    // libpng allocate what its length claims. The sides are limited as the
    // images' are.
    void LimitWhatIsRead()
    {
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_chunk_malloc_max(m_png, kMaxChunkBytes);
        png_set_chunk_cache_max(m_png, kMaxCachedChunks);
        png_set_user_limits(m_png, CImageBase::kMaxSide, CImageBase::kMaxSide);
    }

    // Whether the file has no colour key (tRNS of a grey or colour image) or
    // one whose values lie within the bit depth.
    bool ColourKeyFits() const
    {
        png_color_16p pKey = nullptr;
        const int nType = png_get_color_type(m_png, m_info);
        if (nType == PNG_COLOR_TYPE_PALETTE ||
            !png_get_tRNS(m_png, m_info, nullptr, nullptr, &pKey) || !pKey)
            return true;
        const uint32_t nMax = (uint32_t(1) << png_get_bit_depth(m_png, m_info)) - 1;
        if (nType == PNG_COLOR_TYPE_GRAY)
            return pKey->gray <= nMax;
        return pKey->red <= nMax && pKey->green <= nMax && pKey->blue <= nMax;
    }

    static constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(1) << 20;
    static constexpr png_uint_32 kMaxCachedChunks = 64;

    SStreamIO m_io;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// The libpng write structures of one file.
class CPngWriter {
public:
    explicit CPngWriter(gCStream& stream) : m_io{&stream}
    {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
    }
    ~CPngWriter() { png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr); }
    CPngWriter(const CPngWriter&) = delete;
    CPngWriter& operator=(const CPngWriter&) = delete;

    bool IsReady() const { return m_png && m_info; }

    // Writes a whole 8-bit RGBA file from BGRA rows. 0, or the stream's
    // write error (kErrFileReadWrite when libpng itself failed).
    int Write(uint32_t nWidth, uint32_t nHeight, png_bytep* pRows)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return m_io.nStreamError ? m_io.nStreamError : kErrFileReadWrite;
        png_set_write_fn(m_png, &m_io, WriteToStream, FlushStream);
        png_set_IHDR(m_png, m_info, nWidth, nHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(m_png, m_info);
        png_set_bgr(m_png);
        png_write_image(m_png, pRows);
        png_write_end(m_png, nullptr);
        return kErrNone;
    }

private:
    SStreamIO m_io;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// Luminance laid over black by the alpha; grey pixels keep their value.
uint8_t GreyOverBlack(CPixel px)
{
    const uint32_t nLuma = (77 * px.Red() + 150 * px.Green() + 29 * px.Blue() + 128) >> 8;
    return uint8_t((nLuma * px.Alpha() + 127) / 255);
}

int DecodeInto(CPngReader& reader, CImage& image)
{
    uint32_t nWidth = 0, nHeight = 0;
    int rc = reader.ReadHeader(nWidth, nHeight);
    if (rc)
        return rc;
    if (nWidth > uint32_t(CImageBase::kMaxSide) || nHeight > uint32_t(CImageBase::kMaxSide) ||
        int64_t(nWidth) * nHeight > CImageBase::kMaxReadPixels)
        return kErrInvalidFile;
    if ((rc = image.Create(int32_t(nWidth), int32_t(nHeight))) != kErrNone)
        return rc;
    void* pFirst = nullptr;
    if (image.Lock(pFirst) || !pFirst)
        return kErrOutOfMemory;
    const std::unique_ptr<png_bytep[]> rows = RowTable(image, pFirst);
    rc = rows ? reader.ReadRows(rows.get()) : kErrOutOfMemory;
    image.Unlock();
    return rc;
}

// 8-bit copy of a decoded 32-bit image.
int ReduceToGrey(CImage& source, CImage8& image)
{
    if (const int rc = image.Create(source.Width(), source.Height()))
        return rc;
    void* pSource = nullptr;
    void* pDest = nullptr;
    if (source.Lock(pSource) || image.Lock(pDest) || !pSource || !pDest)
        return kErrOutOfMemory;
    const auto* pPixels = static_cast<const CPixel*>(pSource);
    auto* pBytes = static_cast<uint8_t*>(pDest);
    for (int32_t y = 0; y < source.Height(); ++y)
        for (int32_t x = 0; x < source.Width(); ++x)
            pBytes[size_t(y) * size_t(image.RowBytes()) + size_t(x)] =
                GreyOverBlack(pPixels[size_t(y) * size_t(source.RowPixels()) + size_t(x)]);
    return kErrNone;
}

} // namespace

int PngCodec::Read(gCStream& stream, CImage& image)
{
    CPngReader reader(stream);
    const int rc = reader.IsReady() ? DecodeInto(reader, image) : kErrOutOfMemory;
    if (rc)
        image.DestroySurface();
    return rc;
}

int PngCodec::Read(gCStream& stream, CImage8& image)
{
    CImage decoded;
    int rc = Read(stream, decoded);
    if (!rc)
        rc = ReduceToGrey(decoded, image);
    if (rc)
        image.DestroySurface();
    return rc;
}

int PngCodec::Write(gCStream& stream, CImageBase& image)
{
    if (image.BitsPerPixel() != 32)
        return kErrNotImplemented;
    void* pFirst = nullptr;
    if (image.Lock(pFirst) || !pFirst || image.Width() <= 0 || image.Height() <= 0)
        return kErrBadParam;
    const std::unique_ptr<png_bytep[]> rows = RowTable(image, pFirst);
    CPngWriter writer(stream);
    int rc = kErrOutOfMemory;
    if (rows && writer.IsReady())
        rc = writer.Write(uint32_t(image.Width()), uint32_t(image.Height()), rows.get());
    image.Unlock();
    return rc;
}
