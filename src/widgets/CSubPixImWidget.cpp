/*
 * Draws a source picture at offsets of 1/256 pixel into an own image that keeps one spare column
 * and row. The int setters pass on to the float ones, which store the exact position, enlarge the
 * stored rectangle and hand the whole part of the position to the base class. SizeChanged fits the
 * own image to the widget and calls MakeContents, which chooses by the fractions of x and y
 * between a plain copy, a shift along one axis and a bilinear blend. The position must therefore
 * be stored before the base class is called.
 */
#include "widgets/CSubPixImWidget.h"

#include <algorithm>
#include <memory>
#include <new>

#include "base/CPixel.h"
#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"

namespace {

// What lies outside the picture: transparent white.
constexpr uint32_t kClear = 0x00FFFFFF;

bool HasSurface(const CImage* image)
{
    return image && image->IsValid() && !image->IsCompressed();
}

// The low 8 bits of the position's 256ths: its fraction of a pixel.
uint32_t Fraction(float position)
{
    // Example: 10.25 gives 2624, whose low byte is 64, a quarter of a pixel.
    return uint32_t(TruncToInt(position * 256.0f)) & 0xFF;
}

// P moved h/256 of the way to Q; a transparent side lends no colour.
uint32_t Shifted(CPixel p, CPixel q, uint32_t h)
{
    const uint32_t pa = p.Alpha(), qa = q.Alpha();
    if (pa == 0 && qa == 0)
        return p.m_nValue;
    // Only the alpha is scaled here: an alpha of 200 at h = 64 becomes 50 and the colour stays. A
    // plain blend would mix in the colour of an invisible pixel.
    if (pa == 0)
        return (q.m_nValue & 0xFFFFFF) | ((qa * h) >> 8) << 24;
    if (qa == 0)
        return (p.m_nValue & 0xFFFFFF) | ((pa * (256 - h)) >> 8) << 24;
    return CPixel::LerpPixel256(p, q, h).m_nValue;
}

void ClearColumn(CImNav& own, int32_t x)
{
    for (int32_t y = 0; y < own.m_nHeight; ++y)
        own.Row(y)[x].m_nValue = kClear;
}

void ClearRow(CImNav& own, int32_t y)
{
    std::fill(own.Row(y), own.Row(y) + own.m_nWidth, CPixel(kClear));
}

// The source pixel (i, j) inside the w x h picture, transparent white elsewhere.
class CPicture {
public:
    CPicture(const CImNav& source, int32_t w, int32_t h) : m_Source(source), m_nW(w), m_nH(h) {}
    uint32_t operator()(int32_t i, int32_t j) const
    {
        // The callers ask for index -1 and for index w or h along the rim, so the bounds are
        // tested before the row is touched.
        return i >= 0 && j >= 0 && i < m_nW && j < m_nH ? m_Source.Row(j)[i].m_nValue : kClear;
    }

private:
    // Held by reference, so the CImNav must outlive this object.
    const CImNav& m_Source;
    int32_t m_nW, m_nH;
};

} // namespace

CSubPixImWidget::~CSubPixImWidget()
{
    ReleaseSource();
}

uint32_t CSubPixImWidget::TypeID() const
{
    return gFourCC("sbwg");
}

CSubPixImWidget* CSubPixImWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CSubPixImWidget>(id, file, index, scale);
}

CSubPixImWidget* CSubPixImWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index,
                                                float scale)
{
    return NewFromRes<CSubPixImWidget>(name, file, index, scale);
}

// --- Placing ---

int CSubPixImWidget::SetSize(int width, int height, int redraw)
{
    return CImWidget::SetSize(width + 1, height + 1, redraw);
}

int CSubPixImWidget::SetPosition(int x, int y, int redraw)
{
    return SetPosition(float(x), float(y), redraw);
}

int CSubPixImWidget::SetXPos(int x, int redraw)
{
    return SetXPos(float(x), redraw);
}

int CSubPixImWidget::SetYPos(int y, int redraw)
{
    return SetYPos(float(y), redraw);
}

int CSubPixImWidget::MoveRelative(int dx, int dy, int redraw)
{
    return MoveRelative(float(dx), float(dy), redraw);
}

int CSubPixImWidget::SetPosition(float x, float y, int redraw)
{
    m_rX = x;
    m_rY = y;
    ++m_rRect.right;
    // The qualified call matters: the int overload of this class converts to float and would call
    // back here without end.
    return CImWidget::SetPosition(TruncToInt(x), TruncToInt(y), redraw);
}

int CSubPixImWidget::SetPosition(const gCRPoint& point, int redraw)
{
    return SetPosition(point.x, point.y, redraw);
}

int CSubPixImWidget::SetXPos(float x, int redraw)
{
    m_rX = x;
    ++m_rRect.right;
    return CImWidget::SetXPos(TruncToInt(x), redraw);
}

int CSubPixImWidget::SetYPos(float y, int redraw)
{
    m_rY = y;
    ++m_rRect.bottom;
    return CImWidget::SetYPos(TruncToInt(y), redraw);
}

int CSubPixImWidget::MoveRelative(float dx, float dy, int redraw)
{
    return MoveRelative(gCRPoint{dx, dy}, redraw);
}

