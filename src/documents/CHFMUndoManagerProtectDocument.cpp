// The records of a resized document and of the stencils: what undo needs to
// put the painting, its drawing aids, its stencils and its selection back.
#include "documents/CHFMUndoManager.h"

#include <algorithm>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CDrawingAidSet.h"
#include "documents/CFrisketBase.h"
#include "documents/CSelectionUnits.h"
#include "documents/CUndoRecordLayout.h"
#include "framework/SDocResize.h"
#include "framework/gCCmdTarget.h"

namespace {

// Every stencil the stencil manager hands out, in its order.
std::vector<CFrisketBase*> AllFriskets()
{
    // The count starts at zero, so when the query fills nothing in, the loop is skipped and the
    // result is an empty list.
    int32_t nCount = 0;
    (void)gCCmdTarget::GetUIData(kIdFrisketCount, &nCount, sizeof nCount);
    std::vector<CFrisketBase*> friskets;
    for (int32_t i = 0; i < nCount; ++i) {
        // An index whose query fails or gives no stencil is left out, so the list can be shorter
        // than nCount. Writers therefore store the list's own size, which matches the entries that
        // follow it.
        SFrisketQuery query{i, nullptr};
        if (gCCmdTarget::GetUIData(kIdFrisketAt, &query, sizeof query) == kErrNone && query.pFrisket)
            friskets.push_back(query.pFrisket);
    }
    return friskets;
}

// The stencil's data saved first into memory, so that a failed save writes
// nothing of it.
int WriteFrisketData(gCStream& stream, CFrisketBase& frisket, int nMode)
{
    gCMemFile bytes;
    if (int rc = frisket.SaveData(bytes, nMode))
        return rc;
    return stream.WriteBlock(bytes.Data(), bytes.Length());
}

// The document's grids and guides as a tagged block.
int WriteDrawingAidBlock(gCStream& stream, const CDocument& document)
{
    // BeginRecord sets nPayload and EndRecord needs the same value to close the block. When the
    // grids and guides fail to save, the block stays unclosed, which does no harm because
    // WriteCustomRecord then abandons the whole record.
    long long nPayload = 0;
    int rc = gCPersistencyUtils::BeginRecord(stream, int(CDrawingAidSet::kGuideBlock), nPayload);
    rc = rc ? rc : document.SaveGridsAndGuides(stream);
    return rc ? rc : gCPersistencyUtils::EndRecord(stream, nPayload);
}

} // namespace

// Two layouts share one start, a count and a word. For one given stencil they are 1 and its
// identifier, then its data. For a null pFrisket they are the count and kUndoAllStencils, then an
// identifier and data for each stencil. A lone stencil saved as part of all thus still differs
// from one saved by itself.
int CHFMUndoManager::WriteStencils(gCStream& stream, CFrisketBase* pFrisket, int nMode)
{
    if (pFrisket) {
        int rc = stream.WriteInt32(1);
        rc = rc ? rc : stream.WriteUint32(pFrisket->FrisketID());
        return rc ? rc : WriteFrisketData(stream, *pFrisket, nMode);
    }
    const std::vector<CFrisketBase*> friskets = AllFriskets();
    int rc = stream.WriteInt32(int32_t(friskets.size()));
    rc = rc ? rc : stream.WriteUint32(kUndoAllStencils);
    for (CFrisketBase* pEach : friskets) {
        rc = rc ? rc : stream.WriteUint32(pEach->FrisketID());
        rc = rc ? rc : WriteFrisketData(stream, *pEach, nMode);
    }
    return rc;
}

// nMode picks both the record's kind and the form of the saved data, so the two can't disagree: 0
// gives kUndoStencilTransform, any other value kUndoStencilRemoved. A null pFrisket records all
// stencils.
int CHFMUndoManager::ProtectFrisketTransform(CFrisketBase* pFrisket, int nMode)
{
    const int32_t nKind = nMode == 0 ? kUndoStencilTransform : kUndoStencilRemoved;
    return WriteCustomRecord(nKind, -1, 0, [&](gCStream& s) { return WriteStencils(s, pFrisket, nMode); });
}

// The data is saved in mode 1, so the payload is laid out like that of a removed stencil and only
// the kind tells them apart.
int CHFMUndoManager::ProtectFrisketLoaded(CFrisketBase& frisket)
{
    return WriteCustomRecord(kUndoStencilLoaded, -1, 0, [&](gCStream& s) { return WriteStencils(s, &frisket, 1); });
}

