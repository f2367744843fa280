// The effect record (group 0xff004a00) that layer records, layer copies, the
// undo snapshots and peers carry, and the names of the effects and styles.
#include "richlayers/CLayerEffectManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "canvas/CCanvas.h"

namespace {

using PU = gCPersistencyUtils;
using Manager = CLayerEffectManager;

// Tags such as 0xff004a00 lie above the largest int, so they travel as negative numbers;
// ParseLoadBlock casts them back before comparing.
int Tag(uint32_t tag) { return int(tag); }

// Shared by the writer and the reader, so both agree on which kinds carry the field.
bool HasOffset(int32_t k) { return k == Manager::kDropShadow || k == Manager::kInnerShadow; }
bool HasDirection(int32_t k) { return HasOffset(k) || k == Manager::kEmboss; }

// A read real kept to lo..hi; a value not above lo (not a number too) is lo.
float ClampReal(float v, float lo, float hi)
{
    return v > lo ? std::min(v, hi) : lo;
}

// Reads an effect record into settings of its own: the manager takes them
// only when the whole record reads.
class CRecordReader : public gCPersistencyUtils {
public:
    // Keeps a reference, so the settings must outlive the reader.
    explicit CRecordReader(Manager::SSettings& settings) : m_Settings(settings) {}

    int ParseLoadBlock(gCStream& stream, int nTag, long long nLength) override;

    // A group inside the record that did not read.
    int m_nStructureError = kErrNone;
    // The canvas's light direction when the record carries it.
    bool m_fHasGlobalDirection = false;
    // Held here instead of being applied, as the canvas must not change until the whole record has
    // been read.
    float m_rGlobalDirection = 0;

private:
    // The effect of the kind group entered last. Before the first group this is kind 0.
    Manager::CShadowGlowEffectData& Effect() { return m_Settings.m_aEffects[m_nKind]; }
    int ReadInt(gCStream& stream, long long nLength, int32_t lo, int32_t hi, int32_t& out);
    int ReadReal(gCStream& stream, long long nLength, float lo, float hi, float& out);
    int ReadColour(gCStream& stream, long long nLength, CPixel& out);
    int ReadTexture(gCStream& stream, long long nLength);
    int ParseKindField(gCStream& stream, uint32_t tag, long long nLength);
    int ParseEmbossField(gCStream& stream, uint32_t tag, long long nLength);

