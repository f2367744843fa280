#pragma once
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCString.h"
#include "canvas/CColouredPaperInfo.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include <memory>

class gCStream;

// The surface under all layers of a canvas: the paper colour, the grain
// texture repeated over the canvas and its settings, the preset the paper
// came from, where the texture's origin lies, and the coloured paper.
class CBasePaper : public gCPersistencyUtils {
public:
    enum ETag : uint32_t {
        kRecord = 0xff003e00,
        kTexture = 0xff003e01,
        kColour = 0xff003e02,
        kShine = 0xff003e03,
        kReflect = 0xff003e04,
        kOpacity = 0xff003e05,
        kDepth = 0xff003e06,
        kScale = 0xff003e07,
        kFlag = 0xff003e08,
        kOffset = 0xff003e0a,
        kPresetName = 0xff003e0b,
    };

    CBasePaper() = default;
    ~CBasePaper() override;
    CBasePaper(const CBasePaper&) = delete;
    CBasePaper& operator=(const CBasePaper&) = delete;

    // An owned copy of the texture (null empties); nothing when it is the
    // texture held already. A copy that fails leaves no texture.
    void SetPaperTexture(const CImage8* texture);
    // Reads (set 0) or replaces the coloured paper, its image too when asked.
    void ColourPaperBitmapInfo(CColouredPaperInfo* info, int set, int withImage);
    // The coloured paper's image becomes an owned copy of the image (none
    // when it holds no pixels); the small copy is remade.
    void SetColouredPaperImage(CImageBase* image);
    void SetColouredPaperScale(float scale);

    int SaveBasePaperInfo(gCStream& stream, int withTexture) const;
    // The stream at the record's tag: 0, 16 for a malformed record, or the
    // stream's code. Settings read before a fault stay.
    int LoadBasePaperInfo(gCStream& stream);
    int ParseLoadBlock(gCStream& stream, int nTag, long long nLength) override;
    // Centres the texture on the canvas.
    void SetPV3PaperTextureOffset();
    // The painting's size, which centring the texture needs; (0, 0) none.
    void SetPaperCanvasSize(gCPoint size) { m_PaperCanvasSize = size; }
    gCPoint PaperCanvasSize() const { return m_PaperCanvasSize; }

    CImage* ColouredPaperSmall() const { return m_pColouredPaperSmall.get(); }

    CPixel m_PaperColour{0xFFFFFFFF};
    float m_rPaperShine = 0.1f;
    float m_rPaperDepth = 0.5f;
    float m_rPaperReflect = 0;
    float m_rPaperScale = 0.5f;
    float m_rPaperOpacity = 1.0f;
    int32_t m_nPaperFlag = 1;
    gCString m_PresetName;
    std::unique_ptr<CImage8> m_pPaperTexture;
    gCRPoint m_PaperOffset;
    int32_t m_fPaperOffsetSet = 0;
    CColouredPaperInfo m_ColouredPaper;

    // The scale by which painting files opened by a script are loaded: the
    // painting reader's, which the layers read too.
    static float& m_rScriptLoadScale;

protected:
    // Moves both paper offsets by the amount.
    void MovePaper(float dx, float dy);

private:
    void DeleteColouredPaperImage();
    void RemakeColouredPaperSmall();
    int LoadColouredPaper(gCStream& stream, long long nLength);

    std::unique_ptr<CImage> m_pColouredPaperSmall;
    gCPoint m_PaperCanvasSize;
};
