/*
 * Computes an animated value afresh from elapsed time, with nothing accumulated between calls.
 * CalcVal divides the timer's reading by the period, Phase folds that into 0 to 1 by repeat type,
 * and the result is quantised, shaped and scaled. A once track ends through Stop, which clears the
 * running flag and gives the exact end value.
 */
#include "base/CTimeTrack.h"
#include <cmath>

namespace {

// Once tracks end a hair before the full period.
constexpr double kOnceEnd = 0.9999;

double Fraction(double x)
{
    return x - std::floor(x);
}

} // namespace

CTimeTrack::CTimeTrack(float rStart, float rEnd, float rPeriod, float rSteps, ERepeatType eRepeat, int fRun)
{
    Set(rStart, rEnd, rPeriod, rSteps, eRepeat, fRun);
}

void CTimeTrack::Set(float rStart, float rEnd, float rPeriod, float rSteps, ERepeatType eRepeat, int fRun)
{
    m_rStart = rStart;
    m_rEnd = rEnd;
    m_rPeriod = rPeriod;
    m_rSteps = rSteps;
    m_eRepeat = eRepeat;
    m_fRunning = fRun ? 1 : 0;
    if (fRun)
        m_Timer.StartTimer();
}

float CTimeTrack::Stop()
{
    m_fRunning = 0;
    return m_rEnd;
}

bool CTimeTrack::Phase(double rPeriods, float& x, bool& fReversed) const
{
    fReversed = false;
    switch (m_eRepeat) {
    case kPingPong: {
        const double y = Fraction(rPeriods * 0.5);
        fReversed = y > 0.5;
        x = float(fReversed ? 1.0 - (y - 0.5) * 2.0 : 2.0 * y);
        return true;
    }
    case kLoop:
        x = float(Fraction(rPeriods));
        return true;
    case kOnce:
        x = float(rPeriods);
        return rPeriods < kOnceEnd;
    default:
        x = 0.0f;
        return true;
    }
}

bool CTimeTrack::Reached(float v) const
{
    return m_rEnd > m_rStart ? v >= m_rEnd : v <= m_rEnd;
}

float CTimeTrack::CalcVal()
{
    double d = m_Timer.ElapsedMilliSeconds();
    const bool fOnce = m_eRepeat == kOnce;
    if (m_nCurveType == kCurveOvershoot && fOnce)
        d *= kOvershootTimeScale;
    if (m_rEnd == m_rStart)
        return m_rEnd;
    // A track without a period has no time to take: it is at its end.
    if (!(m_rPeriod > 0.0f))
        return fOnce ? Stop() : m_rEnd;
    float x = 0.0f;
    bool fReversed = false;
    if (!Phase(d / m_rPeriod, x, fReversed))
        return Stop();
    // Rounds down to a level: with 4 steps, 0.6 becomes 2.4, then 2, then 0.5.
    if (m_rSteps > 0.0f)
        x = std::trunc(x * m_rSteps) / m_rSteps;
    // The way back feeds the curve its own progress from 0. At 1.25 periods Phase gives 0.75, the
    // curve sees 0.25, and its result is flipped again below.
    if (fReversed)
        x = 1.0f - x;
    x = ShapeCurve(m_nCurveType, m_rCurveParam, x);
    if (fReversed)
        x = 1.0f - x;
    const float v = m_rStart + x * (m_rEnd - m_rStart);
    // An overshoot track is ended by Phase alone, so touching the end value early does not stop
    // it.
    if (fOnce && m_nCurveType != kCurveOvershoot && Reached(v))
        return Stop();
    return v;
}
