/*
 * Reads PSD data: it checks the header, walks the length-prefixed sections and turns the rows of
 * the merged image into pixels. ReadImage drives the path: header, two skipped sections, the layer
 * section, then ReadFlatImage, which unpacks rows and hands them to CRowPlacer. The steps share
 * the stream position, so they must run in file order; layer records and info blocks are left by
 * moving to an end computed beforehand, however much was read inside. ReadImage keeps only the
 * transparency flag from the layer records and frees the rest. ProcessImageResourceChunk is a
 * separate entry that fills the shared m_ResInfo.
 */
#include "formats/gCPsdIO.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "base/CMemBlock.h"
#include "base/gCMemFile.h"
#include "formats/PsdStreamSupport.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"

using namespace psd;

gCPsdIO::CPSDResolutionInfo gCPsdIO::m_ResInfo;

// The constructors and destructors are defined here because destroying the unique_ptr to gCMemFile
// needs the complete type, which the header only declares.
gCPsdIO::CTextLayerData::CTextLayerData() = default;
gCPsdIO::CTextLayerData::~CTextLayerData() = default;
gCPsdIO::CLayerRecord::CLayerRecord() = default;
gCPsdIO::CLayerRecord::~CLayerRecord() = default;

namespace {

// The mode values double as the number of colour channels: ReadFlatImage adds one for transparency
// to get the channels to read, so grey gives 1 or 2 and RGB 3 or 4.
constexpr int kGrey = 1;
constexpr int kRGB = 3;
// Block keys are four ASCII characters read as one big-endian number; 'luni' is 6C 75 6E 69.
constexpr uint32_t kLuni = 0x6C756E69;
constexpr uint32_t kLsct = 0x6C736374;
constexpr uint32_t kTySh = 0x54795368;
constexpr uint32_t kTyShOld = 0x74795368;
constexpr uint32_t kPass = 0x70617373;
// The fewest bytes one layer record can take: bounds, channel count and
// the blend signature that ends the records when it is not "8BIM".
constexpr long long kLeastRecordBytes = 22;

using SHeader = gCPsdIO::CFileHeader;

// The header checks in the order a caller can rely on.
int CheckHeader(const SHeader& h)
{
    if (h.m_nMode != kGrey && h.m_nMode != kRGB)
        return kErrNotImplemented;
    if (h.m_nDepth != 8 && h.m_nDepth != 16)
        return kErrNotImplemented;
    if (h.m_nHeight > gCPsdIO::kMaxSide || h.m_nWidth > gCPsdIO::kMaxSide)
        return kErrInvalidFile;
    if (h.m_nHeight < 1 || h.m_nWidth < 1)
        return kErrNotImplemented;
    // A channel count of zero passes here; ReadFlatImage later rejects any count below what the
    // colour mode needs.
    return h.m_nChannels > gCPsdIO::kMaxChannels ? kErrInvalidFile : kErrNone;
}

// The image is resized only when the rest of the file can back it: three
// section lengths, the compression field and the smaller of the packed row
// table and the raw rows are the least the merged image takes.
int CheckBacking(gCStream& stream, const SHeader& h)
{
    // This cap comes before SetSize, so that a header alone cannot ask for a huge image.
    if (int64_t(h.m_nWidth) * h.m_nHeight > CImageBase::kMaxReadPixels)
        return kErrInvalidFile;
    const long long nRows = (long long)std::max<int>(h.m_nChannels, 1) * h.m_nHeight;
    const long long nRawRow = (long long)h.m_nWidth * (h.m_nDepth / 8);
    // For 100 x 50 RGB at 8 bits there are 150 rows and min(2, 100) is 2, so at least 12 + 2 + 300
    // = 314 bytes must follow. A one-pixel-wide 8-bit image counts one byte per row, since raw
    // data is then smaller than the table.
    const long long nLeast = 12 + 2 + nRows * std::min(2LL, nRawRow);
    return Remaining(stream) < nLeast ? kErrInvalidFile : kErrNone;
}

// A section length that the data left can hold.
int ReadLength(gCStream& stream, uint32_t& n)
{
    const int rc = Read32(stream, n);
    return rc ? rc : (n > Remaining(stream) ? kErrInvalidFile : kErrNone);
}

// Moves past a section without looking inside; a length beyond the end of the data is refused
// before the skip.
int SkipSection(gCStream& stream)
{
    uint32_t n = 0;
    const int rc = ReadLength(stream, n);
    return rc ? rc : Skip(stream, n);
}

// The bytes of one row of samples that the placing step takes.
class CRowPlacer {
public:
    CRowPlacer(CImageBase& image, int nMode, bool fPacked)
        : m_image(image), m_nMode(nMode), m_fPacked(fPacked), m_fDeep(image.BitsPerPixel() == 32)
    {
    }

