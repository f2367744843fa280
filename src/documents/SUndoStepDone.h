#pragma once
#include <cstdint>

class CCanvas;

// The undo manager's notice on the backbone (CHFMUndoManager::kIdUndoStepDone)
// after it undid or redid a step, so that a live session can repeat the step
// on the friend's side.
struct SUndoStepDone {
    const CCanvas* pCanvas = nullptr;
    int32_t fUndo = 0;
    int32_t nKind = 0;        // the record's kind (EUndoRecordKind)
    uint32_t nLayerUID = 0;   // the record's layer
    uint32_t nSecondUID = 0;  // the layer the record made, copied or merged away; 0 when none
};
