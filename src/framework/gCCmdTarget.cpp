#include "framework/gCCmdTarget.h"

gCCmdTarget* gCCmdTarget::m_pBackboneModule = nullptr;
gCCmdTarget* gCCmdTarget::m_pUIModule = nullptr;
