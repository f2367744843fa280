#pragma once
#include <cstdint>

#include "base/ErrorCodes.h"
#include "base/gCString.h"
#include "base/CPixel.h"
#include "text/CTextRenderer.h"
#include "widgets/CMaskWidget.h"

class CText;
class CTextList;
class gCMemFile;

// The toolkit's label: a mask widget whose mask is the coverage of a
// rendered text, drawn in the client colour with every effect a mask widget
// has. The text is a string, a string-table entry or the current entry of a
// text list. Most setters end with (fit, redraw), handed to RenderText: fit
// fits the widget around the mask when auto size is on, redraw redraws at once.
class CTxWidget : public CMaskWidget {
public:
    static constexpr uint16_t kDefaultSecureChar = 0x25CF;

    // The label's record chunks beyond the mask widget's.
    class CTxWidgetDataHolder : public CMaskWidgetDataHolder {
    public:
        gCString m_strTextList;
        int32_t m_nListIndex = 0;
    };

    CTxWidget();
    ~CTxWidget() override;

    uint32_t TypeID() const override;
    static CTxWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale);
    static CTxWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale);

    virtual CText* Text() const { return m_pText; }
    virtual gCString String() const;
    virtual int SetText(const gCString& text, int fit, int redraw);
    // Takes ownership of the text object.
    virtual int SetText(CText* text, int fit, int redraw);
    virtual int SetAutoSizeImage(int autoSize) { m_fAutoSizeImage = autoSize; return kErrNone; }
    virtual int AutoSizeImage() const { return m_fAutoSizeImage; }
    virtual CTextRenderer& TextRenderer() { return m_Renderer; }
    const CTextRenderer& TextRenderer() const { return m_Renderer; }
    // Takes ownership of the list; 6 for null. Nothing is rendered.
    virtual int SetTextList(CTextList* list);
    CTextList* TextList() const { return m_pTextList; }
    virtual int SetText(int index, int fit, int redraw);
    virtual int AdvanceText(int fit, int redraw);
    virtual int GetTextIndex() const;

    virtual const gCString& FontName() const { return m_Renderer.m_csFace; }
    virtual int SetFontName(const gCString& face, int fit, int redraw);
    // Pixel heights are in interface units, stored in device pixels.
    virtual int FontPixelHeight() const;
    virtual int SetFontPixelHeight(int height, int fit, int redraw);
    virtual float FontPointHeight() const { return m_Renderer.m_rPointHeight / m_rUIScale; }
    virtual int SetFontPointHeight(float height, int fit, int redraw);
    virtual int Justify() const { return m_Renderer.m_eJustify; }
    virtual int SetJustify(int justify, int fit, int redraw);
    virtual int SetTextFace(int bold, int italic, int underline, int fit, int redraw);
    virtual int SetTextBold(int bold, int fit, int redraw) { return Store(m_Renderer.m_fBold, bold, fit, redraw); }
    virtual int SetTextItalic(int italic, int fit, int redraw) { return Store(m_Renderer.m_fItalic, italic, fit, redraw); }
    virtual int SetTextUnderline(int underline, int fit, int redraw)
    {
        return Store(m_Renderer.m_fUnderline, underline, fit, redraw);
    }
    virtual int Bold() const { return m_Renderer.m_fBold; }
    virtual int Italic() const { return m_Renderer.m_fItalic; }
    virtual int Underline() const { return m_Renderer.m_fUnderline; }
    virtual int SetWordWrap(int wrap, int fit, int redraw) { return Store(m_Renderer.m_fWordWrap, wrap, fit, redraw); }
    virtual int WordWrap() const { return m_Renderer.m_fWordWrap; }
    // 0 upright, 1 a quarter turn counter-clockwise, 2 upside down, 3 a quarter turn clockwise.
    virtual int SetOrientation(uint32_t orientation, int fit, int redraw);
    virtual uint32_t Orientation() const { return m_nOrientation; }
    virtual int SetCentreSingleLineVertically(int centre, int fit, int redraw)
    {
        return Store(m_Renderer.m_fCentreSingleLineVertically, centre, fit, redraw);
    }
    virtual int CentreSingleLineVertically() const { return m_Renderer.m_fCentreSingleLineVertically; }
    virtual float KerningScale() const { return m_Renderer.m_rKerningScale; }
    virtual int SetKerningScale(float scale, int fit, int redraw) { return Store(m_Renderer.m_rKerningScale, scale, fit, redraw); }
    virtual float LineSpaceScale() const { return m_Renderer.m_rLineSpaceScale; }
    virtual int SetLineSpaceScale(float scale, int fit, int redraw)
    {
        return Store(m_Renderer.m_rLineSpaceScale, scale, fit, redraw);
    }
    virtual float Aspect() const { return m_Renderer.m_rAspect; }
    virtual int SetAspect(float aspect, int fit, int redraw) { return Store(m_Renderer.m_rAspect, aspect, fit, redraw); }
    // One secure character is drawn for each character of the text.
    virtual int SetSecure(int secure, int redraw) { return Store(m_fSecure, secure, 1, redraw); }
    virtual int Secure() const { return m_fSecure; }
    virtual int SetSecureChar(uint16_t unit, int redraw) { return Store(m_nSecureChar, unit, 1, redraw); }
    virtual uint16_t SecureChar() const { return m_nSecureChar; }
    // The string's height at that layout width, in interface units.
    virtual int CalcUITextHeight(const gCString& text, int width);
    // The string drawn: the text, or the secure character once per character.
    gCString ShownString() const;
    virtual int RenderText(int fit, int redraw);

    int AdjustForScaleChange(float oldScale, int recalc) override;
    int SizeChanged() override;
    int SetFromResData(gCFile* file) override;
    void SetClientColour(CPixel colour, int redraw) override;
    // The mask is always the text: these do nothing.
    int SetImage(CImage8*, int, int) override { return kErrNone; }
    int SetImage(int, int, int) override { return kErrNone; }
    int SetImageList(gCImageList8*) override { return kErrNone; }
    int AdvanceFrame(int, int) override { return kErrNone; }
    CImage8* Image() override { return m_pImage; }

    int ParseResData(int code, gCMemFile* stream, CTxWidgetDataHolder* holder);

private:
    template <class T, class V>
    int Store(T& field, V value, int fit, int redraw)
    {
        field = T(value);
        return RenderText(fit, redraw);
    }
    void ReleaseText();
    void ReleaseTextList();
    int EnsureMask();
    int RenderTurned(const gCString& text);
    int FitToMask(int redraw);
    int ApplyTextList(const CTxWidgetDataHolder& holder, gCFile* file);

    CTextRenderer m_Renderer;
    CText* m_pText = nullptr;
    CTextList* m_pTextList = nullptr;
    int32_t m_fAutoSizeImage = 1;
    uint32_t m_nOrientation = 0;
    int32_t m_fSecure = 0;
    uint16_t m_nSecureChar = kDefaultSecureChar;
    int32_t m_fLoading = 0;
};
