// The payloads of undo records, which lie on disk between being written and
// being read back: each input is a run of records {uint16 kind, uint8 layer
// index, int32 value, uint32 length, payload} written into a painting's
// history as they stand, which is then undone, redone and undone again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "app/CProjectInfo.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CUndoBlockHeader.h"

namespace {

constexpr size_t kHead = 11;

template <class T> T Take(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Kinds whose payload is bytes: the unit records cannot be written as such.
bool IsCustom(int32_t kind)
{
    CUndoBlockHeader header;
    header.m_nKind = kind;
    return header.IsPlausible() && CUndoBlockHeader::UnitSize(kind) == 1;
}

void Walk(CHFMUndoManager& undo, int fUndo)
{
    for (int i = 0; i < 64 && undo.DoUndoRedo(fUndo) != kErrHandled; ++i) {
    }
}

} // namespace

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
    for (size_t at = 0; at + kHead <= size;) {
        const int32_t kind = Take<uint16_t>(data + at);
        const int32_t index = int32_t(data[at + 2] % 6) - 1;
        const int32_t value = Take<int32_t>(data + at + 3);
        const size_t length = Take<uint32_t>(data + at + 7);
        at += kHead;
        const size_t n = length < size - at ? length : size - at;
        if (IsCustom(kind))
            if (gCStream* stream = undo.StartCustomBlockProtect(kind, index, value)) {
                (void)stream->WriteBlock(data + at, int64_t(n));
                (void)undo.EndCustomBlockProtect();
            }
        at += n;
    }
    Walk(undo, 1);
    Walk(undo, 0);
    Walk(undo, 1);
    return 0;
}
