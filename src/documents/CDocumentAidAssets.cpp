// A painting's drawing aids as chat assets: the symmetry's settings, the
// live grid, guides and perspective, written for a friend and taken from one.
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "documents/CDocument.h"
#include "documents/CUndoRecordLayout.h"
#include <algorithm>
#include <optional>

namespace {

enum : int {
    kIdGridMadeCurrent = int(0xFF0011FE),
    kIdGuidesMadeCurrent = int(0xFF0011FF),
    kIdPerspectiveMadeCurrent = int(0xFF001200),
};
constexpr int kMadeCurrent[] = {kIdGridMadeCurrent, kIdGuidesMadeCurrent, kIdPerspectiveMadeCurrent};

// The set kind that travels as the asset kind; none for the symmetry and others.
std::optional<CDrawingAidSet::EKind> SetKindOf(uint32_t kind)
{
    if (kind == CCollabAsset::kGrid)
        return CDrawingAidSet::kGrid;
    if (kind == CCollabAsset::kGuides)
        return CDrawingAidSet::kGuides;
    if (kind == CCollabAsset::kPerspective)
        return CDrawingAidSet::kPerspective;
    return std::nullopt;
}

} // namespace

int CDocument::WriteAidAsset(uint32_t kind, gCStream& bytes) const
{
    if (kind == CCollabAsset::kSymmetry)
        return m_Symmetry.SaveData(bytes, 1);
    const std::optional<CDrawingAidSet::EKind> set = SetKindOf(kind);
    return set ? m_aLive[*set]->Save(bytes) : int(kErrBadParam);
}

int CDocument::UseAidAsset(uint32_t kind, gCMemFile& bytes)
{
    if (kind == CCollabAsset::kSymmetry) {
        // Read once aside, so that damaged settings change nothing here.
        CPaintSymmetryManager received;
        (void)bytes.Rewind();
        if (const int rc = received.LoadData(bytes, bytes.Length()))
            return rc;
        if (const int rc = ProtectSymmetryChange())
            return rc;
        (void)bytes.Rewind();
        const int rc = m_Symmetry.LoadData(bytes, bytes.Length());
        RedrawAids();
        return rc ? rc : ScriptSymmetryChange();
    }
    const std::optional<CDrawingAidSet::EKind> kindOfSet = SetKindOf(kind);
    if (!kindOfSet)
        return kErrBadParam;
    CDrawingAidSet received(*kindOfSet);
    (void)bytes.Rewind();
    if (const int rc = received.Load(bytes))
        return rc;
    if (*kindOfSet == CDrawingAidSet::kGuides) {
        if (received.LineCount(0) + received.LineCount(1) > kMaxReceivedGuides)
            return kErrInvalidFile;
        // As a drag does, a guide off the canvas is no guide.
        for (int32_t direction = 0; direction < 2; ++direction) {
            std::vector<int32_t> lines = received.Lines(direction);
            const int32_t side = direction == 1 ? m_pCanvas->Height() : m_pCanvas->Width();
            std::erase_if(lines, [side](int32_t at) { return at < 0 || at > side; });
            received.SetLines(direction, lines);
        }
        if (const int rc = ProtectGuidesChange())
            return rc;
    }
    CDrawingAidSet& live = *m_aLive[*kindOfSet];
    if (*kindOfSet == CDrawingAidSet::kPerspective) {
        // Points and walls from a friend are taken whole or not at all, with an undo.
        if (!m_pSnapAids->AcceptsPerspective(received))
            return kErrInvalidFile;
        gCMemFile before;
        if (const int rc = live.Save(before))
            return rc;
        if (const int rc = m_Undo.ProtectSettingsBytes(kUndoPerspective, -1, int32_t(live.ID()), before))
            return rc;
    }
    (void)live.Copy(received);
    RedrawAids();
    // The panes show the live set afresh.
    (void)SetUIData(kMadeCurrent[*kindOfSet], nullptr, int64_t(live.ID()));
    return kErrNone;
}