    // Must succeed before Place is called, because Place computes row addresses from the pointer
    // and row size stored here.
    int Lock()
    {
        void* p = nullptr;
        if (m_image.Lock(p) || !p)
            return kErrOutOfMemory;
        m_pFirst = static_cast<uint8_t*>(p);
        m_nRowBytes = size_t(m_image.RowBytes());
        return kErrNone;
    }

    // Places samples (one byte each) of channel c into row y.
    void Place(int c, int32_t y, const uint8_t* s)
    {
        uint8_t* pRow = m_pFirst + size_t(y) * m_nRowBytes;
        const int32_t w = m_image.Width();
        if (m_fDeep)
            PlaceDeep(c, reinterpret_cast<uint32_t*>(pRow), s, w);
        else
            PlaceGrey(c, pRow, s, w);
    }

private:
    // A pixel is a 32-bit number with alpha in bits 24 to 31, red in 16 to 23, green in 8 to 15
    // and blue in 0 to 7. Each call fills one channel and keeps the others, so a pixel is complete
    // only after all its channels have been placed.
    void PlaceDeep(int c, uint32_t* p, const uint8_t* s, int32_t w) const
    {
        if (m_nMode == kGrey && c == 0) {
            // The multiplication copies the grey value into red, green and blue: 0x40 becomes
            // 0xFF404040. An alpha channel placed afterwards replaces the opaque top byte.
            for (int32_t x = 0; x < w; ++x)
                p[x] = uint32_t(s[x]) * 0x010101u | 0xFF000000u;
            return;
        }
        const int nAlphaChannel = m_nMode == kGrey ? 1 : 3;
        // The shift is 16, 8 and 0 for channels 0, 1 and 2. The channel after the colours goes to
        // bit 24, which is channel 1 for grey and 3 for RGB.
        const int nShift = c == nAlphaChannel ? 24 : 16 - 8 * c;
        // In packed data the first channel also makes the pixel opaque, so it clears the old alpha
        // here and nSet fills it with 255. In raw data the alpha byte is kept, which is why
        // ReadFlatImage fills an image without transparency with opaque black first.
        const uint32_t nKeep = ~(0xFFu << nShift) & (c == 0 && m_fPacked ? 0x00FFFFFFu : 0xFFFFFFFFu);
        const uint32_t nSet = c == 0 && m_fPacked ? 0xFF000000u : 0;
        for (int32_t x = 0; x < w; ++x)
            p[x] = (p[x] & nKeep) | nSet | uint32_t(s[x]) << nShift;
    }

    // Builds the mean of red, green and blue in place, so channels must arrive in the order 0, 1,
    // 2. With 200, 100 and 50 the pixel holds 200, then (200 + 100) / 2 = 150, then (50 + 2 * 150)
    // / 3 = 116. Other channels, alpha included, are ignored.
    void PlaceGrey(int c, uint8_t* p, const uint8_t* s, int32_t w) const
    {
        if (c == 0) {
            std::copy(s, s + w, p);
        } else if (m_nMode == kRGB && c == 1) {
            for (int32_t x = 0; x < w; ++x)
                p[x] = uint8_t((p[x] + s[x]) / 2);
        } else if (m_nMode == kRGB && c == 2) {
            for (int32_t x = 0; x < w; ++x)
                p[x] = uint8_t((s[x] + 2 * p[x]) / 3);
        }
    }

