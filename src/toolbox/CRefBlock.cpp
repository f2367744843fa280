/*
 * Turns a reference window's stored group into a CRefBlock and back. Read walks the child records,
 * each a 12-byte header of tag and length followed by its bytes, and ParseChild moves each value
 * into its field within limits. TakeSource decodes the picture, while KeepOwn stores a scrap
 * canvas undecoded for ReplayOwn to hand out later. Write emits the same records, and
 * ExtractPreview finds and decodes just the picture. The caller of Read sets nKind first unless
 * the stream stands on the group's own header.
 */
#include "toolbox/CRefBlock.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCString.h"
#include "formats/gCImageIO.h"
#include "toolbox/CRefGeometry.h"
#include <new>

namespace {

using PU = gCPersistencyUtils;

constexpr uint32_t kHeaderBytes = 12;

bool IsHeader(uint32_t tag)
{
    return CRefBlock::KindOf(tag) >= 0;
}

// One child header, checked to lie within the group's remaining bytes and the stream.
int ReadChildHeader(gCStream& stream, uint64_t remaining, uint32_t& tag, uint64_t& length)
{
    // Checked first so that the subtraction of kHeaderBytes below cannot wrap around. With 100
    // bytes remaining, a child may hold at most 88.
    if (remaining < kHeaderBytes)
        return kErrInvalidFile;
    unsigned int t = 0;
    unsigned long long n = 0;
    if (const int rc = stream.ReadUint32(t); rc)
        return rc;
    if (const int rc = stream.ReadUint64(n); rc)
        return rc;
    // Measured after the header was read, so it counts payload bytes only. The group's own length
    // may be wrong too, hence the second limit from the stream.
    const long long left = stream.Length() - stream.GetFilePos();
    if (n == 0 || n > remaining - kHeaderBytes || left < 0 || n > uint64_t(left))
        return kErrInvalidFile;
    tag = t;
    length = n;
    return kErrNone;
}

// Copies length bytes from the stream's position into a memory stream at 0.
int Buffer(gCStream& stream, uint64_t length, gCMemFile& out)
{
    // When reached through Read or ExtractPreview, length was already bounded by the bytes left in
    // the stream, so a damaged length cannot ask for more memory than the stream could fill.
    if (out.SetLength(length) != kErrNone)
        return kErrOutOfMemory;
    if (out.SetFilePos(0) != kErrNone || out.WriteStream(&stream, uint64_t(stream.GetFilePos()), length) != kErrNone)
        return kErrOutOfMemory;
    return out.SetFilePos(0);
}

// Assigns pt only when both coordinates were read, so a failure leaves the old point whole.
int ReadPoint(gCStream& stream, gCPoint& pt)
{
    int x = 0, y = 0;
    int rc = stream.ReadInt32(x);
    rc = rc ? rc : stream.ReadInt32(y);
    if (!rc)
        pt = {x, y};
    return rc;
}

} // namespace

int32_t CRefBlock::KindOf(uint32_t header)
{
    switch (header) {
    case kTagHeader: return kKindImage;
    case kTagScrapHeader: return kKindScrap;
    case kTagViewHeader: return kKindView;
    default: return -1;
    }
}

// A kind other than scrap or view gives the picture tag, so -1 from KindOf does not map back to
// the tag it came from.
uint32_t CRefBlock::HeaderOf(int32_t kind)
{
    return kind == kKindScrap ? kTagScrapHeader : kind == kKindView ? kTagViewHeader : kTagHeader;
}

