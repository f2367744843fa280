// Applying a tool preset: its settings block loaded into its tool, the
// colour when the preset carries it, the panels told when the tool is the
// current one, and the change recorded while a script records.
#include "collections/CPV3ToolPreset.h"

#include "app/BackboneRecords.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CTextTool.h"
#include "ui/cidPV3Commands.h"

// Loads a preset into the tool it names and tells the rest of the program. A file that was only
// remembered is read first, then the backbone supplies the tool object. ApplyToTool, the colours
// and Announce follow in that order, so the panels and the recorder hear of the change after it is
// complete. If loading the settings fails, the colours are not touched.
int CPV3ToolPreset::ActivatePreset()
{
    if (!m_fLoaded && m_pFileRef && ReadPreset(m_pFileRef.get(), 0) != kErrNone)
        return kErrCreateObject;
    if (!m_pToolData)
        return kErrBadParam;
    SToolRequest request;
    request.nType = cidPV3Commands::GetToolIDFromToolCommand(m_nToolCommand);
    request.fCreate = 1;
    if (request.nType != -1)
        gCCmdTarget::GetBackboneData(kDataGetTool, &request, sizeof request);
    if (!request.pTool)
        return kErrCreateObject;
    if (const int rc = ApplyToTool(*request.pTool))
        return rc;
    if (m_fIncludeColour) {
        SetBackboneData(kDataPrimaryHLS, m_aPrimary, sizeof m_aPrimary);
        SetBackboneData(kDataSecondaryHLS, m_aSecondary, sizeof m_aSecondary);
        SetBackboneData(kDataMetallic, &m_rMetallic, sizeof m_rMetallic);
    }
    return Announce(*request.pTool);
}

int CPV3ToolPreset::ApplyToTool(CBackboneTool& tool)
{
    gCMemFile& settings = *m_pToolData;
    // The settings block is kept for later activations, so each one must start from its beginning.
    if (const int rc = settings.Rewind())
        return rc;
    if (tool.Type() == kTextTool) {
        if (auto* text = dynamic_cast<CTextTool*>(&tool))
            return text->ApplyPreset(settings, int(settings.Length()));
    }
    // Must precede the load; afterwards it would act on the settings just loaded.
    tool.ResetTool();
    return tool.LoadToolData(settings, m_fIncludeSize);
}

int CPV3ToolPreset::Announce(CBackboneTool& tool)
{
    int32_t current = -1;
    GetBackboneData(kDataToolType, &current, sizeof current);
    // The panels are told only when the current tool is the preset's own.
    if (cidPV3Commands::GetToolCommandFromToolID(current) == m_nToolCommand) {
        SetBackboneData(kDataSettingsReplaced, nullptr, 0);
        SetUIData(kDataPresetChanged, this, int64_t(reinterpret_cast<intptr_t>(&tool)));
    }
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    if (!recorder || !recorder->Recording())
        return kErrNone;
    gCMemFile settings;
    // Saved from the tool after loading, so the script records its actual state, not the preset's
    // bytes.
    if (const int rc = tool.SaveToolData(settings))
        return rc;
    return recorder->ScriptToolPresetChange(tool.Type(), cidPV3Commands::GetCommandStringForCommandID(m_nToolCommand),
                                            settings);
}
