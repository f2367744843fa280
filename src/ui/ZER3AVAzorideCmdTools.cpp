// The tool commands: choosing a tool, resetting it, and stepping its size
// and pressure.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "ui/CCommandEvent.h"
#include "ui/CommandSupport.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <cmath>

namespace {

using commands::Pointee;
using commands::SetRecord;

enum : uint32_t {
    kResetCurrentTool = 3001000053u,
    kToolSizeUp1 = 3001000079u,
    kToolSizeUp10 = 3001000080u,
    kToolSizeDown1 = 3001000081u,
    kToolSizeDown10 = 3001000082u,
    kToolPressureUp1 = 3001000083u,
    kToolPressureUp10 = 3001000084u,
    kToolPressureDown1 = 3001000085u,
    kToolPressureDown10 = 3001000086u,
    kShowBitmapBrushDesigner = 3001000087u,

    // From here on a command carries a value: the tool's id as a number, or the address of a float
    // for size and pressure.
    kToolSelect = 3001000407u,
    kSetSpecificToolSize = 3001000408u,
    kSetSpecificToolPressure = 3001000409u,
};

enum : int {
    kDataToolSize = int(0xFF00002A),
    kDataSelectTool = int(0xFF000039),
    kDataToolChanged = int(0xFF00105C),
    kDataToolSetting = int(0xFF001078),
    kDataResetTool = int(0xFF00107B),
};

// The tool setting of the pressure, as the tool answers and takes it.
struct SToolSetting {
    // The key goes out with the request and names the setting; the answer comes back in rValue. A
    // default record thus already asks for the pressure.
    uint32_t nKey = 3000000052u;
    float rValue = 0;
};

// The size a command steps to: 0 to 5.
constexpr float kMaxCommandSize = 5.0f;

// Keeps a step inside 0 to high: 4.95 plus 0.1 gives 5, and 0.05 minus 0.1 gives 0.
float Stepped(float value, float step, float high)
{
    return std::clamp(value + step, 0.0f, high);
}

} // namespace

bool ZER3AVAzoride::RunToolCommand(const SCommand& command, int& result)
{
    // A negative answer means no tool command. The upper bound keeps kToolSelect and the ids after
    // it out, so the command sent from here cannot come back into this branch.
    const int32_t tool = cidPV3Commands::GetToolIDFromToolCommand(command.nID);
    if (tool >= 0 && command.nID < kToolSelect) {
        result = ExecuteTier2Command(kToolSelect, tool, command.pTarget);
        return true;
    }
    switch (command.nID) {
    case kResetCurrentTool:
        result = commands::SetNumber(kDataResetTool, 0);
        // The change is announced only if the reset succeeded; otherwise the reset's error is
        // kept.
        result = result ? result : commands::SetNumber(kDataToolChanged, 0);
        Script(command.nID);
        return true;
    case kToolSizeUp1:
    case kToolSizeUp10:
    case kToolSizeDown1:
    case kToolSizeDown10: {
        // The same steps serve size and pressure, but the ranges differ: a step of 0.1 crosses the
        // sizes in 50 steps and the pressures in 10.
        const float step = command.nID == kToolSizeUp1 ? 0.01f : command.nID == kToolSizeUp10 ? 0.1f
                           : command.nID == kToolSizeDown1 ? -0.01f : -0.1f;
        result = StepToolSize(step);
        return true;
    }
    case kToolPressureUp1:
    case kToolPressureUp10:
    case kToolPressureDown1:
    case kToolPressureDown10: {
        const float step = command.nID == kToolPressureUp1 ? 0.01f : command.nID == kToolPressureUp10 ? 0.1f
                           : command.nID == kToolPressureDown1 ? -0.01f : -0.1f;
        result = StepToolPressure(step);
        return true;
    }
    case kShowBitmapBrushDesigner:
        // The same pane, value and owner as this id's row in the pane command table, so change the
        // two together.
        result = ShowCommandPanel(PanelID::kBitmapBrushDesigner, 0, this, 0);
        return true;
    default:
        return false;
    }
}

int ZER3AVAzoride::StepToolSize(float step)
{
    float size = 0;
    if (const int rc = commands::GetRecord(kDataToolSize, size))
        return rc;
    size = Stepped(size, step, kMaxCommandSize);
    // Sent as a command so that storing and scripting stay in RunToolArgument. The address is that
    // of a local, valid during this call.
    return ExecuteTier2Command(kSetSpecificToolSize, commands::AddressOf(size), this);
}

int ZER3AVAzoride::StepToolPressure(float step)
{
    SToolSetting setting;
    if (const int rc = commands::GetRecord(kDataToolSetting, setting))
        return rc;
    float pressure = Stepped(setting.rValue, step, 1.0f);
    return ExecuteTier2Command(kSetSpecificToolPressure, commands::AddressOf(pressure), this);
}

bool ZER3AVAzoride::RunToolArgument(const SCommand& command, int& result)
{
    switch (command.nID) {
    case kToolSelect:
        result = SetRecord(kDataSelectTool, int32_t(command.nValue));
        ScriptToolSelect(int32_t(command.nValue));
        return true;
    case kSetSpecificToolSize:
        // A null address, an infinity or a NaN changes nothing, yet the command counts as handled.
        // The limit of 5 belongs to the stepping, not to this case.
        if (float* size = Pointee<float>(command.nValue); size && std::isfinite(*size)) {
            result = SetRecord(kDataToolSize, *size);
            Script(command.nID, *size);
        }
        return true;
    case kSetSpecificToolPressure:
        // The limited pressure is written back through the address, so a sender of 1.4 finds 1 in
        // its own variable afterwards.
        if (float* pressure = Pointee<float>(command.nValue); pressure && std::isfinite(*pressure)) {
            *pressure = std::clamp(*pressure, 0.0f, 1.0f);
            SToolSetting setting;
            setting.rValue = *pressure;
            result = SetRecord(kDataToolSetting, setting);
            (void)SetUIData(kDataToolChanged, nullptr, 0);
            Script(command.nID, *pressure);
        }
        return true;
    default:
        return false;
    }
}

// The tool is already selected when this runs, so the event is marked as record only. The tool's
// id doubles as the id of its name, which is appended in brackets.
void ZER3AVAzoride::ScriptToolSelect(int32_t toolID)
{
    SCommandValue value;
    value.eType = SCommandValue::kToolID;
    value.nFirst = uint32_t(toolID);
    SCommandEvent event = value.Event(kToolSelect);
    event.sValue = event.sValue + TextOf(u" (") + AppString(uint32_t(toolID)) + TextOf(u")");
    event.eUse = SCommandEvent::kRecordOnly;
    SendCommandEvent(event);
}
