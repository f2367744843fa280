/*
 * Wraps the backbone bus in typed calls about the open documents. Each call passes the address and
 * size of a local variable or argument under a data id, so the variable's type must match what the
 * handler of that id expects. Most getters drop the bus's code and start from an empty, zero or
 * null value, which is what the caller sees when nothing is filled in.
 */
#include "app/DocumentBus.h"
#include "app/AppDataIDs.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "framework/SDocResize.h"
#include "framework/gCCmdTarget.h"

namespace {

enum : int {
    kIdNames = int(0xFF001211),
    kIdIDs = int(0xFF001212),
    kIdActivateIndex = int(0xFF001213),
    kIdResize = int(0xFF001083),
    kIdResolution = int(0xFF001084),
    kIdUnits = int(0xFF001085),
};

// Unlike the getters below, this hands the bus's code back through rc, so that the caller can tell
// a failed request from a filled record.
SDocumentAtIndex DocumentAt(int32_t index, int& rc)
{
    SDocumentAtIndex doc;
    doc.nIndex = index;
    rc = gCCmdTarget::GetBackboneData(int(kDataDocumentAt), &doc, sizeof doc);
    return doc;
}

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

int32_t Count()
{
    int32_t count = 0;
    gCCmdTarget::GetBackboneData(int(kDataDocumentCount), &count, sizeof count);
    return count;
}

int64_t ActiveID()
{
    // The id travels as 32 bits here and is widened on return, whereas ActivateID sends all 64
    // bits.
    int32_t id = 0;
    gCCmdTarget::GetBackboneData(int(kDataActiveDocument), &id, sizeof id);
    return id;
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
    gCCmdTarget::GetBackboneData(int(kDataActiveInfo), &info, sizeof info);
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

int ModifiedAt(int32_t index)
{
    // Relies on ModifiedIDAt answering 0 for both a failed request and an unmodified document.
    return ModifiedIDAt(index) != 0 ? 1 : 0;
}

int64_t ModifiedIDAt(int32_t index)
{
    int rc = kErrNone;
    const SDocumentAtIndex doc = DocumentAt(index, rc);
    return rc == kErrNone && doc.fModified ? doc.nID : 0;
}

int AnyUnsaved()
{
    int32_t unsaved = 0;
    gCCmdTarget::GetBackboneData(int(kDataAnyUnsaved), &unsaved, sizeof unsaved);
    return unsaved ? 1 : 0;
}

int CloseActive()
{
    return gCCmdTarget::SetBackboneData(int(kDataCloseActiveDocument), nullptr, 0);
}

int ChangePaintingSize(const SDocResize& request)
{
    const CProjectInfo* info = ActiveInfo();
    if (!info)
        return kErrInvalidObject;
    // A change in either dimension sends the whole request, resolution and units included. For a
    // painting of 800 x 600 at 72, a request for 1024 x 600 goes out whole, while 800 x 600 at 300
    // sends only the resolution.
    if (request.m_nWidth != info->m_nWidth || request.m_nHeight != info->m_nHeight) {
        SDocResize resize = request;
        return gCCmdTarget::SetBackboneData(kIdResize, &resize, sizeof resize);
    }
    if (request.m_rResolution != info->m_rResolution) {
        float resolution = request.m_rResolution;
        (void)gCCmdTarget::SetBackboneData(kIdResolution, &resolution, sizeof resolution);
    }
    if (request.m_nUnit != info->m_nUnit) {
        int32_t units = request.m_nUnit;
        (void)gCCmdTarget::SetBackboneData(kIdUnits, &units, sizeof units);
    }
    // The codes of the two small requests are dropped, so this answer does not tell whether
    // anything was sent or accepted.
    return kErrHandled;
}

} // namespace DocumentBus
