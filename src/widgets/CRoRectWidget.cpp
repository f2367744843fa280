/*
 * Turns stored lengths, two colours and four corner bits into a rendered panel image. The setters
 * of the shape and the record parser store a value, with lengths scaled to device pixels, and end
 * in ApplyChanges, which remakes the image only when rebuild is set. MakeContents paints in a
 * fixed order: client colour, straight bands, then corners, which read back and trim the pixels
 * already there. Loading a record passes 0 for both flags, so it changes the values without asking
 * for a rebuild or a redraw.
 */
#include "widgets/CRoRectWidget.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CCoWidgetRecord.h"

namespace {

// p moved toward q by t / 255, colours weighted by alpha.
CPixel Blend(CPixel p, int32_t t, CPixel q)
{
    // The clamp comes before the conversion to unsigned, where a negative t would turn into a huge
    // weight.
    p.AlphaMasked(unsigned(std::clamp(t, 0, 255)), q);
    return p;
}

} // namespace

uint32_t CRoRectWidget::TypeID() const
{
    return gFourCC("rrwg");
}

CRoRectWidget* CRoRectWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CRoRectWidget>(id, file, index, scale);
}

CRoRectWidget* CRoRectWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CRoRectWidget>(name, file, index, scale);
}

// These four overrides report success and change nothing, so a caller that treats the panel as a
// general image widget gets no error.
int CRoRectWidget::SetImage(CImage*, int, int) { return kErrNone; }
int CRoRectWidget::SetImageList(gCImageList*) { return kErrNone; }
int CRoRectWidget::SetImage(int, int, int) { return kErrNone; }
int CRoRectWidget::AdvanceFrame(int, int) { return kErrNone; }

