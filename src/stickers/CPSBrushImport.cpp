/*
 * Reads Photoshop brush files into a list of 8-bit tips and turns one of them into a spray head.
 * GetBrushList picks a reader by version; both readers get stored pictures through ReadSampledTip,
 * and the older format may instead give numbers from which DrawComputedTip draws. A record's end
 * is worked out from its stated length before its body is read, and the stream then moves there,
 * so a skipped tip does not upset the next record. In the `rc ? rc : ...` chains the first error
 * is kept and later reads are not made.
 */
#include "stickers/CPSBrushImport.h"

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "base/gRound.h"
#include "formats/gCPsdIO.h"
#include "raster/CImNav8.h"
#include "raster/CStretcher.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

// The bytes skipped before the bounds of a sampled tip: in a version 1 or
// 2 brush (the anti-alias flag and the short bounds), and in a version 6
// item after its identifier, by sub-version.
constexpr int64_t kSampledSkip = 9, kItemSkipV1 = 10, kItemSkipV2 = 264;

// Sides are subtracted in 64 bits because the corners come straight from the file: a right of
// 2147483647 with a left of -1 gives 2147483648 instead of overflowing. Reversed corners give a
// negative side, which Usable refuses.
struct SBounds {
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    int64_t Width() const { return int64_t(right) - left; }
    int64_t Height() const { return int64_t(bottom) - top; }
    bool Usable() const
    {
        return Width() > 0 && Height() > 0 && Width() <= CPSBrushImport::kMaxSide &&
               Height() <= CPSBrushImport::kMaxSide;
    }
};

// Takes a tip's pixels from the file's budget: false, and nothing taken,
// when they are more than it has left.
bool Spend(int64_t& budget, int64_t pixels)
{
    if (pixels > budget)
        return false;
    budget -= pixels;
    return true;
}

// Numbers in these files are big-endian, hence the Flip reads here and in Read32. v is written
// even when the read fails, so test the result before using it.
int Read16(gCStream& stream, uint16_t& v)
{
    unsigned short read = 0;
    const int rc = stream.ReadUint16Flip(read);
    v = read;
    return rc;
}

int Read32(gCStream& stream, uint32_t& v)
{
    unsigned int read = 0;
    const int rc = stream.ReadUint32Flip(read);
    v = read;
    return rc;
}

// Moves forward to the position, which must lie within the stream: a
// damaged length never moves the reading back or past the end.
int SeekForward(gCStream& stream, int64_t to)
{
    const int64_t at = stream.GetFilePos();
    if (to < at || to > stream.Length())
        return kErrFileReadWrite;
    return stream.SetFilePos(to);
}

int Skip(gCStream& stream, int64_t bytes) { return SeekForward(stream, stream.GetFilePos() + bytes); }

// The words arrive as top, left, bottom, right and are taken as signed, so 0xFFFFFFFF becomes -1.
// After a failed read the caller's bounds are unchanged.
int ReadBounds(gCStream& stream, SBounds& bounds)
{
    uint32_t v[4] = {};
    for (uint32_t& part : v)
        if (const int rc = Read32(stream, part))
            return rc;
    bounds = SBounds{int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])};
    return kErrNone;
}

// One row of PackBits data of `count` bytes into the row, never past its width.
int DecodeRow(gCStream& stream, uint8_t* row, int32_t width, int64_t count)
{
    int32_t x = 0;
    // count drops by one for each byte read, headers included, so a decoded row uses exactly its
    // stated bytes and the next row starts in the right place.
    while (count > 0) {
        unsigned char header = 0;
        if (const int rc = stream.ReadUint8(header))
            return rc;
        --count;
        if (header == 128)
            continue;
        if (header < 128) {
            // A header n below 128 is followed by n + 1 literal bytes. Those beyond the width are
            // still read, to keep the count right, but dropped.
            for (int i = 0; i <= header && count > 0; ++i, --count) {
                unsigned char literal = 0;
                if (const int rc = stream.ReadUint8(literal))
                    return rc;
                if (x < width)
                    row[x++] = literal;
            }
            continue;
        }
        // A repeat header in the last byte has no value after it; reading one would take a byte of
        // the next row.
        if (count <= 0)
            break;
        unsigned char repeated = 0;
        if (const int rc = stream.ReadUint8(repeated))
            return rc;
        --count;
        // Headers 129 to 255 repeat one byte 257 - header times: 254 gives 3 pixels, 129 gives
        // 128.
        for (int i = 0; i < 257 - header && x < width; ++i)
            row[x++] = repeated;
    }
    return kErrNone;
}

} // namespace

