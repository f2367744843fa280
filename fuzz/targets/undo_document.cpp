// The records of a document's history that put back its size, stencils and
// settings, read as they lie on disk: a run of records in the form of the
// undo_records target, written into the history of a document that has
// drawing aids, symmetry settings and stencils, then undone, redone and
// undone again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "UndoRecordRun.h"
#include "documents/CDocument.h"
#include "documents/CFrisketBase.h"
#include "documents/CUndoRecordLayout.h"
#include "framework/gCCmdTarget.h"

namespace {

// A stencil whose placement is 12 bytes and whose whole form is a block of them.
class CStencil : public CFrisketBase {
public:
    explicit CStencil(std::vector<std::unique_ptr<CStencil>>& list) : m_List(list) {}
    uint32_t FrisketID() const override { return m_nID; }
    void SetFrisketID(uint32_t nID) override { m_nID = nID; }
    int SaveData(gCStream& stream, int nMode) override
    {
        int rc = nMode ? stream.WriteUint32(kStencilBlock) : kErrNone;
        rc = rc || !nMode ? rc : stream.WriteInt64(sizeof m_aPlace);
        return rc ? rc : stream.WriteBlock(m_aPlace, sizeof m_aPlace);
    }
    int LoadData(gCStream& stream, int64_t nLength) override
    {
        return nLength == int64_t(sizeof m_aPlace) ? stream.ReadBlock(m_aPlace, nLength) : kErrFileReadWrite;
    }
    int DeleteMe(int) override
    {
        std::erase_if(m_List, [this](const auto& each) { return each.get() == this; });
        return kErrNone;
    }
    int RebuildContents(int) override { return kErrNone; }
    void BoostPin() override {}
    int IsShown() const override { return 1; }
    void ShowWidget(int) override {}

private:
    std::vector<std::unique_ptr<CStencil>>& m_List;
    uint32_t m_nID = 0;
    uint8_t m_aPlace[12] = {};
};

// The stencil manager, on both buses.
class CStencils : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        auto* query = static_cast<SFrisketQuery*>(const_cast<void*>(data));
        if (id == kIdFrisketCount)
            *static_cast<int32_t*>(const_cast<void*>(data)) = int32_t(m_aList.size());
        else if (id == kIdFrisketByID)
            for (auto& each : m_aList)
                query->pFrisket = each->FrisketID() == uint32_t(query->nKey) ? each.get() : query->pFrisket;
        else if (id == kIdFrisketAt)
            query->pFrisket = query->nKey >= 0 && query->nKey < int64_t(m_aList.size())
                                  ? m_aList[size_t(query->nKey)].get()
                                  : nullptr;
        else if (id == kIdFrisketFromStream && m_aList.size() < 64)
            return m_aList.emplace_back(std::make_unique<CStencil>(m_aList))
                ->LoadData(*static_cast<gCStream*>(const_cast<void*>(data)), size);
        else if ((id == kIdFrisketFromLayer || id == kIdFrisketNoLayer) && m_aList.size() < 64)
            m_aList.emplace_back(std::make_unique<CStencil>(m_aList));
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;

    std::vector<std::unique_ptr<CStencil>> m_aList;
};

// Whether every size a resize record holds (the old size, then the new one
// in the resize) makes a canvas that a fuzzing run's memory allows.
bool ResizeSizesAllowed(const uint8_t* data, size_t size)
{
    constexpr int64_t kMostPixels = int64_t(1) << 22;
    bool allowed = true;
    fuzz::ForEachUndoRecord(data, size, [&](int32_t kind, int32_t, int32_t, const uint8_t* payload, size_t n) {
        for (size_t at = 0; kind == kUndoResized && at + 8 <= n && at <= 8; at += 8) {
            int32_t wh[2];
            std::memcpy(wh, payload + at, sizeof wh);
            allowed = allowed && int64_t(wh[0]) * wh[1] <= kMostPixels;
        }
    });
    return allowed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A cell pass may size a restored layer: keep that within what a run's memory allows.
    if (!fuzz::CellPassSizesAllowed(data, size) || !ResizeSizesAllowed(data, size))
        return 0;
    CDocument document(nullptr);
    document.Info().m_nWidth = document.Info().m_nHeight = 40;
    if (document.CreateProject() != 0)
        return 0;
    CLayerManager& layers = document.Canvas().LayerManager();
    (void)layers.AddLayerNoUndo(1, CLayerBase::kPaint);
    (void)layers.AddLayerNoUndo(2, CLayerBase::kGroupEnd);
    (void)layers.AddLayerNoUndo(3, CLayerBase::kGroupOpen);
    document.Live(CDrawingAidSet::kGuides).AddLine(1, 12);
    document.Symmetry().SetUseSymmetry(1);
    CStencils stencils;
    for (uint32_t id = 1; id <= 2; ++id)
        stencils.m_aList.emplace_back(std::make_unique<CStencil>(stencils.m_aList))->SetFrisketID(id);
    gCCmdTarget::SetUIModule(&stencils);
    gCCmdTarget::SetBackboneModule(&stencils);
    fuzz::WriteUndoRecordRun(document.Undo(), data, size);
    fuzz::WalkUndo(document.Undo(), 1);
    fuzz::WalkUndo(document.Undo(), 0);
    fuzz::WalkUndo(document.Undo(), 1);
    gCCmdTarget::SetUIModule(nullptr);
    gCCmdTarget::SetBackboneModule(nullptr);
    return 0;
}
