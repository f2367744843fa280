// Undo and redo of the records of the whole document (its turns), and the
// reading of the records whose owners do not keep their state yet.
#include "documents/CHFMUndoManager.h"

#include <algorithm>
#include <vector>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CUndoRecordLayout.h"

int CHFMUndoManager::ApplyDocumentRecord(int fUndo)
{
    int rc = kErrNone;
    if (m_Header.m_nKind == kUndoRotated90) {
        // The recorded turn, or the other way round to take it back.
        const int nDirection = (m_Header.m_nValue == 0) != (fUndo != 0) ? 1 : 0;
        rc = m_pCanvas->RotateDocument90(nDirection, 0);
    } else if (m_Header.m_nKind == kUndoRotated180) {
        rc = m_pCanvas->RotateDocument180(0);
    } else {
        rc = ReadUnappliedPayload();
        return rc ? rc : kErrNotImplemented;
    }
    const int rcBuffers = ResizeBuffers(m_pCanvas->Width(), m_pCanvas->Height());
    LayersChanged();
    return rc ? rc : rcBuffers;
}

int CHFMUndoManager::ReadUnappliedPayload()
{
    const int32_t nKind = m_Header.m_nKind;
    if (nKind == kUndoColouredPaper) {
        int fFlag = 0;
        int32_t nFile = -1;
        int rc = ReadPayload(fFlag);
        rc = rc ? rc : ReadPayload(nFile);
        return rc || nFile < -1 || nFile >= ExtraFileCount() ? kErrFileReadWrite : kErrNone;
    }
    if (nKind >= kUndoStickerAdded && nKind <= kUndoStickerReordered) {
        const int64_t nUnit = CUndoBlockHeader::UnitSize(nKind);
        SStickerEventUnit unit;
        for (int32_t i = 0; i < m_Header.m_nSize; ++i)
            if (int rc = ReadPayload(&unit, nUnit))
                return rc;
        return kErrNone;
    }
    // Stencils, layer effects, guides, perspective and symmetry: their
    // owners' bytes, read whole.
    std::vector<uint8_t> bytes(size_t(std::max<int64_t>(PayloadLeft(), 0)));
    return ReadPayload(bytes.data(), int64_t(bytes.size()));
}
