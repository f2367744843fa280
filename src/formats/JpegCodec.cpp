/*
 * Decodes JPEG streams into 32-bit pixels, at a reduced scale when a box is given, and encodes
 * pixel or grey rows, with libjpeg doing the coding. CJpegReader and CJpegWriter each own the
 * library's structure, its error manager and a buffer for the stream; the JpegCodec functions make
 * one per call and ask IsReady before using it. libjpeg pulls input through FillInput and
 * SkipInput and pushes output through Flush. A failure in these callbacks goes to OnError, which
 * jumps back into the method then running: Start, Decode or Encode.
 */
#include "formats/JpegCodec.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "raster/CImage.h"

// libjpeg reports errors through error_exit, which must not return: it
// longjmps back into the function of this file that called setjmp. Those
// functions hold nothing with a destructor between setjmp and their return;
// the library structures are destroyed by their owners afterwards.

namespace {

constexpr int kMaxScans = 500;
constexpr size_t kBufferBytes = 65536;

// mgr must stay the first member: the library knows only its address, and OnError casts that back
// to the whole structure. SJpegSource and SJpegDestination depend on the same layout.
struct SJpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr pInfo)
{
    longjmp(reinterpret_cast<SJpegError*>(pInfo->err)->jump, 1);
}

// Warnings are errors, but for bytes that merely sit between markers.
void OnMessage(j_common_ptr pInfo, int nLevel)
{
    // Negative levels are warnings, the others trace messages. Damaged data that libjpeg would
    // patch over with a warning thus makes the file fail.
    if (nLevel < 0 && pInfo->err->msg_code != JWRN_EXTRANEOUS_DATA)
        OnError(pInfo);
}

// Takes the place of the library's default, which prints to stderr.
void Silent(j_common_ptr) {}

void InitErrors(SJpegError& error)
{
    // Fills in the whole manager, so our own functions have to be set after it.
    jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnError;
    error.mgr.emit_message = OnMessage;
    error.mgr.output_message = Silent;
}

// A progressive file may repeat its scans without end; each costs a pass.
void CountScans(j_common_ptr pInfo)
{
    // libjpeg calls this monitor while it works through the data, so the limit takes effect during
    // the decoding: scan 501 ends it. The cast holds only for a decompressor, hence the test.
    if (pInfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(pInfo)->input_scan_number > kMaxScans)
        OnError(pInfo);
}

// --- Reading from a stream ---