int CRefBlock::Read(gCStream& stream, uint64_t length)
{
    // The reset would also clear the kind, which ParseChild needs to decide whether a scrap canvas
    // is kept.
    const int32_t kind = nKind;
    *this = CRefBlock{};
    nKind = kind;
    uint64_t done = 0;
    // Ending at the stream's end is no error: a group cut off exactly between two children keeps
    // what was read, and missing children keep their defaults.
    while (done < length && stream.GetFilePos() < stream.Length()) {
        uint32_t tag = 0;
        uint64_t n = 0;
        const long long at = stream.GetFilePos();
        if (const int rc = ReadChildHeader(stream, length - done, tag, n); rc)
            return rc;
        // Only the 12 header bytes are counted, since the nested group's children are then read by
        // this same loop. Counting n as well would end the loop before them.
        if (IsHeader(tag)) {
            // A reader standing on the group's own header steps into it.
            nKind = KindOf(tag);
            done += kHeaderBytes;
            continue;
        }
        if (const int rc = ParseChild(stream, tag, n); rc)
            return rc;
        // Positions from the child's start rather than from where its parser stopped, so unknown
        // tags, partly read values and sources that could not be buffered all leave the stream at
        // the next header.
        if (const int rc = stream.SetFilePos(at + kHeaderBytes + (long long)n); rc)
            return rc;
        done += kHeaderBytes + n;
    }
    return kErrNone;
}

int CRefBlock::ParseChild(gCStream& stream, uint32_t tag, uint64_t length)
{
    int rc = kErrNone;
    switch (tag) {
    case kTagSource:
        return TakeSource(stream, length);
    case kTagUID: {
        unsigned int uid = 0;
        rc = stream.ReadUint32(uid);
        nLastUID = rc ? nLastUID : uid;
        return rc;
    }
    case kTagRotation:
        return stream.ReadRealClamp(rRotation, -1000.0f, 1000.0f);
    case kTagSize:
        // One side that is too small replaces both: 10 by 500 becomes 340 by 340, while 5000 by
        // 200 is only clamped, to 4096 by 200.
        rc = ReadPoint(stream, ptSize);
        if (!rc && (ptSize.x < kMinStoredSide || ptSize.y < kMinStoredSide))
            ptSize = {CRefGeometry::kDefaultSide, CRefGeometry::kDefaultSide};
        ptSize = {CRefGeometry::SaneSide(ptSize.x), CRefGeometry::SaneSide(ptSize.y)};
        return rc;
    case kTagLocation:
        rc = stream.ReadRealClamp(rptLocation.x, -4.0f, 4.0f);
        return rc ? rc : stream.ReadRealClamp(rptLocation.y, -4.0f, 4.0f);
    case kTagZoom:
        // Read without a range because SaneZoom also deals with NaN.
        rc = stream.ReadReal(rZoom);
        rZoom = CRefGeometry::SaneZoom(rZoom);
        return rc;
    case kTagOffset:
        rc = stream.ReadRealClamp(rptOffset.x, -1e6f, 1e6f);
        return rc ? rc : stream.ReadRealClamp(rptOffset.y, -1e6f, 1e6f);
    case kTagScrapCanvas:
        // Only a scrap window has a canvas; a view's old source is skipped.
        return nKind == kKindScrap ? KeepOwn(stream, tag, length) : int(kErrNone);
    default:
        return kErrNone;
    }
}

// Both members are cleared first, so a repeated source child replaces the earlier one and pJPEG
// never stays behind with a different picture.
int CRefBlock::TakeSource(gCStream& stream, uint64_t length)
{
    pImage.reset();
    pJPEG.reset();
    auto bytes = std::unique_ptr<gCMemFile>(new (std::nothrow) gCMemFile);
    // Bytes that cannot be held leave the source empty, which showing refuses.
    if (!bytes || Buffer(stream, length, *bytes) != kErrNone)
        return kErrNone;
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    if (!image)
        return kErrNone;
    if (const int rc = gCImageIO::ReadImage(*bytes, *image, nullptr); rc)
        return rc;
    pImage = std::move(image);
    (void)bytes->SetFilePos(0);
    // The test needs the buffer from its start, hence the rewind after decoding. The buffer is
    // kept so that Write can store the same bytes again instead of encoding the picture anew.
    if (gCImageIO::FileIsJPG(*bytes))
        pJPEG = std::move(bytes);
    return kErrNone;
}

