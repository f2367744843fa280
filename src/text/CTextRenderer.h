#pragma once
#include <array>
#include <cstdint>

// Renders text into images; its gamma table shapes the coverage of glyph edges.
class CTextRenderer {
public:
    static void BuildGammaLUT(float gamma);
    static uint8_t Gamma(uint8_t coverage) { return m_aGammaLUT[coverage]; }

private:
    static std::array<uint8_t, 256> m_aGammaLUT;
};
