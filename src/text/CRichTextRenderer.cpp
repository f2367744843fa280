/*
 * Turns a rich text into measured lines and pixels. GetNextStyleRun cuts the text into ranges of
 * one style, and FitRun decides how much of a range fits the width that is left. MeasureLineSize
 * joins those fits into a line, and CalcTextArea and RenderText repeat it line by line. Drawing
 * lays a range out again, gathers its coverage in a buffer and blends that into the target and the
 * optional mask. A cursor carries the current paragraph and run between calls and only moves
 * forward, so a walk must go through the text in rising order. Fonts come from a cache shared by
 * measuring and drawing.
 */
#include "text/CRichTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "platform/PlatformText.h"
#include "raster/CImage.h"

namespace {

bool IsLineEnd(uint16_t c) { return c == '\r' || c == '\n'; }

// Control characters, the space and the listed ASCII punctuation allow a break; letters, digits
// and characters above ASCII do not. The character tested stays on the line it ends.
bool IsBreakOpportunity(uint16_t c)
{
    static const char16_t kBreaks[] = u".,:;()_-+={[}]`~!@#$%^&*|\\<>/?";
    if (c <= 32)
        return true;
    for (const char16_t* p = kBreaks; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

const CRichText::CCharProp& PlainDefault()
{
    static const CRichText::CCharProp plain = CRichText::PlainRun();
    return plain;
}

// A single-line layout of count characters from start in a font; a line
// end in the range takes no room and starts no second line.
platform::PlatformTextLayout RangeLayout(const platform::PlatformFont& font, CRichText& text, int start, int count,
                                         bool underline)
{
    // The clamp keeps a negative count from becoming a huge size_t.
    std::u16string units(reinterpret_cast<const char16_t*>(text.Text().Units()) + start, size_t(std::max(count, 0)));
    // Each line end is swapped for one zero-width space rather than removed, so an index in the
    // layout stays equal to the offset from start in the text.
    for (char16_t& c : units)
        if (IsLineEnd(c))
            c = u'\u200B';
    return platform::PlatformTextLayout(font, reinterpret_cast<const uint16_t*>(units.data()), units.size(), 0,
                                        underline);
}

// Where fitting a run into a width leaves it: the characters kept, the
// break index and line-end flag, and the kept characters' width.
struct SFit {
    int m_nCount;
    // An index into the whole text, not into the run, so it can point into an earlier run of the
    // same line; -1 means no break was found yet.
    int m_nBreakIndex;
    int m_nLineEnd;
    float m_rWidth;
};

// A layout of a run's first characters is grown from this many.
constexpr int kFirstPrefix = 64;
// Characters next to a layout's cut may shape differently than in the
// whole run; a line end decided from a prefix keeps this far from the cut.
constexpr int kShapingMargin = 8;

// Right-to-left text (or a character beyond the basic plane) may place a
// later character left of an earlier one, so a prefix cannot stand for the run.
bool HasRightToLeft(const uint16_t* units, int count)
{
    for (int i = 0; i < count; ++i) {
        const uint16_t c = units[i];
        // The surrogate range is included because a single unit of a pair does not tell the
        // direction of its character.
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xD800 && c <= 0xDFFF) || (c >= 0xFB1D && c <= 0xFDFF) ||
            (c >= 0xFE70 && c <= 0xFEFF))
            return true;
    }
    return false;
}

// Fits fit.m_nCount characters from start, the first laid of them laid out
// in line, into width at a word boundary where one fits. When the layout
// holds only part of the run, the fit stands only if the line must end
// well inside that part; otherwise false and fit is left as it was.
bool FitRun(const platform::PlatformTextLayout& line, const uint16_t* units, int start, int laid, float width,
            SFit& fit)
{
    const bool whole = laid >= fit.m_nCount;
    // Widths are taken relative to the first boundary, which need not lie at 0 in the layout.
    const double x0 = line.XForIndex(0);
    const double full = line.XForIndex(size_t(laid)) - x0;
    // GetNextStyleRun ends a range at its first line end, so a range that opens with one is that
    // single character, and the line ends there whatever the width.
    if (IsLineEnd(units[start])) {
        if (!whole)
            return false;
        fit = SFit{fit.m_nCount, start, 1, float(full)};
        return true;
    }
    // Starting from the caller's break index keeps a break found in an earlier run of this line
    // usable when this run has none.
    int lastFit = -1, breakIndex = fit.m_nBreakIndex;
    // Walks back from the last boundary. The first one that fits gives lastFit, and the first
    // break character at or before it gives the word boundary, so the search stops there.
    for (int i = laid; i >= 1; --i) {
        if (RoundHalfAway(line.XForIndex(size_t(i)) - x0) > width)
            continue;
        if (lastFit < 0)
            lastFit = i - 1;
        if (IsBreakOpportunity(units[start + i - 1])) {
            breakIndex = start + i - 1;
            break;
        }
    }
    int count = fit.m_nCount, lineEnd = 0;
    // Both tests are needed because boundaries are compared rounded: a run 100.4 wide in a width
    // of 100 has full >= width, yet its last boundary rounds to 100 and fits, so the line is not
    // broken.
    if (full >= width && lastFit < laid - 1) {
        // With 64 characters laid out, lastFit 55 stands (55 + 1 + 8 = 64), while 56 gives 65 and
        // asks for a longer prefix.
        if (!whole && lastFit + 1 + kShapingMargin > laid)
            return false;
        // No break anywhere on the line, so the word itself is cut. At least one character is kept
        // even when none fits; otherwise the callers' loops could not move on.
        if (breakIndex == -1) {
            count = std::max(lastFit + 1, 1);
            breakIndex = start + count - 1;
        } else {
            // The count is zero or negative when the break lies in an earlier run. With a break at
            // index 2 and this run starting at 5 it is 2 + 1 - 5 = -2, and MeasureLineSize then
            // ends the line at index 2.
            count = breakIndex + 1 - start;
        }
        lineEnd = 1;
    } else if (!whole) {
        return false;
    } else if (IsLineEnd(units[start + count - 1])) {
        lineEnd = 1;
        breakIndex = start + count - 1;
    }
    // A count of zero or less must not reach XForIndex, where the cast to size_t would make it a
    // huge index.
    const float kept = count <= 0 ? 0 : float(RoundHalfAway(line.XForIndex(size_t(count)) - x0));
    fit = SFit{count, breakIndex, lineEnd, kept};
    return true;
}

// Hands a fit back through a measuring call's outputs; gives width and the font's height.
gCRPoint TakeFit(const SFit& fit, const platform::PlatformFont& font, int& count, int& breakIndex, int& lineEnd)
{
    count = fit.m_nCount;
    breakIndex = fit.m_nBreakIndex;
    lineEnd = fit.m_nLineEnd;
    return gCRPoint{fit.m_rWidth, font.Ascent() + font.Descent()};
}

// Locks an image's pixels for a scope.
template <class T> struct SPixels {
    // A failed lock leaves m_pBytes null. Test it before calling Row; the destructor unlocks only
    // what was locked.
    explicit SPixels(CImageBase& image) : m_Image(image)
    {
        void* p = nullptr;
        if (image.Lock(p) == kErrNone)
            m_pBytes = static_cast<uint8_t*>(p);
    }
    ~SPixels()
    {
        if (m_pBytes)
            m_Image.Unlock();
    }
    // RowBytes counts bytes, so the offset is added before the cast to the pixel type.
    T* Row(int y) const { return reinterpret_cast<T*>(m_pBytes + size_t(y) * size_t(m_Image.RowBytes())); }
    CImageBase& m_Image;
    uint8_t* m_pBytes = nullptr;
};

} // namespace

