#include "base/gCProgress.h"
#include "base/ErrorCodes.h"
#include "base/gCAppServices.h"
#include <cmath>

namespace {

constexpr float kCancelled = -1.0f;
constexpr double kFullScale = 16777215.0; // 0xFFFFFF

} // namespace

gCProgress::gCProgress(int nSteps, gCString sTitle, int nKind)
    : m_sTitle(sTitle), m_nKind(nKind), m_nSteps(nSteps)
{
    if (gCAppServices* pServices = gCAppServices::Installed())
        pServices->DoSystemCursorTemp();
    if (Send(gCAppServices::kProgressCreated, 0))
        m_rPosition = kCancelled;
}

gCProgress::~gCProgress()
{
    Send(gCAppServices::kProgressEnded, 0);
    if (gCAppServices* pServices = gCAppServices::Installed())
        pServices->EndSystemCursorTemp();
}

int gCProgress::Send(int32_t nMessage, uint64_t nValue)
{
    gCAppServices* pServices = gCAppServices::Installed();
    if (m_nKind == kSilent || !pServices)
        return kErrNone;
    return pServices->PassProgress(gCAppServices::EProgress(nMessage), this, nValue);
}

uint64_t gCProgress::ScaledPosition(float rPosition)
{
    // Positions outside 0..1 (or not a number) would leave the value's range.
    if (!(rPosition > 0.0f))
        return 0;
    if (rPosition >= 1.0f)
        return uint64_t(kFullScale);
    return uint64_t(std::lround(rPosition * kFullScale));
}

void gCProgress::SetSteps(int nSteps)
{
    m_nSteps = nSteps;
    m_nStep = 0;
    m_rPosition = 0.0f;
}

int gCProgress::Advance(int n)
{
    m_nStep += n;
    return SetPos(float(m_nStep) / float(m_nSteps));
}

int gCProgress::SetPos(int nStep, int nSteps)
{
    if (nSteps != -1)
        m_nSteps = nSteps;
    m_nStep = nStep;
    return SetPos(float(m_nStep) / float(m_nSteps));
}

int gCProgress::SetPos(float rPosition)
{
    if (m_rPosition == kCancelled)
        return kErrCancelled;
    // Counted from construction until the first update, then from the last update.
    const uint32_t d = m_Timer.ElapsedMilliSeconds();
    if (m_fNotShown && d >= m_nShowDelay) {
        m_fNotShown = 0;
        if (int r = Send(gCAppServices::kProgressShown, 0)) {
            m_rPosition = kCancelled;
            return r;
        }
    }
    // Once complete, a reporter ignores further positions.
    if (m_rPosition >= 1.0f) {
        m_rPosition = 1.0f;
        return kErrNone;
    }
    m_rPosition = rPosition;
    if (m_fNotShown || d <= m_nUpdateInterval)
        return kErrNone;
    if (int r = Send(gCAppServices::kProgressUpdate, ScaledPosition(rPosition)))
        return r;
    m_Timer.StartTimer();
    return kErrNone;
}
