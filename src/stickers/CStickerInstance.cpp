/*
 * Changes a placed sticker's settings, tells whether a point hits its drawn image, and writes and
 * reads its record. The setters store a value, limiting it where needed, and on request draw the
 * image again through BuildSticker, which also sets the bounds that Hit relies on. SaveData writes
 * tagged blocks, and LoadData hands each block it walks over to ParseLoadBlock. Loading changes
 * settings only, so the image must be built afterwards before Hit can answer for them. The sheet's
 * block is written first because the limit for the sticker index comes from the sheet.
 */
#include "stickers/CStickerInstance.h"

#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "documents/CPV3ProjectIO.h"
#include "raster/CImNav.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerSheet.h"
#include "stickers/StickerRecords.h"

#include <algorithm>
#include <cmath>

namespace {

using PU = gCPersistencyUtils;

constexpr float kMinScale = 0.001f, kMaxScale = 1000.0f;

// A value read from outside: NaN becomes lo, the rest is limited to lo..hi.
float Limit(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

float FractionalTurn(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    float t = std::fmod(angle, 1.0f);
    if (t < 0)
        t += 1.0f;
    // Adding 1 to a tiny negative remainder such as -1e-9 rounds to exactly 1, which must become 0
    // to keep the result below a full turn. An angle of -0.25 gives 0.75.
    return t >= 1.0f ? 0.0f : t;
}

// length is what remains of the block, so a block too short for the value is an error and the read
// does not run into the next block.
int ReadFloat(gCStream& stream, int64_t length, float& v)
{
    return length < 4 ? int(kErrFileReadWrite) : stream.ReadReal(v);
}

int ReadInt(gCStream& stream, int64_t length, int32_t& v)
{
    return length < 4 ? int(kErrFileReadWrite) : stream.ReadInt32(v);
}

} // namespace

// With rebuild 0 this setter and those below only store the value, so several changes can share
// one drawing. Until that drawing is made, the image and bounds still show the old settings.
int CStickerInstance::SetAngle(float angle, int rebuild)
{
    m_Param.m_rAngle = FractionalTurn(angle);
    return Rebuild(rebuild);
}

int CStickerInstance::SetScale(float scale, int rebuild)
{
    m_Param.m_rScale = Limit(scale, kMinScale, kMaxScale);
    return Rebuild(rebuild);
}

int CStickerInstance::SetPerspectiveScale(float scale, int rebuild)
{
    m_Param.m_rPerspectiveScale = Limit(scale, kMinScale, kMaxScale);
    return Rebuild(rebuild);
}

int CStickerInstance::SetMirrorHoriz(int flag, int rebuild)
{
    m_Param.m_fMirrorHoriz = flag;
    return Rebuild(rebuild);
}

int CStickerInstance::SetMirrorVert(int flag, int rebuild)
{
    m_Param.m_fMirrorVert = flag;
    return Rebuild(rebuild);
}

// A move needs a rebuild as well, because Hit works from the bounds that BuildSticker sets, not
// from the origin.
int CStickerInstance::SetOrigin(gCRPoint origin, int rebuild)
{
    m_Param.m_ptOrigin = origin;
    return Rebuild(rebuild);
}

// Apart from the opacity, the settings are taken as they come, without the limits that the setters
// and ParseLoadBlock apply; callers must pass values in range.
int CStickerInstance::SetInstanceVariation(const Param& param, int rebuild, int compress)
{
    m_Param = param;
    // Opacity multiplies alphas and the shadow's strength: only 0..1 makes sense.
    m_Param.m_rOpacity = Limit(param.m_rOpacity, 0.0f, 1.0f);
    return rebuild ? BuildSticker(compress) : int(kErrNone);
}

int CStickerInstance::Hit(gCPoint point) const
{
    const gCRect& b = m_rcBounds;
    if (!m_pRendered || point.x < b.left || point.x >= b.right || point.y < b.top || point.y >= b.bottom)
        return 0;
    const int32_t x = point.x - b.left, y = point.y - b.top;
    uint32_t pixel = 0;
    if (CRLE* rle = m_pRendered->IsCompressed() ? m_pRendered->RLE() : nullptr) {
        if (rle->StartRLE(x, y))
            return 0;
        pixel = *rle->m_pCur;
    } else {
        const gCRect one{x, y, x + 1, y + 1};
        CImNav nav(m_pRendered.get(), &one);
        if (!nav.m_pData)
            return 0;
        pixel = nav.Row(0)->m_nValue;
    }
    // The top byte is the alpha, so this asks for an alpha of at least 17: 0x10FFFFFF misses and
    // 0x11000000 hits. Very faint edges and shadow do not count.
    return pixel > 0x10FFFFFFu;
}

int CStickerInstance::SaveData(gCStream& stream) const
{
    const Param& p = m_Param;
    if (!p.m_pSheet)
        return kErrNone;
    // From here on the first failed write is kept in rc and the remaining writes are skipped. A
    // sticker without a sheet writes nothing and still succeeds.
    const CStickerSheet::SheetID& id = p.m_pSheet->ID();
    int rc = PU::WritePersistencyBlock(&stream, int(kTagSheetID), id.data(), int(id.size()));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagIndex), int(p.m_nStickerIndex));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagOrigin), p.m_ptOrigin);
    const std::pair<ETag, float> floats[] = {
        {kTagScale, p.m_rScale},          {kTagAngle, p.m_rAngle},         {kTagSize, p.m_rSize},
        {kTagPerspectiveScale, p.m_rPerspectiveScale}, {kTagHue, p.m_rHueShift},
        {kTagLightness, p.m_rLightnessShift}, {kTagSaturation, p.m_rSaturationShift}, {kTagOpacity, p.m_rOpacity}};
    for (const auto& [tag, v] : floats)
        rc = rc ? rc : PU::WritePersistencyData(&stream, int(tag), v);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagMirrorHoriz), int(p.m_fMirrorHoriz));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagMirrorVert), int(p.m_fMirrorVert));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagShadowColour), p.m_nShadowColour);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(kTagShadowBlur), p.m_rShadowBlur);
    return rc ? rc : PU::WritePersistencyData(&stream, int(kTagShadowOffset), p.m_ptShadowOffset);
}

