/*
 * Supplies the tool settings panel with its gradient strip. InstallLayer registers one shared
 * maker, which creates the control, builds its widgets in a row and joins the two in Setup. The
 * maker holds no state, so ShowCurrentGradient asks for the current gradient on each call.
 */
#include "gradients/CGradientControlMaker.h"
#include "base/ErrorCodes.h"
#include "gradients/CGradientManager.h"
#include "gradients/CPV4GradientControl.h"
#include "tools/CToolProperty.h"
#include "ui/WidgetPlacing.h"

std::unique_ptr<CPV2Control> CGradientControlMaker::NewControl() const
{
    return std::make_unique<CPV4GradientControl>();
}

CWidget* CGradientControlMaker::MakeWidget(CWidget* row, float width) const
{
    CWidget* widget = PlaceWidget<CWidget>(row, CPV4GradientControl::kControlID, 0, 0, width, kStripHeight);
    // A widget that could not be filled is taken out of the row again before null is returned.
    if (widget && CPV4GradientControl::BuildWidgets(widget) != kErrNone) {
        (void)row->RemoveChild(widget, 0);
        return nullptr;
    }
    return widget;
}

int CGradientControlMaker::Setup(CPV2Control& control, CWidget* widget, gCCmdTarget* owner,
                                 const CToolProperty& property, int32_t) const
{
    const int32_t setting = property.m_nId;
    // The address is that of a local and is valid only during this call.
    return control.SetupRoot(widget, owner, int64_t(intptr_t(&setting)), setting);
}

int CGradientControlMaker::ShowCurrentGradient(CPV2Control& control, int reverse, int redraw) const
{
    auto* strip = dynamic_cast<CPV4GradientControl*>(&control);
    if (!strip)
        return kErrBadParam;
    // Starts as null so that RenderGradient gets a defined value even if the call writes nothing.
    CGradientManager::CPVGradient* current = nullptr;
    (void)gCCmdTarget::GetBackboneData(CGradientManager::kIdCurrentGradient, &current, int64_t(sizeof current));
    return strip->RenderGradient(current, reverse, redraw);
}

void CGradientControlMaker::InstallLayer()
{
    // Static because the panel is given its address.
    static CGradientControlMaker s_Maker;
    IToolSettingsControl::Install(CToolProperty::kCtlGradient, &s_Maker);
}
