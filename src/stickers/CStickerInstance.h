#pragma once
#include <cstdint>
#include <memory>

#include "base/gCGeometry.h"
#include "raster/CImage.h"

class CDocument;
class CImageBase;
class CSticker;
class CStickerSheet;
class gCStream;

// A placed sticker: one sticker of a sheet put onto a sticker layer with its
// own position, size, angle, mirroring, colour variation, opacity and drop
// shadow, with the image rendered from those settings and the layer
// rectangle that image covers. It owns its rendered image and is never
// copied (the layer holds it by pointer), so the image has one owner.
class CStickerInstance {
public:
    // The settings of one placed sticker, handed over in one piece.
    struct CStickerInstanceVariationParam {
        CStickerSheet* m_pSheet = nullptr;
        gCRPoint m_ptOrigin{0, 0};
        int32_t m_nStickerIndex = 0;
        float m_rScale = 1;
        float m_rAngle = 0;
        float m_rPerspectiveScale = 1;
        float m_rHueShift = 0;
        float m_rLightnessShift = 0;
        float m_rSaturationShift = 0;
        float m_rOpacity = 1;
        float m_rSize = 100;
        int32_t m_fMirrorVert = 0;
        int32_t m_fMirrorHoriz = 0;
        uint32_t m_nShadowColour = 0xA0000000;
        float m_rShadowBlur = 3;
        gCPoint m_ptShadowOffset{2, 2};
    };
    using Param = CStickerInstanceVariationParam;

    enum ETag : uint32_t {
        kTagSheetID = 0xff003c83,
        kTagOrigin = 0xff003c84,
        kTagRow = 0xff003c85,
        kTagColumn = 0xff003c86,
        kTagScale = 0xff003c87,
        kTagAngle = 0xff003c88,
        kTagHue = 0xff003c89,
        kTagLightness = 0xff003c8a,
        kTagSaturation = 0xff003c8b,
        kTagOpacity = 0xff003c8c,
        kTagSize = 0xff003c8d,
        kTagMirrorHoriz = 0xff003c8e,
        kTagMirrorVert = 0xff003c8f,
        kTagIndex = 0xff003c90,
        kTagPerspectiveScale = 0xff003c91,
        kTagShadowColour = 0xff003cc1,
        kTagShadowBlur = 0xff003cc2,
        kTagShadowOffset = 0xff003cc3,
    };
    // The longest side and the most pixels a rendered sticker may have; a
    // larger drawing (from a damaged or hostile record) is not made.
    static constexpr int32_t kMaxDrawnSide = 16384;
    static constexpr int64_t kMaxDrawnPixels = int64_t(1) << 26;

    CStickerInstance() = default;
    ~CStickerInstance() = default;
    CStickerInstance(const CStickerInstance&) = delete;
    CStickerInstance& operator=(const CStickerInstance&) = delete;

    int SetAngle(float angle, int rebuild);
    int SetScale(float scale, int rebuild);
    int SetPerspectiveScale(float scale, int rebuild);
    int SetMirrorHoriz(int flag, int rebuild);
    int SetMirrorVert(int flag, int rebuild);
    int SetOrigin(gCRPoint origin, int rebuild);
    int SetInstanceVariation(const Param& param, int rebuild, int compress);
    // Renders the image and sets the bounds; with compress the image is kept
    // in run-length form.
    int BuildSticker(int compress);
    int Hit(gCPoint point) const;
    // Whether the layer of four slots from firstSlot has all its maps, which
    // lets its glitter sparkle.
    static bool SparkleLayer(const CSticker& sticker, int firstSlot);
    // The glints that lit layers left in the half-size sparkle map, blurred,
    // made to glow over the rendered image: 0, or 5 when an image cannot be
    // locked. The map is filtered in place.
    static int RenderSparkle(CImage& sparkle, CImage& rendered);

    int SaveData(gCStream& stream) const;
    int LoadData(gCStream& stream, int64_t length, CDocument* pDocument);
    int ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length, CDocument* pDocument);

    const Param& Settings() const { return m_Param; }
    void SetSheet(CStickerSheet* pSheet) { m_Param.m_pSheet = pSheet; }
    CImage* Rendered() const { return m_pRendered.get(); }
    const gCRect& Bounds() const { return m_rcBounds; }

private:
    struct SGeometry;
    int Rebuild(int rebuild) { return rebuild ? BuildSticker(1) : 0; }
    int ResolveSheet(gCStream& stream, int64_t length, CDocument* pDocument);
    int RenderInto(const SGeometry& g, CSticker& sticker, int compress);

    std::unique_ptr<CImage> m_pRendered;
    gCRect m_rcBounds{};
    Param m_Param;
    int32_t m_nRow = -1;
    int32_t m_nColumn = -1;
};