const CRichText::CCharProp* CRichTextRenderer::Run(CRichText& text, const CCursor& cursor) const
{
    // A text without runs shows in its default character style.
    if (text.CharPropCount() == 0)
        return &text.DefaultCharProp();
    return cursor.m_nRun >= 0 && cursor.m_nRun < text.CharPropCount() ? &text.CharPropAt(cursor.m_nRun) : nullptr;
}

// Moves the cursor to the last paragraph and run starting at or before first, then ends the range
// at the nearest of last, the character before the next paragraph or run, and the first line end,
// which belongs to the range. With runs starting at 0 and 5, first 2 and last 20 give 4. The
// cursor never steps back, so an earlier position needs a fresh one.
int CRichTextRenderer::GetNextStyleRun(CRichText& text, int first, int last, CCursor& cursor) const
{
    while (cursor.m_nPara + 1 < text.ParaPropCount() && text.ParaPropAt(cursor.m_nPara + 1).m_nStart <= first)
        ++cursor.m_nPara;
    while (cursor.m_nRun + 1 < text.CharPropCount() && text.CharPropAt(cursor.m_nRun + 1).m_nStart <= first)
        ++cursor.m_nRun;
    int end = last;
    const int paras = text.ParaPropCount(), runs = text.CharPropCount();
    if (cursor.m_nPara + 1 < paras && text.ParaPropAt(cursor.m_nPara).m_nStart <= first)
        end = std::min(end, text.ParaPropAt(cursor.m_nPara + 1).m_nStart - 1);
    if (cursor.m_nRun + 1 < runs && text.CharPropAt(cursor.m_nRun).m_nStart <= first)
        end = std::min(end, text.CharPropAt(cursor.m_nRun + 1).m_nStart - 1);
    const uint16_t* units = text.Text().Units();
    for (int i = first; i < text.Length() && i <= end; ++i) {
        if (IsLineEnd(units[i])) {
            end = i;
            break;
        }
    }
    return end;
}

