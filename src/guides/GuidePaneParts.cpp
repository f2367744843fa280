#include "guides/GuidePaneParts.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "panels/PaperPanelParts.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Pane.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/cidPV3Commands.h"
#include <memory>

namespace GuidePaneParts {

int AddToggleRow(CPV5Pane& pane, CWidget* parent, uint32_t id, uint32_t command, float y)
{
    const gCString label = cidPV3Commands::GetCommandStringForCommandID(command);
    CWidget* row = CPV4ToggleControl::PlaceRow(parent, id, label, kMargin, y, kWidth - 2 * kMargin, kRowHeight,
                                               kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (!row || toggle->SetupRoot(row, &pane, 0, int32_t(id)) != kErrNone)
        return kErrCreateObject;
    toggle->SetString(label, 0, 0);
    return pane.Adopt(std::move(toggle)) ? int(kErrNone) : int(kErrCreateObject);
}

int AddSliderRow(CPV5Pane& pane, CWidget* parent, uint32_t id, uint32_t label, float y, float min, float max,
              int percent)
{
    return PaperPanelParts::AddSliderRow(pane, parent, {id, label, min, max, percent, 0}, kMargin, y,
                                         kWidth - 2 * kMargin);
}

int AddCaptionButton(CPV5Pane& pane, CWidget* parent, uint32_t id, uint32_t caption, float x, float y, float w)
{
    CWidget* button = PlaceButton(parent, id, x, y, w, kRowHeight, 6, CPixel(0xFFEAEAEA));
    return button && pane.AddPushButton(button, int32_t(id), int64_t(caption), 0, -1) ? int(kErrNone)
                                                                                      : int(kErrCreateObject);
}

void ShowValue(CPV5Pane& pane, uint32_t id, float value)
{
    if (CPV3Control* control = pane.GetControl(int32_t(id)))
        (void)control->ProcessData(CPV2Control::kDataValue, &pane, int64_t(reinterpret_cast<intptr_t>(&value)), 1);
}

void SetActive(CPV5Pane& pane, uint32_t id, int active)
{
    if (CPV3Control* control = pane.GetControl(int32_t(id)))
        (void)control->SetActive(active, 1, 0);
}

int32_t GetInt(int id)
{
    return commands::GetInt(id);
}

float GetFloat(int id)
{
    float value = 0;
    (void)commands::GetRecord(id, value);
    return value;
}

gCPoint GetPoint(int id)
{
    gCPoint value{0, 0};
    (void)commands::GetRecord(id, value);
    return value;
}

int RunInt(uint32_t command, int32_t value, gCCmdTarget* target)
{
    return PaperPanelParts::Run(command, commands::AddressOf(value), target);
}

int RunFloat(uint32_t command, float value, gCCmdTarget* target)
{
    return PaperPanelParts::Run(command, commands::AddressOf(value), target);
}

int RunPoint(uint32_t command, gCPoint value, gCCmdTarget* target)
{
    return PaperPanelParts::Run(command, commands::AddressOf(value), target);
}

int32_t Whole(float shown)
{
    return RoundHalfAway(double(shown));
}

} // namespace GuidePaneParts
