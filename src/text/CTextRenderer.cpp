/*
 * Draws text into images and measures it with platform layouts. Drawing and measuring both start
 * with BuildFace, which selects and sizes the font that Layout then uses. RenderText clears the
 * target area, lets DrawCoverage add the glyph coverage and, for 32-bit images, turns that
 * coverage into the text colour with a matching alpha. CalcBreakCharPos finds where a line must
 * break by measuring the text in chunks with CharPositions.
 */
#include "text/CTextRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "platform/PlatformText.h"
#include "raster/CImageBase.h"
#include "text/gCFont.h"

std::array<uint8_t, 256> CTextRenderer::m_nGammaLUT{};
std::array<uint8_t, 256> CTextRenderer::m_nGammaLUTInv{};

namespace {

// The break set: the space and ASCII punctuation but the quotation marks and the apostrophe.
bool IsBreakChar(unsigned short c)
{
    static const char16_t kBreaks[] = u" .,:;()_-+={[}]`~!@#$%^&*|\\<>/?";
    // Letters are not in the list, so this only saves the scan. A zero unit is not a break either,
    // since the loop ends at the terminator.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return false;
    for (const char16_t* p = kBreaks; *p; ++p)
        if (*p == c)
            return true;
    return false;
}

platform::PlatformTextLayout::EAlign AlignOf(CTextRenderer::EJustify j)
{
    if (j == CTextRenderer::eJustifyLeft)
        return platform::PlatformTextLayout::eLeft;
    return j == CTextRenderer::eJustifyCentre ? platform::PlatformTextLayout::eCentre
                                              : platform::PlatformTextLayout::eRight;
}

// Locks an image for the length of a scope.
class CImageLock {
public:
    // A failed lock leaves the pointer null. Users must test Bytes() before writing, and the
    // destructor then skips the unlock.
    explicit CImageLock(CImageBase& image) : m_Image(image)
    {
        void* p = nullptr;
        if (image.Lock(p) == kErrNone)
            m_pBytes = static_cast<uint8_t*>(p);
    }
    ~CImageLock()
    {
        if (m_pBytes)
            m_Image.Unlock();
    }
    uint8_t* Bytes() const { return m_pBytes; }

private:
    CImageBase& m_Image;
    uint8_t* m_pBytes = nullptr;
};

} // namespace

CTextRenderer::CTextRenderer() : m_pxColour(0xFF000000u) { m_csFace.CopyString("Helvetica"); }

CTextRenderer& CTextRenderer::operator=(const CTextRenderer& o)
{
    if (this == &o)
        return *this;
    m_csFace = o.m_csFace;
    m_pFont = o.m_pFont;
    m_pxColour = o.m_pxColour;
    m_eJustify = o.m_eJustify;
    m_fBold = o.m_fBold;
    m_fItalic = o.m_fItalic;
    m_fUnderline = o.m_fUnderline;
    m_fWordWrap = o.m_fWordWrap;
    m_nPixelHeight = o.m_nPixelHeight;
    m_rPointHeight = o.m_rPointHeight;
    m_rAspect = o.m_rAspect;
    m_rKerningScale = o.m_rKerningScale;
    m_ptDraw = o.m_ptDraw;
    return *this;
}

// Fills the tables shared by all renderers with a power curve and its inverse. With gamma 2, entry
// 128 becomes 64 in the first table and 181 in the second. Gamma must be above zero.
void CTextRenderer::BuildGammaLUT(float gamma)
{
    for (int i = 0; i < 256; ++i) {
        m_nGammaLUT[i] = uint8_t(RoundHalfAway(powf(float(i) / 255.0f, gamma) * 255.0f));
        m_nGammaLUTInv[i] = uint8_t(RoundHalfAway(powf(float(i) / 255.0f, 1.0f / gamma) * 255.0f));
    }
}