int CStickerInstance::LoadData(gCStream& stream, int64_t length, CDocument* pDocument)
{
    const int64_t start = stream.GetFilePos();
    if (length < 0 || stream.Length() - start < length)
        return kErrFileReadWrite;
    // Settings that the record lacks keep their present values, except these. The -1 marks let the
    // code after the walk tell a missing index, row or column from a stored 0.
    m_Param.m_pSheet = nullptr;
    m_nRow = m_nColumn = -1;
    m_Param.m_nStickerIndex = -1;
    if (const int rc = WalkStickerBlocks(stream, start + length, [&](gCStream& s, uint32_t tag, int64_t n) {
            return ParseLoadBlock(s, tag, n, pDocument);
        }))
        return rc;
    // Records may name the sticker by row and column instead of an index: with 5 columns, row 2
    // and column 3 give 13. If either or the grid is missing, sticker 0 is taken.
    if (m_Param.m_nStickerIndex < 0) {
        const CStickerSheet* sheet = m_Param.m_pSheet;
        const gCPoint grid = sheet ? sheet->Grid() : gCPoint{-1, -1};
        m_Param.m_nStickerIndex = m_nRow >= 0 && m_nColumn >= 0 && grid.x > 0 && grid.y > 0
                                      ? m_nColumn + m_nRow * grid.x
                                      : 0;
    }
    return kErrNone;
}

