#pragma once
#include <cstdint>

#include "text/CTxWidget.h"
#include "widgets/CImWidget.h"

// A text over an image: an image widget whose only child is a label,
// centred on both axes. Text and font settings go to the label; with fit
// the widget lays itself out again, otherwise redraw redraws at once.
class CTxImWidget : public CImWidget {
public:
    class CTxImWidgetDataHolder : public CImWidgetDataHolder {
    public:
        int32_t m_nListIndex = 0;
        gCString m_strTextList;
    };

    CTxImWidget();
    ~CTxImWidget() override;

    uint32_t TypeID() const override;
    static CTxImWidget* CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale = 1.0f);
    static CTxImWidget* CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale = 1.0f);

    // The label stays the only child.
    int AddChild(CWidget*, int) override { return kErrNone; }
    int SetFromResData(gCFile* file) override;

    CTxWidget& Label() { return m_Label; }
    virtual CText* Text() const { return m_Label.Text(); }
    virtual gCString String() const { return m_Label.String(); }
    virtual int SetText(const gCString& text, int fit, int redraw);
    virtual int SetText(CText* text, int fit, int redraw);
    virtual int SetText(int index, int fit, int redraw);
    virtual int SetAutoSizeImage(int autoSize) { return m_Label.SetAutoSizeImage(autoSize); }
    virtual int AutoSizeImage() const { return m_Label.AutoSizeImage(); }
    virtual int SetTextList(CTextList* list) { return m_Label.SetTextList(list); }
    virtual int AdvanceText(int fit, int redraw);
    virtual CPixel TextColour() { return m_Label.GetClientColour(); }
    virtual int SetTextColour(CPixel colour, int redraw);
    virtual const gCString& FontName() const { return m_Label.FontName(); }
    virtual int SetFontName(const gCString& face, int fit, int redraw);
    virtual int FontPixelHeight() const { return m_Label.FontPixelHeight(); }
    virtual int SetFontPixelHeight(int height, int fit, int redraw);
    virtual int SetFontPointHeight(float height, int fit, int redraw);
    virtual int Justify() const { return m_Label.Justify(); }
    virtual int SetJustify(int justify, int fit, int redraw);
    virtual int SetTextFace(int bold, int italic, int underline, int fit, int redraw);
    virtual int SetTextBold(int bold, int fit, int redraw);
    virtual int SetTextItalic(int italic, int fit, int redraw);
    virtual int SetTextUnderline(int underline, int fit, int redraw);
    virtual float KerningScale() const { return m_Label.KerningScale(); }
    virtual int SetKerningScale(float scale, int fit, int redraw);
    virtual float LineSpaceScale() const { return m_Label.LineSpaceScale(); }
    virtual int SetLineSpaceScale(float scale, int fit, int redraw);
    virtual float Aspect() const { return m_Label.Aspect(); }
    virtual int SetAspect(float aspect, int fit, int redraw);

    int ParseResData(int code, gCMemFile* stream, CTxImWidgetDataHolder* holder);

protected:
    // Reads the record with the given chunk reader: chunks, image, text list.
    template <class THolder, class TParse>
    int ReadTextRecord(gCFile* file, THolder& holder, TParse parse);
    // The fit or redraw step after a change of the label.
    int Refit(int rc, int fit, int redraw);

    CTxWidget m_Label;
};
