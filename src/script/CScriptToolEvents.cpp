// The tool events: a tool's whole settings before its first use in a
// recording, setting changes, input effects and the clone brush's source,
// and their replay.
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CBackboneTool.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CCloneReference.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "tools/CStrokeRecorder.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>
#include <cmath>

using namespace CScriptVarDef;

namespace {

enum : int {
    kDataSelectTool = int(0xFF000039),
    kDataCurrentTool = int(0xFF001113),
    kDataGetTool = int(0xFF001117),
    kDataInputEffect = int(0xFF0011AF),
    kDataSettingsReplaced = int(0xFF001114),
};

constexpr uint32_t kTypeEraser = 4906, kTypeClone = 4923;
// A ToolID in a script may be a tool type or a command id. Values from here up are read as
// commands by ProcessToolPreset, smaller ones as types.
constexpr uint32_t kFirstToolCommand = 3000000001u;
// Indexed by the input's number, so the order is fixed; ScriptToolSettingEffect writes numbers
// past the end as "Input 3" and so on.
constexpr std::u16string_view kInputNames[] = {u"Pressure", u"Finger Wheel", u"Barrel Twist"};
// The brace here closes the one that ScriptToolPresetChange opens after "Tool Data:".
constexpr std::u16string_view kToolDataClosing = u"    }    // End of tool preset binary data.";

// The text of a string id: a tool's or a setting's name.
std::u16string NameOf(uint32_t id)
{
    return ScriptUnits(AppString(id));
}

// A tool type's name is its tool command's (as the menus show it); type
// 4907 has no command, so its number stands in.
gCString ToolTypeName(uint32_t type)
{
    const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(int32_t(type));
    if (command == cidPV3Commands::kNoCommand)
        return TextOf(IntText(int64_t(type)).c_str());
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return cidPV3Commands::GetLocalisedStringForCommandID(ui ? ui->CommandStringTable() : nullptr, command);
}

std::u16string Decimal(int64_t value)
{
    return IntText(value);
}

// Gives null when no current tool is supplied, which the callers have to allow for.
CBackboneTool* CurrentTool()
{
    CBackboneTool* tool = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataCurrentTool, &tool, sizeof tool);
    return tool;
}

} // namespace

// Writes one ToolPreset event: a line with the tool's type and name that ends in an open brace,
// the settings as binary data, then the closing line. With no feature flags set nothing is
// written.
int CScriptManager::ScriptToolPresetChange(int32_t toolType, const gCString& name, gCStream& settings)
{
    const uint32_t flags = m_HeaderInfo.nFeatureFlags;
    if (flags == 0)
        return kErrNone;
    // With bit 0 set, the type is marked as used, so ScriptToolFirstUsePreset does not write the
    // same tool's settings again.
    if (flags & 1)
        m_pEvents->firstUse.insert(uint32_t(toolType));
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: ToolPreset\tToolID: ").append(Decimal(uint32_t(toolType)));
    line.append(u" (").append(ScriptUnits(name)).append(u")\tTool Data: {");
    return ScriptFieldBinaryEvent(line, [&] { return ScriptAddBinaryData(settings); }, kToolDataClosing);
}

// Records a tool's complete settings once per type, using the firstUse set as memory. A null tool
// is ignored, and so are flag values that combine bit 0 with others: 1 passes, 3 does not.
int CScriptManager::ScriptToolFirstUsePreset(CToolBase* tool)
{
    const uint32_t flags = m_HeaderInfo.nFeatureFlags;
    if (!tool || (flags != 1 && (flags & 1)))
        return kErrNone;
    std::set<uint32_t>& used = m_pEvents->firstUse;
    const uint32_t type = uint32_t(tool->Type());
    // The insert tests and marks in one step; its second member is false when the type was already
    // in the set.
    if (!used.insert(type).second)
        return kErrNone;
    // The eraser's settings go in along with the first tool recorded, ahead of that tool's own. If
    // the tool is itself the eraser, its type was inserted just above, so this block is skipped
    // and the settings are written once, below.
    if (used.insert(kTypeEraser).second) {
        SToolRequest request{int32_t(kTypeEraser), 0, nullptr};
        (void)GetBackboneData(kDataGetTool, &request, sizeof request);
        gCMemFile eraser;
        if (request.pTool && request.pTool->SaveToolData(eraser) == kErrNone)
            (void)ScriptToolPresetChange(int32_t(kTypeEraser), ToolTypeName(kTypeEraser), eraser);
    }
    gCMemFile settings;
    // Settings that cannot be saved are left out without an error, so the recording goes on.
    if (tool->SaveToolData(settings) != kErrNone)
        return kErrNone;
    return ScriptToolPresetChange(int32_t(type), ToolTypeName(type), settings);
}

// Forgetting the type makes the tool's next use record its full settings again.
void CScriptManager::ScriptToolResetFirstUse(CToolBase* tool)
{
    if (tool)
        m_pEvents->firstUse.erase(uint32_t(tool->Type()));
}