    CImageBase& m_image;
    int m_nMode;
    bool m_fPacked;
    bool m_fDeep;
    uint8_t* m_pFirst = nullptr;
    size_t m_nRowBytes = 0;
};

// The samples of a row as bytes: the row itself, or the high byte of each
// big-endian 16-bit sample.
const uint8_t* HighBytes(const uint8_t* pRow, uint8_t* pOut, int32_t nSamples, int nBytesPerSample)
{
    // Byte samples are returned without a copy, so pOut is untouched and the result lives only as
    // long as the input row.
    if (nBytesPerSample == 1)
        return pRow;
    for (int32_t x = 0; x < nSamples; ++x)
        pOut[x] = pRow[2 * x];
    return pOut;
}

// PackBits into the row, every header and byte checked against the packed
// bytes left before it is copied. Packets count bytes at every depth: the
// writers pack the bytes of 16-bit rows as they pack 8-bit ones, and the
// row table counts bytes.
int UnpackRow(const uint8_t* pIn, size_t nIn, uint8_t* pOut, size_t nOut)
{
    size_t i = 0;
    size_t o = 0;
    while (i < nIn) {
        // A header of 0 or more means that many plus one literal bytes; a negative one means 1 - h
        // copies of the next byte. FE 07 01 05 06 gives three times 07 (h is -2), then the
        // literals 05 06. The value -128 is a filler that produces nothing.
        const int h = int8_t(pIn[i++]);
        if (h == -128)
            continue;
        const size_t nCount = h >= 0 ? size_t(h) + 1 : size_t(1 - h);
        // A packet that would overrun the row is an error, but input that stops inside a packet
        // ends the row with kErrNone; output bytes not reached then keep what the buffer held.
        if (o + nCount > nOut)
            return kErrFileReadWrite;
        if (h >= 0) {
            if (nIn - i < nCount)
                return kErrNone;
            std::copy(pIn + i, pIn + i + nCount, pOut + o);
            i += nCount;
        } else {
            if (i == nIn)
                return kErrNone;
            std::fill(pOut + o, pOut + o + nCount, pIn[i++]);
        }
        o += nCount;
    }
    return kErrNone;
}

int ReadPacked(gCStream& stream, std::vector<uint8_t>& packed, unsigned nPacked)
{
    if (nPacked == 0)
        return kErrOutOfMemory;
    if (nPacked > Remaining(stream))
        return kErrFileReadWrite;
    // The vector is reused from row to row, so its size is set to this row's packed length, which
    // UnpackRow takes as its input limit.
    packed.resize(nPacked);
    return stream.ReadBlock(packed.data(), nPacked);
}

int ReadRowTable(gCStream& stream, std::vector<uint16_t>& table, size_t n)
{
    if (2 * n > size_t(Remaining(stream)))
        return kErrFileReadWrite;
    table.resize(n);
    const int rc = n ? stream.ReadBlock(table.data(), (long long)(2 * n)) : kErrNone;
    // The entries are read as raw big-endian bytes, so each is swapped for a little-endian host:
    // bytes 01 02 load as 0x0201 and become 0x0102, a row of 258 bytes.
    for (uint16_t& v : table)
        v = uint16_t(v >> 8 | v << 8);
    return rc;
}

// The 8-bit layer name. Older writers store Mac OS Roman; others store
// UTF-8 and may write no 'luni' block, so a name that is valid UTF-8 with
// bytes above 127 is taken as UTF-8 (a 'luni' block read later replaces
// either).
int ReadName(gCStream& stream, gCString& name, long long nEnd)
{
    uint8_t n = 0;
    int rc = stream.ReadUint8(n);
    // The length byte and the text together are padded to a multiple of four. For n = 5 this gives
    // 7, so 8 bytes with the length byte; for n = 0 it gives 3 bytes of padding. The largest n,
    // 255, gives 255, which fits the buffer.
    const long long nTotal = ((n + 4) & ~3) - 1;
    if (rc || stream.GetFilePos() + nTotal > nEnd)
        return rc ? rc : kErrInvalidFile;
    char text[256] = {};
    if ((rc = stream.ReadBlock(text, nTotal)) != kErrNone)
        return rc;
    const std::string_view bytes(text, n);
    const bool fHigh = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) > 127; });
    // When the UTF-8 copy fails, the name falls through to the 8-bit conversion below. Pure ASCII
    // names go there directly.
    if (fHigh && name.CopyStringUtf8(bytes) == kErrNone)
        return kErrNone;
    return n ? name.CopyStringFromBuffer(text, n) : kErrNone;
}