// Only the identifier is written, none of the stencil's data. nIndex goes into the header, where
// StartCustomBlockProtect replaces it with the layer's UID if that is not zero.
int CHFMUndoManager::ProtectFrisketCreatedFromLayer(CFrisketBase& frisket, int32_t nIndex)
{
    return WriteCustomRecord(kUndoStencilFromLayer, nIndex, 0,
                             [&](gCStream& s) { return s.WriteUint32(frisket.FrisketID()); });
}

// Call this before the resize: size, layers, paper, stencils and selection are all read from their
// present state.
int CHFMUndoManager::ProtectResizedDocument(CLayerManager& layers, const SDocResize& resize, gCProgress* pProgress)
{
    // The layer count must be at least one here, because WriteLayerBlocks from 0 to -1 would step
    // downwards and ask for layer -1.
    if (!m_pCanvas || !layers.LayerCount())
        return kErrNone;
    return WriteCustomRecord(kUndoResized, -1, 0, [&](gCStream& s) {
        int rc = s.WriteInt32(m_pCanvas->Width());
        rc = rc ? rc : s.WriteInt32(m_pCanvas->Height());
        // The structure goes in as raw bytes, so a change to its fields moves everything behind it
        // in the record.
        rc = rc ? rc : s.WriteBlock(&resize, sizeof resize);
        rc = rc ? rc : s.WriteUint32(uint32_t(layers.LayerCount()));
        rc = rc ? rc : WriteLayerBlocks(s, layers, 0, layers.LayerCount() - 1, pProgress);
        rc = rc ? rc : s.WriteRPoint(layers.m_PaperOffset);
        rc = rc ? rc : s.WriteReal(layers.m_rPaperScale);
        const CColouredPaperInfo& paper = layers.m_ColouredPaper;
        rc = rc ? rc : s.WriteRPoint(gCRPoint{paper.m_rOffsetX, paper.m_rOffsetY});
        rc = rc ? rc : s.WriteReal(paper.m_rScale);
        // Without a document no block is written, not even an empty one, and the stencil count
        // comes straight after the paper's scale.
        if (m_pDocument)
            rc = rc ? rc : WriteDrawingAidBlock(s, *m_pDocument);
        // The stencils' placements: their count, then each one's identifier
        // and placement.
        const std::vector<CFrisketBase*> friskets = AllFriskets();
        // Mode 0 is the one ProtectFrisketTransform uses for its kind. Unlike in WriteStencils, no
        // kUndoAllStencils word stands between the count and the first identifier.
        rc = rc ? rc : s.WriteInt32(int32_t(friskets.size()));
        for (CFrisketBase* pEach : friskets) {
            rc = rc ? rc : s.WriteUint32(pEach->FrisketID());
            rc = rc ? rc : WriteFrisketData(s, *pEach, 0);
        }
        return rc ? rc : WriteSelectionBlocks(s);
    });
}

// Saves the selection in units of 16 by 16 pixels, and needs m_pCanvas to be set. Sizes round up
// so that a partly covered edge unit is kept: a width of 1000 gives (1000 + 15) >> 4 = 63 columns.
// The map's own size caps both numbers.
int CHFMUndoManager::WriteSelectionBlocks(gCStream& stream)
{
    CImage16* pMask = m_pCanvas->MaskImage();
    const bool fSelection = m_pCanvas->m_fHasSelectionMask && pMask && pMask->IsValid();
    const int32_t nColumns = fSelection ? std::min((m_pCanvas->Width() + 15) >> 4, m_nMapWidth) : 0;
    const int32_t nRows = fSelection ? std::min((m_pCanvas->Height() + 15) >> 4, m_nMapHeight) : 0;
    // The count is the product, so 63 columns and 40 rows are stored as 2520, and the units follow
    // row by row. Without a valid selection it is 0 and nothing follows.
    int rc = stream.WriteInt32(nColumns * nRows);
    SSelectionUnit unit;
    for (int32_t row = 0; row < nRows && !rc; ++row)
        for (int32_t column = 0; column < nColumns && !rc; ++column) {
            CSelectionUnits::Save(column, row, *pMask, unit);
            rc = stream.WriteBlock(&unit, sizeof unit);
        }
    return rc;
}
