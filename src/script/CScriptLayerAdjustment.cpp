// A recorded layer adjustment played back. The line goes to the adjustment
// pane of its kind, which reads its own fields from it and takes the accept
// road: the layer is adjusted with one undo step, as when the user accepted.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "ui/ZER3AVAzoride.h"

namespace {

// The head every adjustment record begins with.
struct SAdjustmentHead {
    int32_t nLayerIndex = -1;
    int32_t nKind = -1;
};

} // namespace

int CScriptManager::ProcessLayerAdjustment(std::u16string_view text)
{
    SAdjustmentHead head;
    CScriptFields fields(*this);
    bool found = false;
    uint32_t kind = 0;
    if (const int rc = fields.ReadUInt(u"ID:", text, kind, found))
        return rc;
    if (found)
        head.nKind = int32_t(kind);
    // A damaged index stops the replay rather than adjusting another layer.
    if (const int rc = fields.ReadInt(u"Idx:", text, head.nLayerIndex, found))
        return rc;
    const gCString line = TextOf(std::u16string(text).c_str());
    m_fReplaySending = 1;
    // The head travels as the sender and the line as the value.
    (void)SetBackboneData(ZER3AVAzoride::kDataLayerAdjustment, &head, int64_t(intptr_t(&line)));
    m_fReplaySending = 0;
    return kErrNone;
}
