#pragma once
#include <cstdint>

// The painting colour: a primary and a secondary colour point and a
// metallic value, after a leading word that the colour code carries along
// without reading it. A point keeps both its RGB and its HLS form (all
// 0..1) and each setter recomputes the other form, except that a grey keeps
// the earlier hue (and black and white the earlier saturation), so that a
// picker working in HLS does not lose its hue when the user passes through
// grey.
class CColourHi {
public:
    struct CColourPoint {
        float r = 0, g = 0, b = 0, h = 0, l = 0, s = 0, a = 1;

        void SetRGB(float red, float green, float blue);
        void SetHLS(float hue, float lightness, float saturation);
        // Alpha from the pixel's top byte, then SetRGB from its channels.
        void SetPixel(uint32_t argb);
        // 0xAARRGGBB, each channel rounded half away from zero from 0..1.
        uint32_t Pixel() const;
        bool operator==(const CColourPoint&) const = default;
    };

    uint32_t m_nLeading = 0;
    CColourPoint m_cPrimary;
    CColourPoint m_cSecondary;
    float m_rMetallic = 0;

    bool operator==(const CColourHi&) const = default;
};

// Clamps a fraction into 0..1; NaN gives 0.
float ClampUnit(float v);