// Style words are appended to the face name, as in "Helvetica Bold Italic". If that font cannot be
// used, the plain face is tried before giving up. This has to run before Layout, which works from
// m_pFont.
int CTextRenderer::BuildFace()
{
    gCString name = m_csFace;
    gCString word;
    if (m_fBold) {
        word.CopyString(" Bold");
        name = name + word;
    }
    if (m_fItalic) {
        word.CopyString(" Italic");
        name = name + word;
    }
    int err = gCFont::UseFont(m_pFont, name);
    if (err != kErrNone) {
        if (!m_fBold && !m_fItalic)
            return err;
        if ((err = gCFont::UseFont(m_pFont, m_csFace)) != kErrNone)
            return err;
    }
    // A pixel height other than zero takes precedence over the point height.
    err = m_nPixelHeight != 0 ? m_pFont->SetFontPixelHeight(m_nPixelHeight, m_rAspect)
                              : m_pFont->SetFontPointHeight(m_rPointHeight, m_rAspect);
    if (err != kErrNone)
        return err;
    m_rLineHeight = m_pFont->LineHeight();
    return kErrNone;
}

std::unique_ptr<platform::PlatformFont> CTextRenderer::LayoutFont() const
{
    const platform::PlatformFont* font = m_pFont ? m_pFont->PlatformFont() : nullptr;
    if (!font)
        return nullptr;
    // A pixel height of -1 means that the font is sized in points.
    const float size = m_pFont->PixelHeight() != -1 ? float(m_pFont->PixelHeight()) : m_pFont->PointHeight();
    return font->AtSize(size);
}

// A wrap width of 0 is what callers pass for unwrapped text. The result is null when there is no
// platform font, so each caller checks it.
std::unique_ptr<platform::PlatformTextLayout> CTextRenderer::Layout(const gCString& text, double wrapWidth) const
{
    const auto font = LayoutFont();
    if (!font)
        return nullptr;
    return std::make_unique<platform::PlatformTextLayout>(*font, text.Units(), size_t(text.Length()), wrapWidth,
                                                          m_fUnderline != 0);
}

// Draws an "M" into a byte-per-pixel buffer and stores on the font which rows it touches. With a
// height of 20 and ink in rows 4 to 17, the top is 4, the ink height 14 and the bottom 18. When
// nothing can be measured it still returns kErrNone and leaves the font's values unchanged.
int CTextRenderer::MeasureInkBox()
{
    gCString m;
    m.CopyString("M");
    const auto layout = Layout(m, 0);
    if (!layout)
        return kErrNone;
    double w = 0, h = 0;
    layout->SuggestSize(w, h);
    // Adding a half before rounding keeps a fractional width from being cut: 10.2 becomes 10.7 and
    // then 11.
    const int width = RoundHalfAway(w + 0.5);
    const int height = RoundHalfAway(m_pFont->LineHeight());
    if (width <= 0 || height <= 0)
        return kErrNone;
    std::vector<uint8_t> probe(size_t(width) * size_t(height), 0);
    layout->Draw(probe.data(), width, height, width, 0, 0, 0, platform::PlatformTextLayout::eLeft);
    // These start values leave last below first when no row has ink.
    int first = 1000000, last = -1000000;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = probe.data() + size_t(y) * size_t(width);
        if (std::any_of(row, row + width, [](uint8_t v) { return v != 0; })) {
            first = std::min(first, y);
            last = std::max(last, y);
        }
    }
    if (last >= first) {
        m_pFont->m_nInkRows = height;
        m_pFont->m_nInkTop = first;
        m_pFont->m_nInkHeight = last - first + 1;
        m_pFont->m_nInkBottom = last + 1;
    }
    return kErrNone;
}

