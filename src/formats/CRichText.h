#pragma once
#include <cstdint>

#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/gCString.h"

// A font family by name, as the font menus and the rich text exchange it.
struct CRichTextFont {
    gCString m_csFamilyName;
};

// What the rich text needs of the installed font families to match its
// font table against them; the font family list implements it.
class CRichTextFontMatcher {
public:
    virtual ~CRichTextFontMatcher() = default;
    // The index of the matching family or -1; bold and italic tell which
    // style words were taken off the name on the way.
    virtual int MatchFont(const gCString& name, int& bold, int& italic) = 0;
    virtual gCString FamilyName(int index) const = 0;
};

// The system's styled text: UTF-16 text with style runs, paragraph
// properties and a font table to which the runs refer by number. Every
// editing operation keeps the tables consistent with the text. It lives
// beside the interchange formats because RTF and the PSD text layers fill
// it and write it out; the text subsystem lays it out and draws it.
class CRichText : public gCBaseObject {
public:
    enum EStyle { ePlain = 0, eBold = 1, eItalic = 2, eUnderline = 3 };
    enum EAlignment { eLeft = 0, eCentre = 1, eRight = 2, eJustified = 3 };

    struct CCharProp {
        uint8_t m_fBold = 0;
        uint8_t m_fUnderline = 0;
        uint8_t m_fItalic = 0;
        int32_t m_nFont = 0;
        float m_rSize = 16.0f;
        uint32_t m_nColour = 0xFF000000u;
        uint8_t m_aCustom[4] = {0, 0, 0, 0};
        int32_t m_nStart = 0;
        // Every field but the start.
        bool operator==(const CCharProp& o) const;
        bool operator!=(const CCharProp& o) const { return !(*this == o); }
    };
    struct CParagraphProp {
        int32_t m_nLeftIndent = 0;
        int32_t m_nRightIndent = 0;
        int32_t m_nFirstIndent = 0;
        int32_t m_nAlignment = eLeft;
        int32_t m_nStart = 0;
        // The indents and the alignment.
        bool operator==(const CParagraphProp& o) const;
        bool operator!=(const CParagraphProp& o) const { return !(*this == o); }
    };
    struct CSectionProp {
        int32_t m_nColumns = 0;
        uint8_t m_nBreak = 0;
        int32_t m_nPageNumberX = 0;
        int32_t m_nPageNumberY = 0;
        uint8_t m_nPageNumberFormat = 0;
        int32_t m_nStart = 0;
    };
    struct CDocumentProp {
        int32_t m_nPaperWidth = 0, m_nPaperHeight = 0;
        int32_t m_nMarginLeft = 0, m_nMarginTop = 0, m_nMarginRight = 0, m_nMarginBottom = 0;
        int32_t m_nPageStart = 0;
        uint8_t m_fFacingPages = 0, m_fLandscape = 0;
    };
    struct CFontTableItem {
        int32_t m_nNumber = 0;
        int32_t m_nFamily = 0;
        int32_t m_nCharSet = 0;
        gCString m_sName;
    };

    // The plain run {no flags, font 0, 16 points, opaque black, no custom bytes}.
    static CCharProp PlainRun(int32_t start = 0);

    CRichText();
    virtual ~CRichText() = default;
    CRichText(const CRichText& other);
    CRichText& operator=(const CRichText& other);

    void Reset();
    // Everything but the default style and default font name.
    void SetText(const CRichText& other);
    const gCString& Text() const { return m_sText; }
    int Length() const { return int(m_sText.Length()); }

    // --- Runs and paragraphs
    CCharProp* GetCharacterProperty(int index);
    CParagraphProp* GetParagraphProperty(int index);
    int GetCharPropIndexForChar(int character);
    int GetParaPropIndexForChar(int character) const;
    int CharPropCount() const { return m_aCharProps.GetSize(); }
    int ParaPropCount() const { return m_aParaProps.GetSize(); }
    const CCharProp& CharPropAt(int i) const { return m_aCharProps[i]; }
    const CParagraphProp& ParaPropAt(int i) const { return m_aParaProps[i]; }
    int AddCharacterProperty(const CCharProp& prop, int merge);
    int AddParagraphProperty(const CParagraphProp& prop, int merge);
    int InsertCharacterProperty(const CCharProp& prop, int index);
    int InsertParagraphProperty(const CParagraphProp& prop, int index);
    int AddSectionProperty(const CSectionProp&) { return 0; }
    int AddDocumentProperty(const CDocumentProp&) { return 0; }
    int InsertSectionProperty(const CSectionProp& prop, int index);
    int ApplySectionProperty(int, int, int, int);

    int ApplyCharacterProperty(EStyle style, int set, int first, int last);
    int ApplyCustomCharacterProperty(uint8_t index, uint8_t value, int first, int last);
    int ApplyFontSizeProperty(float points, int first, int last);
    int ApplyColourProperty(uint32_t colour, int first, int last);
    int ApplyFontProperty(const CRichTextFont& font, int first, int last);
    int ApplyAlignmentParagraphProperty(EAlignment alignment, int first, int last);
    // Gives first..last every property of the run (its start aside).
    int ApplyRunProperty(const CCharProp& run, int first, int last);

    void SetDefaultCharacterStyle(EStyle style, int set);
    void SetDefaultColour(uint32_t colour) { m_sDefaultCharProp.m_nColour = colour; }
    void SetDefaultSize(float size) { m_sDefaultCharProp.m_rSize = size; }
    int DefaultCharacterStyle(EStyle style) const;
    int SetDefaultFontProperty(const CRichTextFont& font);
    gCString DefaultFont() const;
    const CCharProp& DefaultCharProp() const { return m_sDefaultCharProp; }

    // --- Font table
    int AddFontTableEntry(const CFontTableItem& item);
    CFontTableItem* GetFont(int index);
    int FontCount() const { return m_aFontTable.GetSize(); }
    void OptimizeFontTable();
    int VerifyStyleTables();
    void MatchFonts(CRichTextFontMatcher* fonts);

    // --- Text editing
    int AddCharacter(uint16_t unit);
    int InsertCharacter(uint16_t unit, int position);
    int Insert(const uint16_t* text, int position);
    int DeleteRange(int a, int b);
    int Merge(CRichText& other, int position);
    void RescaleText(float factor);
    void CullDuplicateStyleRuns();

    // --- The desktop's clipboard: RTF and UTF-16 out; RTF, UTF-16 or 8-bit text in.
    int DoCopy(int first, int last);
    int DoPaste(int position);
    int CanPaste();

private:
    // Sets one property on a run; the apply operations differ only in it.
    using RunSetter = void (*)(CCharProp& run, const void* value);
    int ApplyToRuns(const CCharProp& tmpl, RunSetter set, const void* value, int first, int last);
    // The table position of the entry of that name, appending one when there is none; -1 without memory.
    int FontEntryFor(const gCString& name);

    gCArray<CCharProp> m_aCharProps;
    gCArray<CParagraphProp> m_aParaProps;
    gCArray<CSectionProp> m_aSectionProps;
    gCArray<CFontTableItem> m_aFontTable;
    CDocumentProp m_sDocProps;
    gCString m_sText;
    CCharProp m_sDefaultCharProp;
    gCString m_sDefaultFontName;
};
