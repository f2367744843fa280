#pragma once
#include "base/CTimer.h"
#include <cstdint>

// The easing shapes of animated values, for a phase t from 0 to 1:
// 1 smooth step, 2 overshoot (rises past 1 and settles back; p is the
// amount), 3 bias, 4 gain (p in (0, 1); 0.5 is linear), any other type linear.
float ShapeCurve(int32_t nType, float rParam, float t);

// Elapsed time runs at this rate under the overshoot curve, so an
// overshooting animation takes 1.25 times as long.
constexpr int32_t kCurveOvershoot = 2;
constexpr float kOvershootTimeScale = 0.8f;

// A value that moves from a start to an end in steps of a fixed size at a
// fixed rate, shaped by a curve; computed from the clock on each CalcVal, so
// it takes the same time however often it is asked. Owners retarget a
// running value by writing its fields: start = the current value, end = the
// new target, restart the timer, running = 1.
class CTimeStep : public gCBaseObject {
public:
    CTimeStep(float rStart, float rEnd, float rMsPerStep, float rStepSize, int fRun);

    // The shaped value for now; clears the running flag once the end is reached.
    float CalcVal();
    // The value now: CalcVal while running, else the value it stopped at.
    float Now() { return m_fRunning ? CalcVal() : m_rCurrent; }
    // Runs from the value towards the target, the timer started afresh.
    void Aim(float from, float target);
    // Stands still at the value.
    void Jump(float value);

    float m_rMsPerStep;
    float m_rStepSize;
    float m_rCurrent; // the stepped value before shaping
    float m_rEnd;
    int32_t m_fRunning;
    float m_rStart;
    CTimer m_Timer;
    int32_t m_nCurveType = 1;
    float m_rCurveParam = 0.75f;

private:
    float Finish();
};
