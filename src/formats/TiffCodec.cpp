/*
 * Decodes TIFF files into 32-bit pixels and encodes pixel or grey rows as LZW-compressed TIFF,
 * with libtiff working on a gCStream through callbacks. Each operation keeps an STiffStream on its
 * stack and passes its address to libtiff as the client handle, so it has to outlive the TIFF
 * handle. Decoding sends simple 8-bit layouts through a row reader and the rest through libtiff's
 * RGBA conversion, then makes the alpha straight where needed. Encoding sets the tags, writes the
 * rows and closes the handle before looking at the stream's error, which the callbacks keep in the
 * shared STiffStream.
 */
#include "formats/TiffCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "raster/CImage.h"

namespace {

// The most libtiff may take in one allocation: a strip or tile of the
// largest image a file may give, with room for its compression.
constexpr tmsize_t kMaxSingleAlloc = tmsize_t(CImageBase::kMaxReadPixels) * 8;

// The stream as libtiff sees it: offsets count from where the file starts.
struct STiffStream {
    gCStream* pStream = nullptr;
    long long nBase = 0;
    bool fWriting = false;
    // Set by WriteProc alone, since libtiff's own results only tell that something failed; Write
    // prefers this code to the general one.
    int nStreamError = kErrNone;
};

STiffStream& Of(thandle_t h) { return *static_cast<STiffStream*>(h); }

tmsize_t ReadProc(thandle_t h, void* pData, tmsize_t nBytes)
{
    gCStream& stream = *Of(h).pStream;
    // The request is cut to the bytes left, so at the end of the data libtiff gets a short count
    // or 0 rather than a stream error. With 10 bytes left, a request for 64 reads 10.
    const long long nCount = std::min<long long>(nBytes, stream.Length() - stream.GetFilePos());
    if (nCount <= 0)
        return 0;
    // ReadBlock gives 0 on success, so a non-zero code becomes the -1 libtiff takes as failure.
    return stream.ReadBlock(pData, nCount) ? -1 : tmsize_t(nCount);
}

tmsize_t WriteProc(thandle_t h, void* pData, tmsize_t nBytes)
{
    STiffStream& s = Of(h);
    if (!s.fWriting)
        return -1;
    if (const int rc = s.pStream->WriteBlock(pData, nBytes)) {
        s.nStreamError = rc;
        return -1;
    }
    return nBytes;
}

toff_t Size(thandle_t h)
{
    // Counted from nBase, as the offsets are: a stream of 1000 bytes whose file starts at 200 has
    // size 800.
    const long long nSize = Of(h).pStream->Length() - Of(h).nBase;
    return toff_t(std::max<long long>(nSize, 0));
}

// Reading never moves past the end of the data (a memory stream would grow).
toff_t SeekProc(thandle_t h, toff_t nOffset, int nWhence)
{
    STiffStream& s = Of(h);
    // The start is relative to the file too: with nBase 200 and the stream at 250, SEEK_CUR counts
    // from 50. Any other whence counts from the end.
    const long long nFrom = nWhence == SEEK_SET ? 0
                            : nWhence == SEEK_CUR ? s.pStream->GetFilePos() - s.nBase
                                                  : (long long)Size(h);
    // toff_t is unsigned, so a backward move would arrive as a huge value and is refused here. The
    // bound also keeps the signed sum below from overflowing.
    if (nOffset > toff_t(INT64_MAX / 2))
        return toff_t(-1);
    const long long nTarget = nFrom + (long long)nOffset;
    // Only a writer may go past the current end.
    if (nTarget < 0 || (!s.fWriting && toff_t(nTarget) > Size(h)) || s.pStream->SetFilePos(s.nBase + nTarget))
        return toff_t(-1);
    return toff_t(nTarget);
}

// The stream belongs to the caller and stays open after TIFFClose.
int CloseProc(thandle_t) { return 0; }
// Returning 0 says that the file cannot be mapped, so libtiff reads through ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// A result of 1 tells libtiff that the message is dealt with, so it is not passed on to the global
// handlers.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Messages that libtiff gives before it knows the file go to its global
// handlers: those print, so they are taken away once.
void SilenceGlobalHandlers()
{
    static std::once_flag once;
    // The handlers are shared by the whole process; call_once keeps threads that open files
    // together from setting them at the same time.
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

struct STiffCloser {
    // TIFFClose may still flush through the callbacks, so the STiffStream must be alive here.
    void operator()(TIFF* p) const { TIFFClose(p); }
};
using TiffPtr = std::unique_ptr<TIFF, STiffCloser>;

TiffPtr Open(STiffStream& s, const char* pMode)
{
    SilenceGlobalHandlers();
    TIFFOpenOptions* pOptions = TIFFOpenOptionsAlloc();
    if (!pOptions)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(pOptions, kMaxSingleAlloc);
    TIFFOpenOptionsSetErrorHandlerExtR(pOptions, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(pOptions, Quiet, nullptr);
    TiffPtr tif(TIFFClientOpenExt("stream", pMode, &s, ReadProc, WriteProc, SeekProc, CloseProc, Size, MapProc,
                                  UnmapProc, pOptions));
    // libtiff has copied the settings by now, so the options are freed whether or not the open
    // succeeded.
    TIFFOpenOptionsFree(pOptions);
    return tif;
}

void ReadResolution(TIFF* tif, SImageResolution& resolution)
{
    float rX = 0, rY = 0;
    uint16_t nUnit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &nUnit);
    // Without two positive values and a known unit the caller's resolution is left as it was.
    // Written as !(r > 0), the test refuses NaN as well.
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &rX) || !TIFFGetField(tif, TIFFTAG_YRESOLUTION, &rY) ||
        !(rX > 0) || !(rY > 0) || (nUnit != RESUNIT_INCH && nUnit != RESUNIT_CENTIMETER))
        return;
    // Dots per centimetre become dots per inch: 100 per centimetre gives 254.
    const float rScale = nUnit == RESUNIT_CENTIMETER ? 2.54f : 1.0f;
    resolution = {rX * rScale, rY * rScale, true};
}