int CRefBlock::KeepOwn(gCStream& stream, uint32_t tag, uint64_t length)
{
    if (!pOwn)
        pOwn.reset(new (std::nothrow) gCMemFile);
    if (!pOwn)
        return kErrOutOfMemory;
    // Appends at the end whatever the current position, because ReplayOwn moves it. Several canvas
    // children therefore stay in the order they were read.
    const long long at = pOwn->Length();
    int rc = pOwn->SetFilePos(at);
    rc = rc ? rc : pOwn->WriteUint32(tag);
    rc = rc ? rc : pOwn->WriteUint64(length);
    rc = rc ? rc : pOwn->WriteStream(&stream, uint64_t(stream.GetFilePos()), length);
    return rc ? int(kErrOutOfMemory) : int(kErrNone);
}

int CRefBlock::ReplayOwn(const OwnParser& parse) const
{
    long long at = 0;
    while (pOwn && at + kHeaderBytes <= pOwn->Length()) {
        unsigned int tag = 0;
        unsigned long long length = 0;
        int rc = pOwn->SetFilePos(at);
        rc = rc ? rc : pOwn->ReadUint32(tag);
        rc = rc ? rc : pOwn->ReadUint64(length);
        if (rc || length > uint64_t(pOwn->Length() - at - kHeaderBytes))
            return kErrInvalidFile;
        // parse gets a copy because it may change the length through the reference. The step to
        // the next record uses the checked original, and the position is set anew each round, so
        // parse may stop anywhere.
        uint64_t n = length;
        if (const int parsed = parse(*pOwn, tag, n); parsed)
            return parsed;
        at += kHeaderBytes + (long long)length;
    }
    return kErrNone;
}

int CRefBlock::Write(gCStream& stream, uint32_t header, uint32_t uid) const
{
    // The header argument decides what is written, not nKind. The check comes before BeginRecord,
    // so a refused picture leaves nothing in the stream.
    const bool picture = KindOf(header) == kKindImage;
    if (picture && !pImage && !pJPEG)
        return kErrBadParam;
    long long payload = 0;
    int rc = PU::BeginRecord(stream, int(header), payload);
    if (!picture) {
        // The records in pOwn already carry their tags and lengths, so they go out as one block
        // without another header.
        if (!rc && pOwn && pOwn->Length() > 0)
            rc = stream.WriteBlock(pOwn->Data(), pOwn->Length());
    } else if (!rc && pJPEG)
        rc = PU::WritePersistencyBlock(&stream, int(kTagSource), pJPEG->Data(), int(pJPEG->Length()));
    else if (!rc) {
        gCString png;
        png.CopyString("PNG");
        rc = PU::WritePersistencyData(&stream, int(kTagSource), pImage.get(), png);
    }
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagUID), (unsigned int)uid);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagRotation), rRotation);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagSize), ptSize);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagLocation), rptLocation);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagZoom), rZoom);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagOffset), rptOffset);
    return rc ? rc : PU::EndRecord(stream, payload);
}

int CRefBlock::ExtractPreview(gCStream& stream, CImage& image)
{
    const long long start = stream.GetFilePos();
    // Used for success as well as failure, so each return restores the starting position.
    auto fail = [&](int code) {
        (void)stream.SetFilePos(start);
        return code;
    };
    unsigned int tag = 0;
    unsigned long long length = 0;
    if (stream.ReadUint32(tag) != kErrNone || !IsHeader(tag) || stream.ReadUint64(length) != kErrNone)
        return fail(kErrInvalidFile);
    uint64_t done = 0;
    while (done < length) {
        uint32_t child = 0;
        uint64_t n = 0;
        const long long at = stream.GetFilePos();
        if (ReadChildHeader(stream, length - done, child, n) != kErrNone)
            return fail(kErrInvalidFile);
        // The first source child ends the search. Unlike Read, this loop does not step into a
        // nested header but skips it with its contents.
        if (child == kTagSource) {
            gCMemFile bytes;
            if (Buffer(stream, n, bytes) != kErrNone)
                return fail(kErrOutOfMemory);
            return fail(gCImageIO::ReadImage(bytes, image, nullptr));
        }
        if (stream.SetFilePos(at + kHeaderBytes + (long long)n) != kErrNone)
            return fail(kErrInvalidFile);
        done += kHeaderBytes + n;
    }
    return fail(kErrResourceNotFound);
}
