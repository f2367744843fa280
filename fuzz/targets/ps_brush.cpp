// A Photoshop brush file of any version, its tips named, and the spray head
// each usable tip makes.
#include "FuzzSupport.h"
#include "stickers/CPSBrushImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    CPSBrushImport::BrushList brushes;
    CPSBrushImport::GetBrushList(input.Stream(), brushes);
    gCString base;
    base.CopyStringUtf8("Fuzz");
    CPSBrushImport::FixDefaultNames(brushes, base);
    for (const CPSBrushImport::CPSBrushStruct& brush : brushes) {
        CPSBrushImport::SSprayHead head;
        CPSBrushImport::SprayHeadFor(brush, head);
    }
    return 0;
}
