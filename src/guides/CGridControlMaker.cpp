/*
 * Supplies the choice grid for a tool settings row in steps: an empty control, a widget tall
 * enough for caption and buttons, then Setup, which joins the two and hands over the property's
 * lists.
 */
#include "guides/CGridControlMaker.h"
#include "base/ErrorCodes.h"
#include "guides/CPV5GridControl.h"
#include "tools/CToolProperty.h"
#include "ui/WidgetPlacing.h"

std::unique_ptr<CPV2Control> CGridControlMaker::NewControl() const
{
    return std::make_unique<CPV5GridControl>();
}

CWidget* CGridControlMaker::MakeWidget(CWidget* row, float width) const
{
    return PlaceWidget<CWidget>(row, kWidgetID, 0, 0, width,
                                CPV5GridControl::kCaptionHeight + 2 + CPV5GridControl::kButtonHeight);
}

int CGridControlMaker::Setup(CPV2Control& control, CWidget* widget, gCCmdTarget* owner, const CToolProperty& property,
                             int32_t entries) const
{
    // This record lives on the stack and travels as an integer, so its address is good only until
    // SetupRoot returns.
    CPV5GridControlData grid;
    grid.m_nTextListID = property.m_nParam2;
    grid.m_nImageListID = property.m_nParam3;
    grid.m_nColumns = entries;
    return control.SetupRoot(widget, owner, int64_t(intptr_t(&grid)), property.m_nId);
}

void CGridControlMaker::InstallLayer()
{
    // Static because Install is given its address, which must outlive this call.
    static CGridControlMaker s_Maker;
    IToolSettingsControl::Install(CToolProperty::kCtlChoiceGrid, &s_Maker);
}