// The layout the row reader takes: 8-bit contiguous strips of grey or RGB,
// perhaps with alpha. Sets the samples per pixel and whether the alpha is
// premultiplied.
bool IsPlainLayout(TIFF* tif, uint16_t& nSamples, bool& fPremultiplied)
{
    uint16_t nBits = 0, nPlanar = PLANARCONFIG_CONTIG, nPhotometric = 0, nExtra = 0;
    uint16_t* pExtraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &nBits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &nSamples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &nPlanar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &nExtra, &pExtraTypes);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &nPhotometric) || TIFFIsTiled(tif) || nBits != 8 ||
        nPlanar != PLANARCONFIG_CONTIG || nExtra > 1)
        return false;
    // Other photometrics, such as palette or white-is-zero, get 0 here and go to the RGBA path.
    const uint16_t nColours = nPhotometric == PHOTOMETRIC_RGB ? 3 : nPhotometric == PHOTOMETRIC_MINISBLACK ? 1 : 0;
    if (nColours == 0 || nSamples != nColours + nExtra)
        return false;
    // An extra sample of any other type is taken as straight alpha. On the refusals above,
    // fPremultiplied keeps the caller's value.
    fPremultiplied = nExtra == 1 && pExtraTypes && pExtraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    return true;
}

int ReadRows(TIFF* tif, const CDecodeTarget& target, uint16_t nSamples)
{
    const tmsize_t nLineBytes = TIFFScanlineSize(tif);
    // The pixel loop indexes the line by width times samples, so a shorter scanline would be read
    // past its end.
    if (nLineBytes < tmsize_t(target.Width()) * nSamples)
        return kErrInvalidFile;
    std::vector<uint8_t> line;
    if (!Allocate(line, size_t(nLineBytes)))
        return kErrOutOfMemory;
    // IsPlainLayout lets through 1 to 4 samples: 2 is grey with alpha, 4 is RGB with alpha.
    const bool fAlpha = nSamples == 2 || nSamples == 4;
    const int nColours = fAlpha ? nSamples - 1 : nSamples;
    for (int32_t y = 0; y < target.Height(); ++y) {
        if (TIFFReadScanline(tif, line.data(), uint32_t(y), 0) < 0)
            return kErrInvalidFile;
        CPixel* pRow = target.Row(y);
        for (int32_t x = 0; x < target.Width(); ++x) {
            const uint8_t* p = &line[size_t(x) * nSamples];
            const uint32_t r = p[0], g = nColours == 3 ? p[1] : r, b = nColours == 3 ? p[2] : r;
            const uint32_t a = fAlpha ? p[nColours] : 255;
            pRow[x] = CPixel(a << 24 | r << 16 | g << 8 | b);
        }
    }
    return kErrNone;
}

// Any other layout through the RGBA interface: packed A, B, G, R words,
// premultiplied where the file has alpha.
int ReadThroughRGBA(TIFF* tif, CImage& image, const CDecodeTarget& target)
{
    char szMessage[1024] = {};
    // libtiff fills the raster as one block without gaps between rows, so the image's rows must be
    // exactly as long as its width.
    if (!TIFFRGBAImageOK(tif, szMessage) || size_t(image.RowPixels()) != size_t(target.Width()))
        return kErrInvalidFile;
    // The image's own memory serves as the raster, and the words are reordered in place below.
    auto* pRaster = reinterpret_cast<uint32_t*>(target.Row(0));
    if (!TIFFReadRGBAImageOriented(tif, uint32_t(target.Width()), uint32_t(target.Height()), pRaster,
                                   ORIENTATION_TOPLEFT, 0))
        return kErrInvalidFile;
    for (int32_t y = 0; y < target.Height(); ++y) {
        CPixel* pRow = target.Row(y);
        for (int32_t x = 0; x < target.Width(); ++x) {
            const uint32_t v = pRow[x].m_nValue;
            // Red and blue change places while alpha and green stay: 0xFF332211 becomes
            // 0xFF112233.
            pRow[x] = CPixel((v & 0xFF00FF00u) | (v & 0xFF) << 16 | (v >> 16 & 0xFF));
        }
    }
    return kErrNone;
}

