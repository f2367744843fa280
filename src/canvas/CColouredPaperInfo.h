#pragma once
#include "base/gCPersistencyUtils.h"
#include <cstdint>
#include <memory>

class CImage;
class CImage8;
class CImageBase;
class gCStream;
class gCString;

// A colour image laid over the canvas under the layers: its image (not
// owned here), the scale in slider form, the offset in canvas pixels and
// the strength 0..1.
class CColouredPaperInfo : public gCPersistencyUtils {
public:
    enum ETag : uint32_t {
        kRecord = 0xff004400,
        kImage = 0xff004401,
        kScale = 0xff004402,
        kOffset = 0xff004403,
        kStrength = 0xff004404,
    };

    // The group record; the image only when asked and it holds pixels.
    int SaveData(gCStream& stream, int withImage) const;
    // The group record's payload (or the whole group), nLength bytes from
    // the stream's position: 16 for fewer than 20 bytes or more than the
    // stream holds. The image becomes the one decoded (new, owned by the
    // caller) or null; the scale is held within 0.01..10 and, with the
    // offset, follows the script's load scale.
    int LoadData(gCStream& stream, long long nLength);
    int ParseLoadBlock(gCStream& stream, int nTag, long long nLength) override;

    CImageBase* m_pImage = nullptr;
    float m_rScale = 0.5f;
    float m_rOffsetX = 0;
    float m_rOffsetY = 0;
    float m_rStrength = 1.0f;

private:
    std::unique_ptr<CImage> m_pLoadedImage;
};

// The slider value of a scale whose factor is multiplied, never below the
// factor 0.5.
float ScaledPaperSlider(float slider, float multiplier);
// A finite coordinate scaled by the load scale; others become 0.
float ScaledPaperCoordinate(float value, float scale);
// The image file format of paper images in records.
const gCString& PaperImageFormat();
// The image file held in a child record of nLength bytes (the stream must
// hold them all), decoded; null when it cannot be had or decoded.
std::unique_ptr<CImage> ReadChildImage(gCStream& stream, long long nLength);
std::unique_ptr<CImage8> ReadChildImage8(gCStream& stream, long long nLength);
