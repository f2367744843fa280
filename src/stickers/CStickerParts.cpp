#include "stickers/CStickerParts.h"
#include "stickers/CBitmapBrush.h"

std::unique_ptr<CBackboneTool> CStickerParts::NewTool(int32_t type)
{
    if (type == CBitmapBrush::kType)
        return std::make_unique<CBitmapBrush>();
    return CDocumentParts::NewTool(type);
}