    Manager::SSettings& m_Settings;
    int32_t m_nKind = 0;
};

// A block shorter than four bytes is an error, and on an error the setting keeps its former value.
// A value out of range is pulled to the nearest limit rather than refused: with limits 0 and 3, a
// 7 is read as 3.
int CRecordReader::ReadInt(gCStream& stream, long long nLength, int32_t lo, int32_t hi, int32_t& out)
{
    int v = 0;
    const int rc = nLength < 4 ? kErrFileReadWrite : stream.ReadInt32(v);
    if (rc == kErrNone)
        out = std::clamp(int32_t(v), lo, hi);
    return rc;
}

int CRecordReader::ReadReal(gCStream& stream, long long nLength, float lo, float hi, float& out)
{
    float v = 0;
    const int rc = nLength < 4 ? kErrFileReadWrite : stream.ReadReal(v);
    if (rc == kErrNone)
        out = ClampReal(v, lo, hi);
    return rc;
}

int CRecordReader::ReadColour(gCStream& stream, long long nLength, CPixel& out)
{
    unsigned int v = 0;
    const int rc = nLength < 4 ? kErrFileReadWrite : stream.ReadUint32(v);
    // Alpha is forced to full, whatever the record holds.
    if (rc == kErrNone)
        out = CPixel(v | 0xFF000000u);
    return rc;
}

// Copies the block into a memory file and decodes it from there, so the codec sees the texture's
// bytes alone. The former texture goes first, so a failed read leaves none.
int CRecordReader::ReadTexture(gCStream& stream, long long nLength)
{
    m_Settings.m_pEmbossTexture.reset();
    // One byte more than the block, so the buffer is not empty for a length of 0.
    std::vector<uint8_t> data(size_t(nLength) + 1);
    gCMemFile bytes;
    // From here on a step runs only if those before it succeeded, and the first error is the one
    // returned.
    int rc = nLength > 0 ? stream.ReadBlock(data.data(), nLength) : kErrFileReadWrite;
    rc = rc ? rc : bytes.WriteBlock(data.data(), nLength);
    // Writing leaves the position at the end, and the codec has to read from the start.
    rc = rc ? rc : bytes.Rewind();
    auto pTexture = std::make_unique<CImage8>();
    rc = rc ? rc : gCImageCodec::Read(bytes, *pTexture);
    // An image that decodes without an error but is not valid is dropped quietly: the record still
    // loads, without a texture.
    if (rc == kErrNone && pTexture->IsValid())
        m_Settings.m_pEmbossTexture = std::move(pTexture);
    return rc;
}

// Reads a field of the current effect; tags it does not know go on to ParseEmbossField.
int CRecordReader::ParseKindField(gCStream& stream, uint32_t tag, long long nLength)
{
    // Targets for an offset or direction in a kind that has none: the bytes are still read and
    // checked, but the value is thrown away.
    float dropped = 0;
    int32_t nDropped = 0;
    switch (tag) {
    case Manager::kTagVisible: return ReadInt(stream, nLength, 0, 1, Effect().m_fVisible);
    case Manager::kTagOpacity: return ReadReal(stream, nLength, 0, 1, Effect().m_rOpacity);
    case Manager::kTagRadius: return ReadInt(stream, nLength, 0, Manager::kMaxRadius, Effect().m_nRadius);
    case Manager::kTagOffset:
        return ReadInt(stream, nLength, 0, Manager::kMaxRadius, HasOffset(m_nKind) ? Effect().m_nOffset : nDropped);
    case Manager::kTagDirection:
        return ReadReal(stream, nLength, 0, 1, HasDirection(m_nKind) ? Effect().m_rDirection : dropped);
    case Manager::kTagColour: return ReadColour(stream, nLength, Effect().m_pxColour);
    case Manager::kTagBlendMode: return ReadInt(stream, nLength, 0, Manager::kMaxBlendMode, Effect().m_nBlendMode);
    case Manager::kTagUseGlobalDirection: return ReadInt(stream, nLength, 0, 1, Effect().m_fUseGlobalDirection);
    default: return ParseEmbossField(stream, tag, nLength);
    }
}

// These settings exist once for the whole record, so they are stored the same way whichever kind
// group they turn up in. An unknown tag is no error, which lets a record with additional fields
// load.
int CRecordReader::ParseEmbossField(gCStream& stream, uint32_t tag, long long nLength)
{
    Manager::SSettings& s = m_Settings;
    switch (tag) {
    // The limits match the tables of names below: four emboss styles, three stroke styles.
    case Manager::kTagEmbossStyle: return ReadInt(stream, nLength, 0, 3, s.m_nEmbossStyle);
    case Manager::kTagEmbossContour: return ReadInt(stream, nLength, 0, 1, s.m_nEmbossContour);
    case Manager::kTagEmbossDepth: return ReadReal(stream, nLength, -1, 1, s.m_rEmbossDepth);
    case Manager::kTagEmbossSoften: return ReadInt(stream, nLength, 0, Manager::kMaxSoften, s.m_nEmbossSoften);
    case Manager::kTagEmbossLightColour: return ReadColour(stream, nLength, s.m_pxEmbossLightColour);
    case Manager::kTagEmbossLightBlendMode:
        return ReadInt(stream, nLength, 0, Manager::kMaxBlendMode, s.m_nEmbossLightBlendMode);
    case Manager::kTagEmbossTexture: return ReadTexture(stream, nLength);
    case Manager::kTagEmbossTextureScale: return ReadReal(stream, nLength, 0.01f, 100, s.m_rEmbossTextureScale);
    case Manager::kTagEmbossTextureOffset:
        // A point is two four-byte values, and it is the one number field here that is not limited
        // to a range.
        return nLength < 8 ? kErrFileReadWrite : stream.ReadPoint(s.m_ptEmbossTextureOffset);
    case Manager::kTagEmbossTextureDepth: return ReadReal(stream, nLength, -1, 1, s.m_rEmbossTextureDepth);
    case Manager::kTagStrokeStyle: return ReadInt(stream, nLength, 0, 2, s.m_nStrokeStyle);
    case Manager::kTagGlobalDirection:
        m_fHasGlobalDirection = true;
        return ReadReal(stream, nLength, 0, 1, m_rGlobalDirection);
    default: return kErrNone;
    }
}

// Called back by LoadPersistencyData for a block. A kind group starts a nested load over its own
// length, whose fields return here and find m_nKind already set.
int CRecordReader::ParseLoadBlock(gCStream& stream, int nTag, long long nLength)
{
    const uint32_t tag = uint32_t(nTag);
    // The kind is the distance from the first kind tag, so kTagKind + 2 selects effect 2.
    if (tag >= Manager::kTagKind && tag < Manager::kTagKind + uint32_t(Manager::kKinds)) {
        m_nKind = int32_t(tag - Manager::kTagKind);
        const int rc = LoadPersistencyData(stream, nLength);
        // The first failure is kept in the reader, where LoadData looks for it after the outer
        // load has ended.
        if (rc != kErrNone && m_nStructureError == kErrNone)
            m_nStructureError = rc;
        return rc;
    }
    return ParseKindField(stream, tag, nLength);
}

// Writes one effect as a group of its own. BeginRecord fills in nPayload and EndRecord needs it to
// close the group, so both calls must use the same variable; after an error the group is not
// closed.
int WriteKind(gCStream& stream, int32_t k, const Manager::SSettings& s)
{
    const Manager::CShadowGlowEffectData& e = s.m_aEffects[k];
    long long nPayload = 0;
    int rc = PU::BeginRecord(stream, Tag(Manager::kTagKind + uint32_t(k)), nPayload);
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagVisible), int(e.m_fVisible));
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagOpacity), e.m_rOpacity);
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagRadius), int(e.m_nRadius));
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagColour), (unsigned int)e.m_pxColour.m_nValue);
    rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagBlendMode), int(e.m_nBlendMode));
    // Kinds without an offset or direction leave the fields out, and the reader would drop them
    // anyway.
    if (HasOffset(k))
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagOffset), int(e.m_nOffset));
    if (HasDirection(k)) {
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagDirection), e.m_rDirection);
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagUseGlobalDirection), int(e.m_fUseGlobalDirection));
    }
    // The emboss settings go into the emboss group, although the reader would take them from any.
    if (k == Manager::kEmboss) {
        const std::pair<uint32_t, int32_t> ints[] = {{Manager::kTagEmbossStyle, s.m_nEmbossStyle},
                                                     {Manager::kTagEmbossContour, s.m_nEmbossContour}};
        for (const auto& [tag, v] : ints)
            rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(tag), int(v));
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagEmbossDepth), s.m_rEmbossDepth);
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagEmbossSoften), int(s.m_nEmbossSoften));
        rc = rc ? rc
                : PU::WritePersistencyData(&stream, Tag(Manager::kTagEmbossLightColour),
                                           (unsigned int)s.m_pxEmbossLightColour.m_nValue);
        rc = rc ? rc
                : PU::WritePersistencyData(&stream, Tag(Manager::kTagEmbossLightBlendMode), int(s.m_nEmbossLightBlendMode));
        // Without a texture the field is missing, and a reader that starts from the defaults keeps
        // what those hold.
        if (s.m_pEmbossTexture) {
            gCString png;
            png.CopyString("PNG");
            rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagEmbossTexture), s.m_pEmbossTexture.get(), png);
        }
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagEmbossTextureScale), s.m_rEmbossTextureScale);
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagEmbossTextureOffset), s.m_ptEmbossTextureOffset);
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagEmbossTextureDepth), s.m_rEmbossTextureDepth);
    }
    if (k == Manager::kStroke)
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(Manager::kTagStrokeStyle), int(s.m_nStrokeStyle));
    return rc ? rc : PU::EndRecord(stream, nPayload);
}

