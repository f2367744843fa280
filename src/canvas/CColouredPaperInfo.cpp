#include "canvas/CColouredPaperInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCStream.h"
#include "canvas/CLayer.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The most bytes an image file in a record may have.
constexpr long long kMaxImageBytes = 256ll << 20;

template <class TImage>
int ReadChildImageT(gCStream& stream, long long nLength, TImage& image)
{
    if (nLength <= 0 || nLength > kMaxImageBytes || nLength > stream.Length() - stream.GetFilePos())
        return kErrInvalidFile;
    std::vector<unsigned char> bytes(static_cast<size_t>(nLength));
    if (int rc = stream.ReadBlock(bytes.data(), nLength))
        return rc;
    gCMemFile file;
    if (int rc = file.WriteBlock(bytes.data(), nLength))
        return rc;
    if (int rc = file.SetFilePos(0))
        return rc;
    return gCImageCodec::Read(file, image);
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
    const float factor = CLayer::PaperScaleFactor(slider) * multiplier;
    return CLayer::PaperScaleSetting(std::isfinite(factor) ? std::max(0.5f, factor) : 0.5f);
}

int ReadChildImage(gCStream& stream, long long nLength, CImage& image)
{
    return ReadChildImageT(stream, nLength, image);
}

int ReadChildImage(gCStream& stream, long long nLength, CImage8& image)
{
    return ReadChildImageT(stream, nLength, image);
}

int CColouredPaperInfo::SaveData(gCStream& stream, int withImage) const
{
    long long nPayload = 0;
    int rc = BeginRecord(stream, int(kRecord), nPayload);
    if (!rc && withImage && m_pImage && m_pImage->IsValid())
        rc = WritePersistencyData(&stream, int(kImage), m_pImage, PaperImageFormat());
    if (!rc)
        rc = WritePersistencyData(&stream, int(kScale), m_rScale);
    if (!rc)
        rc = WritePersistencyData(&stream, int(kOffset), gCRPoint{m_rOffsetX, m_rOffsetY});
    if (!rc)
        rc = WritePersistencyData(&stream, int(kStrength), m_rStrength);
    return rc ? rc : EndRecord(stream, nPayload);
}

int CColouredPaperInfo::LoadData(gCStream& stream, long long nLength)
{
    m_pLoadedImage.reset();
    const int rc = LoadPersistencyData(stream, nLength);
    m_pImage = m_pLoadedImage.release();
    return rc;
}

int CColouredPaperInfo::ParseLoadBlock(gCStream& stream, int nTag, long long nLength)
{
    switch (uint32_t(nTag)) {
    case kImage: {
        m_pLoadedImage = std::make_unique<CImage>();
        if (ReadChildImage(stream, nLength, *m_pLoadedImage) != kErrNone || !m_pLoadedImage->IsValid())
            m_pLoadedImage.reset();
        return kErrNone;
    }
    case kScale:
        return stream.ReadReal(m_rScale);
    case kOffset: {
        gCRPoint offset;
        const int rc = stream.ReadRPoint(offset);
        if (!rc)
            m_rOffsetX = offset.x, m_rOffsetY = offset.y;
        return rc;
    }
    case kStrength:
        return stream.ReadRealClampTo1(m_rStrength);
    default:
        return kErrNone;
    }
}
