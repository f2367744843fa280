/*
 * Keeps the settings of a paper, namely its texture, colour, surface values, offset and an
 * optional coloured picture, and saves and loads them as one tagged record. The picture has a
 * reduced copy derived from it and its scale, which is rebuilt by RemakeColouredPaperSmall when
 * the setters or a load change either. Loading first checks the record's length, then
 * ParseLoadBlock stores one tagged setting at a time, bounding the surface values and applying the
 * script's load scale to sizes and offsets. A record that brings no offset gets the texture
 * centred on the canvas instead.
 */
#include "canvas/CBasePaper.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerLoadContext.h"
#include "raster/CAlphaStretcher.h"
#include "app/AppStrings.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// A reference, not a copy: a scale set in CLayerLoadContext is at once the one used by
// ParseLoadBlock.
float& CBasePaper::m_rScriptLoadScale = CLayerLoadContext::m_rScriptLoadScale;

namespace {

// A record shorter than this cannot hold a single setting.
constexpr long long kMinRecordLength = 20;
// The smallest side of the coloured paper's small copy.
constexpr int32_t kMinSmallSide = 5;

// A setting read from outside, kept within its range; not a number keeps
// the fallback.
float Bounded(float value, float lo, float hi, float fallback)
{
    // Infinities take the fallback too, rather than the nearer end of the range. The test has to
    // come first because std::clamp lets a NaN through.
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

// A failed read leaves the target as it was and returns the stream's error.
int ReadBounded(gCStream& stream, float& target, float lo, float hi, float fallback)
{
    float value = 0;
    const int rc = stream.ReadReal(value);
    if (!rc)
        target = Bounded(value, lo, hi, fallback);
    return rc;
}

// (W − side) / 2 rounded, wrapped into 0..W−1.
float CentredOffset(int32_t textureSide, int32_t canvasSide)
{
    // The remainder keeps the sign of the difference: a texture of 100 on a canvas of 350 gives
    // -125, then -25, and finally 75. The texture side must not be 0, which
    // SetPV3PaperTextureOffset checks before calling.
    const int32_t raw = int32_t(std::lround((textureSide - canvasSide) * 0.5f)) % textureSide;
    return float(raw < 0 ? raw + textureSide : raw);
}

} // namespace

CBasePaper::~CBasePaper()
{
    DeleteColouredPaperImage();
}

void CBasePaper::SetPaperTexture(const CImage8* texture)
{
    // Handing back the texture already held changes nothing. Any other is duplicated, so the
    // caller keeps its own, and null removes the texture.
    if (texture == m_pPaperTexture.get())
        return;
    m_pPaperTexture = texture ? texture->Duplicate() : nullptr;
}

void CBasePaper::DeleteColouredPaperImage()
{
    // A pooled picture is not this object's to delete; only the pointer to it is dropped.
    if (m_ColouredPaper.m_pImage && !m_ColouredPaper.m_pImage->IsPooled())
        delete m_ColouredPaper.m_pImage;
    m_ColouredPaper.m_pImage = nullptr;
    m_pColouredPaperSmall.reset();
}

void CBasePaper::SetColouredPaperImage(CImageBase* image)
{
    DeleteColouredPaperImage();
    if (image && image->IsValid()) {
        // The paper keeps its own copy. If the given picture is null or invalid, or the copy
        // fails, the paper is left without one, since the old picture has already gone.
        auto copy = std::make_unique<CImage>(image);
        if (copy->IsValid())
            m_ColouredPaper.m_pImage = copy.release();
    }
    RemakeColouredPaperSmall();
}

void CBasePaper::SetColouredPaperScale(float scale)
{
    m_ColouredPaper.m_rScale = scale;
    RemakeColouredPaperSmall();
}

void CBasePaper::RemakeColouredPaperSmall()
{
    m_pColouredPaperSmall.reset();
    auto* pImage = dynamic_cast<CImage*>(m_ColouredPaper.m_pImage);
    const float factor = CLayer::PaperScaleFactor(m_ColouredPaper.m_rScale);
    // The reduced copy exists only at half size or smaller. The negated test also turns away a
    // factor that is not a number.
    if (!pImage || !pImage->IsValid() || !(factor <= 0.5f))
        return;
    auto side = [factor](int32_t full) {
        // At a factor of 0.25 a side of 1000 becomes 250 and one of 8 is held at 5. A side of 3
        // stays 3: the inner minimum keeps the lower bound from passing the upper, which
        // std::clamp requires.
        return std::clamp(int32_t(std::lround(full * factor)), std::min(kMinSmallSide, full), full);
    };
    auto small = std::make_unique<CImage>(side(pImage->Width()), side(pImage->Height()));
    // A failure here is not reported; the reduced copy simply stays null.
    if (small->IsValid() && CAlphaStretcher::StretchHiQ(small.get(), pImage) == kErrNone)
        m_pColouredPaperSmall = std::move(small);
}

void CBasePaper::ColourPaperBitmapInfo(CColouredPaperInfo* info, int set, int withImage)
{
    if (!info)
        return;
    if (!set) {
        // The picture is lent, not copied, and a later SetColouredPaperImage can free it.
        info->m_pImage = m_ColouredPaper.m_pImage;
        info->m_rScale = m_ColouredPaper.m_rScale;
        info->m_rOffsetX = m_ColouredPaper.m_rOffsetX;
        info->m_rOffsetY = m_ColouredPaper.m_rOffsetY;
        info->m_rStrength = m_ColouredPaper.m_rStrength;
        return;
    }
    // The scale is stored before the picture, because SetColouredPaperImage sizes the reduced copy
    // from it.
    m_ColouredPaper.m_rScale = info->m_rScale;
    m_ColouredPaper.m_rOffsetX = info->m_rOffsetX;
    m_ColouredPaper.m_rOffsetY = info->m_rOffsetY;
    m_ColouredPaper.m_rStrength = Bounded(info->m_rStrength, 0.0f, 1.0f, 1.0f);
    if (withImage)
        SetColouredPaperImage(info->m_pImage);
}

void CBasePaper::MovePaper(float dx, float dy)
{
    // Both offsets take the same shift, so texture and coloured picture keep their places relative
    // to each other.
    m_PaperOffset.x += dx;
    m_PaperOffset.y += dy;
    m_ColouredPaper.m_rOffsetX += dx;
    m_ColouredPaper.m_rOffsetY += dy;
}

// Each write runs only if those before it succeeded. The first error is returned and the record is
// then not closed with EndRecord, so the stream holds an unfinished record.
int CBasePaper::SaveBasePaperInfo(gCStream& stream, int withTexture) const
{
    long long nPayload = 0;
    int rc = BeginRecord(stream, int(kRecord), nPayload);
    if (!rc && withTexture && m_pPaperTexture && m_pPaperTexture->IsValid())
        rc = WritePersistencyData(&stream, int(kTexture), m_pPaperTexture.get(), PaperImageFormat());
    if (!rc)
        rc = WritePersistencyData(&stream, int(kColour), (unsigned int)m_PaperColour.m_nValue);
    const std::pair<uint32_t, float> settings[] = {
        {kShine, m_rPaperShine}, {kReflect, m_rPaperReflect}, {kOpacity, m_rPaperOpacity},
        {kDepth, m_rPaperDepth}, {kScale, m_rPaperScale}};
    for (const auto& [tag, value] : settings) {
        if (!rc)
            rc = WritePersistencyData(&stream, int(tag), value);
    }
    if (!rc)
        rc = WritePersistencyData(&stream, int(kFlag), int(m_nPaperFlag));
    if (!rc && m_ColouredPaper.m_pImage)
        rc = m_ColouredPaper.SaveData(stream, 1);
    if (!rc)
        rc = WritePersistencyData(&stream, int(kOffset), m_PaperOffset);
    if (!rc)
        rc = WritePersistencyData(&stream, int(kPresetName), m_PresetName);
    return rc ? rc : EndRecord(stream, nPayload);
}

int CBasePaper::LoadBasePaperInfo(gCStream& stream)
{
    m_pColouredPaperSmall.reset();
    m_PaperOffset = {};
    // Set again only by a kOffset block that was read whole, which is how the end of the load
    // tells a stored offset of 0, 0 from a missing one.
    m_fPaperOffsetSet = 0;
    unsigned int nTag = 0;
    long long nLength = 0;
    int rc = stream.ReadUint32(nTag);
    if (!rc)
        rc = stream.ReadInt64(nLength);
    if (rc)
        return rc;
    // The length comes from the stream, so it is checked against the bytes that are left before
    // any block is read.
    if (nLength < kMinRecordLength || nLength > stream.Length() - stream.GetFilePos())
        return kErrFileReadWrite;
    rc = LoadPersistencyData(stream, nLength);
    // Runs even after a failed load: the reduced copy was dropped at the start, and the blocks
    // read before the error may have changed the picture or its scale.
    RemakeColouredPaperSmall();
    if (!m_fPaperOffsetSet)
        SetPV3PaperTextureOffset();
    return rc;
}

int CBasePaper::LoadColouredPaper(gCStream& stream, long long nLength)
{
    CColouredPaperInfo loaded;
    ColourPaperBitmapInfo(&loaded, 0, 1);
    const int rc = loaded.LoadData(stream, nLength);
    std::unique_ptr<CImage> image(static_cast<CImage*>(loaded.m_pImage));
    if (rc)
        return rc;
    // The record itself applies the script's load scale.
    ColourPaperBitmapInfo(&loaded, 1, 1);
    return kErrNone;
}

int CBasePaper::ParseLoadBlock(gCStream& stream, int nTag, long long nLength)
{
    switch (uint32_t(nTag)) {
    case kTexture:
        m_pPaperTexture = ReadChildImage8(stream, nLength);
        return kErrNone;
    case kColour: {
        unsigned int colour = 0;
        const int rc = stream.ReadUint32(colour);
        if (!rc)
            m_PaperColour = CPixel(colour);
        return rc;
    }
    case kShine:
        return ReadBounded(stream, m_rPaperShine, 0.0f, 1.0f, 0.1f);
    case kReflect:
        return ReadBounded(stream, m_rPaperReflect, 0.0f, 1.0f, 0.0f);
    case kOpacity:
        return ReadBounded(stream, m_rPaperOpacity, 0.0f, 1.0f, 1.0f);
    case kDepth:
        // Depth is the one setting here that may be negative: -3 becomes -1, and a value that is
        // not a number becomes 0.5.
        return ReadBounded(stream, m_rPaperDepth, -1.0f, 1.0f, 0.5f);
    case kScale: {
        float slider = 0;
        const int rc = stream.ReadReal(slider);
        if (!rc)
            m_rPaperScale = ScaledPaperSlider(slider, m_rScriptLoadScale);
        return rc;
    }
    case kFlag:
        return stream.ReadInt32(m_nPaperFlag);
    case kOffset: {
        gCRPoint offset;
        const int rc = stream.ReadRPoint(offset);
        if (!rc) {
            // The stored offset is in the saved canvas's measure, so both coordinates go through
            // the load scale, as the paper's scale does above.
            m_PaperOffset = {ScaledPaperCoordinate(offset.x, m_rScriptLoadScale), ScaledPaperCoordinate(offset.y, m_rScriptLoadScale)};
            m_fPaperOffsetSet = 1;
        }
        return rc;
    }
    case kPresetName: {
        const int rc = stream.ReadString(m_PresetName);
        TrimBlanks(m_PresetName);
        return rc;
    }
    case CColouredPaperInfo::kRecord:
        return LoadColouredPaper(stream, nLength);
    // An unknown tag is no error, so a record holding further settings still loads.
    default:
        return kErrNone;
    }
}

void CBasePaper::SetPV3PaperTextureOffset()
{
    // Without a texture or a canvas width there is nothing to centre, and the offset stays 0, 0 as
    // the load set it. The checks on the texture's sides also protect the remainder in
    // CentredOffset from a division by 0.
    if (!m_pPaperTexture || m_pPaperTexture->Width() < 1 || m_pPaperTexture->Height() < 1 || m_PaperCanvasSize.x < 1)
        return;
    m_PaperOffset = {CentredOffset(m_pPaperTexture->Width(), m_PaperCanvasSize.x),
                     CentredOffset(m_pPaperTexture->Height(), m_PaperCanvasSize.y)};
}