// A block of additional layer information.
int ReadInfoBlock(gCStream& stream, gCPsdIO::CLayerRecord& record, uint32_t nKey, uint32_t nLength)
{
    // The count field takes 4 bytes, and the rest bounds the string: a block of 12 bytes can hold
    // at most 4 units. A string with a count of zero leaves the 8-bit name in place.
    if (nKey == kLuni)
        return nLength >= 4 ? gCPsdIO::ReadUniString(stream, record.m_sName, (nLength - 4) / 2) : kErrNone;
    if (nKey == kLsct) {
        if (nLength < 4)
            return kErrNone;
        int rc = Read32(stream, record.m_nSectionType);
        uint32_t nSignature = 0;
        // Only a block of exactly 12 bytes is read for a blend key of its own: type, signature,
        // key. With any other length the record gets 'pass', replacing the key from the fixed part
        // of the record.
        if (rc || nLength != 12) {
            record.m_nBlendKey = rc ? record.m_nBlendKey : kPass;
            return rc;
        }
        if ((rc = Read32(stream, nSignature)) || nSignature != k8BIM)
            return rc;
        return Read32(stream, record.m_nBlendKey);
    }
    if (nKey != kTySh && nKey != kTyShOld)
        return kErrNone;
    if (!record.m_pText)
        record.m_pText.reset(new (std::nothrow) gCPsdIO::CTextLayerData);
    auto pRaw = std::unique_ptr<gCMemFile>(new (std::nothrow) gCMemFile);
    if (!record.m_pText || !pRaw)
        return kErrOutOfMemory;
    // The copy rebuilds the 12-byte block header that the caller has already consumed, then
    // appends the data. Parsing starts at offset 12 of the copy, so the text reader works on
    // memory and cannot run into the next block of the file.
    int rc = Write32(*pRaw, k8BIM);
    if (rc || (rc = Write32(*pRaw, nKey)) || (rc = Write32(*pRaw, nLength)) ||
        (rc = pRaw->WriteStream(&stream, uint64_t(stream.GetFilePos()), nLength)) ||
        (rc = pRaw->SetFilePos(12)))
        return rc;
    record.m_pText->m_pRawBlock = std::move(pRaw);
    rc = gCPsdIO::ReadTextLayerInfo(*record.m_pText->m_pRawBlock, record, nKey);
    // A damaged old-style block costs that layer its text, not the file.
    if (rc == kErrInvalidFile && nKey == kTyShOld) {
        record.m_pText.reset();
        return kErrNone;
    }
    return rc;
}

int ReadInfoBlocks(gCStream& stream, gCPsdIO::CLayerRecord& record, long long nEnd)
{
    // A block header takes 12 bytes; fewer left before nEnd count as padding. A wrong signature or
    // a length past nEnd ends the walk without an error, and ReadRecord then moves to the end of
    // the record.
    while (nEnd - stream.GetFilePos() >= 12) {
        uint32_t nSignature = 0, nKey = 0, nLength = 0;
        int rc = Read32(stream, nSignature);
        if (rc || (rc = Read32(stream, nKey)) || (rc = Read32(stream, nLength)))
            return rc;
        const long long nStart = stream.GetFilePos();
        if (nSignature != k8BIM || nLength > nEnd - nStart)
            return kErrNone;
        // The move uses the block's stated length, so unknown keys and partly read blocks do not
        // shift the blocks after them.
        if ((rc = ReadInfoBlock(stream, record, nKey, nLength)) || (rc = MoveTo(stream, nStart + nLength)))
            return rc;
    }
    return kErrNone;
}

int ReadChannels(gCStream& stream, gCPsdIO::CLayerRecord& record, int nMode)
{
    uint16_t nCount = 0;
    int rc = Read16(stream, nCount);
    if (rc)
        return rc;
    // Each channel entry takes 6 bytes, a 16-bit ID and a 32-bit length, so the count is checked
    // against the data before the array is sized.
    if (nCount > gCPsdIO::kMaxLayerChannels || 6LL * nCount > Remaining(stream))
        return kErrInvalidFile;
    if (record.m_aChannels.SetSize(nCount))
        return kErrOutOfMemory;
    for (int i = 0; i < nCount; ++i) {
        gCPsdIO::CChannelLengthInfo& c = record.m_aChannels[i];
        if ((rc = Read16(stream, c.m_nChannelID)) || (rc = Read32(stream, c.m_nLength)))
            return rc;
        // Each length is checked on its own, not the sum of them; the channel data itself is not
        // read here.
        if (c.m_nLength > Remaining(stream))
            return kErrInvalidFile;
        if (nMode == kGrey && c.m_nChannelID == 0)
            c.m_nChannelID = 3;
    }
    return kErrNone;
}

