#include "canvas/CLayerBase.h"

int32_t CLayerBase::m_fOverrideOwned = 0;
