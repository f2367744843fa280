/*
 * Keeps styled text as plain UTF-16 units beside sorted tables of runs and paragraphs, in which an
 * entry holds from its start until the next entry begins. Applying a property splits entries at
 * the edges of the range and changes those inside; inserting, deleting and merging shift the
 * starts of runs along with the text. Runs name their font by number, and the font table is
 * renumbered so that number and position agree. Operations that split or remove runs therefore
 * finish by verifying the font table and then culling duplicate entries, in that order.
 */
#include "formats/CRichText.h"

#include <algorithm>
#include <cstring>

#include "base/ErrorCodes.h"

namespace {

// The entry in force at a character: the last whose start is not greater,
// -1 before the first entry or when there is none.
template <class T> int EntryForChar(const gCArray<T>& a, int character)
{
    // The search relies on entries sorted by ascending start. The two early returns cover both
    // ends, so the loop begins with its condition already true.
    const int n = a.GetSize();
    if (n == 0 || character < a[0].m_nStart)
        return -1;
    if (character >= a[n - 1].m_nStart)
        return n - 1;
    int lo = 0, hi = n - 1; // a[lo].start <= character < a[hi].start
    // With starts 0, 5, 9 and character 7, mid is 1 and 5 <= 7 moves lo to 1; the bounds are then
    // neighbours and entry 1 is returned.
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (a[mid].m_nStart <= character)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// Appends, or with merge overwrites a last entry of the same start and drops one equal to the last.
template <class T> int AddEntry(gCArray<T>& a, const T& entry, int merge)
{
    // The start is not checked against the last entry, so callers must add entries in ascending
    // order for the binary search to work.
    const int n = a.GetSize();
    if (merge && n > 0) {
        if (a[n - 1].m_nStart == entry.m_nStart) {
            a[n - 1] = entry;
            return kErrNone;
        }
        // An equal style is already in force from the last entry onwards, so a second entry would
        // change nothing.
        if (a[n - 1] == entry)
            return kErrNone;
    }
    return a.Add(entry) == kErrNone ? kErrNone : kErrOutOfMemory;
}

template <class T> int InsertEntry(gCArray<T>& a, const T& entry, int index)
{
    const int n = a.GetSize();
    if (index < 0 || index > n)
        return kErrBadParam;
    // The start must lie strictly between those of both neighbours, which keeps the table sorted
    // and free of duplicate starts. An index equal to the size appends.
    if ((index > 0 && entry.m_nStart <= a[index - 1].m_nStart) || (index < n && entry.m_nStart >= a[index].m_nStart))
        return kErrBadParam;
    return a.InsertAt(index, entry) == kErrNone ? kErrNone : kErrOutOfMemory;
}

// Removes neighbours equal to an entry, and an entry that shares its start with the next.
template <class T> void CullEntries(gCArray<T>& a)
{
    int i = 0;
    while (i < a.GetSize()) {
        // Equality leaves the start out, so keeping the earlier entry lets it cover the stretch of
        // the removed one.
        while (i + 1 < a.GetSize() && a[i + 1] == a[i])
            a.RemoveAt(i + 1);
        // Of two entries with one start the earlier covers no characters. The index stays put
        // after the removal, so the entry that moved up is examined next.
        if (i + 1 < a.GetSize() && a[i + 1].m_nStart == a[i].m_nStart)
            a.RemoveAt(i);
        else
            ++i;
    }
}

// Sets a property on the entries covering first..last: the entry in force at
// first is split there, and the style that was in force behind the range is
// restored at last + 1. r is the entry in force at first (-1 for none).
template <class T, class Set>
int ApplyScheme(gCArray<T>& a, int r, T tmpl, Set set, int first, int last, int length)
{
    // After this step entry r starts exactly at first, so the loop below cannot change text before
    // the range. The template serves when no entry is in force there.
    if (r < 0 || a[r].m_nStart != first) {
        T copy = r >= 0 ? a[r] : tmpl;
        copy.m_nStart = first;
        if (a.InsertAt(r + 1, copy) != kErrNone)
            return kErrOutOfMemory;
        ++r;
        tmpl = copy;
    }
    int i = r;
    for (; i < a.GetSize() && a[i].m_nStart <= last; ++i) {
        // The last entry touched holds the style to restore behind the range.
        if (i + 1 == a.GetSize() || a[i + 1].m_nStart > last)
            tmpl = a[i];
        set(a[i]);
    }
    // An entry that starts right at last + 1 already ends the range. Example: one run at 0, ten
    // units, bold on 3..5 gives starts 0, 3 and 6, the last with the old style. When no entry
    // follows, one is added even if the range reaches the end of the text.
    if (i == a.GetSize() || (a[i].m_nStart > last + 1 && last < length - 1)) {
        tmpl.m_nStart = last + 1;
        if (a.InsertAt(i, tmpl) != kErrNone)
            return kErrOutOfMemory;
    }
    return kErrNone;
}

int UnitCount(const uint16_t* text)
{
    int n = 0;
    // Counts up to the first zero unit; a null pointer counts as empty.
    while (text && text[n])
        ++n;
    return n;
}

} // namespace

// Leaving out the start lets runs at different places compare equal, which culling, merging on add
// and the RTF writer depend on.
bool CRichText::CCharProp::operator==(const CCharProp& o) const
{
    return m_fBold == o.m_fBold && m_fUnderline == o.m_fUnderline && m_fItalic == o.m_fItalic &&
           m_nFont == o.m_nFont && m_rSize == o.m_rSize && m_nColour == o.m_nColour &&
           std::memcmp(m_aCustom, o.m_aCustom, sizeof(m_aCustom)) == 0;
}

bool CRichText::CParagraphProp::operator==(const CParagraphProp& o) const
{
    return m_nLeftIndent == o.m_nLeftIndent && m_nRightIndent == o.m_nRightIndent &&
           m_nFirstIndent == o.m_nFirstIndent && m_nAlignment == o.m_nAlignment;
}

CRichText::CCharProp CRichText::PlainRun(int32_t start)
{
    CCharProp run;
    run.m_nStart = start;
    return run;
}

CRichText::CRichText() { m_sDefaultFontName.CopyString("Helvetica"); }

CRichText::CRichText(const CRichText& other) : gCBaseObject() { *this = other; }

CRichText& CRichText::operator=(const CRichText& other)
{
    // SetText empties this object before it copies, so assigning an object to itself would lose
    // its contents.
    if (this != &other) {
        SetText(other);
        m_sDefaultCharProp = other.m_sDefaultCharProp;
        m_sDefaultFontName = other.m_sDefaultFontName;
    }
    return *this;
}

void CRichText::Reset()
{
    // The default style and default font name survive, so text entered afterwards still starts
    // from them.
    m_aCharProps.RemoveAll();
    m_aParaProps.RemoveAll();
    m_aSectionProps.RemoveAll();
    m_aFontTable.RemoveAll();
    m_sDocProps = CDocumentProp();
    m_sText.Destroy();
}

void CRichText::SetText(const CRichText& other)
{
    Reset();
    m_aCharProps = other.m_aCharProps;
    m_aParaProps = other.m_aParaProps;
    m_aSectionProps = other.m_aSectionProps;
    m_aFontTable = other.m_aFontTable;
    m_sDocProps = other.m_sDocProps;
    m_sText = other.m_sText;
}

// --- Runs and paragraphs

CRichText::CCharProp* CRichText::GetCharacterProperty(int index)
{
    // An empty table first receives the default run, so index 0 is valid even for a new object. A
    // negative index is taken as 0, one past the end gives null. The pointer leads into the table,
    // so a change through it takes effect directly.
    if (m_aCharProps.GetSize() == 0 && m_aCharProps.Add(m_sDefaultCharProp) != kErrNone)
        return nullptr;
    if (index >= m_aCharProps.GetSize())
        return nullptr;
    return &m_aCharProps[std::max(index, 0)];
}

CRichText::CParagraphProp* CRichText::GetParagraphProperty(int index)
{
    if (m_aParaProps.GetSize() == 0 && m_aParaProps.Add(CParagraphProp()) != kErrNone)
        return nullptr;
    if (index >= m_aParaProps.GetSize())
        return nullptr;
    return &m_aParaProps[std::max(index, 0)];
}

int CRichText::GetCharPropIndexForChar(int character)
{
    // A lookup can thus add a run, which is why this method is not const, while the paragraph
    // lookup leaves an empty table alone and returns -1.
    if (m_aCharProps.GetSize() == 0)
        return m_aCharProps.Add(m_sDefaultCharProp) == kErrNone ? 0 : -1;
    return EntryForChar(m_aCharProps, character);
}

int CRichText::GetParaPropIndexForChar(int character) const { return EntryForChar(m_aParaProps, character); }

int CRichText::AddCharacterProperty(const CCharProp& prop, int merge) { return AddEntry(m_aCharProps, prop, merge); }

int CRichText::AddParagraphProperty(const CParagraphProp& prop, int merge)
{
    return AddEntry(m_aParaProps, prop, merge);
}

int CRichText::InsertCharacterProperty(const CCharProp& prop, int index)
{
    return InsertEntry(m_aCharProps, prop, index);
}

int CRichText::InsertParagraphProperty(const CParagraphProp& prop, int index)
{
    return InsertEntry(m_aParaProps, prop, index);
}

int CRichText::InsertSectionProperty(const CSectionProp& prop, int index)
{
    if (index < 0)
        return kErrBadParam;
    // The upper bound is left to InsertAt, and whatever failure it reports comes back as out of
    // memory.
    return m_aSectionProps.InsertAt(index, prop) == kErrNone ? kErrNone : kErrOutOfMemory;
}

int CRichText::ApplySectionProperty(int, int, int, int) { return kErrNotImplemented; }

// Common path of the character operations. The setter is a plain function pointer and cannot
// capture, so its argument travels through value, which need only live until the call returns. The
// range is not clamped here.
int CRichText::ApplyToRuns(const CCharProp& tmpl, RunSetter set, const void* value, int first, int last)
{
    const int r = GetCharPropIndexForChar(first);
    const int err = ApplyScheme(
        m_aCharProps, r, tmpl, [&](CCharProp& run) { set(run, value); }, first, last, Length());
    if (err != kErrNone)
        return err;
    // Verifying comes before culling because renumbering can give two runs the same font and so
    // make them equal.
    const int verr = VerifyStyleTables();
    if (verr != kErrNone)
        return verr;
    CullDuplicateStyleRuns();
    return kErrNone;
}

namespace {

void SetStyle(CRichText::CCharProp& run, CRichText::EStyle style, int set)
{
    const uint8_t on = set ? 1 : 0;
    switch (style) {
    case CRichText::ePlain:
        // Plain is the inverse of the other styles: setting it clears the three flags, and
        // unsetting it turns them on.
        run.m_fBold = run.m_fItalic = run.m_fUnderline = uint8_t(1 - on);
        break;
    case CRichText::eBold:
        run.m_fBold = on;
        break;
    case CRichText::eItalic:
        run.m_fItalic = on;
        break;
    case CRichText::eUnderline:
        run.m_fUnderline = on;
        break;
    }
}

struct SStyleChange {
    CRichText::EStyle style;
    int set;
};

struct SCustomChange {
    uint8_t index, value;
};

} // namespace

int CRichText::ApplyCharacterProperty(EStyle style, int set, int first, int last)
{
    const SStyleChange change{style, set};
    return ApplyToRuns(
        m_sDefaultCharProp,
        [](CCharProp& run, const void* v) {
            const auto* c = static_cast<const SStyleChange*>(v);
            SetStyle(run, c->style, c->set);
        },
        &change, first, last);
}

int CRichText::ApplyCustomCharacterProperty(uint8_t index, uint8_t value, int first, int last)
{
    // The remainder keeps the index inside the four custom bytes; 5 addresses byte 1.
    const SCustomChange change{uint8_t(index % 4), value};
    return ApplyToRuns(
        m_sDefaultCharProp,
        [](CCharProp& run, const void* v) {
            const auto* c = static_cast<const SCustomChange*>(v);
            run.m_aCustom[c->index] = c->value;
        },
        &change, first, last);
}

int CRichText::ApplyFontSizeProperty(float points, int first, int last)
{
    return ApplyToRuns(
        PlainRun(), [](CCharProp& run, const void* v) { run.m_rSize = *static_cast<const float*>(v); }, &points,
        first, last);
}

int CRichText::ApplyRunProperty(const CCharProp& run, int first, int last)
{
    return ApplyToRuns(
        run,
        [](CCharProp& to, const void* v) {
            // The assignment copies the start as well, so the run's own start is put back;
            // otherwise the table would lose its order.
            const int32_t start = to.m_nStart;
            to = *static_cast<const CCharProp*>(v);
            to.m_nStart = start;
        },
        &run, first, last);
}

int CRichText::ApplyColourProperty(uint32_t colour, int first, int last)
{
    return ApplyToRuns(
        m_sDefaultCharProp,
        [](CCharProp& run, const void* v) { run.m_nColour = *static_cast<const uint32_t*>(v); }, &colour, first,
        last);
}

int CRichText::ApplyFontProperty(const CRichTextFont& font, int first, int last)
{
    // The returned position is stored as the font number, which relies on a table numbered by
    // position. A new entry outlives VerifyStyleTables because a run refers to it by then.
    const int32_t position = FontEntryFor(font.m_csFamilyName);
    if (position < 0)
        return kErrOutOfMemory;
    return ApplyToRuns(
        m_sDefaultCharProp, [](CCharProp& run, const void* v) { run.m_nFont = *static_cast<const int32_t*>(v); },
        &position, first, last);
}

int CRichText::ApplyAlignmentParagraphProperty(EAlignment alignment, int first, int last)
{
    const int length = Length();
    // Without text there is no range to widen, so the first paragraph entry, created if need be,
    // takes the alignment.
    if (length == 0) {
        CParagraphProp* p = GetParagraphProperty(0);
        if (!p)
            return kErrOutOfMemory;
        p->m_nAlignment = alignment;
    } else {
        first = std::clamp(first, 0, length);
        last = std::max(first, std::clamp(last, 0, length));
        // The range is widened to whole paragraphs, with a line feed counted to the paragraph it
        // opens. In "ab", line feed, "cd", line feed, "ef", a range of 3..3 becomes 2..4.
        const uint16_t* t = m_sText.Units();
        int begin = first;
        while (begin > 0 && t[begin] != 10)
            --begin;
        int end = last;
        if (last < length - 1) {
            end = length - 1;
            for (int i = last; i < length - 1; ++i) {
                if (t[i] == 10) {
                    // The line feed found belongs to the next paragraph, so the range ends one
                    // unit before it, but not before begin.
                    end = i == begin ? begin : i - 1;
                    break;
                }
            }
        }
        const int r = GetParaPropIndexForChar(begin);
        const int err = ApplyScheme(
            m_aParaProps, r, CParagraphProp(), [&](CParagraphProp& p) { p.m_nAlignment = alignment; }, begin, end,
            length);
        if (err != kErrNone)
            return err;
    }
    const int verr = VerifyStyleTables();
    if (verr != kErrNone)
        return verr;
    CullDuplicateStyleRuns();
    return kErrNone;
}

void CRichText::SetDefaultCharacterStyle(EStyle style, int set) { SetStyle(m_sDefaultCharProp, style, set); }

int CRichText::DefaultCharacterStyle(EStyle style) const
{
    const CCharProp& d = m_sDefaultCharProp;
    switch (style) {
    case ePlain:
        return !d.m_fBold && !d.m_fItalic && !d.m_fUnderline;
    case eBold:
        return d.m_fBold;
    case eItalic:
        return d.m_fItalic;
    case eUnderline:
        return d.m_fUnderline;
    }
    return 0;
}

int CRichText::SetDefaultFontProperty(const CRichTextFont& font)
{
    const int position = FontEntryFor(font.m_csFamilyName);
    if (position < 0)
        return kErrOutOfMemory;
    m_sDefaultCharProp.m_nFont = position;
    return kErrNone;
}

gCString CRichText::DefaultFont() const
{
    // Looks for the entry by number, not by position, and falls back to the default name when no
    // entry carries it.
    for (int i = 0; i < m_aFontTable.GetSize(); ++i)
        if (m_aFontTable[i].m_nNumber == m_sDefaultCharProp.m_nFont)
            return m_aFontTable[i].m_sName;
    return m_sDefaultFontName;
}

// --- Font table

int CRichText::AddFontTableEntry(const CFontTableItem& item)
{
    return m_aFontTable.Add(item) == kErrNone ? kErrNone : kErrOutOfMemory;
}

CRichText::CFontTableItem* CRichText::GetFont(int index)
{
    // An empty table receives the default font under number 0. The index is a table position, not
    // a font number.
    if (m_aFontTable.GetSize() == 0) {
        CFontTableItem item;
        item.m_sName = m_sDefaultFontName;
        if (m_aFontTable.Add(item) != kErrNone)
            return nullptr;
    }
    if (index < 0 || index >= m_aFontTable.GetSize())
        return nullptr;
    return &m_aFontTable[index];
}

int CRichText::FontEntryFor(const gCString& name)
{
    // The name alone decides here, whereas Merge also compares family and character set.
    for (int i = 0; i < m_aFontTable.GetSize(); ++i)
        if (m_aFontTable[i].m_sName == name)
            return i;
    CFontTableItem item;
    item.m_nNumber = m_aFontTable.GetSize();
    item.m_sName = name;
    return m_aFontTable.Add(item) == kErrNone ? m_aFontTable.GetSize() - 1 : -1;
}

void CRichText::OptimizeFontTable()
{
    if (m_aFontTable.GetSize() == 0)
        GetFont(0);
    const int n = m_aFontTable.GetSize();
    // Runs must be converted while the entries still carry their old numbers. With entries
    // numbered 4 and 7, a run with font 7 gets 1, and the entries become 0 and 1 afterwards. A
    // number found nowhere becomes 0.
    for (int r = 0; r < m_aCharProps.GetSize(); ++r) {
        CCharProp& run = m_aCharProps[r];
        if (run.m_nFont >= 0 && run.m_nFont < n && m_aFontTable[run.m_nFont].m_nNumber == run.m_nFont)
            continue;
        int position = 0;
        for (int i = 0; i < n; ++i) {
            if (m_aFontTable[i].m_nNumber == run.m_nFont) {
                position = i;
                break;
            }
        }
        run.m_nFont = position;
    }
    for (int i = 0; i < n; ++i)
        m_aFontTable[i].m_nNumber = i;
}

// Drops fonts that no run refers to and closes the gaps in the numbering. With fonts 0, 1, 2 and
// runs using 0 and 2, entry 1 goes and the runs with font 2 change to 1. If nothing remains,
// OptimizeFontTable puts the default font back.
int CRichText::VerifyStyleTables()
{
    const int n = m_aFontTable.GetSize();
    gCArray<uint8_t> used;
    if (used.SetSize(n) != kErrNone)
        return kErrOutOfMemory;
    for (int i = 0; i < n; ++i)
        used[i] = 0;
    for (int r = 0; r < m_aCharProps.GetSize(); ++r) {
        for (int i = 0; i < n; ++i) {
            if (m_aFontTable[i].m_nNumber == m_aCharProps[r].m_nFont) {
                used[i] = 1;
                break;
            }
        }
    }
    // Going backwards keeps the remaining indices in step with the used flags.
    for (int i = n - 1; i >= 0; --i)
        if (!used[i])
            m_aFontTable.RemoveAt(i);
    OptimizeFontTable();
    return kErrNone;
}

void CRichText::MatchFonts(CRichTextFontMatcher* fonts)
{
    if (!fonts || m_aFontTable.GetSize() == 0 || m_aCharProps.GetSize() == 0)
        return;
    for (int i = 0; i < m_aFontTable.GetSize(); ++i) {
        CFontTableItem& entry = m_aFontTable[i];
        int bold = 0, italic = 0;
        const int match = fonts->MatchFont(entry.m_sName, bold, italic);
        if (match < 0) {
            entry.m_sName = m_sDefaultFontName;
            continue;
        }
        // Style words taken off a name would be lost with it, so they move to the runs of that
        // font as flags. Flags are turned on here but not off.
        entry.m_sName = fonts->FamilyName(match);
        for (int r = 0; r < m_aCharProps.GetSize(); ++r) {
            CCharProp& run = m_aCharProps[r];
            if (run.m_nFont != entry.m_nNumber)
                continue;
            if (bold)
                run.m_fBold = 1;
            if (italic)
                run.m_fItalic = 1;
        }
    }
}

// --- Text editing

int CRichText::AddCharacter(uint16_t unit) { return m_sText.Insert(unit, m_sText.Length()); }

int CRichText::InsertCharacter(uint16_t unit, int position)
{
    const int err = m_sText.Insert(unit, position);
    if (err != kErrNone)
        return err;
    // A run starting at the position moves along, so the new character takes the style of the run
    // before it. The first run is left out and keeps its start, so a character inserted at 0 joins
    // it.
    for (int r = 1; r < m_aCharProps.GetSize(); ++r)
        if (m_aCharProps[r].m_nStart >= position)
            ++m_aCharProps[r].m_nStart;
    return kErrNone;
}

int CRichText::Insert(const uint16_t* text, int position)
{
    const int n = UnitCount(text);
    if (n == 0)
        return kErrNone;
    gCString piece;
    piece = text;
    // The text goes in first, so a failure leaves the run starts untouched.
    const int err = m_sText.Insert(piece, position);
    if (err != kErrNone)
        return err;
    for (int r = 0; r < m_aCharProps.GetSize(); ++r)
        if (m_aCharProps[r].m_nStart >= position)
            m_aCharProps[r].m_nStart += n;
    return kErrNone;
}

int CRichText::DeleteRange(int a, int b)
{
    const int length = Length();
    if (length == 0)
        return kErrNone;
    // The ends may come in either order and are both included in the deletion.
    const int hi = std::clamp(std::max(a, b), 0, length - 1);
    const int lo = std::clamp(std::min(a, b), 0, hi);
    if (lo == 0 && hi == length - 1) {
        Reset();
        return kErrNone;
    }
    const int n = hi - lo + 1;
    bool keptOne = false;
    int nextStart = length; // the original start of the run after the one examined
    // Walks backwards because whether a run survives depends on where the next one began. With
    // starts 0, 3, 6 in ten units, deleting 2..4 moves 6 to 3, moves 3 to 2 because its unit 5
    // remains, and stops at 0.
    for (int r = m_aCharProps.GetSize() - 1; r >= 0; --r) {
        CCharProp& run = m_aCharProps[r];
        const int start = run.m_nStart;
        if (start > hi) {
            run.m_nStart -= n;
        } else if (start < lo) {
            break;
        } else if (!keptOne && nextStart - 1 > hi) {
            run.m_nStart = lo;
            keptOne = true;
        } else {
            keptOne = true;
            m_aCharProps.RemoveAt(r);
        }
        nextStart = start;
    }
    m_sText.RemoveChar(lo, n);
    const int err = VerifyStyleTables();
    if (err != kErrNone)
        return err;
    CullDuplicateStyleRuns();
    return kErrNone;
}

int CRichText::Merge(CRichText& other, int position)
{
    position = std::clamp(position, 0, Length());
    const int fonts = other.m_aFontTable.GetSize();
    // These two arrays translate the other text's font numbers into positions in this table, which
    // then serve as font numbers for the inserted runs.
    gCArray<int32_t> numbers, mapping;
    if (numbers.SetSize(fonts) != kErrNone || mapping.SetSize(fonts) != kErrNone)
        return kErrOutOfMemory;
    for (int i = 0; i < fonts; ++i) {
        const CFontTableItem& theirs = *other.GetFont(i);
        numbers[i] = theirs.m_nNumber;
        int found = -1;
        for (int j = 0; j < m_aFontTable.GetSize() && found < 0; ++j) {
            const CFontTableItem& mine = m_aFontTable[j];
            if (mine.m_nFamily == theirs.m_nFamily && mine.m_nCharSet == theirs.m_nCharSet &&
                mine.m_sName == theirs.m_sName)
                found = j;
        }
        if (found < 0) {
            CFontTableItem added = theirs;
            added.m_nNumber = m_aFontTable.GetSize();
            if (m_aFontTable.Add(added) != kErrNone)
                return kErrOutOfMemory;
            found = added.m_nNumber;
        }
        mapping[i] = found;
    }

    const int added = other.Length();
    const int end = position + added;
    int firstRun = m_aCharProps.GetSize();
    // Entries at or behind the position make room, and firstRun ends as the index at which the
    // other text's runs go in.
    for (int r = m_aCharProps.GetSize() - 1; r >= 0 && m_aCharProps[r].m_nStart >= position; --r) {
        m_aCharProps[r].m_nStart += added;
        firstRun = r;
    }
    int firstPara = m_aParaProps.GetSize();
    for (int p = m_aParaProps.GetSize() - 1; p >= 0 && m_aParaProps[p].m_nStart >= position; --p) {
        m_aParaProps[p].m_nStart += added;
        firstPara = p;
    }
    const bool textFollows = position < Length();
    // A run that starts exactly behind the inserted text already gives the style there, so no copy
    // is needed.
    const bool restored = firstRun < m_aCharProps.GetSize() && m_aCharProps[firstRun].m_nStart == end;
    // The text behind the insertion keeps the style that was in force at the position.
    if (added > 0 && textFollows && !restored && firstRun > 0) {
        CCharProp copy = m_aCharProps[firstRun - 1];
        copy.m_nStart = end;
        if (m_aCharProps.InsertAt(firstRun, copy) != kErrNone)
            return kErrOutOfMemory;
    }
    for (int r = 0; r < other.m_aCharProps.GetSize(); ++r) {
        CCharProp run = other.m_aCharProps[r];
        run.m_nStart += position;
        int font = 0;
        for (int i = 0; i < fonts; ++i) {
            if (numbers[i] == run.m_nFont) {
                font = mapping[i];
                break;
            }
        }
        run.m_nFont = font;
        // Counting up from firstRun keeps the other's order and stays ahead of the copy made
        // above.
        if (m_aCharProps.InsertAt(firstRun + r, run) != kErrNone)
            return kErrOutOfMemory;
    }
    for (int p = 0; p < other.m_aParaProps.GetSize(); ++p) {
        CParagraphProp para = other.m_aParaProps[p];
        para.m_nStart += position;
        if (m_aParaProps.InsertAt(firstPara + p, para) != kErrNone)
            return kErrOutOfMemory;
    }
    if (added > 0) {
        const int err = m_sText.Insert(other.m_sText, position);
        if (err != kErrNone)
            return err;
    }
    const int err = VerifyStyleTables();
    if (err != kErrNone)
        return err;
    CullDuplicateStyleRuns();
    return kErrNone;
}

void CRichText::RescaleText(float factor)
{
    // Sizes stay within 0.01 to 2000: 16 points times 0.5 gives 8, times 200 stops at 2000. The
    // default style is not scaled.
    for (int r = 0; r < m_aCharProps.GetSize(); ++r)
        m_aCharProps[r].m_rSize = std::min(2000.0f, std::max(0.01f, m_aCharProps[r].m_rSize * factor));
}

void CRichText::CullDuplicateStyleRuns()
{
    CullEntries(m_aCharProps);
    CullEntries(m_aParaProps);
}
