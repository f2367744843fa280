// A tracing image that a friend sent through the chat, used in the active
// painting.
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "stencils/CTracingImageDef.h"
#include "stencils/CTracingManager.h"

namespace {

template <class T> int SendSetting(int id, const T& value)
{
    return gCCmdTarget::SetBackboneData(id, &value, int64_t(sizeof value));
}

} // namespace

int CTracingManager::UseAsset(gCStream& bytes, const gCFRef&, int32_t)
{
    CTracingImageDef sent;
    // The image reaches the painting only once every record was read.
    if (const int rc = sent.InitialiseFromStream(&bytes, 1))
        return rc;
    if (!sent.m_pImage)
        return kErrInvalidFile;
    int rc = SendSetting(kDataFitMode, sent.m_nFitMode);
    rc = rc ? rc : SendSetting(kDataOpacity, sent.m_rOpacity);
    rc = rc ? rc : SendSetting(kDataScale, sent.m_rScale);
    rc = rc ? rc : SendSetting(kDataOffset, sent.m_ptOffset);
    rc = rc ? rc : SendSetting(kDataCloneColour, sent.m_fCloneColour);
    return rc ? rc : gCCmdTarget::SetBackboneData(kDataVisible, nullptr, 1);
}
