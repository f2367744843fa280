// The precise colour picker's drawing: the field and the strip of each
// picker type, and where their indicators sit.
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CColourFieldRow.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "ui/CPV3PreciseColourPane.h"
#include "ui/UIUnits.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <vector>

namespace {

using ColourFieldRow::EModel;

// The image locked for its pixels (run-length images are expanded first).
bool Lockable(CImage* image)
{
    return image && image->IsValid() && (!image->IsCompressed() || image->Decompress() == kErrNone);
}

// i of n steps as 0..1 (a single step is 1).
float Fraction(int32_t i, int32_t n) { return n > 1 ? float(i) / float(n - 1) : 1.0f; }

// Three channel rows of a picker: each either the running values or a constant.
struct SChannels {
    EModel eModel;
    // Pointers into vectors of the rendering function, in the order hue, lightness, saturation or
    // red, green, blue; the vectors must outlive the layout.
    const float* a[3];
};

} // namespace

// Only type 2 reads the colour, for its hue. The other types hold the undriven channel fixed
// (saturation 1, lightness 0.5, or 0 for red, green and blue), so their field looks the same for
// every colour.
int CPV3PreciseColourPane::RenderField(CImage* image, int32_t type, const CColourHi::CColourPoint& colour)
{
    if (!Lockable(image))
        return kErrOutOfMemory;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const int32_t w = nav.m_nWidth, h = nav.m_nHeight;
    const size_t n = size_t(w);
    // The row function takes an array for each channel, so even a constant is spread over the full
    // width.
    std::vector<float> u(n), v(n), zero(n, 0.0f), one(n, 1.0f), half(n, 0.5f), hue(n, colour.h);
    for (int32_t x = 0; x < w; ++x)
        u[size_t(x)] = Fraction(x, w);
    const SChannels layouts[] = {
        {EModel::kHLS, {u.data(), v.data(), one.data()}},  {EModel::kHLS, {u.data(), half.data(), v.data()}},
        {EModel::kHLS, {hue.data(), u.data(), v.data()}},  {EModel::kRGB, {u.data(), v.data(), zero.data()}},
        {EModel::kRGB, {u.data(), zero.data(), v.data()}}, {EModel::kRGB, {zero.data(), v.data(), u.data()}},
    };
    // The clamp keeps the index inside the table; 6 would draw layout 5, but
    // RenderMainColourPicker hands the diamond type on before it gets here.
    const SChannels& layout = layouts[std::clamp(type, 0, 5)];
    for (int32_t y = 0; y < h; ++y) {
        // Refilled in place, so the pointers in the layouts stay valid; resizing v here would
        // break them. With h = 101, row 0 holds 1, row 25 holds 0.75 and row 100 holds 0.
        std::fill(v.begin(), v.end(), 1.0f - Fraction(y, h));
        ColourFieldRow::Row(layout.eModel, layout.a[0], layout.a[1], layout.a[2],
                            reinterpret_cast<uint32_t*>(nav.Row(y)), w);
    }
    return kErrNone;
}

// Types 0 and 1 depend on the edited colour (hue with lightness, hue with saturation) and have to
// be drawn again when those change; types 2 to 5 do not read it.
int CPV3PreciseColourPane::RenderStrip(CImage* image, int32_t type, const CColourHi::CColourPoint& colour,
                                       int horizontal)
{
    if (!Lockable(image))
        return kErrOutOfMemory;
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const int32_t w = nav.m_nWidth, h = nav.m_nHeight, n = horizontal ? w : h;
    const size_t count = size_t(n);
    std::vector<float> t(count), zero(count, 0.0f), one(count, 1.0f), half(count, 0.5f), hue(count, colour.h),
        light(count, colour.l), sat(count, colour.s);
    // A vertical strip counts down from 1, since step 0 is its top row.
    for (int32_t i = 0; i < n; ++i)
        t[size_t(i)] = horizontal ? Fraction(i, n) : 1.0f - Fraction(i, n);
    const SChannels layouts[] = {
        {EModel::kHLS, {hue.data(), light.data(), t.data()}}, {EModel::kHLS, {hue.data(), t.data(), sat.data()}},
        {EModel::kHLS, {t.data(), half.data(), one.data()}},  {EModel::kRGB, {zero.data(), zero.data(), t.data()}},
        {EModel::kRGB, {zero.data(), t.data(), zero.data()}}, {EModel::kRGB, {t.data(), zero.data(), zero.data()}},
    };
    const SChannels& layout = layouts[std::clamp(type, 0, 5)];
    std::vector<uint32_t> steps(count, 0);
    // The steps are worked out once and then copied across the strip, rather than computed again
    // for each row.
    ColourFieldRow::Row(layout.eModel, layout.a[0], layout.a[1], layout.a[2], steps.data(), n);
    for (int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(nav.Row(y));
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t step = steps[size_t(horizontal ? x : y)];
            // Takes the colour from the step and the alpha from the image: 0x80123456 with step
            // 0xFFFF0000 becomes 0x80FF0000.
            row[x] = (row[x] & 0xFF000000u) | (step & 0x00FFFFFFu);
        }
    }
    return kErrNone;
}

