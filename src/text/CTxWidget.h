#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCString.h"
#include "base/CPixel.h"
#include "text/CText.h"
#include "widgets/CWidget.h"

// A widget that shows a text in one font. So far it keeps its settings; the
// font list services clone it with another font.
class CTxWidget : public CWidget {
public:
    CTxWidget() = default;
    ~CTxWidget() override = default;

    const CText& Text() const { return m_Text; }
    int SetText(const CText& text, int, int) { m_Text.m_csText = text.m_csText; return kErrNone; }
    int AutoSizeImage() const { return m_fAutoSizeImage; }
    int SetAutoSizeImage(int fAuto) { m_fAutoSizeImage = fAuto; return kErrNone; }
    CPixel GetClientColour() const { return m_ClientColour; }
    int SetClientColour(CPixel colour, int) { m_ClientColour = colour; return kErrNone; }

    // The font size in pixels or in points; 0 when not set.
    int FontPixelHeight() const { return m_nFontPixelHeight; }
    int SetFontPixelHeight(int nHeight, int, int) { m_nFontPixelHeight = nHeight; return kErrNone; }
    float FontPointHeight() const { return m_rFontPointHeight; }
    int SetFontPointHeight(float rHeight, int, int) { m_rFontPointHeight = rHeight; return kErrNone; }

    int Justify() const { return m_nJustify; }
    int SetJustify(int nJustify, int, int) { m_nJustify = nJustify; return kErrNone; }
    int Bold() const { return m_fBold; }
    int Italic() const { return m_fItalic; }
    int Underline() const { return m_fUnderline; }
    int SetTextFace(int fBold, int fItalic, int fUnderline, int, int);
    int WordWrap() const { return m_fWordWrap; }
    int SetWordWrap(int fWrap, int, int) { m_fWordWrap = fWrap; return kErrNone; }
    unsigned Orientation() const { return m_nOrientation; }
    int SetOrientation(unsigned nOrientation, int, int) { m_nOrientation = nOrientation; return kErrNone; }
    float KerningScale() const { return m_rKerningScale; }
    int SetKerningScale(float rScale, int, int) { m_rKerningScale = rScale; return kErrNone; }
    float LineSpaceScale() const { return m_rLineSpaceScale; }
    int SetLineSpaceScale(float rScale, int, int) { m_rLineSpaceScale = rScale; return kErrNone; }
    float Aspect() const { return m_rAspect; }
    int SetAspect(float rAspect, int, int) { m_rAspect = rAspect; return kErrNone; }

    // Stores the font name and renders the text again: 0 or the render's code.
    const gCString& FontName() const { return m_strFontName; }
    int SetFontName(const gCString& name, int fResize, int fInvalidate);
    int RenderText(int fResize, int fInvalidate);

    // Widget settings that a text widget inherits.
    int Active() const { return m_fActive; }
    void SetActive(int fActive) { m_fActive = fActive; }
    float Opacity() const { return m_rOpacity; }
    void SetOpacity(float rOpacity, int) { m_rOpacity = rOpacity; }
    int StayInParent() const { return m_fStayInParent; }
    void SetStayInParent(int fStay) { m_fStayInParent = fStay; }
    int OpaqueThreshold() const { return m_nOpaqueThreshold; }
    void SetOpaqueThreshold(int nThreshold) { m_nOpaqueThreshold = nThreshold; }
    int OpaqueBlit() const { return m_fOpaqueBlit; }
    void SetOpaqueBlit(int fOpaque) { m_fOpaqueBlit = fOpaque; }
    int CanGetFocus() const { return m_fCanGetFocus; }
    void SetCanGetFocus(int fCan) { m_fCanGetFocus = fCan; }

private:
    CText m_Text;
    gCString m_strFontName;
    int32_t m_fAutoSizeImage = 0;
    CPixel m_ClientColour{0xFF000000};
    int32_t m_nFontPixelHeight = 0;
    float m_rFontPointHeight = 0;
    int32_t m_nJustify = 0;
    int32_t m_fBold = 0, m_fItalic = 0, m_fUnderline = 0;
    int32_t m_fWordWrap = 0;
    uint32_t m_nOrientation = 0;
    float m_rKerningScale = 1.0f;
    float m_rLineSpaceScale = 1.0f;
    float m_rAspect = 1.0f;
    int32_t m_fActive = 1;
    float m_rOpacity = 1.0f;
    int32_t m_fStayInParent = 0;
    int32_t m_nOpaqueThreshold = 0;
    int32_t m_fOpaqueBlit = 0;
    int32_t m_fCanGetFocus = 0;
};