void CTextRenderer::DrawCoverage(const gCString& text, CImageBase& image, uint8_t* pixels)
{
    const int W = image.Width(), H = image.Height();
    const auto layout = Layout(text, m_fWordWrap ? double(W) : 0.0);
    if (!layout)
        return;
    double top = m_ptDraw.y;
    if (m_fCentreSingleLineVertically && m_pFont->m_nInkHeight != 0) {
        const int P = m_pFont->m_nInkRows, K = m_pFont->m_nInkHeight, B = m_pFont->m_nInkBottom;
        // Shifts the text so that the measured ink, not the line box, is centred. For an image
        // height of 40 and the ink rows 4 to 17 of 20, this adds 10 - (-2 + 3) = 9; the ink then
        // covers rows 13 to 26, with 13 rows free above and below.
        top += (H - P) * 0.5 - ((B - P) + (P - K) / 2);
    }
    const auto align = m_fWordWrap || m_eJustify != eJustifyLeft ? AlignOf(m_eJustify) : AlignOf(eJustifyLeft);
    // Other depths take the layout's output directly and skip the colouring pass.
    if (image.BitsPerPixel() != 32) {
        layout->Draw(pixels, W, H, image.RowBytes(), m_ptDraw.x, top, W, align);
        return;
    }
    // White drawn over what the image holds, as the coverage the colouring reads.
    std::vector<uint8_t> cover(size_t(W) * size_t(H), 0);
    layout->Draw(cover.data(), W, H, W, m_ptDraw.x, top, W, align);
    for (int y = 0; y < H; ++y) {
        uint8_t* row = pixels + size_t(y) * size_t(image.RowBytes());
        for (int x = 0; x < W; ++x) {
            const unsigned c = cover[size_t(y) * size_t(W) + size_t(x)];
            // Blends white over each of the four bytes: coverage 128 over a value of 100 gives 128
            // + 49 = 177. The sum cannot pass 255, and zero coverage leaves the pixel as it is.
            for (int k = 0; k < 4 && c; ++k)
                row[4 * x + k] = uint8_t(c + row[4 * x + k] * (255 - c) / 255);
        }
    }
}

int CTextRenderer::RenderText(const gCString& text, CImageBase* image, int fit)
{
    // The font is set up even for a null image, and its result is then the return value.
    int err = BuildFace();
    if (err != kErrNone || !image)
        return err;
    const int left = RoundHalfAway(m_ptDraw.x), top = RoundHalfAway(m_ptDraw.y);
    const int clearRight = left + image->Width(), clearBottom = top + image->Height();
    if (text.IsEmpty()) {
        image->Zero();
        return kErrNone;
    }
    // With word wrap the image keeps its width and only the height follows the line count;
    // otherwise both follow the text. Three lines of 14.4 give a height of 43.
    if (fit) {
        const auto layout = Layout(text, m_fWordWrap ? double(image->Width()) : 0.0);
        double w = 0, h = 0;
        if (layout)
            layout->SuggestSize(w, h);
        const int lines = layout ? layout->LineCount() : 0;
        const int width = m_fWordWrap ? image->Width() : RoundHalfAway(w + 0.5);
        const int height = RoundHalfAway(float(lines) * m_pFont->LineHeight());
        if ((err = image->SetSize(width, height)) != kErrNone)
            return err;
    }
    if (m_fCentreSingleLineVertically && m_pFont->m_nInkHeight == 0)
        MeasureInkBox();
    // Locked only after SetSize, so the pointer belongs to the resized image. The lock is released
    // on every return below.
    CImageLock lock(*image);
    if (!lock.Bytes())
        return kErrOutOfMemory;
    const int bytesPerPixel = image->BitsPerPixel() / 8;
    // The area to clear starts at the draw point and is clipped to the image: a left of 10 in an
    // image 100 wide clears columns 10 to 99.
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = std::min(clearRight, image->Width()), y1 = std::min(clearBottom, image->Height());
    for (int y = y0; y < y1 && x0 < x1; ++y)
        std::fill_n(lock.Bytes() + size_t(y) * size_t(image->RowBytes()) + size_t(x0) * size_t(bytesPerPixel),
                    size_t(x1 - x0) * size_t(bytesPerPixel), uint8_t(0));
    DrawCoverage(text, *image, lock.Bytes());
    if (image->BitsPerPixel() != 32)
        return kErrNone;
    const uint32_t colour = m_pxColour.m_nValue;
    for (int y = 0; y < image->Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(lock.Bytes() + size_t(y) * size_t(image->RowBytes()));
        for (int x = 0; x < image->Width(); ++x) {
            const uint32_t p = row[x];
            const uint32_t c = ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3;
            const uint32_t v = m_fInvertCoverage ? 255 - c : c;
            // Scales the colour's alpha by the coverage. Using v + 1 lets full coverage keep the
            // alpha exactly: 256 * 0xFF0000 >> 24 is 255, and a v of 127 gives 127. The product
            // fits in 32 bits because colour >> 8 has at most 24. The colour bytes are stored
            // without being multiplied by alpha.
            const uint32_t alpha = ((v + 1) * (colour >> 8)) >> 24;
            row[x] = alpha << 24 | (colour & 0xFFFFFF);
        }
    }
    return kErrNone;
}