// One record; fDone is set when a blend signature other than "8BIM" ends
// the records.
int ReadRecord(gCStream& stream, gCPsdIO::CLayerRecord& record, int nMode, bool& fDone)
{
    gCRect& b = record.m_rcBounds;
    int rc = Read32(stream, b.top);
    if (rc || (rc = Read32(stream, b.left)) || (rc = Read32(stream, b.bottom)) || (rc = Read32(stream, b.right)))
        return rc;
    // Inverted bounds are replaced by a default rectangle, so users of the record do not meet a
    // negative width or height.
    if (b.left > b.right || b.top > b.bottom)
        b = gCRect();
    uint32_t nSignature = 0, nExtra = 0;
    if ((rc = ReadChannels(stream, record, nMode)) || (rc = Read32(stream, nSignature)))
        return rc;
    if (nSignature != k8BIM) {
        fDone = true;
        return kErrNone;
    }
    uint8_t nSkipped = 0;
    if ((rc = Read32(stream, record.m_nBlendKey)) || (rc = stream.ReadUint8(record.m_nOpacity)) ||
        (rc = stream.ReadUint8(nSkipped)) || (rc = stream.ReadUint8(record.m_nFlags)) ||
        (rc = stream.ReadUint8(nSkipped)) || (rc = ReadLength(stream, nExtra)))
        return rc;
    // The end is fixed before the variable part is read; the name and the info blocks are held to
    // it, and the last step moves there.
    const long long nEnd = stream.GetFilePos() + nExtra;
    if (nExtra == 0)
        return kErrNone;
    // Two length-prefixed parts, the layer mask data and the blending ranges, stand before the
    // name and are passed over.
    for (int k = 0; k < 2; ++k) {
        uint32_t n = 0;
        if ((rc = Read32(stream, n)))
            return rc;
        if (n > nEnd - stream.GetFilePos())
            return kErrInvalidFile;
        Skip(stream, n);
    }
    if ((rc = ReadName(stream, record.m_sName, nEnd)) || (rc = ReadInfoBlocks(stream, record, nEnd)))
        return rc;
    return MoveTo(stream, nEnd);
}

} // namespace

int gCPsdIO::TypeOf(gCStream& stream)
{
    const long long nAt = stream.GetFilePos();
    uint32_t nSignature = 0;
    if (Remaining(stream) < 4 || Read32(stream, nSignature))
        return 0;
    stream.SetFilePos(nAt);
    return nSignature == k8BPS ? 1 : 0;
}

int gCPsdIO::ReadFileHeader(gCStream& stream, CFileHeader& h)
{
    uint32_t nSignature = 0;
    uint16_t nVersion = 0;
    int rc = Read32(stream, nSignature);
    if (rc == kErrNone && nSignature != k8BPS)
        return kErrInvalidFile;
    if (rc || (rc = Read16(stream, nVersion)) != kErrNone)
        return rc;
    if (nVersion != 1)
        return kErrInvalidFile;
    // The 6 skipped bytes are reserved. With signature, version and the five fields the header
    // takes 26 bytes, so on success the stream stands at the first section length.
    if ((rc = Skip(stream, 6)) || (rc = Read16(stream, h.m_nChannels)) || (rc = Read32(stream, h.m_nHeight)) ||
        (rc = Read32(stream, h.m_nWidth)) || (rc = Read16(stream, h.m_nDepth)))
        return rc;
    return Read16(stream, h.m_nMode);
}

int gCPsdIO::ReadImage(gCStream& stream, CImageBase* pImage)
{
    if (!pImage)
        return kErrBadParam;
    if (pImage->BitsPerPixel() != 32 && pImage->BitsPerPixel() != 8)
        return kErrNotImplemented;
    SHeader h;
    int rc = ReadFileHeader(stream, h);
    // The order matters: the checks come before SetSize, so a rejected header leaves the image as
    // it was. The two skipped sections are the colour mode data and the image resources, so this
    // path does not touch m_ResInfo.
    if (rc || (rc = CheckHeader(h)) || (rc = CheckBacking(stream, h)) ||
        (rc = pImage->SetSize(h.m_nWidth, h.m_nHeight)) || (rc = SkipSection(stream)) || (rc = SkipSection(stream)))
        return rc;
    uint32_t nLayers = 0;
    if ((rc = ReadLength(stream, nLayers)))
        return rc;
    const long long nAfter = stream.GetFilePos();
    int fTransparency = 0;
    uint32_t nInfo = 0;
    // The layers are parsed only to learn whether the merged image carries transparency. An 8-bit
    // image has no place for alpha, so its layer section is jumped over unread.
    if (nLayers != 0 && pImage->BitsPerPixel() == 32 && (rc = Read32(stream, nInfo)) == kErrNone && nInfo != 0) {
        gCArray<CLayerRecord*> records;
        rc = nInfo > Remaining(stream) ? kErrInvalidFile : ReadLayerRecords(stream, records, h.m_nMode, fTransparency);
        // The records are freed after a failure too, since ReadLayerRecords leaves in the array
        // those it made.
        for (int i = 0; i < records.GetSize(); ++i)
            delete records[i];
    }
    // An error in the layer records fails the whole read. Otherwise the stream goes to the end of
    // the section, past the channel data and whatever else follows the records.
    if (rc || (rc = MoveTo(stream, nAfter + nLayers)))
        return rc;
    return ReadFlatImage(stream, pImage, h.m_nMode, h.m_nDepth / 8, h.m_nChannels, fTransparency);
}