std::unique_ptr<platform::PlatformFont> CRichTextRenderer::CreateFont(const CRichText::CCharProp* run,
                                                                      CRichText& text) const
{
    std::string family = "Helvetica";
    if (run) {
        if (const CRichText::CFontTableItem* entry = text.GetFont(run->m_nFont))
            family = entry->m_sName.Utf8();
    }
    const bool bold = run && run->m_fBold, italic = run && run->m_fItalic;
    const float size = run ? run->m_rSize : 16.0f;
    // An unknown family falls back to Helvetica in the same weight, slant and size. That second
    // lookup can fail too, so the result may be null.
    if (auto font = platform::PlatformFont::ByFamily(family, bold, italic, size))
        return font;
    return platform::PlatformFont::ByFamily("Helvetica", bold, italic, size);
}

// The layout holds the whole run, so FitRun settles it and its result needs no test. A null font
// or an empty range gives a zero size and leaves count, breakIndex and lineEnd untouched.
gCRPoint CRichTextRenderer::MeasureSingleRunExt(const platform::PlatformFont* font, CRichText& text, int start,
                                                int& count, float width, int& breakIndex, int& lineEnd) const
{
    if (!font || count <= 0)
        return gCRPoint{0, 0};
    const platform::PlatformTextLayout line = RangeLayout(*font, text, start, count, false);
    SFit fit{count, breakIndex, lineEnd, 0};
    FitRun(line, text.Text().Units(), start, count, width, fit);
    return TakeFit(fit, *font, count, breakIndex, lineEnd);
}

gCRPoint CRichTextRenderer::MeasureRunInLine(const platform::PlatformFont* font, CRichText& text, int start,
                                             int& count, float width, int& breakIndex, int& lineEnd) const
{
    if (font && !HasRightToLeft(text.Text().Units() + start, count)) {
        // Doubling prefixes keep a long run from being laid out in full for each of its lines. For
        // 1000 characters and a line of 90, the prefix of 64 does not fill the width and 128
        // settles it. Runs of up to 64 characters go straight to the full layout below.
        for (int laid = kFirstPrefix; laid < count; laid *= 2) {
            const platform::PlatformTextLayout line = RangeLayout(*font, text, start, laid, false);
            // A new fit for each prefix, so a try that fails leaves the caller's count and break
            // index unchanged.
            SFit fit{count, breakIndex, lineEnd, 0};
            if (FitRun(line, text.Text().Units(), start, laid, width, fit))
                return TakeFit(fit, *font, count, breakIndex, lineEnd);
        }
    }
    return MeasureSingleRunExt(font, text, start, count, width, breakIndex, lineEnd);
}

