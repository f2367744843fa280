// The drawing-aid sets that an undo of a resize puts back in place of the
// document's present ones.
#include "documents/CDocument.h"

int CDocument::ReplaceAllGridGuideSets(gCStream& stream, int64_t length)
{
    for (int kind = 0; kind < CDrawingAidSet::kKindCount; ++kind)
        DeleteSet(CDrawingAidSet::EKind(kind), -1);
    return LoadAllGridGuideSets(stream, length);
}