int CPV3PreciseColourPane::RenderMainColourPicker(int redraw)
{
    // Tested before the main picker, which the diamond does not need.
    if (m_nPickerType == kDiamondType)
        return m_DiamondPicker.RenderDiamondColourPicker(m_Colour.h, redraw);
    if (!m_pMainPicker)
        return kErrBadParam;
    if (const int rc = RenderField(m_pMainPicker->Image(), m_nPickerType, m_Colour))
        return rc;
    m_pMainPicker->InvalidateClient(redraw);
    return kErrNone;
}

int CPV3PreciseColourPane::RenderVertColourPicker(int redraw)
{
    // A missing strip is an error even for the diamond type, which otherwise has nothing to draw
    // here.
    if (!m_pVertPicker)
        return kErrBadParam;
    if (m_nPickerType == kDiamondType)
        return kErrNone;
    if (const int rc = RenderStrip(m_pVertPicker->Image(), m_nPickerType, m_Colour, StripHorizontal()))
        return rc;
    m_pVertPicker->InvalidateClient(redraw);
    return kErrNone;
}

int CPV3PreciseColourPane::StripHorizontal() const
{
    // A square strip counts as vertical, and so does a missing one. Drawing, dragging and the
    // indicator all ask here, which keeps their directions the same.
    return m_pVertPicker && UIUnits::Width(m_pVertPicker) > UIUnits::Height(m_pVertPicker) ? 1 : 0;
}

// Undoes PickField and PickStrip: for type 4, red comes back as x, blue as y and green as z. Type
// 5 is served by the default.
void CPV3PreciseColourPane::IndicatorValues(const CColourHi::CColourPoint& c, int32_t type, float& x, float& y,
                                           float& z)
{
    switch (type) {
    case 0: x = c.h, y = c.l, z = c.s; break;
    case 1: x = c.h, y = c.s, z = c.l; break;
    case 2: x = c.l, y = c.s, z = c.h; break;
    case 3: x = c.r, y = c.g, z = c.b; break;
    case 4: x = c.r, y = c.b, z = c.g; break;
    default: x = c.b, y = c.g, z = c.r; break;
    }
}

int CPV3PreciseColourPane::PositionIndicators(int redraw)
{
    if (m_nPickerType == kDiamondType)
        return m_DiamondPicker.PositionIndicators(m_Colour.h, m_Colour.l, m_Colour.s, redraw);
    // The first child of each picker is taken as its indicator, so the counts are checked before
    // Child(0) is used.
    if (!m_pMainPicker || !m_pVertPicker || m_pMainPicker->ChildCount() < 1 || m_pVertPicker->ChildCount() < 1)
        return kErrBadParam;
    CWidget* mainMark = m_pMainPicker->Child(0);
    CWidget* stripMark = m_pVertPicker->Child(0);
    float x = 0, y = 0, z = 0;
    IndicatorValues(m_Colour, m_nPickerType, x, y, z);
    const float W = float(UIUnits::Width(m_pMainPicker)), H = float(UIUnits::Height(m_pMainPicker));
    const float w = float(UIUnits::Width(mainMark)), h = float(UIUnits::Height(mainMark));
    // Centres the mark on the point that DragStep would turn into the same values, hence W - 1
    // again. With W = 201, a mark 10 wide and x = 0.5, the left edge is 100 - 5 = 95.
    if (const int rc = mainMark->SetPosition(RoundToInt((W - 1) * x - w / 2), RoundToInt((H - 1) * (1 - y) - h / 2), 0))
        return rc;
    // The strip's indicator spans its full length: at 0 it sits just past the last step.
    if (StripHorizontal())
        stripMark->SetXPos(RoundToInt(float(UIUnits::Width(m_pVertPicker)) * z -
                                      float(UIUnits::Width(stripMark)) / 2),
                           0);
    else
        stripMark->SetYPos(RoundToInt(float(UIUnits::Height(m_pVertPicker)) * (1 - z) -
                                      float(UIUnits::Height(stripMark)) / 2),
                           0);
    // Both marks are moved without drawing, then each picker is invalidated once with its children
    // in their new places.
    if (redraw) {
        m_pMainPicker->InvalidateTotal(1);
        m_pVertPicker->InvalidateTotal(1);
    }
    return kErrNone;
}