const platform::PlatformFont* CRichTextRenderer::CachedFont(const CRichText::CCharProp* run, CRichText& text) const
{
    std::string family = "Helvetica";
    if (run) {
        if (const CRichText::CFontTableItem* entry = text.GetFont(run->m_nFont))
            family = entry->m_sName.Utf8();
    }
    // The defaults for a null run must match those in CreateFont, or the key would name a
    // different font than the one stored under it.
    CFontKey key{family, run && run->m_fBold, run && run->m_fItalic, run ? run->m_rSize : 16.0f};
    auto found = m_Fonts.find(key);
    // A null font is stored as well, so a family that cannot be made is looked up only once. The
    // cache owns the fonts; callers get a borrowed pointer.
    if (found == m_Fonts.end())
        found = m_Fonts.emplace(std::move(key), std::shared_ptr<platform::PlatformFont>(CreateFont(run, text))).first;
    return found->second.get();
}

// On entry last is the furthest index the line may reach; it is lowered to the break index when
// the line ends early. Each range is fitted into what the ranges before it left of the width.
CRichTextRenderer::CLineMeasure CRichTextRenderer::MeasureLineSize(float width, CRichText& text, int start,
                                                                   int& last, CCursor& cursor) const
{
    CLineMeasure m;
    int breakIndex = -1, lineEnd = 0, pos = start;
    float used = 0;
    while (pos < text.Length() && pos <= last && !lineEnd) {
        const int end = GetNextStyleRun(text, pos, last, cursor);
        int count = end - pos + 1;
        const platform::PlatformFont* font = CachedFont(Run(text, cursor), text);
        if (font && font->Ascent() + font->Descent() > m.m_rHeight) {
            m.m_rHeight = font->Ascent() + font->Descent();
            m.m_rNegAscent = -font->Ascent();
        }
        used += MeasureRunInLine(font, text, pos, count, width - used, breakIndex, lineEnd).x;
        // The count can be zero or negative when the line breaks in an earlier run. The step of at
        // least one keeps the loop moving, and last then takes the real end from breakIndex.
        pos += std::max(count, 1);
        if (lineEnd)
            last = breakIndex;
    }
    m.m_rWidth = used;
    return m;
}

gCPoint CRichTextRenderer::CalcTextArea(CRichText& text, float width) const
{
    gCPoint area;
    const int length = text.Length();
    if (length == 0)
        return area;
    const bool endsInLineEnd = IsLineEnd(text.Text().Units()[length - 1]);
    CCursor cursor;
    for (int pos = 0; pos < length;) {
        int last = length - 1;
        const CLineMeasure m = MeasureLineSize(width, text, pos, last, cursor);
        area.y += std::abs(RoundHalfAway(m.m_rHeight));
        area.x = std::max(area.x, RoundHalfAway(m.m_rWidth + 1));
        // For "ab\n" the first pass covers everything, so pos goes back to index 2 and the line
        // end is measured once more as a second line. The test against length - 1 stops this from
        // repeating.
        if (last >= length - 1 && endsInLineEnd && pos != length - 1) {
            // The line end that closes the text opens one more, empty line.
            pos = length - 1;
            continue;
        }
        pos = std::max(last + 1, pos + 1);
    }
    return area;
}

