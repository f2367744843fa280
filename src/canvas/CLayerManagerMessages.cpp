// The layer manager's entry on the data bus: every id it answers goes to the
// handler of its family; ids nobody answers return 0 without effect.
#include "canvas/CLayerManager.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/LayerMessageHelpers.h"

void AnnounceDocumentChange(const void* sender)
{
    (void)gCCmdTarget::SetBackboneData(int(kLayerMsgAboutToChange), sender, 0);
}

int CLayerManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    int rc = kErrNone;
    if (AnswerForwardedData(id, data, size, set, rc) || AnswerListData(id, data, size, set, rc) ||
        AnswerPropertyData(id, data, size, set, rc) || AnswerOperationData(id, data, size, set, rc) ||
        AnswerTransformData(id, data, size, set, rc) || AnswerClipboardData(id, data, size, set, rc) ||
        AnswerFilterData(id, data, size, set, rc))
        return rc;
    return ProcessPaperData(id, data, size, set);
}
