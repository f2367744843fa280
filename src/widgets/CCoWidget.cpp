/*
 * Paints a rectangle in one colour and supplies the colour, mask and record helpers that derived
 * widgets reuse. RenderArea first folds the opacity into the colour's alpha with DrawingColour,
 * then either mixes through the chosen blend mode or calls PaintRect. The setters invalidate only
 * on a real change. Records are read through ReadRecord, which hands each chunk to ParseResData.
 */
#include "widgets/CCoWidget.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "raster/CLayerMix.h"
#include "widgets/CCoWidgetRecord.h"
#include "widgets/CWidgetEffectConstructor.h"
#include "widgets/WidgetRects.h"

uint32_t CCoWidget::TypeID() const
{
    return gFourCC("cowg");
}

CCoWidget* CCoWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CCoWidget>(id, file, index, scale);
}

CCoWidget* CCoWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CCoWidget>(name, file, index, scale);
}

void CCoWidget::SetClientColour(CPixel colour, int redraw)
{
    // Invalidation is asked for without a redraw, so the redraw is passed on once below, and also
    // when the colour stays the same.
    if (colour != m_pxClientColour) {
        m_pxClientColour = colour;
        InvalidateClient(0);
    }
    if (redraw)
        PassRedraw();
}

int CCoWidget::SetBlendMode(int mode, int redraw)
{
    // The sign is tested before the cast; -1 and 28 are both refused, and the old mode stays.
    if (mode < 0 || uint32_t(mode) > kLastBlendMode)
        return kErrBadParam;
    if (mode != m_nBlendMode) {
        m_nBlendMode = mode;
        InvalidateClient(0);
    }
    if (redraw)
        PassRedraw();
    return kErrNone;
}

CPixel CCoWidget::DrawingColour(CPixel colour, uint32_t opacity, int opaqueBlit)
{
    if (opaqueBlit)
        return CPixel(colour.m_nValue | 0xFF000000u);
    // Alpha is scaled by (opacity + 1) / 256: alpha 128 at opacity 127 gives 128 * 128 / 256 = 64,
    // and opacity 255 leaves alpha unchanged. Clamping to 255 keeps the product of a 24-bit value
    // and at most 256 within 32 bits.
    const uint32_t alpha = ((colour.m_nValue >> 8) * (std::min(opacity, 255u) + 1)) & 0xFF000000u;
    return CPixel(alpha | (colour.m_nValue & 0xFFFFFF));
}

void CCoWidget::PaintRect(CImNav& nav, CPixel colour)
{
    // At alpha 255 nothing underneath shows through, so a plain fill can replace the blend call
    // for each pixel.
    if (colour.Alpha() == 255) {
        nav.Fill(colour);
        return;
    }
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            CPixel::m_pBlendProc(row + x, colour);
    }
}

int CCoWidget::RenderArea(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    CImNav nav(image, &rect);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const CPixel c = DrawingColour(m_pxClientColour, opacity, OpaqueBlit());
    // The locked area is both the source and the destination of the mix. Of Mix's results only
    // kErrOutOfMemory is passed on; others count as success.
    if (m_nBlendMode != 0)
        return CLayerMix::Mix(&nav, c, &nav, m_nBlendMode) == kErrOutOfMemory ? kErrOutOfMemory : kErrNone;
    PaintRect(nav, c);
    return kErrNone;
}

int CCoWidget::OpaquePixel(gCPoint&)
{
    return Opacity() >= OpaqueThreshold();
}

int CCoWidget::FillAlpha(CImage8* mask, int32_t w, int32_t h, uint8_t value)
{
    // A missing, invalid or compressed mask is left alone and counts as success.
    if (!mask || !mask->IsValid() || mask->IsCompressed())
        return kErrNone;
    const gCRect r{0, 0, std::min(mask->Width(), w), std::min(mask->Height(), h)};
    if (IsEmptyArea(r))
        return kErrNone;
    const gCPoint origin = mask->Origin();
    // The origin is zeroed while the navigator is built so that r, which starts at 0,0, addresses
    // the mask's own top-left corner. It is restored before the lock check, so a failed lock keeps
    // the origin too. A 100 x 40 mask and a 60 x 50 widget share 60 x 40.
    mask->SetOrigin(gCPoint{0, 0});
    CImNav8 nav(mask, &r);
    mask->SetOrigin(origin);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    nav.Fill(value);
    return kErrNone;
}

int CCoWidget::GetAlpha(CImage8* mask)
{
    // Uses the client colour's own alpha; the widget's opacity is not multiplied in.
    return FillAlpha(mask, Width(), Height(), OpaqueBlit() ? 255 : uint8_t(m_pxClientColour.Alpha()));
}

int CCoWidget::SetFromResData(gCFile* file)
{
    return ReadRecord(file, [this](int code, gCMemFile* stream, CWidgetDataHolder* holder) {
        return ParseResData(code, stream, holder);
    });
}

int CCoWidget::ParseResData(int code, gCMemFile* stream, CWidgetDataHolder* holder)
{
    struct SEffectChunk {
        uint32_t nCode;
        const char16_t* pszFailure;
    };
    static const SEffectChunk kEffects[] = {
        {gFourCC("brde"), u"Widget border effect failed."}, {gFourCC("ctot"), u"Widget cutout effect failed."},
        {gFourCC("glow"), u"Widget glow effect failed."},   {gFourCC("grdf"), u"Widget gradient effect failed."},
        {gFourCC("shad"), u"Widget shadow effect failed."}};
    const uint32_t c = uint32_t(code);
    if (c == gFourCC("colr")) {
        int32_t n = 0;
        if (const int rc = stream->ReadInt32(n))
            return CWidgetRecord::Fail(rc, u"CoWidget colr.");
        m_pxClientColour = CPixel(uint32_t(n));
        return kErrNone;
    }
    for (const SEffectChunk& e : kEffects)
        if (e.nCode == c) {
            // The effect is built from the stream and given this widget; a false result is
            // reported with the chunk's own text and ends as kErrResourceRead.
            if (CWidgetEffectConstructor::ConstructEffect(code, this, stream))
                return kErrNone;
            gCString text;
            text = e.pszFailure;
            ReportError(kErrCreateObject, text);
            return kErrResourceRead;
        }
    return CWidget::ParseResData(code, stream, holder);
}
