#include "ui/cidPV3Commands.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include <iterator>

namespace {

constexpr int32_t kFirstToolID = 4900;
constexpr uint32_t kNo = cidPV3Commands::kNoCommand;

// The tool command of each tool id from kFirstToolID on.
constexpr uint32_t kToolCommands[] = {
    3001000054u, // 4900 "Oil Brush"
    3001000055u, // 4901 "Pencil"
    3001000060u, // 4902 "Pastel"
    3001000063u, // 4903 "Chalk"
    3001000061u, // 4904 "Pen"
    3001000056u, // 4905 "Knife"
    3001000064u, // 4906 "Eraser"
    kNo,         // 4907 has no command
    3001000062u, // 4908 "Tube"
    3001000075u, // 4909 "Sampler"
    3001000071u, // 4910 "Move"
    3001000072u, // 4911 "Rotate"
    3001000073u, // 4912 "Scale"
    3001000059u, // 4913 "Glitter"
    3001000057u, // 4914 "Airbrush"
    3001000058u, // 4915 "Roller"
    3001000069u, // 4916 "Watercolor"
    3001000070u, // 4917 "Ink Pen"
    3001000068u, // 4918 "Gloop Pen"
    3001000065u, // 4919 "Text"
    3001000066u, // 4920 "Sticker Spray"
    3001000067u, // 4921 "Fill"
    3001000074u, // 4922 "Selection"
    3001000076u, // 4923 "Cloner"
    3001000410u, // 4924 "CID_ToolSelect_Perspective"
    3001000077u, // 4925 "Custom Brush"
    3001000078u, // 4926 "Warp Brush"
};

// The id's place in a run of count commands from first, or -1.
int32_t PlaceInRun(uint32_t id, uint32_t first, int32_t count)
{
    return id - first < uint32_t(count) ? int32_t(id - first) : -1;
}

// The command at the place in such a run, or kNoCommand.
uint32_t CommandInRun(int32_t place, uint32_t first, int32_t count)
{
    return uint32_t(place) < uint32_t(count) ? first + uint32_t(place) : kNo;
}

} // namespace

int32_t cidPV3Commands::GetToolIDFromToolCommand(uint32_t id)
{
    if (id == kNoCommand)
        return -1;
    for (size_t i = 0; i < std::size(kToolCommands); ++i)
        if (kToolCommands[i] == id)
            return kFirstToolID + int32_t(i);
    return -1;
}

uint32_t cidPV3Commands::GetToolCommandFromToolID(int32_t toolID)
{
    const uint32_t at = uint32_t(toolID) - uint32_t(kFirstToolID);
    return at < std::size(kToolCommands) ? kToolCommands[at] : kNoCommand;
}

int32_t cidPV3Commands::GetColourPickerForCommand(uint32_t id)
{
    return PlaceInRun(id, kFirstColourPickerCommand, kColourPickerTypes);
}

uint32_t cidPV3Commands::GetCommandForColourPicker(int32_t type)
{
    return CommandInRun(type, kFirstColourPickerCommand, kColourPickerTypes);
}

uint32_t cidPV3Commands::CommandIDForComplementaryColourMode(int32_t mode)
{
    return CommandInRun(mode, kFirstComplementCommand, kComplementModes);
}

int cidPV3Commands::SetComplementaryColourDisplay(int32_t mode, int32_t& storedMode)
{
    if (CommandIDForComplementaryColourMode(mode) == kNoCommand)
        return kErrNone;
    storedMode = mode;
    return gCCmdTarget::SetUIData(kDataComplementaryMode, nullptr, mode);
}
