// A preview canvas's sample stroke: what the tool sets aside around it.
#include "tools/CToolBase.h"

void CToolBase::BeginSampleStroke(int32_t reversed)
{
    m_SampleSaved = SSampleStrokeSaved{m_ptSegEnd, m_fReversed, m_nSmoothNoiseX};
    m_rStrokeLength = 0;
    m_fHoverTracking = 0;
    m_fReversed = reversed;
    m_nSmoothNoiseX = 0;
    m_ptStartDir = gCRPoint{0, 0};
    m_ptEndDir = gCRPoint{0, 0};
}

void CToolBase::EndSampleStroke()
{
    m_ptSegEnd = m_SampleSaved.ptSegEnd;
    m_fReversed = m_SampleSaved.fReversed;
    m_nSmoothNoiseX = m_SampleSaved.nSmoothNoiseX;
}
