/*
 * Reads the preview picture out of a painting file and writes a painting file that holds just a
 * preview. A file is a maker text, a version text and a version number, followed by blocks of tag,
 * length and payload. ReadFileVersion checks the start and leaves the stream at the first block,
 * from where FindPreview walks to the preview and picks up the background colour on the way. The
 * payload is an image file in its own right, so it goes back through gCImageIO, and Compose lays
 * the result over the background when there is one.
 */
#include "formats/gCPVPtgIO.h"

#include <cstring>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"

namespace {

// Leaves out the terminating zero, which is not stored in the file.
constexpr int kMakerBytes = sizeof gCPVPtgIO::csCorvaneHeader - 1;
// Four bytes of tag and eight of length, as ReadBlockHeader reads them.
constexpr int kBlockHeaderBytes = 12;

long long Remaining(gCStream& stream) { return stream.Length() - stream.GetFilePos(); }

// Moves to a position within the data; a memory stream would otherwise grow.
int MoveTo(gCStream& stream, long long nPos)
{
    return nPos > stream.Length() ? kErrFileReadWrite : stream.SetFilePos(nPos);
}

int ReadBlockHeader(gCStream& stream, unsigned int& nTag, long long& nLength)
{
    const int rc = stream.ReadUint32(nTag);
    return rc ? rc : stream.ReadInt64(nLength);
}

// A block length the walk accepts: at least 1 and no more than the data from
// the block's start.
bool IsSoundLength(long long nLength, long long nFileLength, long long nBlockStart)
{
    // With a file of 100 bytes and a block at 40, lengths 1 to 60 pass. The payload starts at 52,
    // so a skipped block of length 60 would end at 112, and MoveTo then refuses the step.
    return nLength >= 1 && nLength <= nFileLength - nBlockStart;
}

// Where the preview's payload lies.
struct SPayload {
    // Stays -1 until a preview is found; ReadImage tests for that.
    long long nAt = -1;
    long long nLength = 0;
};

// The colour drawn for a preview pixel over an opaque background, for
// 8-bit targets.
CPixel OverBackground(CPixel bg, CPixel s)
{
    const uint32_t a = s.Alpha();
    // A transparent pixel, or one of the background's colour, shows the background itself, forced
    // to full alpha.
    if (a == 0 || s.SameColour(bg))
        return CPixel(bg.m_nValue | 0xFF000000);
    if (a == 255)
        return s;
    const uint32_t k = CPixel::CoverageWeight(a);
    // Each channel moves from the background towards the pixel by the weight k, and the result is
    // opaque.
    return CPixel(0xFF000000 | CPixel::Step(bg.Red(), s.Red(), k) << 16 | CPixel::Step(bg.Green(), s.Green(), k) << 8 |
                  CPixel::Step(bg.Blue(), s.Blue(), k));
}

// The preview laid over the background colour into a 32-bit or 8-bit target.
int Compose(CImage& preview, CImageBase& target, CPixel bg)
{
    // Tested before the target is resized, so a target of another depth keeps its content.
    if (target.BitsPerPixel() != 32 && target.BitsPerPixel() != 8)
        return kErrNotImplemented;
    void* pSource = nullptr;
    if (preview.Lock(pSource) || !pSource)
        return kErrOutOfMemory;
    // The size must be set before the lock, since the pointer has to belong to the new surface.
    if (const int rc = target.SetSize(preview.Width(), preview.Height()))
        return rc;
    void* pDest = nullptr;
    if (target.Lock(pDest) || !pDest)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < preview.Height(); ++y) {
        // The source advances by pixels and the target by bytes, so that one row pointer serves
        // both target depths.
        const CPixel* pIn = static_cast<const CPixel*>(pSource) + size_t(y) * size_t(preview.RowPixels());
        uint8_t* pOut = static_cast<uint8_t*>(pDest) + size_t(y) * size_t(target.RowBytes());
        for (int32_t x = 0; x < preview.Width(); ++x) {
            if (target.BitsPerPixel() == 32) {
                CPixel px = bg;
                px.AlphaBlend255(pIn[x].Alpha(), pIn[x]);
                reinterpret_cast<CPixel*>(pOut)[x] = px;
            } else {
                const CPixel c = OverBackground(bg, pIn[x]);
                // The plain mean of the channels, rounded down: 200, 100 and 30 give 110.
                pOut[x] = uint8_t((c.Red() + c.Green() + c.Blue()) / 3);
            }
        }
    }
    return kErrNone;
}

} // namespace