int gCPsdIO::ReadLayerRecords(gCStream& stream, gCArray<CLayerRecord*>& records, int nColourMode,
                              int& fTransparency)
{
    int16_t nSigned = 0;
    int rc = Read16(stream, nSigned);
    if (rc)
        return rc;
    // The sign of the count is the transparency flag and its magnitude the number of layers: -3
    // means three layers and a merged image with alpha. Widening to int before negating keeps
    // -32768 valid.
    fTransparency = nSigned < 0 ? 1 : 0;
    const int nCount = nSigned < 0 ? -int(nSigned) : nSigned;
    if (nCount * kLeastRecordBytes > Remaining(stream))
        return kErrInvalidFile;
    if (records.SetSize(nCount))
        return kErrOutOfMemory;
    // All records are created before the first is read, so a read error leaves no null entries for
    // the caller to handle. If creation fails, the array is emptied so that nothing is freed
    // twice.
    for (int i = 0; i < nCount; ++i) {
        records[i] = new (std::nothrow) CLayerRecord;
        if (!records[i]) {
            for (int k = 0; k < i; ++k)
                delete records[k];
            records.RemoveAll();
            return kErrOutOfMemory;
        }
    }
    bool fDone = false;
    // When fDone stops the loop early, the array keeps its full size and the records not reached
    // hold their default values.
    for (int i = 0; i < nCount && !fDone; ++i)
        if ((rc = ReadRecord(stream, *records[i], nColourMode, fDone)))
            return rc;
    return kErrNone;
}

int gCPsdIO::ReadFlatImage(gCStream& stream, CImageBase* pImage, int nColourMode, int nBytesPerChannel,
                           int nHeaderChannels, int fTransparency)
{
    if (!pImage || (nColourMode != kGrey && nColourMode != kRGB) || nBytesPerChannel < 1 || nBytesPerChannel > 2)
        return kErrBadParam;
    // The merged image has no alpha channel to read unless the header says so.
    if (nHeaderChannels < nColourMode + (fTransparency ? 1 : 0))
        return kErrInvalidFile;
    if (!fTransparency && pImage->BitsPerPixel() == 32) {
        void* p = nullptr;
        if (pImage->Lock(p) || !p)
            return kErrOutOfMemory;
        for (int32_t y = 0; y < pImage->Height(); ++y) {
            auto* pRow = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(p) + size_t(y) * size_t(pImage->RowBytes()));
            std::fill(pRow, pRow + pImage->Width(), 0xFF000000u);
        }
    }
    uint16_t nCompression = 0;
    int rc = Read16(stream, nCompression);
    if (rc || nCompression > 1)
        return rc;
    CRowPlacer placer(*pImage, nColourMode, nCompression == 1);
    if ((rc = placer.Lock()))
        return rc;
    const int32_t w = pImage->Width(), hgt = pImage->Height();
    // Channels beyond these, such as extra alpha channels, are not read, but the row table below
    // still has entries for them and must be read in full to reach the pixel data.
    const int nRead = nColourMode + (fTransparency ? 1 : 0);
    const size_t nRowBytes = size_t(w) * size_t(nBytesPerChannel);
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint8_t> packed, samples;
    std::vector<uint16_t> table;
    try {
        rows.assign(size_t(nRead), std::vector<uint8_t>(nRowBytes));
        samples.resize(size_t(w));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    if (nCompression == 1 && (rc = ReadRowTable(stream, table, size_t(nHeaderChannels) * hgt)))
        return rc;
    // Where each row of each channel starts: the rows of one image row are
    // read together, so that the pixels are written once while in cache.
    const long long nBase = stream.GetFilePos();
    // The offsets are running sums in file order, channel by channel, with one extra entry for the
    // end. For raw 8-bit RGB of 4 x 2 pixels, row 1 of channel 2 has index 2 * 2 + 1 = 5 and
    // starts at nBase + 20.
    std::vector<long long> at(size_t(nRead) * hgt + 1, nBase);
    for (size_t i = 0; i + 1 < at.size(); ++i)
        at[i + 1] = at[i] + (nCompression == 1 ? (long long)table[i] : (long long)nRowBytes);
    for (int32_t y = 0; y < hgt; ++y) {
        for (int c = 0; c < nRead; ++c) {
            std::vector<uint8_t>& row = rows[size_t(c)];
            const size_t i = size_t(c) * hgt + y;
            // File order is all rows of one channel, then the next, so reading by image row needs
            // a move before each read. Channels are still placed in ascending order, as CRowPlacer
            // requires.
            if ((rc = MoveTo(stream, at[i])) == kErrNone)
                rc = nCompression == 0 ? stream.ReadBlock(row.data(), (long long)nRowBytes)
                                       : ReadPacked(stream, packed, table[i]);
            if (rc == kErrNone && nCompression == 1)
                rc = UnpackRow(packed.data(), packed.size(), row.data(), nRowBytes);
            if (rc)
                return rc;
            placer.Place(c, y, HighBytes(row.data(), samples.data(), w, nBytesPerChannel));
        }
    }
    // Leaves the stream behind the last channel read, not behind any extra channels that follow
    // it.
    return MoveTo(stream, at.back());
}

