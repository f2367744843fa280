#include "ui/DocumentBus.h"
#include "app/AppDataIDs.h"
#include "app/CProjectInfo.h"
#include "canvas/CanvasDataIDs.h"
#include "documents/CDocumentManager.h"
#include "framework/gCCmdTarget.h"

namespace {

enum : int {
    kIdNames = int(0xFF001211),
    kIdIDs = int(0xFF001212),
    kIdActivateIndex = int(0xFF001213),
    kIdWithID = int(0xFF001218),
};

} // namespace

namespace DocumentBus {

gCArray<int64_t> IDs()
{
    gCArray<int64_t> ids;
    gCCmdTarget::GetBackboneData(kIdIDs, &ids, sizeof ids);
    return ids;
}

gCArray<gCString> Names()
{
    gCArray<gCString> names;
    gCCmdTarget::GetBackboneData(kIdNames, &names, sizeof names);
    return names;
}

int64_t ActiveID()
{
    int32_t id = 0;
    gCCmdTarget::GetBackboneData(int(kDataActiveDocument), &id, sizeof id);
    return id;
}

CDocument* WithID(int64_t id)
{
    CDocumentManager::SDocumentAt record;
    record.nKey = id;
    gCCmdTarget::GetBackboneData(kIdWithID, &record, sizeof record);
    return record.pDocument;
}

int ActivateID(int64_t id)
{
    return gCCmdTarget::SetBackboneData(int(kDataActivateDocument), &id, sizeof id);
}

int ActivateIndex(int64_t index)
{
    return gCCmdTarget::SetBackboneData(kIdActivateIndex, &index, sizeof index);
}

CProjectInfo* ActiveInfo()
{
    CProjectInfo* info = nullptr;
    gCCmdTarget::GetBackboneData(int(kCanvasProjectInfo), &info, sizeof info);
    return info;
}

int GetModified(int32_t& modified)
{
    return gCCmdTarget::GetBackboneData(int(kDataModifiedFlag), &modified, sizeof modified);
}

int SetModified(int32_t modified)
{
    return gCCmdTarget::SetBackboneData(int(kDataModifiedFlag), &modified, sizeof modified);
}

} // namespace DocumentBus
