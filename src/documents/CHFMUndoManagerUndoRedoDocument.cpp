// Undo and redo of the turns and the coloured paper of the whole document,
// and the reading of the records whose owners do not keep their state yet.
#include "documents/CHFMUndoManager.h"


#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CColouredPaperInfo.h"
#include "documents/CUndoRecordLayout.h"
#include "documents/CUndoRecordReader.h"
#include "documents/IStickerEvents.h"

int CHFMUndoManager::ApplyDocumentRecord(int fUndo)
{
    const int32_t nKind = m_Header.m_nKind;
    const int32_t nRef = m_pCanvas->LayerManager().LayerIndexByUID(uint32_t(m_Header.m_nLayer));
    if (nKind == kUndoResized)
        return ApplyResized(fUndo);
    if (nKind >= kUndoStencilTransform && nKind <= kUndoStencilFromLayer)
        return ApplyStencilRecord(fUndo, nRef);
    if (nKind == kUndoLayerEffects || (nKind >= kUndoCustomGuides && nKind <= kUndoSymmetry))
        return ApplyExchange(fUndo, nRef);
    if (nKind == kUndoColouredPaper)
        return ApplyColouredPaper();
    if (nKind >= kUndoStickerAdded && nKind <= kUndoStickerReordered && IStickerEvents::Installed())
        return ApplyStickerRecord(fUndo, nRef);
    int rc = kErrNone;
    if (nKind == kUndoRotated90) {
        // The recorded turn, or the other way round to take it back.
        const int nDirection = (m_Header.m_nValue == 0) != (fUndo != 0) ? 1 : 0;
        rc = m_pCanvas->RotateDocument90(nDirection, 0);
    } else if (nKind == kUndoRotated180) {
        rc = m_pCanvas->RotateDocument180(0);
    } else {
        rc = ReadUnappliedPayload();
        return rc ? rc : kErrNotImplemented;
    }
    const int rcSize = SizeChanged();
    LayersChanged();
    return rc ? rc : rcSize;
}

int CHFMUndoManager::ReadColouredPaper(gCStream& stream, CColouredPaperInfo& paper,
                                       std::unique_ptr<CImageBase>& image)
{
    int64_t nLength = 0;
    if (int rc = CUndoRecordReader::ReadBlockHead(stream, CColouredPaperInfo::kRecord, nLength))
        return rc;
    const int rcLoad = paper.LoadData(stream, nLength);
    image.reset(paper.m_pImage);
    return rcLoad;
}

int CHFMUndoManager::ApplyColouredPaper()
{
    // The paper in the record's file and the current one change places, so
    // that the file then holds the paper for the other direction.
    int fWithImage = 0;
    int32_t nFile = -1;
    int rc = ReadPayload(fWithImage);
    rc = rc ? rc : ReadPayload(nFile);
    if (rc || nFile < -1 || nFile >= ExtraFileCount())
        return kErrFileReadWrite;
    if (nFile < 0)
        return kErrNone; // the paper could not be kept when the record was made
    CLayerManager& layers = m_pCanvas->LayerManager();
    CColouredPaperInfo current;
    layers.ColourPaperBitmapInfo(&current, 0, 1);
    gCMemFile saved;
    if ((rc = current.SaveData(saved, fWithImage)))
        return rc;
    gCFile file;
    if ((rc = file.Open(m_aExtraFiles[size_t(nFile)], kOpenReadWrite)))
        return rc;
    CColouredPaperInfo stored;
    std::unique_ptr<CImageBase> storedImage;
    rc = ReadColouredPaper(file, stored, storedImage);
    rc = rc ? rc : file.Rewind();
    rc = rc ? rc : file.WriteBlock(saved.Data(), saved.Length());
    rc = rc ? rc : file.SetLength(uint64_t(saved.Length()));
    const int rcClose = file.Close();
    if (rc || rcClose)
        return rc ? rc : rcClose;
    layers.ColourPaperBitmapInfo(&stored, 1, fWithImage);
    LayersChanged();
    return kErrNone;
}

int CHFMUndoManager::ReadUnappliedPayload()
{
    const int32_t nKind = m_Header.m_nKind;
    if (nKind >= kUndoStickerAdded && nKind <= kUndoStickerReordered) {
        const int64_t nUnit = CUndoBlockHeader::UnitSize(nKind);
        SStickerEventUnit unit;
        for (int32_t i = 0; i < m_Header.m_nSize; ++i)
            if (int rc = ReadPayload(&unit, nUnit))
                return rc;
        return kErrNone;
    }
    gCMemFile bytes;
    return ReadPayloadRest(bytes);
}
