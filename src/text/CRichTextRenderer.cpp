#include "text/CRichTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "platform/PlatformText.h"
#include "raster/CImage.h"
#include "text/TextRounding.h"

namespace {

bool IsLineEnd(uint16_t c) { return c == '\r' || c == '\n'; }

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
    std::u16string units(reinterpret_cast<const char16_t*>(text.Text().Units()) + start, size_t(std::max(count, 0)));
    for (char16_t& c : units)
        if (IsLineEnd(c))
            c = u'\u200B';
    return platform::PlatformTextLayout(font, reinterpret_cast<const uint16_t*>(units.data()), units.size(), 0,
                                        underline);
}

// Locks an image's pixels for a scope.
template <class T> struct SPixels {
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
    T* Row(int y) const { return reinterpret_cast<T*>(m_pBytes + size_t(y) * size_t(m_Image.RowBytes())); }
    CImageBase& m_Image;
    uint8_t* m_pBytes = nullptr;
};

} // namespace

const CRichText::CCharProp* CRichTextRenderer::Run(CRichText& text, const CCursor& cursor) const
{
    return cursor.m_nRun >= 0 && cursor.m_nRun < text.CharPropCount() ? &text.CharPropAt(cursor.m_nRun) : nullptr;
}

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
    if (auto font = platform::PlatformFont::ByFamily(family, bold, italic, size))
        return font;
    return platform::PlatformFont::ByFamily("Helvetica", bold, italic, size);
}

gCRPoint CRichTextRenderer::MeasureSingleRunExt(const platform::PlatformFont* font, CRichText& text, int start,
                                                int& count, float width, int& breakIndex, int& lineEnd) const
{
    if (!font || count <= 0)
        return gCRPoint{0, 0};
    const float height = font->Ascent() + font->Descent();
    const platform::PlatformTextLayout line = RangeLayout(*font, text, start, count, false);
    const double x0 = line.XForIndex(0);
    const double full = line.XForIndex(size_t(count)) - x0;
    const uint16_t* units = text.Text().Units();
    if (IsLineEnd(units[start])) {
        lineEnd = 1;
        breakIndex = start;
        return gCRPoint{float(full), height};
    }
    int lastFit = -1;
    for (int i = count; i >= 1; --i) {
        if (RoundHalfAway(line.XForIndex(size_t(i)) - x0) > width)
            continue;
        if (lastFit < 0)
            lastFit = i - 1;
        if (IsBreakOpportunity(units[start + i - 1])) {
            breakIndex = start + i - 1;
            break;
        }
    }
    lineEnd = 0;
    if (full >= width && lastFit < count - 1) {
        if (breakIndex == -1) {
            count = std::max(lastFit + 1, 1);
            breakIndex = start + count - 1;
        } else {
            count = breakIndex + 1 - start;
        }
        lineEnd = 1;
    } else if (IsLineEnd(units[start + count - 1])) {
        lineEnd = 1;
        breakIndex = start + count - 1;
    }
    if (count <= 0)
        return gCRPoint{0, height};
    return gCRPoint{float(RoundHalfAway(line.XForIndex(size_t(count)) - x0)), height};
}

CRichTextRenderer::CLineMeasure CRichTextRenderer::MeasureLineSize(float width, CRichText& text, int start,
                                                                   int& last, CCursor& cursor) const
{
    CLineMeasure m;
    int breakIndex = -1, lineEnd = 0, pos = start;
    float used = 0;
    while (pos < text.Length() && pos <= last && !lineEnd) {
        const int end = GetNextStyleRun(text, pos, last, cursor);
        int count = end - pos + 1;
        const auto font = CreateFont(Run(text, cursor), text);
        if (font && font->Ascent() + font->Descent() > m.m_rHeight) {
            m.m_rHeight = font->Ascent() + font->Descent();
            m.m_rNegAscent = -font->Ascent();
        }
        used += MeasureSingleRunExt(font.get(), text, pos, count, width - used, breakIndex, lineEnd).x;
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
        if (last >= length - 1 && endsInLineEnd && pos != length - 1) {
            // The line end that closes the text opens one more, empty line.
            pos = length - 1;
            continue;
        }
        pos = std::max(last + 1, pos + 1);
    }
    return area;
}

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
        const auto font = CreateFont(run, text);
        const int count = end - first + 1;
        const platform::PlatformTextLayout line =
            RangeLayout(*font, text, first, count, run && run->m_fUnderline);
        const double x0 = line.XForIndex(0);
        for (int j = 0; j <= count; ++j)
            positions[k + j] = RoundHalfAway(x + line.XForIndex(size_t(j)) - x0);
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
    if (glyphs.SetSize(std::max(count, 0)) != kErrNone)
        return kErrOutOfMemory;
    const auto font = CreateFont(run, text);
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
                m = CPixel::LerpPixel256(m, custom, (u * 8454401u) >> 23);
            }
        }
    }
}

float CRichTextRenderer::DrawRange(CRichText& text, CImage& target, CImage* mask, int first, int& count, float x,
                                   float baseline, CCursor& cursor, float available) const
{
    const CRichText::CCharProp* run = Run(text, cursor);
    const CRichText::CCharProp& style = run ? *run : PlainDefault();
    const auto font = CreateFont(run, text);
    int breakIndex = -1, lineEnd = 0;
    const gCRPoint size = MeasureSingleRunExt(font.get(), text, first, count, available, breakIndex, lineEnd);
    if (count <= 0 || !font)
        return 0;
    const platform::PlatformTextLayout line = RangeLayout(*font, text, first, count, style.m_fUnderline != 0);
    std::vector<uint8_t> coverage(size_t(target.Width()) * size_t(target.Height()), 0);
    line.Draw(coverage.data(), target.Width(), target.Height(), target.Width(), x, baseline - line.Baseline(), 0,
              platform::PlatformTextLayout::eLeft);
    CPixel custom;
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
            x += DrawRange(text, target, mask, first, count, x, float(RoundHalfAway(top)) - m.m_rNegAscent, cursor,
                           float(target.Width()) - x);
            if (count <= 0)
                break;
            first += count;
        }
        top += m.m_rHeight;
        pos = std::max(last + 1, pos + 1);
    }
    return kErrNone;
}
