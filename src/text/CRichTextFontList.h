#pragma once
#include "base/gCBaseObject.h"
#include "base/gCDictionary.h"
#include "base/gCString.h"
#include "formats/CRichText.h"

// The font families installed on the system, in a fixed order, and the
// matching of the names in a rich text's font table against them. Names
// may carry spaces, hyphens, style words or vendor suffixes ("MT", "PS").
class CRichTextFontList : public gCBaseObject, public CRichTextFontMatcher {
public:
    CRichTextFontList();
    virtual ~CRichTextFontList() = default;

    // Empties the list and fills it with the installed families; 0.
    int RebuildFontList();
    // The installed families, listed once for the process: imported text
    // matches its font names against it.
    static CRichTextFontList& Installed();
    // The index of the matching family, or -1; bold and italic are 1 when a
    // style word was taken off the name on the way.
    int MatchFont(const gCString& name, int& bold, int& italic) override;
    gCString FamilyName(int index) const override { return m_aFonts[index].m_csFamilyName; }
    int GetCount() const { return m_aFonts.GetSize(); }
    // Inserts a family at its place (the desktop's list does this); a name present is refused.
    int AddFamily(const gCString& name);

    // The list's order: code units taken as signed 16-bit numbers; 1 when a
    // sorts before b, -1 after, 0 equal (b's differing unit minus a's).
    static int32_t FontCompareProc(const CRichTextFont& a, const CRichTextFont& b, void* pContext);
    // The same with tabs, spaces, line ends and hyphens taken out of b.
    static int32_t FontCompareProcSansSpace(const CRichTextFont& a, const CRichTextFont& b, void* pContext);

private:
    int Search(const gCString& key) const;
    gCDictionary<CRichTextFont> m_aFonts;
};