// The array's size sets how many characters are placed: N characters need N + 1 entries. Its last
// entry is read as the line's width for the alignment, so it should be sized to the line exactly.
// The cursor is a copy, so the caller's does not move.
void CRichTextRenderer::GetCharacterPositions(CRichText& text, int start, gCArray<int32_t>& positions, int left,
                                              int right, CCursor cursor) const
{
    const int n = std::min(text.Length() - 1 - start, positions.GetSize() - 2);
    if (n < 0 || start < 0)
        return;
    double x = 0;
    int k = 0;
    positions[0] = 0;
    for (int first = start; first <= start + n;) {
        const int end = std::min(GetNextStyleRun(text, first, start + n, cursor), start + n);
        const CRichText::CCharProp* run = Run(text, cursor);
        const platform::PlatformFont* font = CachedFont(run, text);
        const int count = end - first + 1;
        const platform::PlatformTextLayout line =
            RangeLayout(*font, text, first, count, run && run->m_fUnderline);
        const double x0 = line.XForIndex(0);
        for (int j = 0; j <= count; ++j)
            positions[k + j] = RoundHalfAway(x + line.XForIndex(size_t(j)) - x0);
        // The sum is kept unrounded and only the stored positions are rounded, so rounding errors
        // do not add up over many runs.
        x += line.XForIndex(size_t(count)) - x0;
        k += count;
        first = end + 1;
    }
    const int lastPos = positions[positions.GetSize() - 1];
    const int p = text.GetParaPropIndexForChar(start);
    const int align = p >= 0 ? text.ParaPropAt(p).m_nAlignment : CRichText::eLeft;
    int shift = left;
    if (align == CRichText::eCentre)
        shift = left + (right - left - lastPos) / 2;
    else if (align == CRichText::eRight)
        shift = right - lastPos;
    for (int i = 0; i <= n + 1; ++i)
        positions[i] += shift;
}

int CRichTextRenderer::GetGlyphs(const CRichText::CCharProp* run, CRichText& text, const uint16_t* chars, int count,
                                 gCArray<uint16_t>& glyphs) const
{
    // A negative count gives an empty array. With a null font the array keeps its size but is not
    // filled, and the call still succeeds.
    if (glyphs.SetSize(std::max(count, 0)) != kErrNone)
        return kErrOutOfMemory;
    const platform::PlatformFont* font = CachedFont(run, text);
    if (font && count > 0)
        font->Glyphs(chars, size_t(count), glyphs.GetData());
    return kErrNone;
}

void CRichTextRenderer::CompositeRenderedLine(const uint8_t* coverage, CImage& target, CImage* mask, CPixel colour,
                                              CPixel custom)
{
    SPixels<CPixel> out(target);
    if (!out.m_pBytes)
        return;
    std::unique_ptr<SPixels<CPixel>> maskPixels;
    // A mask of another size is ignored, because the same x and y index both images.
    if (mask && mask->Width() == target.Width() && mask->Height() == target.Height())
        maskPixels = std::make_unique<SPixels<CPixel>>(*mask);
    const int W = target.Width();
    for (int y = 0; y < target.Height(); ++y) {
        for (int x = 0; x < W; ++x) {
            const unsigned u = coverage[size_t(y) * size_t(W) + size_t(x)];
            if (u == 0)
                continue;
            out.Row(y)[x].AlphaBlend255(u, colour);
            if (maskPixels && maskPixels->m_pBytes) {
                CPixel& m = maskPixels->Row(y)[x];
                // Stretches coverage 0..255 to a weight of 0..256: 255 gives 256, 128 gives 129
                // and 127 stays 127. The product for 255 exceeds a signed 32-bit integer, so u
                // must stay unsigned.
                m = CPixel::LerpPixel256(m, custom, (u * 8454401u) >> 23);
            }
        }
    }
}

