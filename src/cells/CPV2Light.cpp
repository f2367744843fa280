#include "cells/CPV2Light.h"

void CPV2Light::MakeStandard(CPV2Light aLights[kStandardCount])
{
    aLights[0] = CPV2Light{
        CPixel(0xFFFFFFFF), {-0.40202436f, 0, 0.91562897f}, {-0.7362103f, 0, 0.6767528f}, 208, 144, 208.0f, 36.0f};
    aLights[1] = CPV2Light{CPixel(0xBBFFFFFF),
                           {0.37174815f, 0.37174815f, 0.85065073f},
                           {0.63245559f, 0.63245559f, 0.44721320f},
                           255,
                           88,
                           255.0f,
                           22.0f};
}