int CPSBrushImport::GetBrushList(gCStream& stream, BrushList& brushes)
{
    uint16_t version = 0;
    if (const int rc = Read16(stream, version))
        return rc;
    if (version == 1 || version == 2)
        return ReadV1and2Brushes(stream, brushes, version);
    if (version == 6)
        return ReadV6Brushes(stream, brushes);
    return kErrInvalidFile;
}

int CPSBrushImport::ReadV1and2Brushes(gCStream& stream, BrushList& brushes, uint16_t version)
{
    uint16_t count = 0;
    if (const int rc = Read16(stream, count))
        return rc;
    if (count == 0)
        return kErrInvalidFile;
    // The list may already hold brushes, so the new ones go after them. Their entries are made up
    // front, and a skipped brush keeps its place without an image, unlike in ReadV6Item.
    const size_t first = brushes.size();
    brushes.resize(first + count);
    int64_t budget = kMaxFilePixels;
    for (size_t i = first; i < brushes.size(); ++i) {
        CPSBrushStruct& brush = brushes[i];
        uint16_t type = 0;
        uint32_t size = 0;
        int rc = Read16(stream, type);
        rc = rc ? rc : Read32(stream, size);
        // The size counts from just after its own field, so the end has to be taken here, before
        // the body is read.
        const int64_t next = stream.GetFilePos() + int64_t(size);
        rc = rc ? rc : Skip(stream, 4);
        rc = rc ? rc : Read16(stream, brush.m_nSpacing);
        if (!rc && version == 2)
            rc = gCPsdIO::ReadUniString(stream, brush.m_sName, size);
        if (!rc && type == kSampled && (rc = Skip(stream, kSampledSkip)) == kErrNone)
            rc = ReadSampledTip(stream, brush, next, budget, nullptr);
        if (!rc && type == kComputed) {
            uint16_t diameter = 0, roundness = 0, angle = 0, hardness = 0;
            // The picture has one extra pixel on each side, so the budget pays for the diameter
            // plus 2, squared: a diameter of 8190 costs 8192 * 8192, the whole budget of 2^26.
            rc = Read16(stream, diameter);
            // A tip larger than a sampled one may be is skipped like one.
            if (!rc && diameter > 0 && diameter <= kMaxSide &&
                Spend(budget, int64_t(diameter + 2) * (diameter + 2))) {
                rc = Read16(stream, roundness);
                rc = rc ? rc : Read16(stream, angle);
                rc = rc ? rc : Read16(stream, hardness);
                auto tip = rc ? nullptr : std::make_unique<CImage8>(diameter + 2, diameter + 2);
                if (tip && !tip->IsValid())
                    rc = kErrOutOfMemory;
                if (!rc) {
                    // The angle is stored as an unsigned word but used as signed: 65446 becomes
                    // -90 degrees.
                    DrawComputedTip(*tip, diameter, roundness, int16_t(angle), hardness);
                    brush.m_pImage = std::move(tip);
                }
            }
        }
        // Passes over whatever is left of the record, or all of a type not handled above. It fails
        // if the reading has already gone beyond the record's end.
        rc = rc ? rc : SeekForward(stream, next);
        if (rc)
            return rc;
    }
    return kErrNone;
}

// A return of 0 does not promise a tip: an empty picture, a depth other than 8, too long a side or
// too small a budget also give 0, with the stream left partway for the caller to move on.
// `skipped`, which may be null, tells these cases apart.
int CPSBrushImport::ReadSampledTip(gCStream& stream, CPSBrushStruct& brush, int64_t end, int64_t& budget,
                                   bool* skipped)
{
    SBounds bounds;
    uint16_t depth = 0;
    if (skipped)
        *skipped = true;
    if (const int rc = ReadBounds(stream, bounds))
        return rc;
    if (bounds.Width() <= 0 || bounds.Height() <= 0)
        return kErrNone;
    if (const int rc = Read16(stream, depth))
        return rc;
    if (depth != 8 || !bounds.Usable() || !Spend(budget, bounds.Width() * bounds.Height()))
        return kErrNone;
    auto image = std::make_unique<CImage8>(int32_t(bounds.Width()), int32_t(bounds.Height()));
    if (!image->IsValid())
        return kErrOutOfMemory;
    if (const int rc = ReadPixels(stream, *image, end))
        return rc;
    // Handed over once all the pixels are in, so a failed read leaves no half-filled image in the
    // brush.
    brush.m_pImage = std::move(image);
    if (skipped)
        *skipped = false;
    return kErrNone;
}

