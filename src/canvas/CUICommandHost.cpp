/*
 * Holds the pointer to the installed host, null until Install sets it.
 */
#include "canvas/CUICommandHost.h"

CUICommandHost* CUICommandHost::m_pCurrent = nullptr;
