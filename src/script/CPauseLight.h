#pragma once
#include "base/CPixel.h"
#include "base/CTimeTrack.h"

class CWidget;

// The small light of a script strip that pulses while the script or the
// recording is paused and is out otherwise.
class CPauseLight {
public:
    void Start(CWidget* light);
    void Stop(CWidget* light);
    // The light's colour for the interface tint: the tint, or light grey when
    // the tint is too dark or too grey to show.
    static CPixel ColourFor(CPixel tint);

private:
    static int Heart(void* user, CWidget* widget);
    CTimeTrack m_Track{0.0f, 140.0f, 1000.0f, 200.0f, CTimeTrack::kPingPong, 1};
};