// The caller sizes the block beforehand: m_nCount is the limit for the unpacked bytes, and the
// block is not resized here.
int gCPsdIO::DeRLE(gCStream& stream, CMemBlock& row, unsigned int, unsigned int nPacked)
{
    std::vector<uint8_t> packed;
    const int rc = ReadPacked(stream, packed, nPacked);
    return rc ? rc : UnpackRow(packed.data(), packed.size(), row.m_pData, size_t(row.m_nCount));
}

int gCPsdIO::ProcessImageResourceChunk(gCStream& stream, unsigned int nID, unsigned int nLength)
{
    if (nLength == 0)
        return kErrOutOfMemory;
    if (nLength > Remaining(stream))
        return kErrFileReadWrite;
    // The resolution record takes 16 bytes: two groups of a 32-bit resolution and two 16-bit
    // units. A shorter one is skipped like any other resource, and bytes beyond 16 are passed
    // over.
    if (nID != 1005 || nLength < 16)
        return Skip(stream, nLength);
    CPSDResolutionInfo r;
    int rc = Read32(stream, r.m_nHRes);
    if (rc || (rc = Read16(stream, r.m_nHResUnit)) || (rc = Read16(stream, r.m_nWidthUnit)) ||
        (rc = Read32(stream, r.m_nVRes)) || (rc = Read16(stream, r.m_nVResUnit)) ||
        (rc = Read16(stream, r.m_nHeightUnit)) || (rc = Skip(stream, nLength - 16)))
        return rc;
    // The shared record is assigned only after every field has been read, so a failed read leaves
    // the previous values whole.
    m_ResInfo = r;
    return kErrNone;
}

int gCPsdIO::ReadUniString(gCStream& stream, gCString& s, unsigned int nMax)
{
    uint32_t nCount = 0;
    int rc = Read32(stream, nCount);
    if (rc || nCount == 0)
        return rc;
    // Both limits are checked before the buffer is allocated: nMax keeps the string within its
    // block, and the bytes left keep it within the file.
    if (nCount > nMax)
        return kErrFileReadWrite;
    if (2LL * nCount > Remaining(stream))
        return kErrFileReadWrite;
    // The extra unit stays zero and terminates the text, because the assignment below passes only
    // a pointer and no length.
    std::vector<uint16_t> units(size_t(nCount) + 1, 0);
    if ((rc = stream.ReadBlock(units.data(), 2LL * nCount)))
        return rc;
    for (uint32_t i = 0; i < nCount; ++i)
        units[i] = uint16_t(units[i] >> 8 | units[i] << 8);
    s = units.data();
    return kErrNone;
}