struct SJpegSource {
    jpeg_source_mgr mgr;
    gCStream* pStream;
    JOCTET buffer[kBufferBytes];
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The next piece of the stream; the end of the data is an error, not the
// made-up end marker the library would otherwise decode grey rows from.
boolean FillInput(j_decompress_ptr pInfo)
{
    auto* pSource = reinterpret_cast<SJpegSource*>(pInfo->src);
    const long long nLeft = pSource->pStream->Length() - pSource->pStream->GetFilePos();
    const long long nBytes = std::min<long long>(nLeft, kBufferBytes);
    // OnError does not return, so the library is only ever handed a buffer with at least one byte.
    if (nBytes <= 0 || pSource->pStream->ReadBlock(pSource->buffer, nBytes))
        OnError(reinterpret_cast<j_common_ptr>(pInfo));
    pSource->mgr.next_input_byte = pSource->buffer;
    pSource->mgr.bytes_in_buffer = size_t(nBytes);
    return TRUE;
}

void SkipInput(j_decompress_ptr pInfo, long nSkip)
{
    auto* pSource = reinterpret_cast<SJpegSource*>(pInfo->src);
    if (nSkip <= 0)
        return;
    if (size_t(nSkip) <= pSource->mgr.bytes_in_buffer) {
        pSource->mgr.next_input_byte += nSkip;
        pSource->mgr.bytes_in_buffer -= size_t(nSkip);
        return;
    }
    gCStream& stream = *pSource->pStream;
    // The stream already stands behind the buffered bytes, so only the rest is skipped: with 1000
    // bytes buffered and 5000 to skip, it moves on by 4000.
    const long long nTarget = stream.GetFilePos() + (nSkip - (long long)pSource->mgr.bytes_in_buffer);
    if (nTarget > stream.Length() || stream.SetFilePos(nTarget))
        OnError(reinterpret_cast<j_common_ptr>(pInfo));
    // An empty buffer makes the library call FillInput, which sets next_input_byte again; the old
    // pointer is not used before that.
    pSource->mgr.bytes_in_buffer = 0;
}

class CJpegReader {
public:
    explicit CJpegReader(gCStream& stream)
    {
        m_pSource.reset(new (std::nothrow) SJpegSource{});
        InitErrors(m_error);
        // Must be set before Start, since creating the decompressor can already report an error
        // through it.
        m_info.err = &m_error.mgr;
        m_progress.progress_monitor = CountScans;
        if (m_pSource && Start())
            m_fCreated = true;
        if (!m_fCreated)
            return;
        m_pSource->pStream = &stream;
        m_pSource->mgr.init_source = InitSource;
        m_pSource->mgr.fill_input_buffer = FillInput;
        m_pSource->mgr.skip_input_data = SkipInput;
        m_pSource->mgr.resync_to_restart = jpeg_resync_to_restart;
        m_pSource->mgr.term_source = TermSource;
        // Creating the decompressor clears the structure except for err and client_data, so the
        // source and the progress monitor can only be attached afterwards.
        m_info.src = &m_pSource->mgr;
        m_info.progress = &m_progress;
    }
    ~CJpegReader()
    {
        if (m_fCreated)
            jpeg_destroy_decompress(&m_info);
    }
    // m_info points into this object's own m_error and m_progress; a copy would keep pointing at
    // the old object and destroy the library's memory twice.
    CJpegReader(const CJpegReader&) = delete;
    CJpegReader& operator=(const CJpegReader&) = delete;

    bool IsReady() const { return m_fCreated; }

    // The fit given, the decoding is reduced for it and the file's size told.
    int Decode(CImage& image, SImageResolution& resolution, SImageFit* pFit)
    {
        CDecodeTarget target;
        // Errors raised by the library calls below arrive here. Only the library's own
        // out-of-memory code is told apart; the rest, a failed stream read included, counts as an
        // invalid file.
        if (setjmp(m_error.jump))
            return m_error.mgr.msg_code == JERR_OUT_OF_MEMORY ? kErrOutOfMemory : kErrInvalidFile;
        jpeg_read_header(&m_info, TRUE);
        const bool fCMYK = m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        // libjpeg turns YCCK into CMYK but neither into BGRA, so ink bytes are decoded into the
        // pixels' memory and converted row by row. For other files it writes opaque pixels
        // directly.
        m_info.out_color_space = fCMYK ? JCS_CMYK : JCS_EXT_BGRA;
        // Tests the file's own size, so a file above the limits is refused even when the reduction
        // would bring it below them.
        if (const int rc = CheckReadSize(m_info.image_width, m_info.image_height))
            return rc;
        if (pFit) {
            pFit->nFileWidth = m_info.image_width;
            pFit->nFileHeight = m_info.image_height;
            ReduceFor(*pFit);
        }
        jpeg_calc_output_dimensions(&m_info);
        if (const int rc = target.Create(image, m_info.output_width, m_info.output_height))
            return rc;
        ReadResolution(resolution);
        jpeg_start_decompress(&m_info);
        while (m_info.output_scanline < m_info.output_height) {
            const int32_t y = int32_t(m_info.output_scanline);
            JSAMPROW pRow = reinterpret_cast<JSAMPROW>(target.Row(y));
            jpeg_read_scanlines(&m_info, &pRow, 1);
            if (fCMYK)
                CMYKToPixels(target.Row(y), target.Width());
        }
        // Reads on to the end marker, so a file cut off after its last row still fails, though its
        // pixels are written.
        jpeg_finish_decompress(&m_info);
        return kErrNone;
    }

private:
    bool Start()
    {
        // Needs its own setjmp: Decode has not set the jump yet, and an error during creation
        // would have nowhere to go.
        if (setjmp(m_error.jump))
            return false;
        jpeg_create_decompress(&m_info);
        return true;
    }