// The string ids of the names, by kind and by style.
constexpr uint32_t kEffectNameIDs[Manager::kKinds] = {3000000904u, 3000000905u, 3000000906u,
                                                      3000000907u, 3000000908u, 3000000930u};
// Indexed by style, so the order must match the style numbers stored in records.
constexpr uint32_t kEmbossStyleIDs[4] = {3000000911u, 3000000912u, 3000000913u, 3000000914u};
constexpr uint32_t kStrokeStyleIDs[3] = {3000000931u, 3000000932u, 3000000933u};

// The bound comes from the array's own size, so a table can grow without a change here. An index
// outside it, negative ones included, gives an empty string.
template <size_t N>
gCString NameIn(const uint32_t (&ids)[N], int32_t n)
{
    return n >= 0 && size_t(n) < N ? AppString(ids[n]) : gCString();
}

} // namespace

// Writes the outer record with one group per kind, and on request the canvas's light direction
// after them. The loop and the later steps stop at the first error.
int CLayerEffectManager::SaveData(gCStream& stream, int fWithGlobalDirection)
{
    long long nPayload = 0;
    int rc = PU::BeginRecord(stream, Tag(kTagRecord), nPayload);
    for (int32_t k = 0; k < kKinds && rc == kErrNone; ++k)
        rc = WriteKind(stream, k, m_Settings);
    if (fWithGlobalDirection)
        rc = rc ? rc : PU::WritePersistencyData(&stream, Tag(kTagGlobalDirection), GlobalDirection());
    return rc ? rc : PU::EndRecord(stream, nPayload);
}

