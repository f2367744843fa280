#pragma once
#include <cstdint>

// What the current colour takes of a sampled colour: its hue, lightness and
// saturation each on their own, and the metal value.
struct CSampledColour {
    int32_t m_fHue = 1;
    int32_t m_fLightness = 1;
    int32_t m_fSaturation = 1;
    int32_t m_fMetal = 1;

    // All three colour parts: the sample replaces the current colour whole.
    bool TakesWholeColour() const { return m_fHue && m_fLightness && m_fSaturation; }
    // The current colour (hue, lightness, saturation, each 0..1) after the
    // sample's parts are taken. A grey or a black or white sample has no
    // hue to give, and black or white no saturation; a sample that brings
    // lightness to a black or white current colour also clears its hue and
    // saturation, which had no meaning there.
    void Merge(const float sample[3], float current[3]) const;
};
