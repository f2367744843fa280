// A tool's settings in the chat: sent from the tool settings pane as the
// tool's data block, and used, once the user takes them, by selecting that
// tool and loading the block into it.
#include "app/BackboneRecords.h"
#include "app/CBackboneTool.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "collab/CCollabManager.h"
#include "collab/CollabText.h"
#include "raster/CImage.h"
#include "ui/CPV3Pod.h"
#include "ui/cidPV3Commands.h"

namespace {

constexpr int kDataSelectTool = int(0xFF000039), kDataCurrentTool = int(0xFF001113), kDataGetTool = int(0xFF001117),
              kDataSettingsReplaced = int(0xFF001114), kDataToolActivated = int(0xFF001128),
              kDataToolSettingsChanged = int(0xFF00105C);

} // namespace

int CCollabManager::SendToolSettingsToContact(uint32_t contact, int32_t toolType)
{
    const int32_t id = ResolveContact(contact);
    if (id == 0)
        return kErrNone;
    SToolRequest request{toolType, 0, nullptr};
    (void)GetBackboneData(kDataGetTool, &request, sizeof request);
    if (!request.pTool)
        return kErrNone;
    CCollabAsset asset;
    if (const int rc = request.pTool->SaveToolData(asset.m_cData))
        return rc;
    const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(toolType);
    asset.m_nType = CCollabAsset::kTool;
    asset.m_sName = CollabText("Tool Settings - ") + cidPV3Commands::GetCommandStringForCommandID(command);
    // The chat shows the tool by its picture, as the tool pod does.
    const int32_t picture = CPV3ToolPod::PictureForCommand(command);
    if (const CImage* icon = picture > 0 ? CImage::CreateSharedFromRes(picture) : nullptr) {
        asset.m_pPreview = icon;
        asset.m_nPreviewWidth = icon->Width();
        asset.m_nPreviewHeight = icon->Height();
    }
    asset.m_nContactID = id;
    return SendAsset(asset);
}

int CCollabManager::UseToolSettings(const CCollabAsset& asset)
{
    gCFile file;
    gCFRef ref = asset.m_cFile;
    if (const int rc = file.Open(&ref, kOpenReadOnly))
        return rc;
    gCMemFile settings;
    const int64_t length = file.Length();
    const int rc = length <= kMaxToolBytes ? gCFileIO::LoadMemFile(settings, &file) : int(kErrInvalidFile);
    (void)file.Close();
    return rc ? rc : UseToolSettings(settings);
}

int CCollabManager::UseToolSettings(gCMemFile& settings)
{
    int32_t type = 0;
    int rc = settings.Length() >= int64_t(sizeof type) ? settings.Rewind() : int(kErrInvalidFile);
    rc = rc ? rc : settings.ReadInt32(type);
    rc = rc ? rc : settings.Rewind();
    if (rc)
        return rc;
    // Only a tool this program has takes them, from its start state, as a
    // preset's settings are taken.
    if (const int selected = SetBackboneData(kDataSelectTool, &type, sizeof type))
        return selected;
    CBackboneTool* tool = nullptr;
    (void)GetBackboneData(kDataCurrentTool, &tool, sizeof tool);
    if (!tool || tool->Type() != type)
        return kErrBadParam;
    tool->ResetTool();
    if (const int loaded = tool->LoadToolData(settings, 1))
        return loaded;
    (void)SetBackboneData(kDataSettingsReplaced, nullptr, 0);
    (void)SetUIData(kDataToolActivated, &tool, sizeof tool);
    (void)SetUIData(kDataToolSettingsChanged, nullptr, 0);
    return kErrNone;
}
