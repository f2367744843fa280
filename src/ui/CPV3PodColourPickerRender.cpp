// The main colour picker's drawing: the main curve and the outer arc for
// each picker type, the indicators, the colour sample and the metallic
// slider's fill and label.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "text/CTxWidget.h"
#include "ui/CDiamondPicker.h"
#include "ui/CPV3PodColourPicker.h"
#include "ui/UIUnits.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <cmath>
#include <new>

namespace {

using Source = CQuarterField::ESource;
using ColourFieldRow::EModel;
constexpr Source A = Source::kAngle, U = Source::kRadius, C = Source::kConstant;
constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kLabelID = 0x74657874u; // 'text'

} // namespace

// Each component, in the order hue, lightness, saturation or red, green, blue, takes the angle,
// the radius or a constant from the last triple. Type 1, for instance, runs hue along the angle
// and saturation along the radius at a lightness of 0.5. PickOnCurve reads the same layout back.
CQuarterField::SRecipe CPV3PodColourPicker::MainRecipe(int type, float hue)
{
    switch (type) {
    case 0: return {EModel::kHLS, {A, U, C}, {0, 0, 1}};
    case 1: return {EModel::kHLS, {A, C, U}, {0, 0.5f, 0}};
    case 2: return {EModel::kHLS, {C, A, U}, {hue, 0, 0}};
    case 3: return {EModel::kRGB, {A, U, C}, {0, 0, 0}};
    case 4: return {EModel::kRGB, {A, C, U}, {0, 0, 0}};
    default: return {EModel::kRGB, {C, U, A}, {0, 0, 0}};
    }
}

// The arc varies the one component that the main curve of the same mode leaves out. Modes 0 and 1
// take their constants from the current colour; from 2 up the constants are fixed.
CQuarterField::SRecipe CPV3PodColourPicker::ArcRecipe(int mode, const float (&hls)[3])
{
    switch (mode) {
    case 0: return {EModel::kHLS, {C, C, A}, {hls[0], hls[1], 0}};
    case 1: return {EModel::kHLS, {C, A, C}, {hls[0], 0, hls[2]}};
    case 2: return {EModel::kHLS, {A, C, C}, {0, 0.5f, 1}};
    case 3: return {EModel::kRGB, {C, C, A}, {0, 0, 0}};
    case 4: return {EModel::kRGB, {C, A, C}, {0, 0, 0}};
    default: return {EModel::kRGB, {A, C, C}, {0, 0, 0}};
    }
}

int CPV3PodColourPicker::RenderMain(int redraw)
{
    if (m_fCustomPicker)
        return kErrNone;
    float hls[3] = {};
    GetBackboneData(kDataMainHLS, hls, sizeof hls);
    if (m_nPickerType == kDiamondType)
        return m_pDiamondPicker ? m_pDiamondPicker->RenderDiamondColourPicker(hls[0], redraw) : int(kErrNone);
    if (!m_pMainCurve || !m_pMainCurve->Image())
        return kErrNone;
    CImage* image = m_pMainCurve->Image();
    // PickOnCurve uses this radius too, rounded, so a change to one needs the other.
    const float k = kCurveInner * Scale();
    m_MainField.Build(image->Width(), image->Height(), k - 2, float(image->Width()), k);
    if (m_MainField.Render(image, MainRecipe(m_nPickerType, hls[0])) != kErrNone)
        return kErrInvalidObject;
    // Only the lightness and saturation type follows the current colour.
    if (m_nPickerType != 2)
        m_pMainCurve->CompressImage();
    m_pMainCurve->InvalidateClient(redraw);
    return kErrNone;
}

int CPV3PodColourPicker::RenderOuterArc(int redraw)
{
    const int mode = Mode();
    if (mode == kDiamondType || !m_pOuterArc || !m_pOuterArc->Image())
        return kErrNone;
    float hls[3] = {};
    GetBackboneData(kDataMainHLS, hls, sizeof hls);
    CImage* image = m_pOuterArc->Image();
    m_ArcField.Build(image->Width(), image->Height(), kArcInner, float(image->Width()), kArcInner);
    if (m_ArcField.Render(image, ArcRecipe(mode, hls)) != kErrNone)
        return kErrInvalidObject;
    // These modes do not depend on the current colour, whereas 0 and 1 are drawn from it.
    if (mode >= 2)
        m_pOuterArc->CompressImage();
    m_pOuterArc->InvalidateClient(redraw);
    return kErrNone;
}