// Shortens count to what fits in available and draws just those characters, so the caller must
// advance by the updated count, not by the range it asked for.
float CRichTextRenderer::DrawRange(CRichText& text, CImage& target, CImage* mask, int first, int& count, float x,
                                   float baseline, CCursor& cursor, float available) const
{
    const CRichText::CCharProp* run = Run(text, cursor);
    const CRichText::CCharProp& style = run ? *run : PlainDefault();
    const platform::PlatformFont* font = CachedFont(run, text);
    int breakIndex = -1, lineEnd = 0;
    const gCRPoint size = MeasureSingleRunExt(font, text, first, count, available, breakIndex, lineEnd);
    if (count <= 0 || !font)
        return 0;
    const platform::PlatformTextLayout line = RangeLayout(*font, text, first, count, style.m_fUnderline != 0);
    // CompositeRenderedLine indexes coverage by target position, so the buffer has the target's
    // full size even for a short range.
    std::vector<uint8_t> coverage(size_t(target.Width()) * size_t(target.Height()), 0);
    line.Draw(coverage.data(), target.Width(), target.Height(), target.Width(), x, baseline - line.Baseline(), 0,
              platform::PlatformTextLayout::eLeft);
    CPixel custom;
    // Custom byte 0 lands in the lowest byte: bytes 1, 2, 3, 4 become 0x04030201.
    custom.m_nValue = uint32_t(style.m_aCustom[3]) << 24 | uint32_t(style.m_aCustom[2]) << 16 |
                      uint32_t(style.m_aCustom[1]) << 8 | style.m_aCustom[0];
    CompositeRenderedLine(coverage.data(), target, mask, CPixel(style.m_nColour | 0xFF000000u), custom);
    return size.x;
}

int CRichTextRenderer::RenderTextSingleLine(CRichText& text, CImage& target, int first, int last, CCursor& cursor,
                                            int y0, CImage* mask)
{
    if (mask && mask->Width() == target.Width() && mask->Height() == target.Height())
        mask->Zero();
    float x = 0;
    while (first <= last && first < text.Length()) {
        const int end = GetNextStyleRun(text, first, last, cursor);
        int count = end - first + 1;
        const CRichText::CCharProp* run = Run(text, cursor);
        // Runs smaller than one pixel are passed over and take no room in the row.
        if (run && run->m_rSize < 1.0f) {
            first = end + 1;
            continue;
        }
        const float w = DrawRange(text, target, mask, first, count, x, float(y0), cursor, float(target.Width()) - x);
        if (count <= 0)
            break;
        x += w;
        first += count;
    }
    return kErrNone;
}

int CRichTextRenderer::RenderText(CRichText& text, CImage& target, CImage* mask)
{
    if (mask && mask->Width() == target.Width() && mask->Height() == target.Height())
        mask->Zero();
    const int length = text.Length();
    const uint16_t* units = text.Text().Units();
    // Measuring moves its cursor to the end of the line before that line is drawn. Since cursors
    // do not go back, drawing needs its own.
    CCursor cursor, measureCursor;
    float top = 0;
    for (int pos = 0; pos < length;) {
        int last = length - 1;
        const CLineMeasure m = MeasureLineSize(float(target.Width()), text, pos, last, measureCursor);
        // A CR LF or LF CR pair opening a line is one line end.
        if (IsLineEnd(units[pos]) && pos + 1 < length && IsLineEnd(units[pos + 1]) && units[pos] != units[pos + 1])
            last = pos + 1;
        float x = 0;
        for (int first = pos; first <= last;) {
            const int end = GetNextStyleRun(text, first, last, cursor);
            int count = end - first + 1;
            // The top is rounded only for drawing and adds up unrounded, so fractional line
            // heights do not drift. Subtracting the negated ascent puts all ranges of the line on
            // one baseline.
            x += DrawRange(text, target, mask, first, count, x, float(RoundHalfAway(top)) - m.m_rNegAscent, cursor,
                           float(target.Width()) - x);
            if (count <= 0)
                break;
            first += count;
        }
        top += m.m_rHeight;
        // Moves at least one character on, so the loop ends whatever last came back as.
        pos = std::max(last + 1, pos + 1);
    }
    return kErrNone;
}
