#include "ui/CPV3Control.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "widgets/CWidget.h"

int CPV3Control::SetupRoot(CWidget* widget, gCCmdTarget* owner, int32_t id, int64_t)
{
    if (!widget)
        return kErrBadParam;
    m_pWidget = widget;
    m_pOwner = owner;
    m_nControlID = id == -1 ? int32_t(widget->ResourceID()) : id;
    return kErrNone;
}

int CPV3Control::SendPress(gCPoint point)
{
    return m_pOwner ? m_pOwner->ProcessData(kDataButtonDown, this, int64_t(reinterpret_cast<intptr_t>(&point)), 1)
                    : int(kErrNone);
}

int CPV3Control::SendClick(gCPoint point)
{
    return m_pOwner ? m_pOwner->ProcessData(kDataButtonClicked, this, int64_t(reinterpret_cast<intptr_t>(&point)), 1)
                    : int(kErrNone);
}
