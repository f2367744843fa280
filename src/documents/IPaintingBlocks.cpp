/*
 * Keeps one borrowed pointer for the whole program; installing null removes the part.
 */
#include "documents/IPaintingBlocks.h"

namespace {

IPaintingBlocks* s_pInstalled = nullptr;

} // namespace

IPaintingBlocks* IPaintingBlocks::Installed() { return s_pInstalled; }

void IPaintingBlocks::Install(IPaintingBlocks* pBlocks) { s_pInstalled = pBlocks; }
