// Pods out of sight: those the user switched off (kept in the
// preferences), and those a stroke passes over until it ends.
#include "ui/CPV3PodManager.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "framework/ErrorReport.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV5MenuBar.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// A record's header: the 32-bit tag and the 64-bit length.
constexpr int64_t kTagBytes = 4, kLengthBytes = 8, kPodIDBytes = 4;

} // namespace

int CPV3PodManager::IsPodHidden(int32_t podID) const
{
    return std::find(m_aHiddenPods.begin(), m_aHiddenPods.end(), podID) != m_aHiddenPods.end() ? 1 : 0;
}

int CPV3PodManager::SetPodVisibilityOverride(int32_t podID, int hide, int redraw)
{
    CPV3Pod* pod = GetPod(podID);
    if (hide) {
        if (IsPodHidden(podID))
            return kErrNone;
        m_aHiddenPods.push_back(podID);
        if (pod && pod->Widget()->Visible())
            LayOutEdgeOf(podID);
    } else if (IsPodHidden(podID)) {
        std::erase(m_aHiddenPods, podID);
        // A pod whose panel is open stays away until the panel closes.
        if (pod && !pod->Widget()->Visible() && !IsPanelVisible(GetPanelIDFromPodID(podID)))
            pod->Widget()->SetVisibility(1, 0);
        if (pod)
            LayOutEdgeOf(podID);
    }
    if (redraw && m_pContainer)
        m_pContainer->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PodManager::TogglePodVisibilityOverride(int32_t podID, int redraw)
{
    return SetPodVisibilityOverride(podID, IsPodHidden(podID) ? 0 : 1, redraw);
}

int CPV3PodManager::WriteHiddenPods(gCMemFile* stream, const std::vector<int32_t>& ids)
{
    if (!stream || ids.empty())
        return kErrNone;
    long long payload = 0;
    if (const int rc = gCPersistencyUtils::BeginRecord(*stream, int(kPrefHiddenPods), payload))
        return rc;
    for (const int32_t podID : ids)
        if (const int rc = gCPersistencyUtils::WritePersistencyData(stream, 0, int(podID)))
            return rc;
    return gCPersistencyUtils::EndRecord(*stream, payload);
}

int CPV3PodManager::ReadPersistedHiddenPodIDs(gCStream* stream)
{
    if (!stream)
        return kErrNone;
    std::vector<int32_t> ids = m_aHiddenPods;
    const int rc = ReadHiddenPodRecords(*stream, ids);
    if (rc) {
        // A damaged block leaves the hidden pods as they were.
        ReportError(rc, AppString(kStrHiddenPodsDamaged));
        return rc;
    }
    m_aHiddenPods = std::move(ids);
    return kErrNone;
}

// Records of other tags are skipped; a tag-0 record shorter than a pod id
// holds none. Trailing bytes too few for a header end the reading.
int CPV3PodManager::ReadHiddenPodRecords(gCStream& stream, std::vector<int32_t>& ids)
{
    std::vector<int32_t> found;
    if (stream.Rewind() != kErrNone)
        return kErrFileReadWrite;
    const long long end = stream.Length();
    while (end - stream.GetFilePos() >= kTagBytes + kLengthBytes) {
        int tag = 0;
        long long length = 0;
        if (stream.ReadInt32(tag) != kErrNone || stream.ReadInt64(length) != kErrNone)
            return kErrFileReadWrite;
        const long long start = stream.GetFilePos();
        if (length < 0 || length > end - start)
            return kErrInvalidFile;
        int podID = 0;
        if (tag == 0 && length >= kPodIDBytes) {
            if (stream.ReadInt32(podID) != kErrNone)
                return kErrFileReadWrite;
            found.push_back(podID);
        }
        if (stream.SetFilePos(start + length) != kErrNone)
            return kErrFileReadWrite;
    }
    ids.insert(ids.end(), found.begin(), found.end());
    return kErrNone;
}

// --- Drag-check hiding ---

int CPV3PodManager::PrepPodsForDragCheck()
{
    for (const auto* list : {&m_aLeftPods, &m_aRightPods})
        for (CPV3Pod* pod : *list)
            if (pod && pod->Widget()->Visible())
                m_aDragCheck.push_back({pod->Widget(), pod->Widget()->Rect()});
    if (CWidget* bar = m_pMenuBar ? m_pMenuBar->Root() : nullptr; bar && bar->Visible())
        m_aDragCheck.push_back({bar, bar->Rect()});
    return kErrNone;
}

// Whatever the stroke passes over goes until the stroke ends.
int CPV3PodManager::CheckPodsOnDrag(gCPoint point)
{
    for (size_t i = m_aDragCheck.size(); i-- > 0;) {
        const gCRect& rect = m_aDragCheck[i].rect;
        if (point.x < rect.left || point.x > rect.right || point.y < rect.top || point.y > rect.bottom)
            continue;
        m_aDragCheck[i].pWidget->SetVisibility(0, 1);
        m_aDragHidden.push_back(m_aDragCheck[i].pWidget);
        m_aDragCheck.erase(m_aDragCheck.begin() + std::ptrdiff_t(i));
    }
    return kErrNone;
}

int CPV3PodManager::UnhideDragHiddenPods()
{
    for (CWidget* widget : m_aDragHidden)
        widget->SetVisibility(1, 0);
    return ClearPodDragCheckArray();
}

int CPV3PodManager::ClearPodDragCheckArray()
{
    m_aDragCheck.clear();
    m_aDragHidden.clear();
    return kErrNone;
}
