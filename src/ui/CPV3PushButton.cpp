#include "ui/CPV3PushButton.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxWidget.h"
#include "widgets/CWidget.h"
#include <new>

int CPV3PushButton::SetupRoot(CWidget* widget, gCCmdTarget* owner, int32_t id, int64_t setupValue)
{
    if (const int rc = CPV3Control::SetupRoot(widget, owner, id, setupValue))
        return rc;
    m_nCaptionID = setupValue ? setupValue : int64_t(widget->ResourceID());
    AddCaption(widget);
    widget->EnableEvent(CWidget::kEventLeftButton, 1);
    widget->SetButtonDownL(&Down, this);
    widget->SetButtonUpL(&Up, this);
    return kErrNone;
}

void CPV3PushButton::AddCaption(CWidget* widget)
{
    const gCString text = AppString(uint32_t(m_nCaptionID));
    if (IsMissingText(text))
        return;
    auto* label = new (std::nothrow) CTxWidget;
    if (!label)
        return;
    label->SetResourceID(kCaptionLabel);
    label->Positioner().m_fCentreH = 1;
    label->Positioner().m_fCentreV = 1;
    label->SetAutoSizeImage(1);
    label->SetText(text, 1, 0);
    label->SetVisibility(1, 0);
    if (widget->AddChild(label, 0) != kErrNone) {
        delete label;
        return;
    }
    m_pCaption = label;
}

int CPV3PushButton::Down(void* user, CWidget*, CWidget*& taker, gCPoint& point)
{
    auto* button = static_cast<CPV3PushButton*>(user);
    button->m_fPressed = true;
    taker = button->m_pWidget;
    button->SendPress(point);
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

int CPV3PushButton::Up(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    auto* button = static_cast<CPV3PushButton*>(user);
    const bool pressed = button->m_fPressed;
    button->m_fPressed = false;
    taker = widget;
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < widget->Width() && point.y < widget->Height();
    if (pressed && inside)
        button->SendClick(point);
    return kErrNone;
}
