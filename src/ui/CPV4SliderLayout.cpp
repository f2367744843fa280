// The slider's parts laid out in code, for panes that build their content
// without layout resources.
#include "ui/CPV4Slider.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CWidgetEffectFill.h"
#include <algorithm>
#include <memory>

namespace {

constexpr float kTextSize = 12, kFieldHeight = 20, kFieldGap = 4, kGripHeight = 16, kMarkWidth = 2;
constexpr CPixel kTrackColour{0xFFFFFFFF}, kGripColour{0xFFFFFFFF}, kMarkColour{0xFF999999};
constexpr uint32_t kTrackBorder = 0xFF999999, kGripBorder = 0xFF505050;

// The track with its fill, the gradient over-effect 1 that the exclusions cut
// back to the part from the start (or the middle) to the grip.
CRoRectWidget* PlaceTrack(CWidget* area, float width, float height)
{
    const float h = CPV4Slider::kTrackHeight;
    CRoRectWidget* track =
        PlaceRoundedBox(area, CPV4Slider::kTrack, 0, (height - h) / 2, width, h, h / 2, kTrackColour, kTrackBorder);
    auto fill = std::make_unique<CWidgetEffectGradient>();
    if (!track || track->AddEffectO(fill.get(), 1, 0) != kErrNone)
        return nullptr;
    fill.release();
    CRoRectWidget* mark = PlaceRoundedBox(track, CPV4Slider::kCentreMark, (width - kMarkWidth) / 2, 0, kMarkWidth, h,
                                          0, kMarkColour);
    if (!mark)
        return nullptr;
    mark->SetVisibility(0, 0);
    return track;
}

} // namespace

int CPV4Slider::BuildWidgets(CWidget* row, float labelWidth, uint32_t pressAreaID, float trailing)
{
    if (!row)
        return kErrBadParam;
    const float width = float(row->UIWidth()) - trailing, height = float(row->UIHeight());
    const float areaWidth = std::max(width - labelWidth - kValueWidth - kFieldGap, 2 * kGripWidth);
    const float fieldX = labelWidth + areaWidth + kFieldGap, fieldY = (height - kFieldHeight) / 2;
    CWidget* area = Pressable(PlaceWidget<CWidget>(row, pressAreaID, labelWidth, 0, areaWidth, height));
    const bool made = PlaceTextLabel(row, kLabel, gCString(), 0, 0, labelWidth, height, kTextSize) && area &&
                      PlaceTrack(area, areaWidth, height) &&
                      Pressable(PlaceRoundedBox(area, kGrip, 0, (height - kGripHeight) / 2, kGripWidth, kGripHeight,
                                                3, kGripColour, kGripBorder)) &&
                      PlaceTextField(row, kValueField, fieldX, fieldY, kValueWidth, kFieldHeight, kTextSize) &&
                      Pressable(PlaceWidget<CWidget>(row, kEditButton, fieldX, fieldY, kValueWidth, kFieldHeight));
    return made ? kErrNone : kErrCreateObject;
}