int CTextRenderer::DrawText(const gCString& text, CImageBase* image, const gCRPoint& point, int)
{
    // The point stays set, so a later direct call to RenderText draws there too.
    m_ptDraw = point;
    return RenderText(text, image, 0);
}

// Writes one offset per unit plus the end position, relative to the first, so the array needs
// Length() + 1 entries. Empty text writes nothing.
int CTextRenderer::CharPositions(const gCString& text, int* positions, int)
{
    const int err = BuildFace();
    if (err != kErrNone || text.IsEmpty())
        return err;
    const auto layout = Layout(text, 0);
    if (!layout)
        return kErrNone;
    const double origin = layout->XForIndex(0);
    for (int64_t i = 0; i <= text.Length(); ++i)
        positions[i] = RoundHalfAway(layout->XForIndex(size_t(i)) - origin);
    return kErrNone;
}

// Returns the width in pixels, or BuildFace's error code if the font cannot be set up. Empty text
// has width 0.
int CTextRenderer::CalcTextWidth(const gCString& text)
{
    const int err = BuildFace();
    if (err != kErrNone)
        return err;
    const auto layout = text.IsEmpty() ? nullptr : Layout(text, 0);
    if (!layout)
        return 0;
    double w = 0, h = 0;
    layout->SuggestSize(w, h);
    return RoundHalfAway(w + 0.5);
}

int CTextRenderer::CalcTextHeight(const gCString& text, int width)
{
    const int err = BuildFace();
    if (err != kErrNone)
        return err;
    // The width matters only with word wrap on.
    const auto layout = text.IsEmpty() ? nullptr : Layout(text, m_fWordWrap ? double(width) : 0.0);
    if (!layout)
        return 0;
    return RoundHalfAway(float(layout->LineCount()) * m_pFont->LineHeight());
}

// Returns how many units fit on one line, preferably ending just after a break character. If "one
// two" overflows inside "two", the result is 4. Without a break character the cut falls before the
// first unit that reaches the limit: at 30 pixels per letter and width 102, the limit is 100 and
// the result 3. The text must end in a zero, CR or LF unless it overflows first.
int CTextRenderer::CalcBreakCharPos(unsigned short* text, int width)
{
    constexpr int kChunk = 64;
    const int limit = width - 2;
    // The width of the chunks already passed is in running, and best is the index after their last
    // break character, or -1.
    int running = 0, best = -1, start = 0;
    int positions[kChunk + 2];
    for (;;) {
        int n = 0, lastBreak = -1;
        bool last = false;
        for (; n < kChunk; ++n) {
            const unsigned short c = text[start + n];
            if (c == 0 || c == '\n' || c == '\r') {
                last = true;
                break;
            }
            if (IsBreakChar(c))
                lastBreak = start + n + 1;
        }
        positions[0] = 0;
        if (n > 0) {
            gCString chunk;
            // The copy supplies the ending zero that a chunk in the middle of the text lacks.
            chunk = std::u16string(reinterpret_cast<const char16_t*>(text + start), size_t(n)).c_str();
            if (CharPositions(chunk, positions, 0) != kErrNone)
                return 0;
        }
        const int end = running + positions[n];
        if (last && end < limit)
            return start + n;
        // The whole chunk fits, so its last break becomes the best so far and the next chunk is
        // measured from its own start.
        if (end < limit) {
            if (lastBreak >= 0)
                best = lastBreak;
            running = end;
            start += kChunk;
            continue;
        }
        for (int k = 0; k < n; ++k) {
            // This test comes before the break test, so a break character counts only if it fits
            // itself.
            if (running + positions[k + 1] >= limit)
                return best >= 0 ? best : start + k;
            if (IsBreakChar(text[start + k]))
                best = start + k + 1;
        }
        // Reached only when n is 0, which means an empty text and a width of 2 or less; the result
        // is 0.
        return best >= 0 ? best : start + n;
    }
}
