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

// A table of the addresses of rows of a given stride; null when memory ran out.
std::unique_ptr<png_bytep[]> RowTable(const uint8_t* pFirst, size_t nRowBytes, uint32_t nHeight)
{
    std::unique_ptr<png_bytep[]> rows(new (std::nothrow) png_bytep[nHeight]);
    if (!rows)
        return rows;
    for (uint32_t y = 0; y < nHeight; ++y)
        rows[y] = const_cast<png_bytep>(pFirst + size_t(y) * nRowBytes);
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
    const SImageResolution& Resolution() const { return m_resolution; }

    // Reads up to the image data and sets the transformations to straight
    // BGRA with 8 bits per channel, or, when grey rows are asked for and the
    // file is grey without a colour key, to 8-bit grey (the same values the
    // BGRA rows would give). fGrey tells which. kErrNone, or kErrInvalidFile.
    int ReadHeader(uint32_t& nWidth, uint32_t& nHeight, bool fGreyAsked, bool& fGrey)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return kErrInvalidFile;
        png_set_read_fn(m_png, &m_io, ReadFromStream);
        LimitWhatIsRead();
        png_read_info(m_png, m_info);
        fGrey = fGreyAsked && png_get_color_type(m_png, m_info) == PNG_COLOR_TYPE_GRAY &&
                !png_get_valid(m_png, m_info, PNG_INFO_tRNS);
        if (fGrey)
            png_set_expand_gray_1_2_4_to_8(m_png);
        else
            SetBgraRows();
        png_set_scale_16(m_png);
        png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        nWidth = png_get_image_width(m_png, m_info);
        nHeight = png_get_image_height(m_png, m_info);
        png_uint_32 nX = 0, nY = 0;
        int nUnit = 0;
        if (png_get_pHYs(m_png, m_info, &nX, &nY, &nUnit) && nUnit == PNG_RESOLUTION_METER)
            m_resolution.SetPerMetre(nX, nY);
        // The transformations must give exactly one CPixel word (or one
        // grey byte) per pixel.
        if (png_get_rowbytes(m_png, m_info) != uint64_t(nWidth) * (fGrey ? 1 : 4))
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
    // Every colour type and depth expanded to straight BGRA words.
    void SetBgraRows()
    {
        // A colour key the bit depth cannot hold matches no pixel; libpng
        // would mask it into range and make the wrong pixels transparent.
        if (ColourKeyFits())
            png_set_expand(m_png);
        else
            png_set_expand_gray_1_2_4_to_8(m_png);
        png_set_gray_to_rgb(m_png);
        png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(m_png);
    }

    // Only the chunks that make the pixels are read: every ancillary chunk
    // but the transparency and the fixed-size pHYs is skipped unread, so
    // that no chunk can make libpng allocate what its length claims. The
    // sides are limited as the images' are.
    void LimitWhatIsRead()
    {
        static constexpr png_byte kPhysicalSize[] = "pHYs";
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_AS_DEFAULT, kPhysicalSize, 1);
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
    SImageResolution m_resolution;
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

    // Writes a whole 8-bit RGBA file from BGRA rows, or a grey file from
    // grey rows. 0, or the stream's write error (kErrFileReadWrite when
    // libpng itself failed).
    int Write(const SEncodeSource& source, png_bytep* pRows, const gCImageIO::CParamsForWriteImage& params)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return m_io.nStreamError ? m_io.nStreamError : kErrFileReadWrite;
        png_set_write_fn(m_png, &m_io, WriteToStream, FlushStream);
        png_set_IHDR(m_png, m_info, source.nWidth, source.nHeight, 8,
                     source.fGrey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_pHYs(m_png, m_info, PerMetre(params.m_nXDPI), PerMetre(params.m_nYDPI), PNG_RESOLUTION_METER);
        png_write_info(m_png, m_info);
        if (!source.fGrey)
            png_set_bgr(m_png);
        png_write_image(m_png, pRows);
        png_write_end(m_png, nullptr);
        return kErrNone;
    }

private:
    static png_uint_32 PerMetre(int32_t nDPI) { return png_uint_32(ClampedDPI(nDPI) / 0.0254 + 0.5); }

    SStreamIO m_io;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

int DecodeInto(CPngReader& reader, CImage& image)
{
    uint32_t nWidth = 0, nHeight = 0;
    bool fGrey = false;
    int rc = reader.ReadHeader(nWidth, nHeight, false, fGrey);
    CDecodeTarget target;
    if (rc || (rc = target.Create(image, nWidth, nHeight)) != kErrNone)
        return rc;
    const std::unique_ptr<png_bytep[]> rows =
        RowTable(reinterpret_cast<const uint8_t*>(target.Row(0)), size_t(image.RowBytes()), nHeight);
    return rows ? reader.ReadRows(rows.get()) : kErrOutOfMemory;
}

// A grey file's rows straight into the grey image; any other file through
// BGRA words reduced to grey.
int DecodeInto(CPngReader& reader, CImage8& image)
{
    uint32_t nWidth = 0, nHeight = 0;
    bool fGrey = false;
    int rc = reader.ReadHeader(nWidth, nHeight, true, fGrey);
    if (rc)
        return rc;
    if (!fGrey) {
        CImage decoded;
        CDecodeTarget target;
        if ((rc = target.Create(decoded, nWidth, nHeight)) != kErrNone)
            return rc;
        const std::unique_ptr<png_bytep[]> rows =
            RowTable(reinterpret_cast<const uint8_t*>(target.Row(0)), size_t(decoded.RowBytes()), nHeight);
        rc = rows ? reader.ReadRows(rows.get()) : int(kErrOutOfMemory);
        return rc ? rc : ReduceToGrey(decoded, image);
    }
    void* pFirst = nullptr;
    if ((rc = CheckReadSize(nWidth, nHeight)) != kErrNone ||
        (rc = image.SetSize(int32_t(nWidth), int32_t(nHeight))) != kErrNone)
        return rc;
    if (image.Lock(pFirst) || !pFirst)
        return kErrOutOfMemory;
    const std::unique_ptr<png_bytep[]> rows =
        RowTable(static_cast<const uint8_t*>(pFirst), size_t(image.RowBytes()), nHeight);
    return rows ? reader.ReadRows(rows.get()) : kErrOutOfMemory;
}

template <class TImage>
int ReadFile(gCStream& stream, TImage& image, SImageResolution& resolution)
{
    CPngReader reader(stream);
    const int rc = reader.IsReady() ? DecodeInto(reader, image) : kErrOutOfMemory;
    if (!rc)
        resolution = reader.Resolution();
    return rc;
}

} // namespace

bool PngCodec::Sniff(const uint8_t* pHead, size_t nBytes)
{
    return nBytes >= 8 && png_sig_cmp(pHead, 0, 8) == 0;
}

int PngCodec::Read(gCStream& stream, CImage& image, SImageResolution& resolution)
{
    return ReadFile(stream, image, resolution);
}

int PngCodec::ReadGrey(gCStream& stream, CImage8& image, SImageResolution& resolution)
{
    return ReadFile(stream, image, resolution);
}

int PngCodec::Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params)
{
    const std::unique_ptr<png_bytep[]> rows = RowTable(source.pFirst, source.nRowBytes, source.nHeight);
    CPngWriter writer(stream);
    if (!rows || !writer.IsReady())
        return kErrOutOfMemory;
    return writer.Write(source, rows.get(), params);
}