// Gives 1 or 2 for a known version, -2 when the maker text does not match and -1 when what follows
// it is not recognised. Callers only test whether the result is positive.
int gCPVPtgIO::ReadFileVersion(gCStream& stream)
{
    char buffer[32] = {};
    if (Remaining(stream) < 30 || stream.ReadBlock(buffer, kMakerBytes) ||
        std::memcmp(buffer, csCorvaneHeader, kMakerBytes + 1) != 0)
        return -2;
    // Clears the maker text, because the comparison with csVersion includes its terminating zero
    // and needs a zero behind the bytes read.
    std::memset(buffer, 0, sizeof buffer);
    if (stream.ReadBlock(buffer, 2) || Remaining(stream) < 10)
        return -1;
    // The version texts differ in length, so the next position is counted from here and not from
    // the end of the nine bytes read. With nAt at 20 it is 31, 29 or 30.
    const long long nAt = stream.GetFilePos();
    if (stream.ReadBlock(buffer, 9))
        return -1;
    int nVersion = -1;
    long long nNext = 0;
    if (std::memcmp(buffer, csVersion, sizeof csVersion) == 0)
        nVersion = 2, nNext = nAt + 11;
    else if (std::memcmp(buffer, csVersion1A, 7) == 0)
        nVersion = 1, nNext = nAt + 9;
    else if (std::memcmp(buffer, csVersion1B, 8) == 0)
        nVersion = 1, nNext = nAt + 10;
    if (nVersion < 0)
        return -1;
    unsigned int nFileVersion = 0;
    // Reading this number moves the stream to the first block, where FindPreview starts.
    if (MoveTo(stream, nNext) == kErrNone)
        stream.ReadUint32(nFileVersion);
    return nVersion;
}

int gCPVPtgIO::TypeOf(gCStream& stream)
{
    const long long nAt = stream.GetFilePos();
    const int nVersion = ReadFileVersion(stream);
    // Set back whatever the outcome, since the next format test or the reader starts from the same
    // place.
    stream.SetFilePos(nAt);
    return nVersion > 0 ? 1 : 0;
}

namespace {

// Walks the blocks from the stream's position to the preview, noting the
// background colour on the way. kErrNone with payload.nAt -1 when there is
// no preview or a block length is damaged; else a read error.
int FindPreview(gCStream& stream, int nVersion, CPixel& bg, SPayload& payload)
{
    const long long nFileLength = stream.Length();
    long long nBlock = stream.GetFilePos();
    // A tail of four bytes or fewer ends the walk without an error.
    while (nBlock < nFileLength - 4) {
        unsigned int nTag = 0;
        long long nLength = 0;
        if (const int rc = ReadBlockHeader(stream, nTag, nLength))
            return rc;
        if (!IsSoundLength(nLength, nFileLength, nBlock))
            return kErrNone;
        if (nTag == gCPVPtgIO::kTagBackground) {
            // The colour is seen only when its block comes before the preview. How far this read
            // moves the stream does not matter, as the next position is computed from nBlock.
            if (const int rc = stream.ReadPixel(bg))
                return rc;
        }
        // Each version has its own preview tag, and the other version's tag is skipped like an
        // unknown block.
        if ((nVersion == 1 && nTag == gCPVPtgIO::kTagPreviewV1) || (nVersion == 2 && nTag == gCPVPtgIO::kTagPreview)) {
            payload = {nBlock + kBlockHeaderBytes, nLength};
            return kErrNone;
        }
        // The length does not count the header: a block at 40 with length 100 is followed by one
        // at 152.
        const long long nNext = nBlock + kBlockHeaderBytes + nLength;
        if (nVersion == 2 && nTag == gCPVPtgIO::kTagSmallPreview) {
            // The larger preview, when it comes straight after, is the better one.
            unsigned int nNextTag = 0;
            long long nNextLength = 0;
            int rc = MoveTo(stream, nNext);
            if (rc || (rc = ReadBlockHeader(stream, nNextTag, nNextLength)) != kErrNone)
                return rc;
            if (!IsSoundLength(nNextLength, nFileLength, nBlock))
                return kErrNone;
            payload = nNextTag == gCPVPtgIO::kTagPreview ? SPayload{nNext + kBlockHeaderBytes, nNextLength}
                                                         : SPayload{nBlock + kBlockHeaderBytes, nLength};
            return kErrNone;
        }
        if (const int rc = MoveTo(stream, nNext))
            return rc;
        nBlock = nNext;
    }
    return kErrNone;
}

} // namespace