    // The least scale M/8 at which the image still covers its size fitted
    // into the box (each side of the fitted size rounded half away from 0).
    void ReduceFor(const SImageFit& fit)
    {
        if (fit.nBoxWidth < 1 || fit.nBoxHeight < 1)
            return;
        const double w = m_info.image_width, h = m_info.image_height;
        // An image of 4000 by 3000 in a box of 1000 by 1000 gives min(0.25, 0.333) = 0.25 and
        // needs 1000 by 750. Scale 1/8 yields 500 by 375, too small; 2/8 yields exactly 1000 by
        // 750 and ends the loop.
        const double fitted = std::min(fit.nBoxWidth / w, fit.nBoxHeight / h);
        const double needW = std::round(w * fitted), needH = std::round(h * fitted);
        m_info.scale_denom = 8;
        // When the box is larger than the image no scale covers the need, and the loop runs out at
        // 8/8, the full size: nothing is enlarged.
        for (unsigned m = 1; m <= 8; ++m) {
            m_info.scale_num = m;
            jpeg_calc_output_dimensions(&m_info);
            if (m_info.output_width >= needW && m_info.output_height >= needH)
                break;
        }
    }

    void ReadResolution(SImageResolution& resolution) const
    {
        if (m_info.X_density == 0 || m_info.Y_density == 0)
            return;
        // Unit 1 is dots per inch, 2 dots per centimetre: 118 become 299.72 dpi. Other units state
        // only the pixels' proportions, so the resolution stays unknown.
        const float rScale = m_info.density_unit == 1 ? 1.0f : m_info.density_unit == 2 ? 2.54f : 0.0f;
        if (rScale == 0)
            return;
        resolution.rX = float(m_info.X_density) * rScale;
        resolution.rY = float(m_info.Y_density) * rScale;
        resolution.fKnown = true;
    }

    // Four bytes C, M, Y, K per pixel in place become opaque pixels. Adobe's
    // files store the inks inverted.
    void CMYKToPixels(CPixel* pRow, int32_t nWidth) const
    {
        const bool fInverted = m_info.saw_Adobe_marker;
        for (int32_t x = 0; x < nWidth; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(&pRow[x]);
            // Both branches bring ink and black to "255 is no ink". Stored inverted, a cyan byte
            // of 200 with a black byte of 128 gives red (200 * 128 + 127) / 255 = 100.
            const uint32_t k = fInverted ? p[3] : 255u - p[3];
            auto channel = [&](uint8_t ink) { return ((fInverted ? ink : 255u - ink) * k + 127) / 255; };
            // The pixel overwrites the bytes p points to, but only after its three channels have
            // been worked out from them.
            pRow[x] = CPixel(0xFF000000u | channel(p[0]) << 16 | channel(p[1]) << 8 | channel(p[2]));
        }
    }

