#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "cells/CPV2Light.h"
#include "base/CPixel.h"

// An 8-bit grey environment map as the lighting reads it: rows of nRowBytes
// bytes, at least 2 by 2 pixels (a smaller map counts as none).
struct SEnvironmentMap {
    const uint8_t* m_pBytes = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nRowBytes = 0;

    bool IsUsable() const { return m_pBytes && m_nWidth >= 2 && m_nHeight >= 2 && m_nRowBytes >= m_nWidth; }
};

// Turns a composited colour with its surface normal, gloss and metallic value
// into the displayed colour under a set of lights and an environment map.
// Reads only what it is given: any number of render jobs may light pixels with
// the same lights at once, each with its own sparkle map.
class CCellLighting {
public:
    // Lights and map are borrowed and must outlive the calls; nLights may be 0.
    CCellLighting(const CPV2Light* pLights, int32_t nLights, const SEnvironmentMap* pEnvironment);

    // The depth of a flat surface in relief units: it sets how steep a given
    // height difference looks.
    static constexpr double kFlatDepth = 112680.0;
    // The largest 16.16 channel sum; more spills into the other channels.
    static constexpr int64_t kSumLimit = 0xFFFFFF;

    // The unit normal of a relief slope (dx, dy), z away from the viewer;
    // (0, 0, -1) when the surface is flat.
    static C3RPoint Normal(double rDx, double rDy);

    // The lit colour of an opaque composite with the colour's alpha; nGloss is
    // the whole material byte 6 (0..255), nMetalWeight byte 7 plus 1 (1..256).
    // Glitter leaves glints in the sparkle pixel.
    CPixel RenderPixel(const C3RPoint& n, const C3RPoint& e, CPixel px, int32_t nGloss, int32_t nMetalWeight,
                       CPixel& pxSparkle) const;
    // The lit colour of a pixel whose alpha must survive: a highlight adds
    // white and opacity. Glints only when a sparkle pixel is given.
    CPixel RenderTransparentPixel(const C3RPoint& n, CPixel px, int32_t nGloss, int32_t nMetalWeight,
                                  CPixel* pSparkle) const;

    // Fixed-point channel sums (16 fractional bits) that pass nLimit bleed
    // into the other channels, so over-bright light runs to white.
    static void Spill(int64_t& r, int64_t& g, int64_t& b, int64_t nLimit);
    // The environment map's contribution to each channel (16.16), zero
    // without a map or for non-metallic paint.
    void EnvironmentTerm(float rEx, float rEy, const uint32_t aChannels[3], int32_t nMetalWeight,
                         int64_t aEnv[3]) const;
    // The glint a light's specular term nSpecular leaves in the sparkle pixel
    // on glitter of colour aChannels.
    static void Glint(int64_t nSpecular, const uint32_t aChannels[3], CPixel& pxSparkle);

    const CPV2Light* Lights() const { return m_pLights; }
    int32_t LightCount() const { return m_nLights; }
    // The map when there is a usable one, else null.
    const SEnvironmentMap* Environment() const
    {
        return m_pEnvironment && m_pEnvironment->IsUsable() ? m_pEnvironment : nullptr;
    }

private:
    struct SLightSums {
        int64_t m_nSpecular = 0;
        int64_t m_nDiffuse = 0;
    };
    SLightSums LightSums(const C3RPoint& n, const uint32_t aChannels[3], int32_t nGloss, int32_t nMetalWeight,
                         CPixel* pSparkle) const;
    uint32_t EnvironmentLevel(float rEx, float rEy) const;

    const CPV2Light* m_pLights;
    int32_t m_nLights;
    const SEnvironmentMap* m_pEnvironment;
};
