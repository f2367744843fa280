/*
 * Keeps font family names in an ordered dictionary and finds the one that a differently spelled
 * name refers to. MatchFont tries the name as given, then ever shorter forms of it, while a second
 * comparison ignores spaces and hyphens in the listed names. The comparison callback belongs to
 * the dictionary and is shared by inserts and lookups, so the ordinary one must be back in place
 * before anything else uses the list.
 */
#include "text/CRichTextFontList.h"

#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "platform/PlatformFonts.h"

namespace {

const char16_t kStripped[] = u"\t \n\r-";

gCString Stripped(const gCString& name)
{
    gCString s = name;
    gCString set;
    set = kStripped;
    s.Strip(set);
    return s;
}

bool EndsWith(const gCString& s, const char16_t* tail)
{
    gCString t;
    t = tail;
    // The length is tested first, so GetRight is not asked for more than the name holds.
    return s.Length() >= t.Length() && s.GetRight(t.Length()) == t;
}

// Removes the first occurrence of word; false when there is none.
bool RemoveFirst(gCString& s, const char16_t* word)
{
    const std::u16string text(reinterpret_cast<const char16_t*>(s.Units()), size_t(s.Length()));
    const size_t at = text.find(word);
    if (at == std::u16string::npos)
        return false;
    s.RemoveChar((long long)at, (long long)std::char_traits<char16_t>::length(word));
    return true;
}

int32_t CompareUnits(const gCString& a, const gCString& b)
{
    const uint16_t* pa = a.Units();
    const uint16_t* pb = b.Units();
    for (int64_t i = 0;; ++i) {
        // Units from 0x8000 up turn negative, so 0xAC00 counts as -21504 and sorts before Latin
        // letters. Past the end a name counts as 0: "Ab" against "Abc" gives 99 - 0 = 99, placing
        // "Ab" first.
        const int ua = i < a.Length() ? int16_t(pa[i]) : 0;
        const int ub = i < b.Length() ? int16_t(pb[i]) : 0;
        if (ua != ub)
            return ub - ua;
        if (i >= a.Length() || i >= b.Length())
            return 0;
    }
}

} // namespace

CRichTextFontList::CRichTextFontList() { m_aFonts.SetCompareCallback(FontCompareProc, nullptr); }

int32_t CRichTextFontList::FontCompareProc(const CRichTextFont& a, const CRichTextFont& b, void*)
{
    // An empty name sorts before the others, and two empty names are equal.
    if (a.m_csFamilyName.IsEmpty() || b.m_csFamilyName.IsEmpty())
        return a.m_csFamilyName.IsEmpty() == b.m_csFamilyName.IsEmpty() ? 0 : (a.m_csFamilyName.IsEmpty() ? 1 : -1);
    return CompareUnits(a.m_csFamilyName, b.m_csFamilyName);
}

int32_t CRichTextFontList::FontCompareProcSansSpace(const CRichTextFont& a, const CRichTextFont& b, void* ctx)
{
    // Just b is stripped, so MatchFont has to strip the name it looks for.
    return FontCompareProc(a, CRichTextFont{Stripped(b.m_csFamilyName)}, ctx);
}

int CRichTextFontList::AddFamily(const gCString& name)
{
    if (name.IsEmpty())
        return kErrBadParam;
    const uint16_t first = name.Units()[0];
    if (first == '#' || first == '.' || first == '@' || first == '_')
        return kErrBadParam;
    return m_aFonts.AddKey(CRichTextFont{name});
}

int CRichTextFontList::RebuildFontList()
{
    m_aFonts.RemoveAll();
    std::vector<std::string> families;
    platform::ListFontFamilies(families);
    for (const std::string& family : families) {
        gCString name;
        name.CopyStringUtf8(family);
        // The result is ignored on purpose of the loop: a refused name is left out and the rest
        // still go in.
        AddFamily(name);
    }
    return kErrNone;
}

CRichTextFontList& CRichTextFontList::Installed()
{
    static CRichTextFontList installed;
    // The initialiser of a static local runs once, so later calls skip the listing.
    static const int listed = installed.RebuildFontList();
    (void)listed;
    return installed;
}

int CRichTextFontList::Search(const gCString& key) const { return m_aFonts.GetIndexOfElement(CRichTextFont{key}); }

int CRichTextFontList::MatchFont(const gCString& name, int& bold, int& italic)
{
    bold = italic = 0;
    // The exact search has to run before the callback is swapped.
    int found = Search(name);
    m_aFonts.SetCompareCallback(FontCompareProcSansSpace, nullptr);
    // Each try ends the match when it finds an entry.
    auto tryName = [&](const gCString& s) {
        if (found < 0)
            found = Search(s);
    };
    gCString s = Stripped(name);
    tryName(s);
    // "TimesNewRomanPSMT" loses "MT", then "PS", and "TimesNewRoman" can then match "Times New
    // Roman".
    if (EndsWith(s, u"MT") || EndsWith(s, u"LT")) {
        s = s.GetLeft(s.Length() - 2);
        tryName(s);
    }
    if (EndsWith(s, u"PS")) {
        s = s.GetLeft(s.Length() - 2);
        tryName(s);
    }
    if (found < 0) {
        // Starts again from the full name, as s has lost its suffixes. "Arial-BoldMT" becomes
        // "ArialBoldMT", then "ArialMT" with bold set, then "Arial".
        s = Stripped(name);
        // The longer word goes first, or "Italics" would leave an "s" behind.
        if (RemoveFirst(s, u"Italics") || RemoveFirst(s, u"Italic"))
            italic = 1;
        if (RemoveFirst(s, u"Bold") || RemoveFirst(s, u"Black") || RemoveFirst(s, u"Heavy"))
            bold = 1;
        tryName(s);
        if (EndsWith(s, u"MT") || EndsWith(s, u"LT")) {
            s = s.GetLeft(s.Length() - 2);
            tryName(s);
        }
        if (RemoveFirst(s, u"MT"))
            tryName(s);
        if (RemoveFirst(s, u"LT"))
            tryName(s);
    }
    // The flags keep what was taken off even when found is still -1.
    m_aFonts.SetCompareCallback(FontCompareProc, nullptr);
    return found;
}
