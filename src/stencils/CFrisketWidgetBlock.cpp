// A stencil's stored block: what painting files, undo records and peers
// keep of a stencil, and its reading back from bytes that may be damaged.
#include "stencils/CFrisketWidget.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "formats/gCImageIO.h"
#include "raster/CImage8.h"
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

using PU = gCPersistencyUtils;
// A record's header: a 4-byte tag, then an 8-byte payload size.
constexpr int64_t kHeaderBytes = 12;
// Positions and pin offsets stay within this many canvas pixels.
constexpr float kFarthest = 1.0e6f;

gCString PngFormat()
{
    gCString format;
    format = u"PNG";
    return format;
}

// Each step runs only while rc is 0, so the first failing code skips the remaining writes and is
// what the caller gets.
int WriteRecords(gCStream& s, const CFrisketWidget& w, int visible)
{
    using W = CFrisketWidget;
    int rc = PU::WritePersistencyData(&s, int(W::kTagScale), w.Scale());
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagRotation), w.Rotation());
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagPin), w.Pin());
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagPosition), w.Position());
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagFlipX), int(w.FlipX()));
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagFlipY), int(w.FlipY()));
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagInvert), int(w.Invert()));
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagKind), int(w.Type()));
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagMode), int(w.Mode()));
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagRulerLength), w.RulerLength());
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagUnitA), int(w.UnitA()));
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagUnitB), int(w.UnitB()));
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagVisible), visible);
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagAspect), w.Aspect());
    rc = rc ? rc : PU::WritePersistencyData(&s, int(W::kTagName), w.Name());
    return rc ? rc : PU::WritePersistencyData(&s, int(W::kTagUniqueID), w.UniqueID());
}

// A float kept only when it is a number.
int ReadFinite(gCStream& stream, float& value)
{
    // A NaN or infinity leaves the old value and still counts as read. It has to be stopped here:
    // every comparison with NaN is false, so the later std::clamp would let it through.
    float v = 0;
    const int rc = stream.ReadReal(v);
    if (rc == kErrNone && std::isfinite(v))
        value = v;
    return rc;
}

int ReadFinitePoint(gCStream& stream, gCRPoint& point)
{
    // The coordinates are taken one by one: a point whose y is not finite still changes x.
    int rc = ReadFinite(stream, point.x);
    return rc ? rc : ReadFinite(stream, point.y);
}

// A ruler edge's unit: 0 .. 4; anything larger counts as the last, and
// what a signed reader would call negative as the first.
int32_t UnitFrom(uint32_t stored)
{
    // For example 0xFFFFFFFF gives 0, and 7 gives 4.
    if (stored & 0x80000000u)
        return 0;
    return int32_t(std::min<uint32_t>(stored, CFrisketWidget::kLastUnit));
}

// A record's payload as a stream of its own.
int ReadPayload(gCStream& stream, int64_t length, gCMemFile& payload)
{
    if (length == 0)
        return kErrNone;
    std::vector<uint8_t> bytes;
    // LoadData has already checked the length against what is left of the stream, so a damaged
    // size cannot ask for more memory than the stream has bytes.
    try {
        bytes.resize(size_t(length));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    if (const int rc = stream.ReadBlock(bytes.data(), length))
        return rc;
    // Writing leaves the position at the end, so it goes back to 0 for the reader.
    if (payload.WriteBlock(bytes.data(), length) != kErrNone || payload.SetFilePos(0) != kErrNone)
        return kErrOutOfMemory;
    return kErrNone;
}

gCRPoint Bounded(gCRPoint p)
{
    // Each axis is limited on its own: (3000000, 5) becomes (1000000, 5).
    return {std::clamp(p.x, -kFarthest, kFarthest), std::clamp(p.y, -kFarthest, kFarthest)};
}

} // namespace

int CFrisketWidget::SaveData(gCStream& stream, int withImage)
{
    // BeginRecord sets this and EndRecord needs it to close the block. After a failure EndRecord
    // is skipped, so the stream then holds no complete block.
    long long payload = 0;
    int rc = PU::BeginRecord(stream, int(kStencilBlock), payload);
    rc = rc ? rc : WriteRecords(stream, *this, Visible());
    // Only level 0 is stored, because SetImage builds the rest of the pyramid again on loading.
    // Without the mask an image stencil loads with its kind but no levels, and its coverage stays
    // empty until it gets an image.
    if (!rc && withImage && m_nType != kKindRuler && !m_aSourceImages.empty())
        rc = PU::WritePersistencyData(&stream, int(kTagMask), m_aSourceImages.front().get(), PngFormat());
    return rc ? rc : PU::EndRecord(stream, payload);
}

