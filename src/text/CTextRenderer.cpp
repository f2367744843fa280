#include "text/CTextRenderer.h"
#include <cmath>

std::array<uint8_t, 256> CTextRenderer::m_aGammaLUT{};

void CTextRenderer::BuildGammaLUT(float gamma) {
    if (!(gamma > 0))
        gamma = 1.0f;
    for (int i = 0; i < 256; ++i)
        m_aGammaLUT[i] = uint8_t(std::lround(255.0 * std::pow(i / 255.0, 1.0 / gamma)));
}