int CPSBrushImport::ReadPixels(gCStream& stream, CImage8& image, int64_t end)
{
    CImNav8 nav(&image);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    unsigned char compression = 0;
    if (const int rc = stream.ReadUint8(compression))
        return rc;
    if (compression != 0)
        return Decompress(stream, nav, end);
    const int64_t width = nav.m_nWidth;
    // Plain data takes one byte per pixel, so a picture larger than the rest of its record is
    // refused before a row is read.
    if (width * nav.m_nHeight > end - stream.GetFilePos())
        return kErrFileReadWrite;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        if (const int rc = stream.ReadBlock(nav.Row(y), width))
            return rc;
    return kErrNone;
}

int CPSBrushImport::Decompress(gCStream& stream, CImNav8& nav, int64_t end)
{
    const int32_t rows = nav.m_pData ? nav.m_nHeight : 0;
    if (rows <= 0)
        return kErrOutOfMemory;
    // In the older format the record's end has not yet been compared with the stream's length at
    // this point.
    end = std::min<int64_t>(end, stream.Length());
    std::vector<uint16_t> counts;
    try {
        counts.resize(size_t(rows));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    // The byte counts of all rows come first, then the packed rows. Their sum is checked before
    // any row is decoded.
    int64_t total = 0;
    for (uint16_t& count : counts) {
        if (const int rc = Read16(stream, count))
            return rc;
        total += count;
    }
    if (total > end - stream.GetFilePos())
        return kErrFileReadWrite;
    for (int32_t y = 0; y < rows; ++y)
        if (const int rc = DecodeRow(stream, nav.Row(y), nav.m_nWidth, counts[size_t(y)]))
            return rc;
    return kErrNone;
}

int CPSBrushImport::ReadV6Brushes(gCStream& stream, BrushList& brushes)
{
    uint16_t subVersion = 0;
    if (const int rc = Read16(stream, subVersion))
        return rc;
    if (subVersion != 1 && subVersion != 2)
        return kErrInvalidFile;
    // Sections with another key are stepped over, and the first one with sampled tips ends the
    // reading. A file without one is refused after the loop.
    while (stream.GetFilePos() < stream.Length()) {
        uint32_t signature = 0, key = 0, length = 0;
        int rc = Read32(stream, signature);
        rc = rc ? rc : Read32(stream, key);
        rc = rc ? rc : Read32(stream, length);
        if (rc)
            return rc;
        const int64_t end = stream.GetFilePos() + int64_t(int32_t(length));
        if (signature != kSignature || int32_t(length) < 1 || end > stream.Length())
            return kErrInvalidFile;
        if (key != kSampledKey) {
            if ((rc = SeekForward(stream, end)))
                return rc;
            continue;
        }
        int64_t budget = kMaxFilePixels;
        while (stream.GetFilePos() < end)
            if ((rc = ReadV6Item(stream, brushes, subVersion, end, budget)))
                return rc;
        return kErrNone;
    }
    return kErrInvalidFile;
}

// The item's length must be positive and keep it inside its section, so the
// next item always starts further on.
int CPSBrushImport::ReadV6Item(gCStream& stream, BrushList& brushes, uint16_t subVersion, int64_t sectionEnd,
                               int64_t& budget)
{
    uint32_t length = 0;
    if (const int rc = Read32(stream, length))
        return rc;
    // Items are padded to four bytes: a length of 5 moves on by 8, a length of 8 also by 8.
    const int64_t rounded = (int64_t(int32_t(length)) + 3) / 4 * 4;
    const int64_t next = stream.GetFilePos() + rounded;
    if (int32_t(length) < 1 || next > sectionEnd)
        return kErrInvalidFile;
    unsigned char idLength = 0;
    int rc = stream.ReadUint8(idLength);
    rc = rc ? rc : Skip(stream, idLength + (subVersion == 1 ? kItemSkipV1 : kItemSkipV2));
    if (rc)
        return rc;
    // Nothing read here supplies a spacing or a name, so the spacing is a constant and the name is
    // left for FixDefaultNames.
    CPSBrushStruct brush;
    brush.m_nSpacing = kSampledSpacing;
    bool skipped = true;
    if ((rc = ReadSampledTip(stream, brush, next, budget, &skipped)))
        return rc;
    if (!skipped)
        brushes.push_back(std::move(brush));
    return SeekForward(stream, next);
}

int CPSBrushImport::FixDefaultNames(BrushList& brushes, const gCString& baseName)
{
    for (size_t i = 0; i < brushes.size(); ++i) {
        if (!brushes[i].m_sName.IsEmpty())
            continue;
        // Keeps the last three digits of the padded number: 7 becomes 0007, then 007. The number
        // is the place in the whole list, brushes with names included.
        const std::string number = "000" + std::to_string(i + 1);
        gCString suffix;
        suffix.CopyStringUtf8(number.substr(number.size() - 3));
        brushes[i].m_sName = baseName + suffix;
    }
    return kErrNone;
}

void CPSBrushImport::DrawComputedTip(CImage8& image, int diameter, int roundness, int angle, int hardness)
{
    CImNav8 nav(&image);
    if (!nav.m_pData)
        return;
    // Within the fraction h of the radius the tip is solid. Hardness 100 gives about 0.91, so a
    // soft rim remains.
    const double r = diameter / 2.0, h = hardness / 110.0;
    const double radians = angle * std::numbers::pi / 180.0, s = std::sin(radians), c = std::cos(radians);
    // The added 10 keeps this divisor above zero for a roundness of 0; 100 gives 1, a circle, and
    // 45 gives 0.5, half as wide along one axis.
    const double squash = (roundness + 10) / 110.0;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        uint8_t* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const double dx = x - (nav.m_nWidth - 1) / 2.0, dy = y - (nav.m_nHeight - 1) / 2.0;
            // The offset from the centre is turned by the angle before one axis is squashed, so
            // the ellipse turns as a whole. Pixels outside it are not written.
            const double u = dy * c + dx * s, v = (c * dx - s * dy) / squash;
            if (u * u + v * v > r * r)
                continue;
            const double t = std::sqrt(u * u + v * v) / r;
            if (t <= h) {
                row[x] = 255;
            } else if (h < 1) {
                // A bell curve from 255 at the solid core to 1 at the rim, where g is 3.5. With h
                // = 0.5 and t = 0.75, g is 1.75 and the pixel 55. The test of h above keeps the
                // divisor from being zero.
                const double g = 3.5 * (t - h) / (1 - h);
                row[x] = uint8_t(std::clamp(RoundHalfAway(std::exp(-g * g / 2) * 255), 0, 255));
            }
        }
    }
}

