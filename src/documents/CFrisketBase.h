#pragma once
#include <cstdint>

class gCStream;

// What the undo of stencils needs of one stencil. The stencil subsystem's
// stencil widget implements it, and its stencil manager answers the stencil
// ids of the UI bus below with such stencils; with no stencil manager there
// are no stencils and their records change nothing.
class CFrisketBase {
public:
    // The tagged block {tag, int64 length, data} of a whole stencil.
    static constexpr uint32_t kStencilBlock = 0xFF003800;

    virtual ~CFrisketBase() = default;
    // The stencil's own number, kept across undo and redo.
    virtual uint32_t FrisketID() const = 0;
    virtual void SetFrisketID(uint32_t nID) = 0;
    // Mode 0 writes the stencil's placement, mode 1 the whole stencil as a
    // tagged block: 0 or the stream's code.
    virtual int SaveData(gCStream& stream, int nMode) = 0;
    // Reads a placement of the length written by SaveData with mode 0.
    virtual int LoadData(gCStream& stream, int64_t nLength) = 0;
    // Takes the stencil out of the list and away.
    virtual int DeleteMe(int nUnused) = 0;
    virtual int RebuildContents(int nUnused) = 0;
    // Brings the stencil's pin in front of the others.
    virtual void BoostPin() = 0;
    // The stencil's own shown state, and the widget shown or hidden.
    virtual int IsShown() const = 0;
    virtual void ShowWidget(int fShow) = 0;
};

// A stencil asked for on the UI bus by its identifier or its position.
struct SFrisketQuery {
    int64_t nKey = 0;
    CFrisketBase* pFrisket = nullptr;
};

// The stencil ids of the buses.
enum EFrisketDataID : int {
    kIdFrisketCount = int(0xFF0010AF),      // UI, get: int32 count
    kIdFrisketByID = int(0xFF0010B1),       // UI, get: SFrisketQuery by identifier
    kIdFrisketAt = int(0xFF0010B2),         // UI, get: SFrisketQuery by position
    kIdFrisketChanged = int(0xFF0010B3),    // UI, set: a stencil changed
    kIdFrisketFromStream = int(0xFF0010B5), // UI, set: the stream, the block's length as size
    kIdFrisketListChanged = int(0xFF0010BC),// UI, set: the list changed
    kIdFrisketFromLayer = int(0xFF0010A9),  // backbone, set: int32 layer index
    kIdFrisketNoLayer = int(0xFF0010AA),    // backbone, set: a stencil without a layer
};
