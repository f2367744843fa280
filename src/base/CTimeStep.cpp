/*
 * Turns elapsed time into an eased value: CalcVal counts whole steps from the start, takes the
 * share of the distance covered as a phase and bends it with ShapeCurve. Aim resets the start and
 * the clock together, because the steps are counted from both.
 */
#include "base/CTimeStep.h"
#include "base/gMaths.h"
#include <cmath>

float ShapeCurve(int32_t nType, float rParam, float t)
{
    switch (nType) {
    case 1:
        return t * t * (3.0f - 2.0f * t);
    case kCurveOvershoot:
        return Overshoot(t, rParam);
    case 3:
        // The parameter is the value reached at half time: 0.75 gives 0.75 at t = 0.5.
        return t / ((1.0f - t) * (1.0f / rParam - 2.0f) + 1.0f);
    case 4: {
        const float k = (1.0f / rParam - 2.0f) * (1.0f - 2.0f * t);
        return t < 0.5f ? t / (k + 1.0f) : (k - t) / (k - 1.0f);
    }
    default:
        return t;
    }
}

CTimeStep::CTimeStep(float rStart, float rEnd, float rMsPerStep, float rStepSize, int fRun)
    : m_rMsPerStep(rMsPerStep), m_rStepSize(rStepSize), m_rCurrent(rStart), m_rEnd(rEnd),
      m_fRunning(fRun), m_rStart(rStart)
{
}

float CTimeStep::Finish()
{
    m_fRunning = 0;
    m_rCurrent = m_rEnd;
    return m_rEnd;
}

float CTimeStep::CalcVal()
{
    if (m_rCurrent == m_rEnd) {
        m_fRunning = 0;
        return m_rCurrent;
    }
    // A move without a step duration has no time to take: it is at its end.
    if (!(m_rMsPerStep > 0.0f))
        return Finish();
    float d = float(m_Timer.ElapsedMilliSeconds());
    if (m_nCurveType == kCurveOvershoot)
        d *= kOvershootTimeScale;
    const float s = m_rCurrent < m_rEnd ? std::fabs(m_rStepSize) : -std::fabs(m_rStepSize);
    // Only whole steps count: from 0 to 10 at 20 ms per step of 2, 50 ms gives 4, so t is 0.4 and
    // the smooth step returns 3.52.
    m_rCurrent = m_rStart + std::trunc(d / m_rMsPerStep) * s;
    if ((s >= 0.0f && m_rCurrent >= m_rEnd) || (s < 0.0f && m_rCurrent <= m_rEnd))
        return Finish();
    const float t = (m_rCurrent - m_rStart) / (m_rEnd - m_rStart);
    return m_rStart + (m_rEnd - m_rStart) * ShapeCurve(m_nCurveType, m_rCurveParam, t);
}

void CTimeStep::Aim(float from, float target)
{
    m_rStart = m_rCurrent = from;
    m_rEnd = target;
    m_Timer.StartTimer();
    m_fRunning = 1;
}

void CTimeStep::Jump(float value)
{
    // With current and end equal, a later CalcVal returns at its first test.
    m_rStart = m_rCurrent = m_rEnd = value;
    m_fRunning = 0;
}
