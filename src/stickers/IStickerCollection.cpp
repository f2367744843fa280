/*
 * Holds one process-wide maker function, null until installed, and builds sticker collections by
 * calling it.
 */
#include "stickers/IStickerCollection.h"

namespace {

IStickerCollection::Maker s_pMaker = nullptr;

} // namespace

void IStickerCollection::InstallMaker(Maker maker) { s_pMaker = maker; }

std::unique_ptr<IStickerCollection> IStickerCollection::Make(const SSetup& setup)
{
    return s_pMaker ? s_pMaker(setup) : nullptr;
}
