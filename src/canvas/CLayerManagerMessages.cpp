// The layer manager's entry on the data bus: every id it answers goes to the
// handler of its family; ids nobody answers return 0 without effect.
#include "canvas/CLayerManager.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/SLayerParamsChanged.h"
#include "canvas/SLayerProp.h"

#include <algorithm>
#include <iterator>

namespace {

// Setting a parameter that is not in this table sends no notice.
constexpr uint32_t kParamIDs[] = {kLayerMsgOpacity,          kLayerMsgVisible,        kLayerMsgBlendMode,
                                  kLayerMsgBumpBlendMode,    kLayerMsgName,           kLayerMsgPreserveTransparency,
                                  kLayerMsgPreservePosition, kLayerMsgPreservePixels, kLayerMsgLockAll};

// After a layer's parameter was set, whoever shares the painting is told.
void AnnounceParamsChanged(const CLayerManager* layers, int id, const void* data, int64_t size)
{
    const auto* prop = LayerMessageRecord<SLayerProp>(data, size);
    if (!prop || std::find(std::begin(kParamIDs), std::end(kParamIDs), uint32_t(id)) == std::end(kParamIDs))
        return;
    // A negative visibility value concerns more than one layer, so the notice carries index -1.
    // With layer 3, a value of 1 sends index 3 and a value of -1 sends -1.
    const bool solo = uint32_t(id) == kLayerMsgVisible && prop->m_rValue < 0.0f;
    const SLayerParamsChanged notice{layers, solo ? -1 : prop->m_nLayerIndex, uint32_t(id) == kLayerMsgName};
    (void)gCCmdTarget::SetBackboneData(int(kLayerMsgParamsChanged), &notice, sizeof notice);
}

} // namespace

// The sender's address is the whole message, hence the size of 0.
void AnnounceDocumentChange(const void* sender)
{
    (void)gCCmdTarget::SetBackboneData(int(kLayerMsgAboutToChange), sender, 0);
}

// Each family returns true when the id is its own and leaves its result in rc. The first to claim
// an id ends the search, so the order decides if two families know the same id.
int CLayerManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    int rc = kErrNone;
    if (AnswerForwardedData(id, data, size, set, rc) || AnswerListData(id, data, size, set, rc))
        return rc;
    // Only a set that succeeded is announced; reads and failed sets change nothing that others
    // must hear of.
    if (AnswerPropertyData(id, data, size, set, rc)) {
        if (set && rc == kErrNone)
            AnnounceParamsChanged(this, id, data, size);
        return rc;
    }
    if (AnswerOperationData(id, data, size, set, rc) ||
        AnswerTransformData(id, data, size, set, rc) || AnswerClipboardData(id, data, size, set, rc) ||
        AnswerFilterData(id, data, size, set, rc))
        return rc;
    // The paper handler comes last and its result is returned directly.
    return ProcessPaperData(id, data, size, set);
}