int CStickerInstance::ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length, CDocument* pDocument)
{
    Param& p = m_Param;
    float v = 0;
    int32_t n = 0;
    int rc = kErrNone;
    switch (tag) {
    case kTagSheetID:
        return ResolveSheet(stream, length, pDocument);
    case kTagIndex:
        if ((rc = ReadInt(stream, length, n)) == 0) {
            // The sheet's own count can limit the index only if its block came earlier; otherwise
            // the general kMaxIndex applies.
            const int32_t last = p.m_pSheet ? std::max(p.m_pSheet->StickerCount() - 1, 0)
                                            : CStickerSheet::kMaxIndex;
            p.m_nStickerIndex = std::clamp(n, 0, last);
        }
        return rc;
    case kTagOrigin: {
        float xy[2] = {};
        if ((rc = ReadFloat(stream, length, xy[0])) == 0 && (rc = ReadFloat(stream, length - 4, xy[1])) == 0)
            p.m_ptOrigin = gCRPoint{Limit(xy[0], -1e6f, 1e6f), Limit(xy[1], -1e6f, 1e6f)};
        return rc;
    }
    case kTagRow:
    case kTagColumn:
        if ((rc = ReadInt(stream, length, n)) == 0)
            (tag == kTagRow ? m_nRow : m_nColumn) = std::clamp(n, 0, 10000);
        return rc;
    case kTagMirrorHoriz:
    case kTagMirrorVert:
        if ((rc = ReadInt(stream, length, n)) == 0)
            (tag == kTagMirrorHoriz ? p.m_fMirrorHoriz : p.m_fMirrorVert) = n != 0;
        return rc;
    case kTagShadowColour:
        return length < 4 ? int(kErrFileReadWrite) : stream.ReadUint32(p.m_nShadowColour);
    case kTagShadowOffset:
        if ((rc = ReadInt(stream, length, n)) == 0 && (rc = ReadInt(stream, length - 4, p.m_ptShadowOffset.y)) == 0) {
            p.m_ptShadowOffset.x = std::clamp(n, -20, 20);
            p.m_ptShadowOffset.y = std::clamp(p.m_ptShadowOffset.y, -20, 20);
        }
        return rc;
    default:
        break;
    }
    // Tags not handled above end here, unknown ones included. Outside the span from kTagScale to
    // kTagShadowBlur, a block too short for a float is passed over without an error, and a longer
    // one is read and ignored.
    if ((rc = ReadFloat(stream, length, v)) != 0)
        return tag >= kTagScale && tag <= kTagShadowBlur ? rc : int(kErrNone);
    switch (tag) {
    case kTagScale: p.m_rScale = Limit(v, kMinScale, kMaxScale); break;
    case kTagPerspectiveScale: p.m_rPerspectiveScale = Limit(v, kMinScale, kMaxScale); break;
    case kTagAngle: p.m_rAngle = FractionalTurn(v); break;
    // The limit applies before the load scale: a stored 3000 becomes 2000, and with a load scale
    // of 0.5 ends as 1000.
    case kTagSize: p.m_rSize = Limit(v, 0.1f, 2000.0f) * CPV3ProjectIO::m_rScriptLoadScale; break;
    case kTagHue: p.m_rHueShift = Limit(v, -1, 1); break;
    case kTagLightness: p.m_rLightnessShift = Limit(v, -1, 1); break;
    case kTagSaturation: p.m_rSaturationShift = Limit(v, -1, 1); break;
    // A negative opacity would wrap the alphas: 0..1 only.
    case kTagOpacity: p.m_rOpacity = Limit(v, 0, 1); break;
    case kTagShadowBlur: p.m_rShadowBlur = Limit(v, 0.5f, 50.0f); break;
    default: break;
    }
    return kErrNone;
}

int CStickerInstance::ResolveSheet(gCStream& stream, int64_t length, CDocument* pDocument)
{
    CStickerSheet::SheetID id{};
    // At most the ID's own size is read; a shorter block leaves the remaining bytes at zero.
    if (const int rc = stream.ReadBlock(id.data(), std::min<int64_t>(length, int64_t(id.size()))))
        return rc;
    CStickerManager* manager = CStickerManager::Current();
    if (!manager)
        return kErrInvalidObject;
    m_Param.m_pSheet = manager->FindSheetForDocument(id, pDocument);
    return kErrNone;
}
