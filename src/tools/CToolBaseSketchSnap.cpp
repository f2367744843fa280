// The stroke state a sketch snap starts again from.
#include "tools/CToolBase.h"

void CToolBase::ResetStrokeForSketchSnap()
{
    m_aKept.RemoveAll();
    m_nMoveCount = 0;
    m_rStrokeLength = 0;
    m_rSegmentLength = 0;
    m_rSplinePos = 0;
    m_rSpacing = 0;
    m_ptPrevAnchor = m_ptCurAnchor = {kNoAnchor, 0};
    m_nSegmentIndex = -1;
}