// Reads into settings that begin as the defaults, so a field missing from the record gets its
// default and not the manager's present value. The manager is changed only after a full read. A
// negative length means the record's header is still to be read from the stream. A light direction
// in the record is applied to the canvas if there is one, and so affects its other layers too.
int CLayerEffectManager::LoadData(gCStream& stream, int64_t nLength)
{
    SSettings settings = SSettings::Defaults();
    CRecordReader reader(settings);
    int rc = reader.LoadPersistencyData(stream, nLength < 0 ? PU::kReadHeader : nLength);
    // Reports a broken kind group even where the outer load itself returned no error.
    rc = rc ? rc : reader.m_nStructureError;
    if (rc != kErrNone)
        return rc;
    // Up to here a failure has left the manager as it was.
    TakeSettings(std::move(settings));
    // A texture read from a record has no pyramid until it is set anew.
    if (reader.m_fHasGlobalDirection && m_pCanvas)
        m_pCanvas->LayerManager().SetGlobalLightDirection(reader.m_rGlobalDirection);
    return kErrNone;
}

gCString CLayerEffectManager::NameForEffectID(int32_t nKind)
{
    return NameIn(kEffectNameIDs, nKind);
}

gCString CLayerEffectManager::NameForEmbossStyle(int32_t nStyle)
{
    return NameIn(kEmbossStyleIDs, nStyle);
}

gCString CLayerEffectManager::NameForStrokeStyle(int32_t nStyle)
{
    return NameIn(kStrokeStyleIDs, nStyle);
}

// Style 0 is not searched for, as 0 is also the answer for an unknown id. The ids exceed the
// signed range, so 3000000911 arrives as -1294966385 and is cast back before the comparison.
int32_t CLayerEffectManager::EmbossStyleFromStringID(int32_t nID)
{
    for (int32_t s = 1; s < 4; ++s)
        if (uint32_t(nID) == kEmbossStyleIDs[s])
            return s;
    return 0;
}

// Works like the emboss lookup, over styles 1 and 2; callers cannot tell an unknown id from style
// 0.
int32_t CLayerEffectManager::StrokeStyleFromStringID(int32_t nID)
{
    for (int32_t s = 1; s < 3; ++s)
        if (uint32_t(nID) == kStrokeStyleIDs[s])
            return s;
    return 0;
}