int CPSBrushImport::SprayHeadFor(const CPSBrushStruct& brush, SSprayHead& head)
{
    const CImage8* tip = brush.m_pImage.get();
    if (!tip || !tip->IsValid() || tip->Width() <= 2 || tip->Height() <= 2)
        return kErrInvalidFile;
    head = SSprayHead{};
    // Larger brush spacings give smaller spray values: 25 becomes 0.75, and 100 or more becomes 0.
    if (brush.m_nSpacing > 1) {
        head.m_fSpacing = true;
        head.m_rSpacing = 1.0f - std::min(float(brush.m_nSpacing) / 100.0f, 1.0f);
    }
    head.m_pHead = tip;
    if (tip->Width() >= kSprayHeadSide || tip->Height() >= kSprayHeadSide)
        return kErrNone;
    // The smaller factor keeps the proportions and brings the longer side to 200: a 50 by 20 tip
    // has factors 4 and 10, so it becomes 200 by 80.
    const float factor = std::min(kSprayHeadSide / float(tip->Width()), kSprayHeadSide / float(tip->Height()));
    auto scaled = std::make_unique<CImage8>(RoundHalfAway(float(tip->Width()) * factor),
                                            RoundHalfAway(float(tip->Height()) * factor));
    if (!scaled->IsValid())
        return kErrOutOfMemory;
    if (const int rc = CStretcher::StretchPointSample(scaled.get(), const_cast<CImage8*>(tip)))
        return rc;
    head.m_pScaled = std::move(scaled);
    // Without scaling, the head points at the brush's own tip, so the brush must outlive it; here
    // it points into the image that the head itself owns.
    head.m_pHead = head.m_pScaled.get();
    return kErrNone;
}
