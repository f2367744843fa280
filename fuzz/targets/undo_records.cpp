// The payloads of undo records, which lie on disk between being written and
// being read back: each input is a run of records {uint16 kind, uint8 layer
// index, int32 value, uint32 length, payload} written into a painting's
// history as they stand, which is then undone, redone and undone again.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "UndoRecordRun.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "app/CProjectInfo.h"
#include "documents/CHFMUndoManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A cell pass may size a restored layer: keep that within what a run's memory allows.
    if (!fuzz::CellPassSizesAllowed(data, size))
        return 0;
    CCanvas canvas;
    CProjectInfo project;
    project.m_nWidth = project.m_nHeight = 40;
    if (canvas.CreateProject(&project) != 0)
        return 0;
    CLayerManager& layers = canvas.LayerManager();
    (void)layers.AddLayerNoUndo(1, CLayerBase::kPaint);
    (void)layers.AddLayerNoUndo(2, CLayerBase::kGroupEnd);
    (void)layers.AddLayerNoUndo(3, CLayerBase::kGroupOpen);
    CHFMUndoManager undo;
    if (undo.Initialise(40, 40, &canvas) != 0)
        return 0;
    fuzz::WriteUndoRecordRun(undo, data, size);
    fuzz::WalkUndo(undo, 1);
    fuzz::WalkUndo(undo, 0);
    fuzz::WalkUndo(undo, 1);
    return 0;
}
