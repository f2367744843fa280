// The sticker spray's local data: its sheet (by identifier, or its own
// bitmap sheet in full), its weights and its settings, as tagged records.
// Read data is limited to the ranges the settings allow; a damaged block
// never leaves the spray half-changed beyond the settings it names.
#include "stickers/CStickerGun.h"

#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"

#include <algorithm>
#include <cmath>

namespace {

using PU = gCPersistencyUtils;
// A record starts with a 4-byte tag and an 8-byte payload length.
constexpr int64_t kRecordHeader = 12;

// The comparison is written so that NaN fails it and becomes lo; std::clamp would pass NaN on.
float Limited(float v, float lo, float hi) { return v > lo ? std::min(v, hi) : lo; }

// A nonzero value is stored as 1. A failed read leaves the setting as it was, as ReadLimited and
// ReadCount do too.
int ReadFlag(gCStream& stream, int32_t& flag)
{
    int v = 0;
    const int rc = stream.ReadInt32(v);
    if (rc == kErrNone)
        flag = v != 0;
    return rc;
}

int ReadLimited(gCStream& stream, float& value, float lo, float hi)
{
    float v = 0;
    const int rc = stream.ReadReal(v);
    if (rc == kErrNone)
        value = Limited(v, lo, hi);
    return rc;
}

int ReadCount(gCStream& stream, int32_t& count)
{
    unsigned v = 0;
    const int rc = stream.ReadUint32(v);
    // A count above kMaxStoredCount is taken as damage and becomes 0 rather than the maximum, so
    // no amounts are read on the strength of it.
    if (rc == kErrNone)
        count = v > CStickerGun::kMaxStoredCount ? 0 : int32_t(v);
    return rc;
}

} // namespace

int CStickerGun::SaveLocalToolData(gCStream& stream)
{
    // The identifier must precede the bitmap sheet, because reading kTagSheetID deletes the bitmap
    // sheet loaded so far. From here on the first error is carried through and stops further
    // writing.
    int rc = PU::WritePersistencyBlock(&stream, int(kTagSheetID), m_SheetID.data(), int(m_SheetID.size()));
    if (!rc && m_pBitmapSheet)
        rc = m_pBitmapSheet->SaveData(stream, 0);
    // Both counts must come before the amounts: ReadAmounts needs them to know the layout of the
    // block.
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagParamCount), int(stickerspray::kParams));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagTestCount), int(stickerspray::kTests));
    long long payload = 0;
    rc = rc ? rc : PU::BeginRecord(stream, int(kTagAmounts), payload);
    for (int p = 0; p < stickerspray::kParams && !rc; ++p) {
        rc = stream.WriteUint32(kTagFirstParam + uint32_t(p));
        for (int s = 0; s < stickerspray::kTests && !rc; ++s) {
            rc = stream.WriteUint32(kTagFirstTest + uint32_t(s));
            rc = rc ? rc : stream.WriteReal(m_aAmounts[size_t(p)][size_t(s)]);
        }
    }
    rc = rc ? rc : PU::EndRecord(stream, payload);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagSpacing), m_rSpacing);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagTimedFlowOff), int(m_fTimedFlowOff));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagKeepOut), int(m_fKeepOutOfDocument));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagFollowSymmetry), int(m_fFollowSymmetry));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagShadow), int(m_fShadow));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagShadowOffset), m_ptShadowOffset);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagShadowColour), static_cast<unsigned>(m_nShadowColour));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagShadowOpacity), m_rShadowOpacity);
    return rc ? rc : PU::WritePersistencyData(&stream, int(kTagShadowBlur), m_rShadowBlur);
}

int CStickerGun::LoadLocalToolData(gCStream& stream, int64_t length)
{
    // Counts left from an earlier load must not describe this block's amounts.
    m_nStoredParamCount = 0;
    m_nStoredTestCount = 0;
    const long long start = stream.GetFilePos();
    const long long total = stream.Length();
    // Comparing with the remaining length avoids adding start and length before they are known to
    // fit.
    if (length < 0 || start < 0 || length > total - start)
        return kErrFileReadWrite;
    const long long end = start + length;
    long long at = start;
    while (end - at >= kRecordHeader) {
        unsigned tag = 0;
        long long n = 0;
        // The position is set afresh for each record, so it does not matter how much of the
        // previous one its parser read.
        if (const int rc = stream.SetFilePos(at))
            return rc;
        if (int rc = stream.ReadUint32(tag); rc || (rc = stream.ReadInt64(n)))
            return rc;
        // A record longer than what is left ends the reading.
        if (n < 0 || n > total - at - kRecordHeader)
            break;
        (void)ParseLoadBlock(stream, tag, n);
        // The step relies on the stated length alone: a record at 100 with 4 payload bytes puts
        // the next at 116. A record that was unknown or failed to parse is passed over the same
        // way.
        at += kRecordHeader + n;
    }
    // The stream is left right behind the block, whatever the records held, so the caller can read
    // on.
    if (const int rc = stream.SetFilePos(end))
        return rc;
    ResolveLoadedSheet();
    return kErrNone;
}

