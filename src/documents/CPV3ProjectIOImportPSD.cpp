// Painting files: opening a layered PSD file as a new painting.
#include "app/CColourHi.h"
#include "base/gCFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CanvasDataIDs.h"
#include "documents/CDocument.h"
#include "documents/CPV2PSDIO.h"
#include "documents/CPV3ProjectIO.h"

namespace {

enum : int {
    kIdColourChanged = int(0xFF001190),
    kIdColour = int(0xFF001191),
    kIdRecentAdd = int(0xFF0010D0),
};

// The recent-files list takes a path to its front; an empty one never.
void AddRecent(const gCString& path)
{
    if (!path.IsEmpty())
        gCCmdTarget::SetBackboneData(kIdRecentAdd, &path, sizeof path);
}

} // namespace

int CPV3ProjectIO::ImportPSDProject(gCFile& file, CProjectInfo* info)
{
    CDocument* document = ActiveDocument();
    if (!document || !info)
        return kErrInvalidObject;
    CProjectInfo& target = document->Info();
    target.m_FileRef = info->m_FileRef;
    target.m_nWidth = 0;
    target.m_nHeight = 0;
    target.m_sName = info->m_sName;
    // The painting starts without paper, from a copy of the canvas settings:
    // the shared defaults of later new paintings stay as they are.
    CCanvasInfo* kept = target.m_pCanvasInfo;
    CCanvasInfo noPaper = kept ? *kept : CLayerManager::m_ciDefaultCanvasInfo;
    noPaper.m_nPaperOpacity = 0;
    noPaper.m_rGrainDepth = 0;
    target.m_pCanvasInfo = &noPaper;
    const int rc = CPV2PSDIO::ReadImage(file, document->Canvas(), target);
    target.m_pCanvasInfo = kept;
    if (rc)
        return rc;
    AddRecent(file.FileName());
    // The imported painting has no painting file of its own.
    target.m_FileRef = gCFRef();
    CColourHi colour;
    gCCmdTarget::GetBackboneData(kIdColour, &colour, sizeof colour);
    gCCmdTarget::SetBackboneData(kIdColourChanged, &colour, sizeof colour);
    AddRecent(target.m_FileRef.Path());
    document->Canvas().LayerManager().RebuildLayerGroupInfo();
    const int32_t whole = 1;
    return gCCmdTarget::SetBackboneData(int(kCanvasFullRender), &whole, sizeof whole);
}
