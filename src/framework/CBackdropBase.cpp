/*
 * Gives the modal stack that all backdrops share its single definition.
 */
#include "framework/CBackdropBase.h"

gCArray<CWidget*> CBackdropBase::m_aModality;