int Decode(TIFF* tif, CImage& image, SImageResolution& resolution)
{
    uint32_t nWidth = 0, nHeight = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &nWidth) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &nHeight))
        return kErrInvalidFile;
    CDecodeTarget target;
    if (const int rc = target.Create(image, nWidth, nHeight))
        return rc;
    uint16_t nSamples = 0;
    // Starts true for the RGBA path, whose words come premultiplied; IsPlainLayout overwrites it
    // only when it accepts the file.
    bool fPremultiplied = true;
    const int rc = IsPlainLayout(tif, nSamples, fPremultiplied) ? ReadRows(tif, target, nSamples)
                                                                : ReadThroughRGBA(tif, image, target);
    if (rc)
        return rc;
    if (fPremultiplied)
        Unpremultiply(target);
    // Read last, so a failed decode leaves the caller's resolution untouched.
    ReadResolution(tif, resolution);
    return kErrNone;
}

bool SetTags(TIFF* tif, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params)
{
    const uint16_t nSamples = source.fGrey ? 1 : 4;
    const uint16_t nAlpha[] = {EXTRASAMPLE_UNASSALPHA};
    bool fOk = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, source.nWidth) &&
               TIFFSetField(tif, TIFFTAG_IMAGELENGTH, source.nHeight) &&
               TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, nSamples) &&
               TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, source.fGrey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB) &&
               TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
               TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
               TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(ClampedDPI(params.m_nXDPI))) &&
               TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(ClampedDPI(params.m_nYDPI))) &&
               TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // The pixels' alpha is straight and is declared so, which lets Decode take it back without
    // dividing.
    if (fOk && !source.fGrey)
        fOk = TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, nAlpha);
    // The default strip size is worked out from the scanline size, so the width, depth and samples
    // must be set before it.
    return fOk && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
}

// Rows in file order: R, G, B, A from the pixels' words, grey bytes as they are.
int Encode(TIFF* tif, const SEncodeSource& source)
{
    // TIFFWriteScanline takes a buffer it may alter, so even grey rows are copied and the source
    // stays unchanged.
    std::vector<uint8_t> line;
    if (!Allocate(line, size_t(source.nWidth) * (source.fGrey ? 1 : 4)))
        return kErrOutOfMemory;
    for (uint32_t y = 0; y < source.nHeight; ++y) {
        if (source.fGrey) {
            std::memcpy(line.data(), source.Row(y), line.size());
        } else {
            const CPixel* pRow = source.PixelRow(y);
            for (uint32_t x = 0; x < source.nWidth; ++x) {
                uint8_t* p = &line[size_t(x) * 4];
                p[0] = uint8_t(pRow[x].Red());
                p[1] = uint8_t(pRow[x].Green());
                p[2] = uint8_t(pRow[x].Blue());
                p[3] = uint8_t(pRow[x].Alpha());
            }
        }
        if (TIFFWriteScanline(tif, line.data(), y, 0) < 0)
            return kErrFileReadWrite;
    }
    // TIFFClose returns nothing, so the last strip and the directory are flushed here, where a
    // failure can still be reported.
    return TIFFFlush(tif) ? kErrNone : kErrFileReadWrite;
}

} // namespace

bool TiffCodec::Sniff(const uint8_t* pHead, size_t nBytes)
{
    // Little-endian and big-endian marks, each with version 42 ('*', classic TIFF) or 43 ('+',
    // BigTIFF).
    return nBytes >= 4 && ((std::memcmp(pHead, "II*\0", 4) == 0) || std::memcmp(pHead, "MM\0*", 4) == 0 ||
                           std::memcmp(pHead, "II+\0", 4) == 0 || std::memcmp(pHead, "MM\0+", 4) == 0);
}

int TiffCodec::Read(gCStream& stream, CImage& image, SImageResolution& resolution)
{
    STiffStream s{&stream, stream.GetFilePos(), false};
    // The "m" turns off memory mapping.
    const TiffPtr tif = Open(s, "rm");
    return tif ? Decode(tif.get(), image, resolution) : kErrInvalidFile;
}

int TiffCodec::Write(gCStream& stream, const SEncodeSource& source, const gCImageIO::CParamsForWriteImage& params)
{
    STiffStream s{&stream, stream.GetFilePos(), true};
    int rc = kErrFileReadWrite;
    {
        // The inner block closes the file before nStreamError is tested, so a write that fails
        // during the close is reported too.
        const TiffPtr tif = Open(s, "wm");
        if (tif && SetTags(tif.get(), source, params))
            rc = Encode(tif.get(), source);
    }
    if (s.nStreamError)
        return s.nStreamError;
    // libtiff moves back to fill in offsets, so the stream may not stand at its end; it is left
    // there for whatever the caller writes next.
    return rc ? rc : stream.SetFilePos(stream.Length());
}
