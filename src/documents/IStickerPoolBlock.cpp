/*
 * A single slot for the sticker sheet block's handler, null until something is installed.
 */
#include "documents/IStickerPoolBlock.h"

namespace {

IStickerPoolBlock* s_pInstalled = nullptr;

} // namespace

IStickerPoolBlock* IStickerPoolBlock::Installed() { return s_pInstalled; }

void IStickerPoolBlock::Install(IStickerPoolBlock* pBlock) { s_pInstalled = pBlock; }
