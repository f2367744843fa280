// What the in-window bar's colour button shows: the current colour with its
// channels in the tooltip, or, while colours come from the tracing image,
// the tracing mark over the faded colour; and the interface's tint on every
// control of the bar.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "ui/CPV2Control.h"
#include "ui/CPV5MenuBar.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include <cstdint>

namespace {

enum : int {
    kDataCurrentPixel = int(0xFF001196),
    kDataAutoTrace = int(0xFF00002F),
    kDataTraceImage = int(0xFF000030),
};
constexpr uint32_t kColouredWidget = 0x636F7767; // 'cowg'

} // namespace

gCString CPV5MenuBar::ColourTip(CPixel colour) const
{
    return m_strRedLabel + int(colour.Red()) + m_strGreenLabel + int(colour.Green()) + m_strBlueLabel +
           int(colour.Blue());
}

int CPV5MenuBar::UpdateColour(const CPixel* colour, int redraw)
{
    CPV2Control* button = GetControl(kColourButton);
    auto* swatch = button ? dynamic_cast<CCoWidget*>(button->Widget()->FindByID(kColourSwatch)) : nullptr;
    if (!swatch)
        return kErrResourceNotFound;
    uint32_t pixel = 0;
    if (colour)
        pixel = colour->m_nValue;
    else
        (void)GetBackboneData(kDataCurrentPixel, &pixel, sizeof pixel);
    // The swatch shows the colour itself, never see-through.
    const CPixel shown(pixel | 0xFF000000u);
    Recolour(swatch, shown);
    button->m_sTip = ColourTip(shown);
    swatch->InvalidateTotal(redraw);
    return kErrNone;
}

int CPV5MenuBar::UpdateTraceIndicator(const int32_t* autoTrace, int redraw)
{
    CPV2Control* button = GetControl(kColourButton);
    CWidget* indicator = button ? button->Widget()->FindByID(kTraceIndicator) : nullptr;
    CWidget* swatch = button ? button->Widget()->FindByID(kColourSwatch) : nullptr;
    if (!indicator || !swatch)
        return kErrResourceNotFound;
    int32_t on = 0;
    if (autoTrace)
        on = *autoTrace;
    else
        (void)GetBackboneData(kDataAutoTrace, &on, sizeof on);
    int64_t image = 0;
    if (on)
        (void)GetBackboneData(kDataTraceImage, &image, sizeof image);
    const bool traced = on && image;
    indicator->SetVisibility(traced ? 1 : 0, 0);
    swatch->SetOpacity(traced ? kSwatchTraced : kSwatchShown, 0);
    if (traced)
        button->m_sTip = AppString(kStrTraceNotice, 1);
    else
        UpdateColour(nullptr, 0);
    button->Widget()->InvalidateTotal(redraw);
    return kErrNone;
}

int CPV5MenuBar::UpdateMenuBarStyle()
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const CPixel tint = ui ? ui->StyleColour() : CPixel(0xFFD3FF4Cu);
    for (int i = 0; i < m_aControls.GetSize(); ++i) {
        CPV2Control* control = m_aControls[i];
        auto* coloured = dynamic_cast<CCoWidget*>(control->Widget());
        // A plain coloured widget (not a shape made from one) takes the tint as its colour.
        if (control->ControlType() == CPV2Control::kTypeBorderlessButton && coloured &&
            coloured->TypeID() == kColouredWidget)
            coloured->SetClientColour(tint, 0);
        else
            control->UpdateCustomColourItems(tint, 0);
    }
    return kErrNone;
}
