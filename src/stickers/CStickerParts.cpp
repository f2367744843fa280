/*
 * Plugs the sticker subsystem into the program: it registers the sticker layer maker and events,
 * and makes the sticker tools and module, passing other types on to CDocumentParts.
 */
#include "stickers/CStickerParts.h"
#include "app/CHFMBackbone.h"
#include "canvas/CLayerManager.h"
#include "stickers/CBitmapBrush.h"
#include "stickers/CStickerEvents.h"
#include "stickers/CStickerGun.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"

void CStickerParts::InstallLayer()
{
    CLayerManager::SetStickerLayerMaker(&CStickerLayer::Make);
    // Static, so the installed pointer stays valid after this function returns.
    static CStickerEvents s_Events;
    IStickerEvents::Install(&s_Events);
}

std::unique_ptr<CBackboneTool> CStickerParts::NewTool(int32_t type)
{
    if (type == CBitmapBrush::kType)
        return std::make_unique<CBitmapBrush>();
    if (type == CStickerGun::kType)
        return std::make_unique<CStickerGun>();
    return CDocumentParts::NewTool(type);
}

std::unique_ptr<CBackboneModule> CStickerParts::NewModule(int module)
{
    if (module == CHFMBackbone::kStickers)
        return std::make_unique<CStickerManager>();
    return CDocumentParts::NewModule(module);
}

void CStickerParts::WritePreferences(gCStream& records)
{
    // The base's records come first and the manager's follow; without a manager nothing is added.
    CDocumentParts::WritePreferences(records);
    if (CStickerManager* manager = CStickerManager::Current())
        (void)manager->ProcessData(int(CStickerManager::kDataWritePreferences), &records, 0, 1);
}