void CStickerGun::ResolveLoadedSheet()
{
    // This waits until the records are read, since the identifier and the sheet itself arrive
    // separately. When neither the own sheet nor the library matches, the current sheet is null
    // but m_SheetID is kept.
    if (m_pBitmapSheet && m_pBitmapSheet->ID() == m_SheetID) {
        m_pCurrentSheet = m_pBitmapSheet.get();
        return;
    }
    m_pCurrentSheet = LookUpSheet(-1, m_SheetID);
}

// Expects the stream at the payload, just past the header. Settings without a record keep their
// values.
int CStickerGun::ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    switch (tag) {
    case kTagSheetGroup: {
        DeleteBitmapSheet();
        m_pBitmapSheet = std::make_unique<CStickerSheet>();
        // The sheet's loader reads its group from the header on, so the position goes back over
        // the 12 bytes already read.
        int rc = stream.SetFilePos(stream.GetFilePos() - kRecordHeader);
        rc = rc ? rc : m_pBitmapSheet->LoadData(stream);
        if (rc) {
            DeleteBitmapSheet();
            return rc;
        }
        m_SheetID = m_pBitmapSheet->ID();
        return kErrNone;
    }
    case kTagSheetID:
        // The identifier may name a library sheet, so the own sheet goes even if the record is too
        // short to replace m_SheetID.
        DeleteBitmapSheet();
        return length >= int64_t(m_SheetID.size()) ? stream.ReadBlock(m_SheetID.data(), int64_t(m_SheetID.size()))
                                                   : int(kErrNone);
    case kTagParamCount: return ReadCount(stream, m_nStoredParamCount);
    case kTagTestCount: return ReadCount(stream, m_nStoredTestCount);
    case kTagAmounts: return ReadAmounts(stream, length);
    case kTagSpacing: return ReadLimited(stream, m_rSpacing, 0, 1);
    case kTagTimedFlowOff: return ReadFlag(stream, m_fTimedFlowOff);
    case kTagShadow: return ReadFlag(stream, m_fShadow);
    case kTagKeepOut: return ReadFlag(stream, m_fKeepOutOfDocument);
    case kTagFollowSymmetry: return ReadFlag(stream, m_fFollowSymmetry);
    case kTagShadowOffset: {
        int x = 0, y = 0;
        if (int rc = stream.ReadInt32(x); rc || (rc = stream.ReadInt32(y)))
            return rc;
        m_ptShadowOffset = gCPoint{std::clamp(x, -100, 100), std::clamp(y, -100, 100)};
        return kErrNone;
    }
    case kTagShadowColour: {
        unsigned v = 0;
        const int rc = stream.ReadUint32(v);
        if (rc == kErrNone)
            m_nShadowColour = v | 0xFF000000u;
        return rc;
    }
    case kTagShadowOpacity: return ReadLimited(stream, m_rShadowOpacity, 0, 1);
    case kTagShadowBlur: return ReadLimited(stream, m_rShadowBlur, 0, 30);
    default: return kErrNone;
    }
}

// Each parameter's run: its tag, then one tag and amount per stored test
// value. An unknown parameter tag ends the block; an unknown test tag drops
// its amount. Nothing is read past the block.
int CStickerGun::ReadAmounts(gCStream& stream, int64_t length)
{
    // A parameter takes 4 bytes for its tag and 8 for each test: 132 bytes with 16 tests. A block
    // of 1000 bytes then holds 7 whole parameters, and a larger stored count is cut to that.
    const int64_t perParam = 4 + int64_t(m_nStoredTestCount) * 8;
    const int64_t params = std::min<int64_t>(m_nStoredParamCount, perParam > 0 ? length / perParam : 0);
    for (int64_t p = 0; p < params; ++p) {
        unsigned paramTag = 0;
        if (const int rc = stream.ReadUint32(paramTag))
            return rc;
        // The subtraction is unsigned, so a tag below the first wraps to a huge number and the one
        // comparison refuses it too.
        const uint32_t param = paramTag - kTagFirstParam;
        if (param >= uint32_t(stickerspray::kParams))
            return kErrNone;
        // The loop follows the stored count, not kTests, so that unknown tests are still read past
        // and the next parameter tag is found in its place.
        for (int32_t s = 0; s < m_nStoredTestCount; ++s) {
            unsigned testTag = 0;
            float amount = 0;
            if (int rc = stream.ReadUint32(testTag); rc || (rc = stream.ReadReal(amount)))
                return rc;
            const uint32_t test = testTag - kTagFirstTest;
            if (test < uint32_t(stickerspray::kTests))
                m_aAmounts[param][test] = Limited(amount, -1, 1);
        }
    }
    return kErrNone;
}
