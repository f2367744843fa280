/*
 * Gives the drawing aids' panes their control rows, colour button and pickers, and thin wrappers
 * for reading values and running commands. The Add functions create a widget under the parent and
 * register a control with the pane under the same id, which ShowColour, ShowValue and SetActive
 * later use to find it; an id with no control is skipped quietly. Colours reach a picker as the
 * address of a point on the stack and come back through ChosenColour.
 */
#include "guides/GuidePaneParts.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "panels/PaperPanelParts.h"
#include "app/CColourHi.h"
#include "ui/CPV5SampleControl.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CRoRectWidget.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Pane.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/cidPV3Commands.h"
#include <memory>

namespace GuidePaneParts {

int AddToggleRow(CPV5Pane& pane, CWidget* parent, uint32_t id, uint32_t command, float y)
{
    // The label doubles as the command's name, so the row needs no string of its own.
    const gCString label = cidPV3Commands::GetCommandStringForCommandID(command);
    CWidget* row = CPV4ToggleControl::PlaceRow(parent, id, label, kMargin, y, kWidth - 2 * kMargin, kRowHeight,
                                               kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    // A missing row ends the test before SetupRoot sees it. On this early return the unique_ptr
    // still owns the toggle and deletes it; ownership moves on only at Adopt.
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

namespace {

constexpr uint32_t kCmdPreciseColour = 3001000426u, kCmdFloatingColour = 3001000443u;
constexpr int kDataPreciseColour = int(0xFF001170), kDataFloatingColour = int(0xFF001126);
constexpr uint32_t kOpaque = 0xFF000000u;

int RunColourPicker(CPV5Pane& pane, uint32_t command, uint32_t colour)
{
    // With no current interface there is nothing to open, and that counts as success rather than
    // an error.
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    // The command gets this local's address packed into an integer, so the point exists only until
    // this function returns.
    CColourHi::CColourPoint point;
    point.SetPixel(colour | kOpaque);
    return ui->ExecuteCommand(command, int64_t(intptr_t(&point)), &pane, ECommandOrigin::kUser);
}

} // namespace

int AddColourButton(CPV5Pane& pane, CWidget* parent, uint32_t id, float x, float y, float w)
{
    CRoRectWidget* button =
        Pressable(PlaceRoundedBox(parent, id, x, y, w, kRowHeight, 5, CPixel(0xFFFFFFFF), 0xFF808080));
    // Inset by 3 on each side, so a 24 high row holds an 18 high swatch. It is the button's first
    // child, which is where ShowColour looks for it. A null button leaves the swatch null too, so
    // one test below covers both.
    CRoRectWidget* swatch =
        button ? PlaceRoundedBox(button, 0, 3, 3, w - 6, kRowHeight - 6, 3, CPixel(kOpaque)) : nullptr;
    if (!swatch || !pane.AddBorderlessButton(button, int32_t(id), 0, 0, -1))
        return kErrCreateObject;
    // Presses go to the button around the swatch.
    swatch->SetActive(0);
    return kErrNone;
}

void ShowColour(CPV5Pane& pane, uint32_t id, uint32_t colour, int active)
{
    CPV3Control* control = pane.GetControl(int32_t(id));
    CWidget* button = control ? control->Widget() : nullptr;
    if (!button)
        return;
    // ChildCount is asked first so that Child(0) is not requested of an empty button. If the child
    // is no CRoRectWidget the colour is skipped, but the active state and the dimming still apply.
    if (auto* swatch = button->ChildCount() ? dynamic_cast<CRoRectWidget*>(button->Child(0)) : nullptr)
        swatch->SetClientColour(CPixel(colour | kOpaque), 1, 0);
    (void)control->SetActive(active, 1, 0);
    (void)button->SetOpacity(active ? 255 : 100, 0);
}

int OpenPreciseColour(CPV5Pane& pane, uint32_t colour)
{
    return RunColourPicker(pane, kCmdPreciseColour, colour);
}

int HoldForFloatingColour(CPV5Pane& pane, CPV3Control& button, uint32_t colour)
{
    // Taken before the wait, because the button may be destroyed while the press is being held.
    // Once the token has expired neither the button nor the pane is used again.
    const std::weak_ptr<int> life = button.LifeToken();
    if (!CPV5SampleControl::HeldDown(button.Widget(), life, CPV5SampleControl::kHoldMicros) || life.expired())
        return kErrNone;
    (void)RunColourPicker(pane, kCmdFloatingColour, colour);
    return kErrHandled;
}

bool ChosenColour(const CPV5Pane& pane, int id, const void* data, int64_t size, uint32_t& colour)
{
    // A floating picker's colour counts only when data names this pane. The cast to gCCmdTarget
    // matters: the comparison is between raw addresses, and a base subobject may lie at another
    // address than the pane itself.
    const bool chosen = id == kDataPreciseColour ||
                        (id == kDataFloatingColour && data == static_cast<const gCCmdTarget*>(&pane));
    // Here size carries the address of a colour point, not a length; zero becomes a null pointer
    // and is refused below. The caller's colour is left untouched whenever the result is false.
    const auto* point = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(size));
    if (!chosen || !point)
        return false;
    colour = point->Pixel() | kOpaque;
    return true;
}

void ShowValue(CPV5Pane& pane, uint32_t id, float value)
{
    // The control is handed the address of the by-value parameter, which is gone once this
    // function returns.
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
    // Starts at 0 because the result of GetRecord is dropped: a read that writes nothing gives 0.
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
    // For example 2.5 becomes 3 and -2.5 becomes -3.
    return RoundHalfAway(double(shown));
}

} // namespace GuidePaneParts
