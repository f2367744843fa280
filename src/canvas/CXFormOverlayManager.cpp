/*
 * Holds the one shared overlay pointer, null until something is installed.
 */
#include "canvas/CXFormOverlayManager.h"

CXFormOverlayManager* CXFormOverlayManager::m_pCurrent = nullptr;
