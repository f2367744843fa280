// The commands from a stream: what scripts replay and peers send with data
// of their own.
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"

namespace {

using commands::Pointee;

// Runs the commands whose 64-bit value carries the address of their data, in several cases a
// stream. ExecuteTier3Command picks the receiver by id: the backbone, the interface data, a
// sub-manager or a method of this class. The first and last ids are taken from cidPV3Commands.
enum : uint32_t {
    kCreateReferenceFromStream = cidPV3Commands::kFirstStreamCommand,
    kCanvasLoadGrainFromStream = 3001000502u,
    kLoadCustomPickerFromStream = 3001000503u,
    kLoadTraceImageFromStream = 3001000504u,
    kLoadStencilFromStream = 3001000505u,
    kLayerImportFromStream = 3001000506u,
    kFileImportFromStream = cidPV3Commands::kLastStreamCommand,
};

enum : int {
    kDataReferenceFromStream = int(0xFF0010C5),
    kDataCustomPickerFromStream = int(0xFF001122),
};

} // namespace

int ZER3AVAzoride::ExecuteTier3Command(uint32_t command, int64_t value)
{
    // This pointer means something only for the stream cases: file import reads the same value as
    // a gCFRef, and the stencil case as a record.
    gCStream* stream = Pointee<gCStream>(value);
    switch (command) {
    case kCreateReferenceFromStream:
        // A null stream is still passed on here, while the tracing and layer cases stop at null
        // with kErrNone.
        return SetBackboneData(kDataReferenceFromStream, stream, 0);
    case kLoadCustomPickerFromStream:
        return SetUIData(kDataCustomPickerFromStream, stream, 0);
    case kLoadTraceImageFromStream:
        return stream ? LoadTracingImage(*stream) : int(kErrNone);
    case kLayerImportFromStream:
        return stream ? DoLayerImport(*stream) : int(kErrNone);
    case kFileImportFromStream:
        return value ? DoFileImport(Pointee<const gCFRef>(value)) : int(kErrNone);
    case kCanvasLoadGrainFromStream:
        return RunManagerCommand(kCanvasPresetManager, command, value);
    case kLoadStencilFromStream:
        // The value is the stencil manager's construction record.
        return value ? RunManagerCommand(kStencilManager, command, value) : int(kErrNone);
    // An unlisted id also gives kErrNone, so the caller cannot tell it from success.
    default:
        return kErrNone;
    }
}
