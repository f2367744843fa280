/*
 * Draws the colour pickers' shapes straight into image pixels and maps presses back to colours.
 * The Shape functions and RingAlpha write alpha first; the Render functions then colour the pixels
 * whose alpha is not 0, so an image must be shaped before it is rendered. EachRow does the
 * checking, decompressing and locking for the functions that work on 32-bit rows. RenderDiamond
 * and PickDiamond use the same column geometry, and a change to one must be made in the other or
 * presses will pick colours other than those shown.
 */
#include "ui/ColourPickerDrawing.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CColourFieldRow.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "ui/CPV3Control.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace ColourPickerDrawing {

namespace {

using ColourFieldRow::EModel;

float Coverage(float v) { return std::clamp(v, 0.0f, 1.0f); }

uint8_t AlphaByte(float coverage) { return uint8_t(RoundToInt(Coverage(coverage) * 255.0f)); }

// Rows of a 32-bit image as words; fn(row, y, width).
template <class Fn>
int EachRow(CImage* image, Fn fn)
{
    if (!image || !image->IsValid())
        return kErrBadParam;
    // Decompression has to come before the navigator, which works on the plain rows.
    if (image->IsCompressed() && image->Decompress() != kErrNone)
        return kErrInvalidObject;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrInvalidObject;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        fn(reinterpret_cast<uint32_t*>(nav.Row(y)), y, nav.m_nWidth);
    return kErrNone;
}

// Pixels with alpha 0 get no colour: the rows draw into a copy first.
void KeepTransparent(const std::vector<uint32_t>& before, uint32_t* row, int32_t n)
{
    for (int32_t x = 0; x < n; ++x)
        if ((before[size_t(x)] >> 24) == 0)
            row[x] = before[size_t(x)];
}

void Grey(uint32_t* row, int32_t n)
{
    // The alpha byte is kept and only the colour is replaced; pixels with alpha 0 are skipped.
    for (int32_t x = 0; x < n; ++x)
        if (row[x] >> 24)
            row[x] = (row[x] & 0xFF000000u) | kTraceGrey;
}

} // namespace

int ShapeQuarterRing(CImageBase* image, float inner, float outer)
{
    if (!image || !image->IsValid())
        return kErrBadParam;
    if (image->IsCompressed() && image->Decompress() != kErrNone)
        return kErrInvalidObject;
    const int32_t w = image->Width(), h = image->Height();
    const bool mask = image->BitsPerPixel() == 8;
    CImNavBase nav(image, nullptr);
    if (!nav.m_fLocked)
        return kErrInvalidObject;
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = nav.RowAddress(y);
        for (int32_t x = 0; x < w; ++x) {
            const float d = std::sqrt(float((w - 1 - x) * (w - 1 - x) + (h - 1 - y) * (h - 1 - y)));
            // The half pixel centres the soft edge on the radius. With outer 10, a distance of 9.5
            // gives full cover, 10 gives a half and 10.5 none. A negative inner radius drops the
            // inner edge, which fills the middle.
            const float cover = Coverage(outer - d + 0.5f) * (inner < 0 ? 1.0f : Coverage(d - inner + 0.5f));
            (mask ? row[x] : row[4 * x + 3]) = AlphaByte(cover);
        }
    }
    return kErrNone;
}

int RingAlpha(CImageBase* image, float outer, float inner)
{
    if (!image || !image->IsValid())
        return kErrBadParam;
    if (image->IsCompressed() && image->Decompress() != kErrNone)
        return kErrInvalidObject;
    {
        // The block ends the navigator's life before CreateAlphaCircle is given the same image.
        CImNavBase nav(image, nullptr);
        if (!nav.m_fLocked)
            return kErrInvalidObject;
        // The last byte of a pixel is cleared: byte 3 at 32 bits, and the single byte of an 8-bit
        // mask.
        const int32_t step = image->BitsPerPixel() / 8;
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.RowAddress(y)[x * step + step - 1] = 0;
    }
    return CPV3Control::CreateAlphaCircle(image, outer, inner);
}

int ShapeDiamond(CImage* image, float r)
{
    return EachRow(image, [&](uint32_t* row, int32_t y, int32_t w) {
        const float b = (float(y) - float(image->Height() - 1) / 2) * 0.70710677f;
        for (int32_t x = 0; x < w; ++x) {
            const float a = (float(x) - float(w - 1) / 2) * 0.70710677f;
            // With a and b scaled by 1/√2, the larger of the two equals (|dx| + |dy|) / √2, which
            // is constant along a diamond's edge. For r = 10, a value of 10.25 gives alpha 255 -
            // 64 = 191, and anything above 11 gives 0.
            const float m = std::max(std::fabs(a - b), std::fabs(a + b));
            const uint32_t alpha = m > r + 1 ? 0u : m < r ? 255u : uint32_t(std::clamp(255 - RoundToInt((m - r) * 255), 0, 255));
            row[x] = alpha << 24 | 0x808080u;
        }
    });
}