int CFrisketWidget::LoadData(gCStream& stream, int64_t length)
{
    // A block without this record counts as visible, whatever an earlier load left here.
    m_fLoadedVisible = 1;
    int64_t counted = 0;
    int rc = kErrNone;
    while (counted < length && !stream.FileEnd()) {
        // The record's start anchors both the bounds check and the jump to the next record.
        const int64_t start = stream.GetFilePos();
        uint32_t tag = 0;
        long long size = 0;
        rc = stream.ReadUint32(tag);
        rc = rc ? rc : stream.ReadInt64(size);
        if (rc)
            break;
        // Every record lies within what is left of the stream.
        if (size < 0 || size > stream.Length() - (start + kHeaderBytes)) {
            // The check subtracts from the stream's length instead of adding to the size, so a
            // size near the 64-bit limit cannot overflow it. Records read before this one stay
            // applied.
            rc = kErrInvalidFile;
            break;
        }
        if (tag == kStencilBlock) {
            // Only the header of the outer block is counted, and the loop then walks into its
            // records. With a payload of 100 bytes and a length of 112, the header counts 12 and
            // the records the other 100. A length covering bare records works the same way.
            counted += kHeaderBytes;
            continue;
        }
        // The jump goes to the record's stated end however much ReadRecord consumed. This passes
        // over unknown tags, short records and surplus bytes: a scale record of 8 bytes gives its
        // first 4 and the rest is skipped.
        if ((rc = ReadRecord(stream, tag, size)) != kErrNone || (rc = stream.SetFilePos(start + kHeaderBytes + size)))
            break;
        counted += kHeaderBytes + size;
    }
    // This waits for the last record because the smallest scale depends on the stencil's image,
    // and SaveData puts the mask after the scale. It also runs after a failure, so values already
    // taken are still brought into range.
    ClampLoaded();
    MarkRebuild();
    return rc;
}

int CFrisketWidget::ReadRecord(gCStream& stream, uint32_t tag, int64_t length)
{
    int32_t v = 0;
    uint32_t u = 0;
    // A record too short for its value leaves the value as it was.
    const int64_t need = tag == kTagPin || tag == kTagPosition ? 8 : 4;
    // Names and masks have no fixed size, and a length of 0 has its own meaning for them, so they
    // pass this check.
    if (tag != kTagMask && tag != kTagName && length < need)
        return kErrNone;
    switch (tag) {
    case kTagScale:
        return ReadFinite(stream, m_rScale);
    case kTagRotation:
        return ReadFinite(stream, m_rRotation);
    case kTagAspect:
        return ReadFinite(stream, m_rAspect);
    case kTagRulerLength:
        return ReadFinite(stream, m_rRulerLength);
    case kTagPin:
        return ReadFinitePoint(stream, m_ptPinOffset);
    case kTagPosition:
        return ReadFinitePoint(stream, m_ptPosition);
    case kTagFlipX:
    case kTagFlipY:
    case kTagInvert:
    case kTagVisible: {
        const int rc = stream.ReadInt32(v);
        int32_t& flag = tag == kTagFlipX ? m_fFlipX : tag == kTagFlipY ? m_fFlipY : tag == kTagInvert ? m_fInvert
                                                                                                   : m_fLoadedVisible;
        flag = v != 0 ? 1 : 0;
        return rc;
    }
    case kTagKind: {
        const int rc = stream.ReadInt32(v);
        // An unknown kind is ignored rather than moved to the nearest one, since kinds have no
        // order.
        if (rc == kErrNone && v >= kKindNone && v <= kKindCircle)
            m_nType = v;
        return rc;
    }
    case kTagMode: {
        const int rc = stream.ReadInt32(v);
        // The mode goes through its setter because the colour and resting opacity belong to it.
        if (rc == kErrNone && v >= kModeMask && v <= kModeGuide)
            SetModeBase(v);
        return rc;
    }
    case kTagUnitA:
    case kTagUnitB: {
        const int rc = stream.ReadUint32(u);
        (tag == kTagUnitA ? m_nUnitA : m_nUnitB) = UnitFrom(u);
        return rc;
    }
    case kTagUniqueID: {
        const int rc = stream.ReadUint32(u);
        // The stored id is kept beside the stencil's own, which loading leaves alone. Widening
        // from unsigned keeps 0xFFFFFFFF (4294967295) apart from the -1 that means no block.
        m_nLoadedUniqueID = int64_t(u);
        return rc;
    }
    case kTagName:
    case kTagMask: {
        // A name that does not read leaves the name; a mask that does not
        // decode is dropped.
        gCMemFile payload;
        // Running out of memory costs only this name or mask and loading goes on; a failed read of
        // the stream ends it.
        if (const int rc = ReadPayload(stream, length, payload))
            return rc == kErrOutOfMemory ? int(kErrNone) : rc;
        gCString text;
        if (tag == kTagMask)
            return ReadMask(payload);
        // An empty record clears the name, as text is still empty here; there are no bytes for
        // ReadString to read.
        if (length == 0 || payload.ReadString(text) == kErrNone)
            m_csName = text;
        return kErrNone;
    }
    default:
        return kErrNone;
    }
}

int CFrisketWidget::ReadMask(gCMemFile& png)
{
    // Whatever goes wrong here, the result is 0, so a bad mask does not stop the records after it.
    // A good one goes through SetImage, which also makes the kind image, whatever the kind record
    // said.
    auto mask = std::unique_ptr<CImage8>(new (std::nothrow) CImage8);
    if (mask && gCImageIO::ReadImage(png, *mask, nullptr) == kErrNone && mask->IsValid() && mask->Width() > 0 &&
        mask->Height() > 0)
        (void)SetImage(std::move(mask));
    return kErrNone;
}

void CFrisketWidget::ClampLoaded()
{
    // Rotation has no limit here; it only had to be finite.
    m_rScale = std::clamp(m_rScale, MinScale(), kMaxScale);
    m_rAspect = std::clamp(m_rAspect, kMinAspect, kMaxAspect);
    m_rRulerLength = std::clamp(m_rRulerLength, kMinRulerLength, kMaxRulerLength);
    m_ptPosition = Bounded(m_ptPosition);
    m_ptPinOffset = Bounded(m_ptPinOffset);
}
