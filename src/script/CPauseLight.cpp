/*
 * Drives a widget's opacity from a time track: Start installs Heart as the widget's heartbeat with
 * this object as its user pointer, so the object must live until Stop removes it.
 */
#include "script/CPauseLight.h"
#include "base/ErrorCodes.h"
#include "raster/CColourSpace.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>

void CPauseLight::Start(CWidget* light)
{
    m_Track.m_Timer.StartTimer();
    m_Track.m_fRunning = 1;
    if (light)
        light->SetHeartbeat(&Heart, this);
}

void CPauseLight::Stop(CWidget* light)
{
    if (!light)
        return;
    light->SetHeartbeat(nullptr, nullptr);
    light->SetOpacity(0, 1);
}

CPixel CPauseLight::ColourFor(CPixel tint)
{
    float h = 0, l = 0, s = 0;
    CColourSpace::RGBtoHLS(float(tint.Red()) / 255.0f, float(tint.Green()) / 255.0f, float(tint.Blue()) / 255.0f, h, l, s);
    // Both values must exceed 0.2: the dark blue 0xFF000040 has a lightness of about 0.125 and
    // gives the grey.
    return l > 0.2f && s > 0.2f ? tint : CPixel(0xFFD0D0D0);
}

int CPauseLight::Heart(void* user, CWidget* widget)
{
    CTimeTrack& track = static_cast<CPauseLight*>(user)->m_Track;
    const float value = track.m_fRunning ? track.CalcVal() : track.m_rEnd;
    const uint32_t opacity = uint32_t(std::max(0L, std::lround(value)));
    if (opacity != widget->Opacity())
        widget->SetOpacity(opacity, 1);
    return kErrNone;
}
