/*
 * Stores the sticker replay interface that was installed last, without owning it.
 */
#include "documents/IStickerEvents.h"

namespace {

IStickerEvents* s_pInstalled = nullptr;

} // namespace

IStickerEvents* IStickerEvents::Installed() { return s_pInstalled; }

void IStickerEvents::Install(IStickerEvents* pEvents) { s_pInstalled = pEvents; }
