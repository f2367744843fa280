#pragma once
#include "base/CTimeStep.h"
#include <cstdint>

// A value that moves from a start to an end over a period: once, in a loop,
// or back and forth, optionally quantised into steps and shaped by a curve
// (mirrored on the way back). Loop and ping-pong tracks never end by themselves.
class CTimeTrack : public gCBaseObject {
public:
    // Any other repeat type holds the start value.
    enum ERepeatType : int32_t { kOnce = 0, kLoop = 1, kPingPong = 2 };

    CTimeTrack(float rStart, float rEnd, float rPeriod, float rSteps, ERepeatType eRepeat, int fRun);

    // Stores the values (the curve is kept); restarts the timer when fRun is not 0.
    void Set(float rStart, float rEnd, float rPeriod, float rSteps, ERepeatType eRepeat, int fRun);

    // The value for now; a once track clears the running flag at its end.
    float CalcVal();

    float m_rStart;
    float m_rEnd;
    float m_rPeriod;   // milliseconds
    float m_rSteps;    // quantisation levels per period; 0 or less means none
    ERepeatType m_eRepeat;
    int32_t m_fRunning;
    CTimer m_Timer;
    int32_t m_nCurveType = 1;
    float m_rCurveParam = 0.75f;

private:
    float Stop();
    // The phase 0..1 after the given number of periods; false when a once track is done.
    bool Phase(double rPeriods, float& x, bool& fReversed) const;
    bool Reached(float v) const;
};
