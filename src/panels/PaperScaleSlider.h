#pragma once
#include "canvas/CLayer.h"

// The grain and pattern scale sliders run from 50 % to 400 % of the
// image's size; the stored setting follows the paper's scale curve.
namespace PaperScaleSlider {

constexpr float kLeast = 0.5f, kMost = 4.0f;

// The setting of a slider position (0..1).
inline float SettingAt(float position)
{
    return CLayer::PaperScaleSetting(kLeast + position * (kMost - kLeast));
}

// The slider position that shows the setting.
inline float PositionOf(float setting)
{
    const float position = (CLayer::PaperScaleFactor(setting) - kLeast) / (kMost - kLeast);
    return position < 0 ? 0 : position > 1 ? 1 : position;
}

} // namespace PaperScaleSlider