// A type not recorded yet takes the first-use route, which also brings the eraser. One already in
// the set would be turned away there, so its settings are written directly.
int CScriptManager::ScriptToolStylusIDChange(CToolBase* tool)
{
    if (!tool)
        return kErrNone;
    const uint32_t type = uint32_t(tool->Type());
    if (!m_pEvents->firstUse.count(type))
        return ScriptToolFirstUsePreset(tool);
    gCMemFile settings;
    if (tool->SaveToolData(settings) != kErrNone)
        return kErrNone;
    return ScriptToolPresetChange(int32_t(type), ToolTypeName(type), settings);
}

// The tool's full settings are put before the change if this is its first use, so that a replay
// has a base to apply the single value to. The current tool may be null or not a CToolBase; the
// first-use step then does nothing.
int CScriptManager::ScriptToolProperty(uint32_t id, float value)
{
    if (m_HeaderInfo.nFeatureFlags == 0)
        return kErrNone;
    (void)ScriptToolFirstUsePreset(dynamic_cast<CToolBase*>(CurrentTool()));
    // The closing brace belongs to the "{ " that both forms of the line below put in front of this
    // text.
    const std::u16string setting = HexText(id) + u" (" + NameOf(id) + u"), " + GText(value) + u" }";
    // Inside a stroke the change belongs to the stroke block, where it
    // takes effect at its sample.
    if (!m_pEvents->fStrokeBlockClosed)
        return RecordLine(u"\t" + TimePreamble() + u"\tToolProp\t{ " + setting);
    return RecordLine(CommandPreamble() + u"\tCommandID: SetToolProperty\tParamType: ToolProp\tValue: { " + setting);
}