int CRoRectWidget::ApplyChanges(int rebuild, int redraw)
{
    // The old image is dropped before SizeChanged and AlphaChanged run. A failure in either
    // returns at once, before anything is invalidated or redrawn. Without rebuild the new values
    // are stored, but the shape already rendered stays as it is.
    if (rebuild) {
        ReleaseImage();
        if (const int rc = SizeChanged())
            return rc;
        if (const int rc = AlphaChanged(0))
            return rc;
    }
    if (Visible())
        InvalidateClient(0);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CRoRectWidget::SetRadius(float radius, int rebuild, int redraw)
{
    // The argument is in interface units and the member in device pixels: 20 at a scale of 1.5 is
    // stored as 30, and Radius() divides it back to 20.
    m_rRadius = radius * m_rUIScale;
    return ApplyChanges(rebuild, redraw);
}

int CRoRectWidget::SetBorderWidth(float width, int rebuild, int redraw)
{
    m_rBorderWidth = width * m_rUIScale;
    return ApplyChanges(rebuild, redraw);
}

int CRoRectWidget::SetTitleBarHeight(float height, int rebuild, int redraw)
{
    m_rTitleBarHeight = height * m_rUIScale;
    return ApplyChanges(rebuild, redraw);
}

int CRoRectWidget::SetBorderColour(CPixel colour, int rebuild, int redraw)
{
    m_pxBorderColour = colour;
    return ApplyChanges(rebuild, redraw);
}

int CRoRectWidget::SetCornerFlags(uint32_t flags, int rebuild, int redraw)
{
    m_nCornerFlags = flags;
    return ApplyChanges(rebuild, redraw);
}

int CRoRectWidget::AddCornerFlags(uint32_t flags, int rebuild, int redraw)
{
    return SetCornerFlags(m_nCornerFlags | flags, rebuild, redraw);
}

int CRoRectWidget::RemoveCornerFlags(uint32_t flags, int rebuild, int redraw)
{
    return SetCornerFlags(m_nCornerFlags & ~flags, rebuild, redraw);
}

int CRoRectWidget::SetClientColour(CPixel colour, int rebuild, int redraw)
{
    // The base gets 0 for redraw, so the one redraw comes from ApplyChanges, after any rebuild.
    CCoWidget::SetClientColour(colour, 0);
    return ApplyChanges(rebuild, redraw);
}

int CRoRectWidget::AdjustForScaleChange(float oldScale, int recalc)
{
    // m_rUIScale already holds the new scale here, and oldScale must not be zero. Going from 1 to
    // 1.5 multiplies a stored radius of 20 to 30, so the value in interface units stays 20.
    // Without recalc only the lengths change, and the caller has to see to the rebuild.
    if (oldScale == m_rUIScale)
        return kErrNone;
    const float k = m_rUIScale / oldScale;
    m_rRadius *= k;
    m_rBorderWidth *= k;
    m_rTitleBarHeight *= k;
    if (!recalc)
        return kErrNone;
    if (const int rc = ApplyChanges(1, 0))
        return rc;
    return RecalcSizePosition(0);
}

int CRoRectWidget::MakeContents()
{
    if (!m_pImage)
        return kErrNone;
    {
        // The block ends the navigator's life before CompressImage works on the same image.
        CImNav nav(m_pImage);
        if (!nav.m_fLocked)
            return kErrOutOfMemory;
        nav.Fill(m_pxClientColour);
        DrawBands(nav);
        // A square panel is complete after the bands and returns here, without the compression
        // that a rounded one gets.
        if (m_rRadius <= 0 || (m_nCornerFlags & 0xF) == 0)
            return kErrNone;
        DrawCorners(nav);
    }
    return CompressImage();
}

// Every write is held inside the image, whatever the border and title bar
// sizes: bands that do not fit are cut at the image's edges.
void CRoRectWidget::DrawBands(CImNav& nav) const
{
    const int32_t W = nav.m_nWidth, H = nav.m_nHeight;
    const float B = m_rBorderWidth, T = m_rTitleBarHeight;
    const CPixel CC = m_pxClientColour, CB = m_pxBorderColour;
    const auto fillRow = [&](int32_t y, CPixel p) {
        if (y >= 0 && y < H)
            std::fill(nav.Row(y), nav.Row(y) + W, p);
    };
    // The top band is as high as the title bar or the border, whichever is larger, but leaves room
    // for the bottom border and two more rows. With H = 100, B = 2.25 and T = 0, top is 2.25: rows
    // 0 and 1 are solid and row 2 takes the border colour at 0.25 * 255, rounded to 64.
    const float top = std::min(float(H - 2) - B, std::max(B, T));
    const int32_t e = TruncToInt(top);
    if (top > 0) {
        for (int32_t y = 0; y < std::min(e, H); ++y)
            fillRow(y, CB);
        fillRow(e, Blend(CC, RoundToInt((top - float(e)) * 255), CB));
    }
    if (B <= 0)
        return;
    const int32_t k = std::min(W - 2, TruncToInt(B));
    // The bottom band mirrors the top: for H = 100 and B = 2.25, bot is 97.75, so rows 98 and 99
    // are solid and row 97 is mixed at 64. The bound by top keeps the two bands from crossing. A
    // border of 20 on a height of 10 gives h = -10, so the loop fills every row.
    const float bot = std::max(float(H) - B, top);
    const int32_t h = TruncToInt(bot);
    for (int32_t y = std::max(h + 1, 0); y < H; ++y)
        fillRow(y, CB);
    fillRow(h, Blend(CC, RoundToInt((float(h + 1) - bot) * 255), CB));
    if (e > h)
        return;
    // The side borders also cover the mixed rows e and h, so they join the bands without a gap.
    // Columns below k are solid on the left, with the same number on the right.
    for (int32_t y = std::max(e, 0); y <= std::min(h, H - 1); ++y) {
        CPixel* row = nav.Row(y);
        if (k > 0) {
            std::fill(row, row + std::min(k, W), CB);
            for (int32_t x = std::max(2, W - TruncToInt(B)); x < W; ++x)
                row[x] = CB;
        }
        // The fractional column is drawn only while the two sides leave space between them. It is
        // mixed from the row's present colour, so it also fits a row that is already partly
        // border, and the result is copied to the mirrored column.
        if (float(W - 1) - B > B && k >= 0 && k < W) {
            const CPixel p = Blend(row[k], RoundToInt((B - float(k)) * 255), CB);
            row[k] = p;
            row[W - 1 - k] = p;
        }
    }
}

void CRoRectWidget::DrawCorners(CImNav& nav) const
{
    const int32_t W = nav.m_nWidth, H = nav.m_nHeight;
    const float R = m_rRadius, B = m_rBorderWidth, T = m_rTitleBarHeight;
    const CPixel CC = m_pxClientColour, CB = m_pxBorderColour;
    // The corner square reaches two pixels past the radius to take in the soft edge, and is held
    // to half the shorter side.
    const int32_t n = std::min(TruncToInt(R) + 2, std::min(W, H) / 2);
    // q and q1 bound the soft inner edge of the border ring, measured from the centre of the arc.
    // For R = 20 and B = 2 they are 19 and 18: nearer than 18 is the inside, beyond 19 is border,
    // and between them the two are mixed.
    const float q = std::max(0.0f, R - B + 1), q1 = std::max(0.0f, q - 1);
    const int32_t iT = TruncToInt(T);
    // Gives the colour inside the ring for a row, so that a title bar taller than the border
    // continues into the corner with the same mixed last row as in DrawBands. It is asked for
    // bottom rows too, since a tall title bar can reach them.
    const auto band = [&](int32_t r) {
        if (T > B && r < iT)
            return CB;
        if (T > B && r == iT)
            return Blend(CC, RoundToInt((T - float(iT)) * 255), CB);
        return CC;
    };
    for (int32_t r = 0; r <= n && r < H; ++r) {
        const CPixel pTop = band(r), pBot = band(H - 1 - r);
        // Past the centre of the arc the distance is held at 0, so the curve runs on into a
        // straight edge.
        const float dy = std::max(0.0f, R - float(r));
        for (int32_t c = 0; c <= n && c < W; ++c) {
            const float dx = std::max(0.0f, R - float(c));
            const float d2 = dx * dx + dy * dy;
            struct STouched {
                uint32_t nFlag;
                int32_t x, y;
                bool fTop;
            };
            // One distance serves four mirrored pixels; corners whose flag is clear keep the
            // square bands.
            const STouched pixels[] = {{kTopLeft, c, r, true},
                                       {kTopRight, W - 1 - c, r, true},
                                       {kBottomLeft, c, H - 1 - r, false},
                                       {kBottomRight, W - 1 - c, H - 1 - r, false}};
            for (const STouched& t : pixels) {
                if (!(m_nCornerFlags & t.nFlag))
                    continue;
                CPixel& px = nav.Row(t.y)[t.x];
                if (d2 > (R + 1) * (R + 1)) {
                    px = CPixel(0);
                    continue;
                }
                const CPixel inner = t.fTop ? pTop : pBot;
                // The bands left a square inner corner, which is repainted here as a ring. When
                // the border is at least as wide as the radius there is no inner curve, and only
                // the outer edge is cut.
                if (B > 0 && R > B) {
                    if (d2 < q1 * q1)
                        px = inner;
                    else if (d2 <= q * q)
                        px = Blend(CB, 255 - RoundToInt((std::sqrt(d2) - q1) * 255), inner);
                    else
                        px = CB;
                }
                if (d2 > R * R) {
                    // Coverage falls from full at R to none at R + 1. For R = 20 and a distance of
                    // 20.25, a is 191, and an opaque pixel ends with alpha 192 * 255 / 256, which
                    // is 191. Adding one to a lets 255 leave the alpha unchanged; the colour bits
                    // are kept.
                    const uint32_t a = uint32_t(std::clamp(RoundToInt((R + 1 - std::sqrt(d2)) * 255), 0, 255));
                    px = CPixel((((a + 1) * (px.m_nValue >> 8)) & 0xFF000000u) | (px.m_nValue & 0xFFFFFF));
                }
            }
        }
    }
}

int CRoRectWidget::SetFromResData(gCFile* file)
{
    return ReadRecord(file, [this](int code, gCMemFile* stream, CWidgetDataHolder* holder) {
        return ParseResData(code, stream, holder);
    });
}

int CRoRectWidget::ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder)
{
    struct SLength {
        uint32_t nCode;
        int (CRoRectWidget::*pSet)(float, int, int);
        const char16_t* pszFailure;
    };
    struct SCorner {
        uint32_t nCode;
        uint32_t nFlag;
        const char16_t* pszFailure;
    };
    static const SLength kLengths[] = {{gFourCC("rrad"), &CRoRectWidget::SetRadius, u"RoRectWidget rrad."},
                                       {gFourCC("rbwd"), &CRoRectWidget::SetBorderWidth, u"RoRectWidget rbwd."},
                                       {gFourCC("rtbh"), &CRoRectWidget::SetTitleBarHeight, u"RoRectWidget rtbh."}};
    static const SCorner kCorners[] = {{gFourCC("rctl"), kTopLeft, u"RoRectWidget rctl."},
                                       {gFourCC("rctr"), kTopRight, u"RoRectWidget rctr."},
                                       {gFourCC("rcbl"), kBottomLeft, u"RoRectWidget rcbl."},
                                       {gFourCC("rcbr"), kBottomRight, u"RoRectWidget rcbr."}};
    const uint32_t c = uint32_t(code);
    for (const SLength& l : kLengths)
        if (l.nCode == c) {
            float v = 0;
            if (const int rc = stream->ReadReal(v))
                return CWidgetRecord::Fail(rc, l.pszFailure);
            // Going through the setter scales the stored length by the interface scale; the zeros
            // hold back rebuild and redraw while the record is being read.
            return (this->*l.pSet)(v, 0, 0);
        }
    for (const SCorner& k : kCorners)
        if (k.nCode == c) {
            int32_t n = 0;
            if (const int rc = stream->ReadInt32(n))
                return CWidgetRecord::Fail(rc, k.pszFailure);
            // Only the value 1 rounds the corner and any other squares it: 0 for the top left
            // turns the default 0xF into 0xE.
            return n == 1 ? AddCornerFlags(k.nFlag, 0, 0) : RemoveCornerFlags(k.nFlag, 0, 0);
        }
    if (c == gFourCC("rbcl")) {
        int32_t n = 0;
        if (const int rc = stream->ReadInt32(n))
            return CWidgetRecord::Fail(rc, u"RoRectWidget rbcl.");
        return SetBorderColour(CPixel(uint32_t(n)), 0, 0);
    }
    // Codes that are not about the shape belong to the base class.
    return CCoWidget::ParseResData(code, stream, holder);
}