    std::unique_ptr<SJpegSource> m_pSource;
    SJpegError m_error{};
    jpeg_decompress_struct m_info{};
    jpeg_progress_mgr m_progress{};
    bool m_fCreated = false;
};

// --- Writing to a stream ---

struct SJpegDestination {
    jpeg_destination_mgr mgr;
    gCStream* pStream;
    int nStreamError;
    JOCTET buffer[kBufferBytes];
};

void Flush(j_compress_ptr pInfo, size_t nBytes)
{
    auto* pDest = reinterpret_cast<SJpegDestination*>(pInfo->dest);
    // The stream's error is stored before the jump, so that Encode can return it instead of a
    // general one. With 0 bytes nothing is written and the buffer is merely reset, which is how
    // InitDestination uses it.
    if (nBytes && (pDest->nStreamError = pDest->pStream->WriteBlock(pDest->buffer, (long long)nBytes)) != 0)
        OnError(reinterpret_cast<j_common_ptr>(pInfo));
    pDest->mgr.next_output_byte = pDest->buffer;
    pDest->mgr.free_in_buffer = kBufferBytes;
}

void InitDestination(j_compress_ptr pInfo) { Flush(pInfo, 0); }
boolean EmptyOutput(j_compress_ptr pInfo)
{
    // The whole buffer goes out whatever free_in_buffer says, since the library calls this only
    // when it is full.
    Flush(pInfo, kBufferBytes);
    return TRUE;
}
void TermDestination(j_compress_ptr pInfo)
{
    // Only the used part is left to write: with 65000 bytes free, 536.
    Flush(pInfo, kBufferBytes - pInfo->dest->free_in_buffer);
}

class CJpegWriter {
public:
    explicit CJpegWriter(gCStream& stream)
    {
        m_pDest.reset(new (std::nothrow) SJpegDestination{});
        InitErrors(m_error);
        m_info.err = &m_error.mgr;
        if (!m_pDest || !Start())
            return;
        m_fCreated = true;
        m_pDest->pStream = &stream;
        m_pDest->mgr.init_destination = InitDestination;
        m_pDest->mgr.empty_output_buffer = EmptyOutput;
        m_pDest->mgr.term_destination = TermDestination;
        m_info.dest = &m_pDest->mgr;
    }
    ~CJpegWriter()
    {
        if (m_fCreated)
            jpeg_destroy_compress(&m_info);
    }
    CJpegWriter(const CJpegWriter&) = delete;
    CJpegWriter& operator=(const CJpegWriter&) = delete;

    bool IsReady() const { return m_fCreated; }

    int Encode(const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params)
    {
        if (setjmp(m_error.jump))
            return m_pDest->nStreamError ? m_pDest->nStreamError : kErrFileReadWrite;
        m_info.image_width = source.nWidth;
        m_info.image_height = source.nHeight;
        m_info.input_components = source.fGrey ? 1 : 4;
        // The fourth byte is skipped as padding: alpha is lost and the colours are encoded as they
        // stand.
        m_info.in_color_space = source.fGrey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
        // The defaults depend on the input colour space set above and would overwrite quality and
        // density, so those follow.
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, std::clamp(params.m_nQuality, 1, 100), TRUE);
        m_info.density_unit = 1;
        m_info.X_density = ClampedDPI(params.m_nXDPI);
        m_info.Y_density = ClampedDPI(params.m_nYDPI);
        jpeg_start_compress(&m_info, TRUE);
        while (m_info.next_scanline < m_info.image_height) {
            JSAMPROW pRow = const_cast<JSAMPROW>(source.Row(m_info.next_scanline));
            jpeg_write_scanlines(&m_info, &pRow, 1);
        }
        // Triggers TermDestination; without it the last part of the buffer would never reach the
        // stream.
        jpeg_finish_compress(&m_info);
        return kErrNone;
    }

private:
    bool Start()
    {
        if (setjmp(m_error.jump))
            return false;
        jpeg_create_compress(&m_info);
        return true;
    }

    std::unique_ptr<SJpegDestination> m_pDest;
    SJpegError m_error{};
    jpeg_compress_struct m_info{};
    bool m_fCreated = false;
};

} // namespace

bool JpegCodec::Sniff(const uint8_t* pHead, size_t nBytes)
{
    // The start-of-image marker and the first byte of the marker behind it; the length is tested
    // first, so a shorter head is not read past its end.
    return nBytes >= 3 && pHead[0] == 0xFF && pHead[1] == 0xD8 && pHead[2] == 0xFF;
}

int JpegCodec::Read(gCStream& stream, CImage& image, SImageResolution& resolution)
{
    CJpegReader reader(stream);
    return reader.IsReady() ? reader.Decode(image, resolution, nullptr) : kErrOutOfMemory;
}

// fit goes both ways: the box is read from it, and the file's full size is stored in it before the
// scale is chosen.
int JpegCodec::ReadFitted(gCStream& stream, CImage& image, SImageResolution& resolution, SImageFit& fit)
{
    CJpegReader reader(stream);
    return reader.IsReady() ? reader.Decode(image, resolution, &fit) : kErrOutOfMemory;
}

int JpegCodec::Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params)
{
    CJpegWriter writer(stream);
    return writer.IsReady() ? writer.Encode(source, params) : kErrOutOfMemory;
}
