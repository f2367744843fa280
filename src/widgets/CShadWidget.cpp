/*
 * Draws a soft shadow by blending the client colour over the target, with each pixel's alpha taken
 * from one table entry for its column and one for its row. Setters and size changes just raise a
 * dirty flag. RenderArea rebuilds the tables through RebuildLUT when it finds the flag up, then
 * reads them by local position. Resource records end in the same virtual setters as calls from
 * code, so a subclass that overrides one sees both.
 */
#include "widgets/CShadWidget.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "raster/CImNav.h"
#include "widgets/CCoWidgetRecord.h"
#include "widgets/GaussianProfile.h"

CShadWidget::CShadWidget()
{
    m_pxClientColour = CPixel(0xFF000000);
}

uint32_t CShadWidget::TypeID() const
{
    return gFourCC("shwg");
}

CShadWidget* CShadWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CShadWidget>(id, file, index, scale);
}

CShadWidget* CShadWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CShadWidget>(name, file, index, scale);
}

int CShadWidget::Changed(int redraw)
{
    m_fLUTDirty = 1;
    InvalidateClient(redraw);
    return kErrNone;
}

int CShadWidget::SetShadowLocation(uint32_t bits, int redraw)
{
    m_nShadowLocation = bits;
    return Changed(redraw);
}

int CShadWidget::AddShadowLocation(uint32_t bits, int redraw)
{
    m_nShadowLocation |= bits;
    return Changed(redraw);
}

int CShadWidget::ClearShadowLocation(uint32_t bits, int redraw)
{
    m_nShadowLocation &= ~bits;
    return Changed(redraw);
}

int CShadWidget::SetShadowRadius(float radius, int redraw)
{
    m_rShadowRadius = radius;
    return Changed(redraw);
}

// The tables hold one entry per column and per row, so after a resize they have the wrong length
// until RebuildLUT has run.
int CShadWidget::SizeChanged()
{
    m_fLUTDirty = 1;
    return kErrNone;
}

void CShadWidget::FillTable(float* p, int32_t n, bool nearEnd, bool farEnd) const
{
    // A radius of 0 still counts as a given radius; just negative values choose the automatic
    // falloff.
    if (m_rShadowRadius < 0)
        GaussianProfile::FillAutomatic(p, n, nearEnd, farEnd);
    else
        GaussianProfile::FillRadius(p, n, m_rShadowRadius, nearEnd, farEnd);
}

int CShadWidget::RebuildLUT()
{
    const int32_t W = Width(), H = Height();
    // An empty widget returns success with the dirty flag still up, which RenderArea uses to tell
    // this case apart.
    if (W <= 0 || H <= 0)
        return kErrNone;
    // If either table cannot be had, the flag stays up and the next drawing tries again.
    if (!m_lutHorizontal.Resize(uint64_t(W), 1) || !m_lutVertical.Resize(uint64_t(H), 1))
        return kErrOutOfMemory;
    FillTable(m_lutHorizontal.m_pData, W, m_nShadowLocation & kLeft, m_nShadowLocation & kRight);
    FillTable(m_lutVertical.m_pData, H, m_nShadowLocation & kTop, m_nShadowLocation & kBottom);
    m_fLUTDirty = 0;
    return kErrNone;
}

// The tables are indexed by local coordinates: only the part of the area
// inside the widget is drawn.
int CShadWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    if (m_fLUTDirty)
        if (const int rc = RebuildLUT())
            return rc;
    // Still dirty after a successful rebuild means the widget is empty, so there are no tables to
    // read.
    if (m_fLUTDirty)
        return kErrNone;
    // Clipping to the widget keeps the table indexes within 0 to Width() - 1 and 0 to Height() -
    // 1.
    const gCRect inside{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, Width()),
                        std::min(rect.bottom, Height())};
    CImNav nav(image, &inside);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    // The navigator's locked rectangle may start further in than the one asked for, so the table
    // offsets come from it, with the image's origin taken off.
    const int32_t x0 = nav.m_rcLock.left - image->Origin().x, y0 = nav.m_rcLock.top - image->Origin().y;
    const uint32_t rgb = m_pxClientColour.m_nValue & 0xFFFFFF;
    for (int32_t row = 0; row < nav.m_nHeight; ++row) {
        const float vy = m_lutVertical.m_pData[y0 + row] * float(opacity);
        CPixel* p = nav.Row(row);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            // With opacity 255 and both entries 0.5, vy is 127.5 and v is 63.75, which rounds to
            // an alpha of 64.
            const float v = m_lutHorizontal.m_pData[x0 + x] * vy;
            CPixel::m_pBlendProc(p + x, CPixel((uint32_t(int32_t(v + 0.5f)) << 24) | rgb));
        }
    }
    return kErrNone;
}

int CShadWidget::SetFromResData(gCFile* file)
{
    return ReadRecord(file, [this](int code, gCMemFile* stream, CWidgetDataHolder* holder) {
        return ParseResData(code, stream, holder);
    });
}

int CShadWidget::ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder)
{
    struct SSide {
        uint32_t nCode;
        uint32_t nBit;
        const char16_t* pszFailure;
    };
    static const SSide kSides[] = {{gFourCC("swst"), kTop, u"ShadWidget swst."},
                                   {gFourCC("swsb"), kBottom, u"ShadWidget swsb."},
                                   {gFourCC("swsl"), kLeft, u"ShadWidget swsl."},
                                   {gFourCC("swsr"), kRight, u"ShadWidget swsr."}};
    const uint32_t c = uint32_t(code);
    for (const SSide& side : kSides)
        if (side.nCode == c) {
            int32_t n = 0;
            if (const int rc = stream->ReadInt32(n))
                return CWidgetRecord::Fail(rc, side.pszFailure);
            // Any value other than 1 clears the side, so a record can also take away the default
            // bottom shadow.
            return n == 1 ? AddShadowLocation(side.nBit, 0) : ClearShadowLocation(side.nBit, 0);
        }
    if (c == gFourCC("swrd")) {
        float r = 0;
        if (const int rc = stream->ReadReal(r))
            return CWidgetRecord::Fail(rc, u"ShadWidget swrd.");
        return SetShadowRadius(r, 1);
    }
    return CCoWidget::ParseResData(code, stream, holder);
}