int gCPVPtgIO::ReadImage(gCStream& stream, CImageBase* pImage)
{
    if (!pImage)
        return kErrBadParam;
    const int nVersion = ReadFileVersion(stream);
    if (nVersion < 1)
        return kErrInvalidFile;
    // Alpha 0 stands for no background until a block supplies one.
    CPixel bg(0);
    SPayload payload;
    int rc = FindPreview(stream, nVersion, bg, payload);
    // A file without a preview returns kErrNone here, with the caller's image unchanged.
    if (rc || payload.nAt < 0)
        return rc;
    CMemBlock bytes;
    if ((rc = MoveTo(stream, payload.nAt)) != kErrNone)
        return rc;
    // FindPreview has held the length to the file's size, so a damaged length cannot ask for more
    // memory than that.
    if (!bytes.Resize(uint64_t(payload.nLength), 0))
        return kErrOutOfMemory;
    if ((rc = stream.ReadBlock(bytes.m_pData, payload.nLength)) != kErrNone)
        return rc;
    gCMemFile preview(&bytes);
    // A preview that is itself a painting file would nest without end.
    if (TypeOf(preview))
        return kErrInvalidFile;
    // With no background the preview is decoded straight into the caller's image, and a 32-bit
    // target keeps its alpha.
    if (bg.Alpha() == 0)
        return gCImageIO::ReadImage(preview, pImage, nullptr);
    // Compose needs the colours and the alpha, so the preview is decoded in 32 bits even for an
    // 8-bit target.
    CImage decoded;
    if ((rc = gCImageIO::ReadImage(preview, decoded, nullptr)) != kErrNone)
        return rc;
    return Compose(decoded, *pImage, bg);
}

int gCPVPtgIO::WriteImage(gCStream& stream, CImageBase* pImage)
{
    if (!pImage)
        return kErrBadParam;
    // The preview is encoded in memory first because its length goes before its bytes. A failed
    // encoding also leaves the stream untouched.
    gCMemFile preview;
    gCString png;
    int rc = png.CopyStringUtf8("png");
    if (rc || (rc = gCImageIO::WriteImage(preview, pImage, png, gCImageIO::m_sDefaultSaveParams)) != kErrNone)
        return rc;
    const uint8_t kUnused[2] = {};
    const unsigned int kFileVersion = 2;
    // The order and the two filler pairs must match what ReadFileVersion skips. The chain stops at
    // the first error, and bytes written before it remain in the stream.
    if ((rc = stream.WriteBlock(csCorvaneHeader, kMakerBytes)) || (rc = stream.WriteBlock(kUnused, 2)) ||
        (rc = stream.WriteBlock(csVersion, sizeof csVersion - 1)) || (rc = stream.WriteBlock(kUnused, 2)) ||
        (rc = stream.WriteUint32(kFileVersion)) || (rc = stream.WriteUint32(kTagPreview)) ||
        (rc = stream.WriteInt64(preview.Length())))
        return rc;
    return stream.WriteBlock(preview.Data(), preview.Length());
}