int CSubPixImWidget::MoveRelative(const gCRPoint& delta, int redraw)
{
    // Adding to the stored floats keeps small steps: from 10, four moves of 0.25 arrive at 11,
    // though the whole part changes only with the last.
    m_rX += delta.x;
    m_rY += delta.y;
    ++m_rRect.right;
    return CImWidget::SetPosition(TruncToInt(m_rX), TruncToInt(m_rY), redraw);
}

int CSubPixImWidget::ResizeAroundImage(int redraw)
{
    if (!m_pSourceImage)
        return kErrNone;
    // Goes past this class's own SetSize, which would add a second pixel: a 20 x 10 source gives
    // 21 x 11.
    return CWidget::SetSize(m_pSourceImage->Width() + 1, m_pSourceImage->Height() + 1, redraw);
}

// --- The picture ---

void CSubPixImWidget::ReleaseSource()
{
    CImage* source = m_pSourceImage;
    m_pSourceImage = nullptr;
    if (OwnsImage(source))
        delete source;
}

// A stretch that fails leaves the given image with the caller.
int CSubPixImWidget::SetImage(CImage* image, int resize, int redraw)
{
    ReleaseSource();
    if (m_fStretchImageOnSet && image) {
        int rc = kErrNone;
        // The old source is already released, so a failed stretch leaves the widget without one.
        CImage* stretched = StretchedToSize(image, 1, rc);
        if (!stretched)
            return rc;
        if (OwnsImage(image))
            delete image;
        image = stretched;
    }
    m_pSourceImage = image;
    return resize ? ResizeAroundImage(redraw) : ShowNewImage(redraw);
}

int CSubPixImWidget::SizeChanged()
{
    const int32_t w = Width(), h = Height();
    if (w <= 0 || h <= 0)
        return kErrNone;
    // Multiplied in 64 bits, since 70000 x 70000 would not fit an int.
    if (int64_t(w) * int64_t(h) > CImageBase::kMaxReadPixels)
        return kErrOutOfMemory;
    if (!m_pImage) {
        // Held by the unique_ptr until it proves valid, so an image without pixels is freed and
        // m_pImage never receives it.
        std::unique_ptr<CImage> own(new (std::nothrow) CImage(w, h));
        if (!own || !own->IsValid())
            return kErrOutOfMemory;
        m_pImage = own.release();
    } else if (m_pImage->Width() != w || m_pImage->Height() != h) {
        if (const int rc = m_pImage->SetSize(w, h))
            return rc;
    }
    return MakeContents();
}

int CSubPixImWidget::MakeContents()
{
    if (!HasSurface(m_pSourceImage))
        return kErrNone;
    const uint32_t a = Fraction(m_rX), c = Fraction(m_rY);
    if (a == 0 && c == 0 && m_pImage)
        if (const int rc = CStretcher::Blit(m_pImage, m_pSourceImage))
            return rc;
    CImNav own(m_pImage), source(m_pSourceImage);
    if (!own.m_fLocked || !source.m_fLocked)
        return kErrOutOfMemory;
    // One column and row are reserved for the spill: an own image 21 wide and a source 20 wide
    // give w = 20, and columns 0 to 20 are written. A smaller own image crops the picture.
    const int32_t w = std::min(own.m_nWidth - 1, source.m_nWidth), h = std::min(own.m_nHeight - 1, source.m_nHeight);
    if (w < 0 || h < 0)
        return kErrNone;
    if (a == 0 && c == 0) {
        // Without a shift nothing spills over, so the spare column and row must not keep pixels of
        // an earlier offset.
        ClearColumn(own, w);
        ClearRow(own, h);
    } else if (a != 0 && c != 0) {
        const CPicture s(source, w, h);
        // The bounds are inclusive to reach the spill. At a = 64 a pixel takes 192/256 from its
        // own source column and 64/256 from the one to its left.
        for (int32_t y = 0; y <= h; ++y)
            for (int32_t x = 0; x <= w; ++x)
                own.Row(y)[x].m_nValue =
                    SafeBlerp(s(x - 1, y - 1), s(x, y - 1), s(x - 1, y), s(x, y), 256 - a, 256 - c);
    } else {
        ShiftOneAxis(own, source, w, h, a != 0 ? a : c, a != 0);
    }
    return kErrNone;
}

// h runs from 1 to 256: how far each pixel lies from the one before it
// (left or above) to its own source pixel.
void CSubPixImWidget::ShiftOneAxis(CImNav& own, const CImNav& source, int32_t w, int32_t h, uint32_t f,
                                   bool across)
{
    // Stretches 1..255 to 1..256: f = 1 gives 256, f = 64 gives 193 and f = 255 gives 1. The
    // product reaches 2155872255, which fits only an unsigned 32-bit value.
    const uint32_t weight = ((256 - f) * 0x810101u) >> 23;
    const CPicture s(source, w, h);
    const int32_t dx = across ? 1 : 0, dy = across ? 0 : 1;
    // The loop runs one pixel further along the shifted axis only; the spare line of the other
    // axis is cleared afterwards.
    for (int32_t y = 0; y < h + dy; ++y)
        for (int32_t x = 0; x < w + dx; ++x)
            own.Row(y)[x].m_nValue = Shifted(CPixel(s(x - dx, y - dy)), CPixel(s(x, y)), weight);
    if (across)
        ClearRow(own, h);
    else
        ClearColumn(own, w);
}
