#include "base/CComplexTimeStep.h"
#include <limits>

CComplexTimeStep::CComplexTimeStep() : m_Step(0.0f, 1.0f, 40.0f, 0.1f, 1)
{
    m_Step.m_fRunning = 0;
}

int CComplexTimeStep::AddEvent(uint32_t nID, float rFrom, float rTo, uint32_t nDuration, uint32_t nMsPerStep)
{
    return m_aEvents.Add(CEvent{nID, rFrom, rTo, nDuration, nMsPerStep});
}

void CComplexTimeStep::RemoveEvent(int nIndex)
{
    m_aEvents.RemoveAt(nIndex);
}

void CComplexTimeStep::RemoveEventByID(uint32_t nID)
{
    for (int i = 0; i < m_aEvents.GetSize(); ++i) {
        if (m_aEvents[i].nID == nID) {
            m_aEvents.RemoveAt(i);
            return;
        }
    }
}

void CComplexTimeStep::RemoveAll()
{
    m_aEvents.RemoveAll();
}

void CComplexTimeStep::Rewind(int nIndex, float rLast)
{
    m_fActive = m_aEvents.GetSize() > 0;
    m_nIndex = nIndex;
    m_rLast = rLast;
    m_Step.m_fRunning = 0;
}

void CComplexTimeStep::Start()
{
    Rewind(-1, 0.0f);
}

void CComplexTimeStep::End()
{
    // No value equals NaN, so the last event's end value is handed out next
    // whatever it is (an end of 0 included).
    Rewind(m_aEvents.GetSize() - 1, std::numeric_limits<float>::quiet_NaN());
}

int CComplexTimeStep::BeginEvent(int nIndex, uint32_t& nID, float& rValue)
{
    const CEvent& e = m_aEvents[nIndex];
    m_nIndex = nIndex;
    nID = e.nID;
    rValue = m_rLast = e.rFrom;
    m_Step.m_rStart = m_Step.m_rCurrent = e.rFrom;
    m_Step.m_rEnd = e.rTo;
    // An event without a duration jumps to its end at once.
    const bool fJump = e.nDuration == 0;
    m_Step.m_rMsPerStep = fJump ? 0.0f : float(e.nMsPerStep);
    m_Step.m_rStepSize = fJump ? 0.0f : (e.rTo - e.rFrom) * float(e.nMsPerStep) / float(e.nDuration);
    m_Step.m_Timer.StartTimer();
    m_Step.m_fRunning = 1;
    return 0;
}

int CComplexTimeStep::GetEvent(uint32_t& nID, float& rValue)
{
    if (!m_fActive)
        return 2;
    const int nCount = m_aEvents.GetSize();
    if (nCount == 0) {
        m_fActive = 0;
        return 2;
    }
    if (m_nIndex < 0)
        return BeginEvent(0, nID, rValue);
    const CEvent& e = m_aEvents[m_nIndex];
    nID = e.nID;
    if (m_Step.m_fRunning) {
        rValue = m_Step.CalcVal();
        if (rValue == m_rLast)
            return 2;
        m_rLast = rValue;
        return 0;
    }
    if (m_rLast != e.rTo) {
        rValue = m_rLast = e.rTo;
        return 0;
    }
    if (m_nIndex + 1 >= nCount) {
        rValue = m_rLast;
        m_fActive = 0;
        return 2;
    }
    return BeginEvent(m_nIndex + 1, nID, rValue);
}
