/*
 * Stores a paper's settings as a group record of tagged children and reads them back. SaveData
 * opens the group, writes the children until one fails, and closes it. LoadData checks the length
 * and lets the base class's record reader pass the children to ParseLoadBlock, which fills the
 * fields. A decoded image waits in m_pLoadedImage until LoadData hands it over as a plain pointer.
 * Scale and offset are adjusted on the way in by the load scale shared through CLayerLoadContext.
 */
#include "canvas/CColouredPaperInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerLoadContext.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The most bytes an image file in a record may have.
constexpr long long kMaxImageBytes = 256ll << 20;
// The shortest record worth reading: one child header and a little more.
constexpr long long kMinRecordLength = 20;
// These limits hold for the slider value as read, before the load scale is applied to its factor.
constexpr float kMinScale = 0.01f, kMaxScale = 10.0f;

template <class TImage>
std::unique_ptr<TImage> ReadChildImageT(gCStream& stream, long long nLength)
{
    // The length is checked against the limit and the rest of the stream before it sizes the
    // buffer, so a damaged length can't ask for a huge allocation.
    if (nLength <= 0 || nLength > kMaxImageBytes || nLength > stream.Length() - stream.GetFilePos())
        return nullptr;
    std::vector<unsigned char> bytes(static_cast<size_t>(nLength));
    gCMemFile file;
    auto image = std::make_unique<TImage>();
    // The steps run in this order and stop at the first failure. The memory file must go back to 0
    // after the write, or the codec would start reading at its end.
    if (stream.ReadBlock(bytes.data(), nLength) || file.WriteBlock(bytes.data(), nLength) || file.SetFilePos(0) ||
        gCImageCodec::Read(file, *image) || !image->IsValid())
        return nullptr;
    return image;
}

} // namespace

const gCString& PaperImageFormat()
{
    static const gCString format = [] {
        gCString s;
        s.CopyString("PNG");
        return s;
    }();
    return format;
}

float ScaledPaperSlider(float slider, float multiplier)
{
    // The multiplier applies to the factor, not to the slider, so the value is converted,
    // multiplied and converted back. A factor of 2 with multiplier 0.1 gives 0.2, which is raised
    // to 0.5.
    const float factor = CLayer::PaperScaleFactor(slider) * multiplier;
    return CLayer::PaperScaleSetting(std::isfinite(factor) ? std::max(0.5f, factor) : 0.5f);
}

float ScaledPaperCoordinate(float value, float scale)
{
    const float scaled = value * scale;
    return std::isfinite(scaled) ? scaled : 0.0f;
}

std::unique_ptr<CImage> ReadChildImage(gCStream& stream, long long nLength)
{
    return ReadChildImageT<CImage>(stream, nLength);
}

std::unique_ptr<CImage8> ReadChildImage8(gCStream& stream, long long nLength)
{
    return ReadChildImageT<CImage8>(stream, nLength);
}

int CColouredPaperInfo::SaveData(gCStream& stream, int withImage) const
{
    long long nPayload = 0;
    int rc = BeginRecord(stream, int(kRecord), nPayload);
    // A missing or invalid image is left out without an error; the other children are still
    // written.
    if (!rc && withImage && m_pImage && m_pImage->IsValid())
        rc = WritePersistencyData(&stream, int(kImage), m_pImage, PaperImageFormat());
    if (!rc)
        rc = WritePersistencyData(&stream, int(kScale), m_rScale);
    if (!rc)
        rc = WritePersistencyData(&stream, int(kOffset), gCRPoint{m_rOffsetX, m_rOffsetY});
    if (!rc)
        rc = WritePersistencyData(&stream, int(kStrength), m_rStrength);
    // The group is closed only when every child was written; otherwise the first error is returned
    // and the record stays open.
    return rc ? rc : EndRecord(stream, nPayload);
}

int CColouredPaperInfo::LoadData(gCStream& stream, long long nLength)
{
    m_pLoadedImage.reset();
    // The old pointer is dropped without being deleted, so its owner must keep another hold on it.
    // Scale, offset and strength keep their old values when the record has no child for them.
    m_pImage = nullptr;
    if (nLength < kMinRecordLength || nLength > stream.Length() - stream.GetFilePos())
        return kErrFileReadWrite;
    const int rc = LoadPersistencyData(stream, nLength);
    // Handed over even when rc is an error, so the caller may have an image to delete after a
    // failed load.
    m_pImage = m_pLoadedImage.release();
    return rc;
}

int CColouredPaperInfo::ParseLoadBlock(gCStream& stream, int nTag, long long nLength)
{
    switch (uint32_t(nTag)) {
    case kImage:
        // An image that can't be decoded leaves null but reports no error, so the remaining
        // children still load. A second image child replaces and frees the first.
        m_pLoadedImage = ReadChildImage(stream, nLength);
        return kErrNone;
    case kRecord:
        // A stream standing at the group's own header: its children follow.
        return LoadPersistencyData(stream, nLength);
    case kScale: {
        float scale = 0.5f;
        const int rc = stream.ReadReal(scale);
        // The finite test has to come before the clamp, because std::clamp lets a NaN through.
        if (!rc)
            m_rScale = ScaledPaperSlider(std::isfinite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : 0.5f,
                                         CLayerLoadContext::m_rScriptLoadScale);
        return rc;
    }
    case kOffset: {
        gCRPoint offset;
        const int rc = stream.ReadRPoint(offset);
        if (!rc) {
            m_rOffsetX = ScaledPaperCoordinate(offset.x, CLayerLoadContext::m_rScriptLoadScale);
            m_rOffsetY = ScaledPaperCoordinate(offset.y, CLayerLoadContext::m_rScriptLoadScale);
        }
        return rc;
    }
    case kStrength:
        return stream.ReadRealClampTo1(m_rStrength);
    // Unknown tags are not an error.
    default:
        return kErrNone;
    }
}