int RenderDiamond(CImage* image, float hue, float c, int greyed)
{
    std::vector<float> hues, lights, sats;
    std::vector<uint32_t> before;
    return EachRow(image, [&](uint32_t* row, int32_t y, int32_t w) {
        if (greyed)
            return Grey(row, w);
        hues.assign(size_t(w), hue);
        lights.resize(size_t(w));
        sats.resize(size_t(w));
        const float dy = float(y) - float(image->Height() - 1) / 2;
        for (int32_t i = 0; i < w; ++i) {
            const float x = std::clamp((float(i) - float(w - 1) / 2) / c, -1.0f, 1.0f);
            // Half the height of the diamond in this column. For c = 50 and 25 pixels right of the
            // centre, x is 0.5 and n is 25; 12.5 pixels above the centre, v is -0.5, so lightness
            // and saturation are both 0.75.
            const float n = (1 - std::fabs(x)) * c;
            // A column of no height (the corners) has no inside: above or below.
            const float v = n < 0.00001f ? (dy >= 0 ? 1.0f : -1.0f) : std::clamp(dy / n, -1.0f, 1.0f);
            lights[size_t(i)] = x * 0.5f + 0.5f;
            sats[size_t(i)] = 1 - (v * 0.5f + 0.5f);
        }
        before.assign(row, row + w);
        ColourFieldRow::Row(EModel::kHLS, hues.data(), lights.data(), sats.data(), row, w);
        KeepTransparent(before, row, w);
    });
}

int RenderHueRing(CImage* image, float (*hueAt)(float dx, float dy), int greyed)
{
    std::vector<float> hues, lights, sats;
    std::vector<uint32_t> before;
    return EachRow(image, [&](uint32_t* row, int32_t y, int32_t w) {
        if (greyed)
            return Grey(row, w);
        hues.resize(size_t(w));
        lights.assign(size_t(w), 0.5f);
        sats.assign(size_t(w), 1.0f);
        const float dy = float(y) - float(image->Height() - 1) / 2;
        for (int32_t i = 0; i < w; ++i)
            hues[size_t(i)] = hueAt(float(i) - float(w - 1) / 2, dy);
        before.assign(row, row + w);
        ColourFieldRow::Row(EModel::kHLS, hues.data(), lights.data(), sats.data(), row, w);
        KeepTransparent(before, row, w);
    });
}

SDiamondPick PickDiamond(float dx, float dy, float c)
{
    float x = std::clamp(dx / c, -1.0f, 1.0f);
    const float n = (1 - std::fabs(x)) * c;
    // Unlike in RenderDiamond, v is not clamped yet, because a size of 1 or more is what marks a
    // press on or beyond the edge.
    const float v = n < 0.00001f ? (dy >= 0 ? 1.0f : -1.0f) : dy / n;
    float distance = 0;
    if (std::fabs(v) >= 1) {
        // Onto the edge from the vertical corner (0, vy) to the horizontal one (hx, 0).
        const float vy = dy > 0 ? c : -c, hx = dx > 0 ? c : -c;
        const float divisor = hx * hx + vy * vy;
        // For c = 50 and a press at (30, 40), t is (500 + 1500) / 5000 = 0.4, so the lightness
        // becomes 0.7 and the saturation 0.
        const float t = divisor == 0 ? 0.0f : std::clamp(((dy - vy) * -vy + dx * hx) / divisor, 0.0f, 1.0f);
        x = dx > 0 ? t : -t;
        // Measured straight up or down in the pressed column, not to the projected point: in the
        // same example 40 - 20 = 20.
        distance = std::max(0.0f, std::fabs(dy) - n);
    }
    return SDiamondPick{x * 0.5f + 0.5f, 1 - (std::clamp(v, -1.0f, 1.0f) * 0.5f + 0.5f), distance};
}

CImWidget* MakeMarker(CWidget* parent, float scale, int& rc)
{
    rc = kErrCreateObject;
    if (!parent)
        return nullptr;
    auto marker = std::unique_ptr<CImWidget>(new (std::nothrow) CImWidget);
    if (!marker)
        return nullptr;
    marker->SetUIScale(scale, 0);
    marker->SetVisibility(1, 0);
    marker->SetActive(0);
    // The image needs its size before RingAlpha can shape it. Either failure leaves its code in
    // rc, and the unique_ptr frees the marker.
    if ((rc = marker->SetSize(8, 8, 0)) || (rc = RingAlpha(marker->Image(), 1.0f, 0.9f)))
        return nullptr;
    marker->SetPosition(parent->UIWidth() / 2 - 4, parent->UIHeight() / 2 - 4, 0);
    // The shadow is optional: if it cannot be made or attached, the marker goes on without it, and
    // an unattached shadow is deleted here.
    if (auto* shadow = new (std::nothrow) CWidgetEffectShadow) {
        shadow->ShadowOffset(gCPoint{1, 1}, 0);
        shadow->Opacity(220, 0);
        if (marker->AddEffectU(shadow, 0, 0) != kErrNone)
            delete shadow;
    }
    if ((rc = parent->AddChild(marker.get(), 0))) {
        // The marker is detached without being deleted because the unique_ptr still owns it and
        // frees it on return. On success the pointer is released, leaving the marker with its
        // parent.
        parent->RemoveChildNoDelete(marker.get(), 0);
        return nullptr;
    }
    return marker.release();
}

// The half size is a whole number, so a size of 9 takes off 4: centred on 20, it starts at 16.
int32_t Centred(float at, int32_t size) { return RoundToInt(at - float(size / 2)); }

} // namespace ColourPickerDrawing
