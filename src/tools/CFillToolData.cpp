// The fill tool's local data block and its data messages.
#include "tools/CFillTool.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include <algorithm>
#include <cmath>

namespace {

using PU = gCPersistencyUtils;

// The header of a tagged block: tag and payload length.
constexpr long long kHeadBytes = 12;
// The items of the three groups before the tagged blocks, 4 bytes each.
constexpr long long kFirstGroupBytes = 20, kSecondGroupBytes = 12, kThirdGroupBytes = 16;

int32_t Flag(int32_t v) { return v != 0 ? 1 : 0; }
float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// An unsigned count as stored: negative (as signed) is 0, above hi is hi.
int32_t Count(int32_t v, int32_t hi) { return std::clamp(v, 0, hi); }

// The record of the setting-value message.
struct SSettingValue {
    uint32_t nId;
    uint32_t nValue;
};

} // namespace

// A texture file arrives by its address as the value; the border colour's
// record travels as the buses carry records, its address and its size.
int CFillTool::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    if (id == kIdLoadTexture)
        return size && m_nSymmetryCopy == 0 ? LoadTextureFile(reinterpret_cast<gCFRef*>(static_cast<intptr_t>(size)))
                                            : int(kErrNone);
    if (id != kIdSettingValue || !data || size < int64_t(sizeof(SSettingValue)))
        return kErrNone;
    auto* record = static_cast<SSettingValue*>(const_cast<void*>(data));
    if (record->nId != uint32_t(kPropBorderColour))
        return kErrNone;
    if (set)
        m_nBorderColour = CPixel(record->nValue);
    else
        record->nValue = m_nBorderColour.m_nValue;
    return kErrNone;
}

int CFillTool::SaveLocalToolData(gCStream& s)
{
    int rc = s.WriteReal(m_rTolerance);
    for (int32_t v : {m_fSoftEdges, m_fActiveLayerOnly, m_nStrokeBlendMode})
        rc = rc ? rc : s.WriteInt32(v);
    rc = rc ? rc : s.WriteReal(m_aStrokeBlendParams[0]);
    for (int32_t v : {m_nFillMode, m_nGradientType, m_fReverseGradient, m_fScaleTexture})
        rc = rc ? rc : s.WriteInt32(v);
    rc = rc ? rc : s.WriteReal(m_rTextureScale);
    for (int32_t v : {m_fFlipTextureX, m_fFlipTextureY})
        rc = rc ? rc : s.WriteInt32(v);
    if (m_fGradientUsed)
        rc = rc ? rc : SaveSourceBlock(s, kTagGradient);
    if (m_fTextureUsed)
        rc = rc ? rc : SaveSourceBlock(s, kTagTexture);
    rc = rc ? rc : PU::WritePersistencyData(&s, int(kTagGapSize), static_cast<unsigned int>(m_nGapSize));
    rc = rc ? rc : PU::WritePersistencyData(&s, int(kTagBorderColour), static_cast<unsigned int>(m_nBorderColour.m_nValue));
    return rc ? rc : PU::WritePersistencyData(&s, int(kTagBorderMode), int(m_fFillToBorder));
}

// Three groups of items, each read only while the block holds the whole
// group, then tagged blocks to the block's end. The stream is left at the
// end of the block whatever happens once the length is known to fit.
int CFillTool::LoadLocalToolData(gCStream& s, int64_t nLength)
{
    const long long start = s.GetFilePos();
    if (nLength < 0 || nLength > s.Length() - start)
        return kErrFileReadWrite;
    const long long end = start + nLength;
    const auto left = [&] { return end - s.GetFilePos(); };
    const auto finish = [&](int rc) {
        const int seek = s.SetFilePos(end);
        return rc ? rc : seek;
    };
    int rc = kErrNone;
    if (left() >= kFirstGroupBytes) {
        float tolerance = 0, opacity = 0;
        int32_t soft = 0, activeOnly = 0, blend = 0;
        rc = s.ReadReal(tolerance);
        rc = rc ? rc : s.ReadInt32(soft);
        rc = rc ? rc : s.ReadInt32(activeOnly);
        rc = rc ? rc : s.ReadInt32(blend);
        rc = rc ? rc : s.ReadReal(opacity);
        if (rc)
            return finish(rc);
        m_rTolerance = Unit(tolerance);
        m_fSoftEdges = Flag(soft);
        m_fActiveLayerOnly = Flag(activeOnly);
        m_nStrokeBlendMode = uint32_t(blend) > 27u ? 0 : blend;
        m_aStrokeBlendParams[0] = Unit(opacity);
    }
    if (left() >= kSecondGroupBytes) {
        int32_t mode = 0, type = 0, reverse = 0;
        rc = s.ReadInt32(mode);
        rc = rc ? rc : s.ReadInt32(type);
        rc = rc ? rc : s.ReadInt32(reverse);
        if (rc)
            return finish(rc);
        m_nFillMode = Count(mode, kModeTexture);
        m_fGradientUsed |= m_nFillMode == kModeGradient ? 1 : 0;
        m_fTextureUsed |= m_nFillMode == kModeTexture ? 1 : 0;
        m_nGradientType = Count(type, kGradientTypes - 1);
        m_fReverseGradient = Flag(reverse);
    }
    if (left() >= kThirdGroupBytes) {
        int32_t useScale = 0, flipX = 0, flipY = 0;
        float scale = 0;
        rc = s.ReadInt32(useScale);
        rc = rc ? rc : s.ReadReal(scale);
        rc = rc ? rc : s.ReadInt32(flipX);
        rc = rc ? rc : s.ReadInt32(flipY);
        if (rc)
            return finish(rc);
        m_fScaleTexture = Flag(useScale);
        m_rTextureScale = Unit(scale);
        m_fFlipTextureX = Flag(flipX);
        m_fFlipTextureY = Flag(flipY);
    }
    return finish(LoadTaggedBlocks(s, end));
}

// A block whose length runs past the local data ends the loop quietly.
int CFillTool::LoadTaggedBlocks(gCStream& s, long long end)
{
    for (long long at = s.GetFilePos(); end - at >= kHeadBytes;) {
        unsigned int tag = 0;
        long long payload = 0;
        int rc = s.ReadUint32(tag);
        rc = rc ? rc : s.ReadInt64(payload);
        if (rc)
            return rc;
        if (payload < 0 || payload > end - at - kHeadBytes)
            return kErrNone;
        if ((rc = LoadTaggedBlock(s, tag, payload)))
            return rc;
        at += kHeadBytes + payload;
        if ((rc = s.SetFilePos(at)))
            return rc;
    }
    return kErrNone;
}

int CFillTool::LoadTaggedBlock(gCStream& s, uint32_t tag, int64_t length)
{
    if (tag == kTagGradient || tag == kTagTexture) {
        LoadSourceBlock(s, tag, length);
        return kErrNone;
    }
    if (length < 4 || (tag != kTagGapSize && tag != kTagBorderColour && tag != kTagBorderMode))
        return kErrNone;
    int32_t v = 0;
    if (const int rc = s.ReadInt32(v))
        return rc;
    if (tag == kTagGapSize)
        m_nGapSize = Count(v, kMaxGapSize);
    else if (tag == kTagBorderColour)
        m_nBorderColour = CPixel(uint32_t(v));
    else
        m_fFillToBorder = Flag(v);
    return kErrNone;
}
