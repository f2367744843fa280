#pragma once
#include <cmath>

// Musical pitch as a playback speed.
class CMusic {
public:
    // Semitones from a sound's own pitch; 0 plays it as recorded.
    enum ENote : int { kOwnPitch = 0 };

    // 10^(n × log10(2)/12), so twelve steps double the speed.
    static float FrequencyMultiplier(ENote n) { return float(std::pow(10.0, double(n) * 0.025085834165414173)); }
};
