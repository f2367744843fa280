/*
 * Uninstalls a handler on destruction, unless another has replaced it.
 */
#include "framework/CMenuBarHandler.h"

CMenuBarHandler::~CMenuBarHandler() {
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}