int CScriptManager::ScriptToolSettingEffect(int32_t input, uint32_t toolType, uint32_t id, float effect)
{
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: ToolSettingEffect\tInput: ").append(Decimal(input)).append(u" (");
    // The sign is tested before the cast, since a negative input would turn into a huge index.
    if (input >= 0 && size_t(input) < std::size(kInputNames))
        line.append(kInputNames[input]);
    else
        line.append(u"Input ").append(Decimal(input));
    line.append(u")\tToolID: ").append(Decimal(toolType)).append(u" (").append(ScriptUnits(ToolTypeName(toolType)));
    line.append(u")\tToolProp: ").append(HexText(id)).append(u" (").append(NameOf(id));
    line.append(u")\tEffect: ").append(GText(effect));
    return RecordCommandEvent(line);
}

// The reference windows of this program give the clone brush no index to
// record, so a source is recorded as the painting's.
int CScriptManager::ScriptCloneSourceChange(CToolBase* tool, gCPoint source, gCPoint destination,
                                            CCloneReference* reference)
{
    (void)ScriptToolFirstUsePreset(tool);
    // A reference window is named by its index in the list of every painting's windows.
    SRefImageEvent e;
    // The event works as a question: it carries the reference out, and nIndex is read from it
    // afterwards for the RefID field. Without a reference nothing is asked and -1 is written,
    // which ProcessCloneSourceChange takes as no window.
    e.eKind = SRefImageEvent::kCloneIndex;
    e.pReference = reference;
    if (reference)
        (void)SetUIData(SRefImageEvent::kDataReplay, &e, sizeof e);
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: CloneSourceChange\tSrcLoc: (").append(Decimal(source.x)).append(u", ");
    line.append(Decimal(source.y)).append(u")\tDstLoc: (").append(Decimal(destination.x)).append(u", ");
    line.append(Decimal(destination.y)).append(u")\tRefID: ").append(Decimal(reference ? e.nIndex : -1));
    return RecordCommandEvent(line);
}

// m_fReplaySending is 1 just while the message is delivered, which lets code reached from it tell
// a replayed change from one made by the user.
int CScriptManager::SendReplayed(int id, const void* data, int64_t size)
{
    m_fReplaySending = 1;
    const int rc = SetBackboneData(id, data, size);
    m_fReplaySending = 0;
    return rc;
}

// Prepares for binary data that follows a field's opening brace. A missing brace or a refused
// block fails before PrepareBinaryCommand is called.
int CScriptManager::OpenFieldBinaryBlock(std::u16string_view text, std::u16string_view key, std::u16string_view name)
{
    bool found = false;
    if (CScriptFields::BraceAfter(key, text, found) != kErrNone || !found)
        return kErrBadParam;
    if (m_FileState.current.PushBlock(std::u16string()))
        return kErrBadParam;
    return PrepareBinaryCommand(name);
}

// Selects the tool first and then opens the data block, so that when the bytes reach
// ConsumeToolData the tool they belong to is normally the current one.
int CScriptManager::ProcessToolPreset(std::u16string_view text)
{
    CScriptFields fields(*this);
    uint32_t id = 0;
    bool found = false;
    if (const int rc = fields.ReadUInt(u"ToolID:", text, id, found))
        return rc;
    if (found) {
        int32_t type = int32_t(id);
        // A command id is converted to its tool type, and a negative result means that no tool
        // belongs to it. An id such as 4906 lies below the command range and is used as the type
        // directly.
        if (id >= kFirstToolCommand && (type = cidPV3Commands::GetToolIDFromToolCommand(id)) < 0)
            return kErrBadParam;
        (void)SendReplayed(kDataSelectTool, &type, sizeof type);
    }
    // The data is optional: a line without it only selects the tool.
    if (text.find(u"Tool Data:") == std::u16string_view::npos)
        return kErrNone;
    return OpenFieldBinaryBlock(text, u"Tool Data:", u"Tool Data");
}

int CScriptManager::ConsumeToolData(std::string& bytes)
{
    gCMemFile settings;
    int32_t type = 0;
    // Each step runs only if the ones before it succeeded. The settings begin with the tool type
    // as a 32-bit integer; it is read to find the tool, and the stream is rewound because
    // LoadToolData needs it from the start. Data too short for the type fails here, before any
    // tool is reset.
    int rc = settings.WriteBlock(bytes.data(), int64_t(bytes.size()));
    rc = rc ? rc : settings.Rewind();
    rc = rc ? rc : settings.ReadInt32(type);
    rc = rc ? rc : settings.Rewind();
    if (rc != kErrNone)
        return rc;
    // The settings go to the tool they were taken from: the current one, or
    // the stored tool of their type when selecting it left another current
    // (the eraser's settings while a brush is held).
    CBackboneTool* tool = CurrentTool();
    if (!tool || tool->Type() != type) {
        SToolRequest request{type, 0, nullptr};
        (void)GetBackboneData(kDataGetTool, &request, sizeof request);
        tool = request.pTool;
    }
    // With no tool of that type the settings are dropped and playback continues.
    if (!tool)
        return kErrNone;
    // As a preset or a pen's settings are taken: from the tool's start state.
    tool->ResetTool();
    // The notice that settings were replaced goes out only after a successful load.
    if ((rc = tool->LoadToolData(settings, 1)) == kErrNone)
        (void)SendReplayed(kDataSettingsReplaced, nullptr, 0);
    return rc;
}

int CScriptManager::ProcessToolSettingEffect(std::u16string_view text)
{
    CScriptFields fields(*this);
    CToolBase::CInputEffectRecord record;
    uint32_t type = 0;
    float effect = 0;
    bool found = false;
    (void)fields.ReadUInt(u"Input:", text, record.nKind, found);
    (void)fields.ReadUInt(u"ToolID:", text, type, found);
    (void)fields.ReadUInt(u"ToolProp:", text, record.nSetting, found);
    (void)fields.ReadReal(u"Effect:", text, effect, found);
    // The results of the reads above are ignored because this test does the checking: a tool type
    // or setting still at 0 makes the line do nothing. An effect that was not read is sent as 0.
    if (type == 0 || record.nSetting == 0)
        return kErrNone;
    record.nToolType = int32_t(type);
    record.rAmount = effect;
    (void)SendReplayed(kDataInputEffect, &record, sizeof record);
    return kErrNone;
}

int CScriptManager::ProcessCloneSourceChange(std::u16string_view text)
{
    CScriptFields fields(*this);
    // Both points start far off, so a field the line lacks is not mistaken for a point at the
    // origin.
    gCRPoint source{-1000000, -1000000}, destination{-1000000, -1000000};
    bool found = false;
    (void)fields.ReadPoint(u"SrcLoc:", text, source, found);
    (void)fields.ReadPoint(u"DstLoc:", text, destination, found);
    int32_t index = -1;
    (void)fields.FoundCommandInt(u"RefID:", text, index);
    auto* clone = dynamic_cast<CCloneBrush*>(CurrentTool());
    // If the current tool is not the clone brush, or the destination is not finite, the event is
    // skipped without an error and the script plays on.
    if (!clone || uint32_t(clone->Type()) != kTypeClone || !std::isfinite(destination.x) ||
        !std::isfinite(destination.y))
        return kErrNone;
    // A window that is not there (an index out of range) leaves the painting as the source.
    CCloneReference* reference = index >= 0 ? ReferenceAt(ReplayedReferenceIndex(index)) : nullptr;
    // The clamp keeps the value inside the 32-bit range before the conversion: 3.0e9 becomes
    // 1000000000, and 12.6 becomes 13. NaN has been ruled out above. Only the destination is
    // rounded; the source keeps its fractions.
    const auto rounded = [](float v) { return int32_t(std::lround(std::clamp(v, -1.0e9f, 1.0e9f))); };
    return clone->SetCloneSourceFromScript(reference, source, gCPoint{rounded(destination.x), rounded(destination.y)});
}
