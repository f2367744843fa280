#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "base/CPixel.h"

class CImageBase;
class gCFont;
namespace platform {
class PlatformFont;
class PlatformTextLayout;
}

// Turns a plain UTF-16 string into pixels and measures it: into a 32-bit
// image as the text colour with the glyph coverage as alpha, or into an
// 8-bit image as the coverage itself. The font is chosen anew on every call,
// so changes of face, style and size take effect at once.
class CTextRenderer : public gCBaseObject {
public:
    enum EJustify : int32_t { eJustifyLeft = 0, eJustifyRight = 1, eJustifyCentre = 2 };

    CTextRenderer();
    virtual ~CTextRenderer() = default;
    CTextRenderer(const CTextRenderer& other) : gCBaseObject() { *this = other; }
    // Copies face, font, colour, justification, the style and wrap flags,
    // the sizes, aspect, kerning scale and drawing point.
    CTextRenderer& operator=(const CTextRenderer& other);

    virtual int RenderText(const gCString& text, CImageBase* image, int fit);
    virtual int RenderTextOver(const gCString& text, CImageBase* image) { return RenderText(text, image, 0); }
    virtual int DrawText(const gCString& text, CImageBase* image, const gCRPoint& point, int);
    // Entries 0 to the text's length: the x of each character boundary.
    virtual int CharPositions(const gCString& text, int* positions, int);
    virtual int CalcTextWidth(const gCString& text);
    virtual int CalcTextHeight(const gCString& text, int width);
    // How many characters of the 0-terminated text fit on a line of width
    // pixels, breaking after a space or punctuation where one fits.
    virtual int CalcBreakCharPos(unsigned short* text, int width);
    virtual int BuildFace();

    static void BuildGammaLUT(float gamma);
    static std::array<uint8_t, 256> m_nGammaLUT;
    static std::array<uint8_t, 256> m_nGammaLUTInv;

    gCString m_csFace;
    gCFont* m_pFont = nullptr;
    int32_t m_nPixelHeight = 0;
    float m_rPointHeight = 16.0f;
    float m_rAspect = 1.0f;
    float m_rKerningScale = 1.0f;
    float m_rLineSpaceScale = 1.0f;
    int32_t m_fBold = 0;
    int32_t m_fItalic = 0;
    int32_t m_fUnderline = 0;
    int32_t m_fWordWrap = 0;
    CPixel m_pxColour;
    EJustify m_eJustify = eJustifyLeft;
    float m_rLineHeight = 0.0f;
    int32_t m_fInvertCoverage = 0;
    int32_t m_fCentreSingleLineVertically = 0;
    gCRPoint m_ptDraw;

private:
    // The font the layout draws with: the chosen font at its own size.
    std::unique_ptr<platform::PlatformFont> LayoutFont() const;
    std::unique_ptr<platform::PlatformTextLayout> Layout(const gCString& text, double wrapWidth) const;
    int MeasureInkBox();
    void DrawCoverage(const gCString& text, CImageBase& image, uint8_t* pixels);
};