int CPV3PodColourPicker::PositionIndicators(int redraw)
{
    if (!m_pMainIndicator || !m_pArcIndicator)
        return kErrInvalidObject;
    const CColourHi record = ReadRecord();
    const CColourHi::CColourPoint& c = record.m_cPrimary;
    const int mode = Mode();
    if (mode == kDiamondType)
        return m_pDiamondPicker ? m_pDiamondPicker->PositionIndicators(c.h, c.l, c.s, redraw) : int(kErrNone);
    // One row per mode: the value along the main curve's angle, the one along its radius, then the
    // one on the arc. Mode 5 puts blue on the angle, green on the radius and red on the arc, as
    // PickOnCurve does.
    const float values[6][3] = {{c.h, c.l, c.s}, {c.h, c.s, c.l}, {c.l, c.s, c.h},
                                {c.r, c.g, c.b}, {c.r, c.b, c.g}, {c.b, c.g, c.r}};
    const float (&v)[3] = values[mode];
    if (m_pMainCurve) {
        const float w = float(UIUnits::Width(m_pMainCurve));
        // The reverse of PickOnCurve, in UI units, so kCurveInner is not scaled. An angle value of
        // 0 lies on the bottom row and 1 on the right column; the radius grows from the inner
        // edge. Half the indicator's size is taken off below to centre it on the point.
        const float theta = v[0] * kPi / 2, rho = v[1] * (w - 1 - kCurveInner) + kCurveInner;
        const gCPoint at = UIUnits::Position(m_pMainCurve);
        const float iw = float(UIUnits::Width(m_pMainIndicator)), ih = float(UIUnits::Height(m_pMainIndicator));
        if (const int rc = m_pMainIndicator->SetPosition(
                RoundToInt(float(at.x) + (w - 1) - std::cos(theta) * rho - iw / 2),
                RoundToInt(float(at.y) + (w - 1) - std::sin(theta) * rho - ih / 2), 0))
            return rc;
    }
    if (m_pOuterArc) {
        const float w2 = float(UIUnits::Width(m_pOuterArc));
        // Halfway across the band: an outer radius of 100 and an inner one of 80 would give 90.
        const float theta = v[2] * kPi / 2, rho = (w2 - kArcInner) / 2 + kArcInner;
        const float iw = float(UIUnits::Width(m_pArcIndicator)), ih = float(UIUnits::Height(m_pArcIndicator));
        m_pArcIndicator->SetPosition(RoundToInt((w2 - 1) - std::cos(theta) * rho - iw / 2) + 10,
                                     RoundToInt((w2 - 1) - std::sin(theta) * rho - ih / 2) + 10, 0);
    }
    // Both moves were made without a redraw, so one pass over the background shows them together.
    if (redraw && m_pBackground)
        m_pBackground->PassRedraw();
    return kErrNone;
}

int CPV3PodColourPicker::UpdateColourSamples(uint32_t pixel, int redraw)
{
    // Zero stands for no colour given, so the main one is fetched; opaque black, 0xFF000000, still
    // counts as given.
    if (pixel == 0)
        GetBackboneData(kDataMainPixel, &pixel, sizeof pixel);
    // The alpha is forced to full, so 0x00336699 shows as 0xFF336699.
    if (auto* sample = dynamic_cast<CCoWidget*>(m_pColourSample))
        sample->SetClientColour(CPixel(pixel | 0xFF000000u), 0);
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}

gCString CPV3PodColourPicker::MetallicLabel(float metallic)
{
    gCString label = AppString(kStrMetallic);
    if (IsMissingText(label))
        label = gCString();
    gCString number;
    // A metallic value of 0.256 rounds to 26, so a space, 26 and the percent sign follow the label
    // text.
    number = u" ";
    number += int(RoundToInt(100 * metallic));
    gCString percent;
    percent = u"%";
    return label + number + percent;
}

int CPV3PodColourPicker::RenderMetallicPercent(float metallic, int redraw)
{
    if (!m_pMetalSlider)
        return kErrNone;
    if (auto* label = dynamic_cast<CTxWidget*>(m_pMetalSlider->FindByID(kLabelID)))
        label->SetText(MetallicLabel(metallic), 0, 0);
    // The filled part of the slider: a texture whose soft edge narrows outward.
    auto* texture = dynamic_cast<CWidgetEffectTexture*>(m_pMetalSlider->EffectBetween(0));
    // Made on the first call and found again as the slider's effect on later ones. m_pMetalTexture
    // keeps the mask itself, which is rewritten on each call.
    if (!texture) {
        texture = new (std::nothrow) CWidgetEffectTexture;
        auto* image = new (std::nothrow) CImage8(m_pMetalSlider->Width(), m_pMetalSlider->Height());
        if (!texture || !image || !image->IsValid()) {
            delete texture;
            delete image;
            return kErrInvalidObject;
        }
        texture->SetTexture(image, 0);
        m_pMetalTexture = image;
        texture->SetColour(CPixel(0xFF000000u), 0);
        texture->Opacity(77, 0);
        if (m_pMetalSlider->AddEffectB(texture, 0, 0) != kErrNone) {
            delete texture;
            return kErrInvalidObject;
        }
    }
    CImNav8 nav(m_pMetalTexture);
    if (!nav.m_fLocked)
        return kErrInvalidObject;
    const float w = float(nav.m_nWidth), inner = kSliderInner * Scale() - 2;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        uint8_t* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const float dx = float(nav.m_nWidth - 1 - x), dy = float(nav.m_nHeight - 1 - y);
            const float d2 = dx * dx + dy * dy;
            // Squares are compared to spare the root for pixels outside the ring, which keep what
            // the mask held.
            if (d2 < inner * inner || d2 > w * w)
                continue;
            const float d = std::sqrt(d2), a = std::atan2(dy, dx) / kPi * 2;
            // Half the width of the soft edge, in angle units: 0.008 / e, about 0.0029, at the
            // outer radius and about 0.0049 at half that radius.
            const float half = 0.008f / std::exp(d / w);
            // Full below the edge, empty above it and a linear ramp between: a quarter of the way
            // through the ramp, 255 - 64 gives 191.
            row[x] = a < metallic - half   ? 255
                     : a > metallic + half ? 0
                                           : uint8_t(255 - RoundToInt((a - (metallic - half)) * 255 / (2 * half)));
        }
    }
    // The mask is unlocked before the effect is told that it changed.
    nav.Unlock();
    texture->WidgetChanged();
    m_pMetalSlider->InvalidateClient(redraw);
    return kErrNone;
}
