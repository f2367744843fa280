#include "base/CMemBlock.h"

gCOSMemBlock::~gCOSMemBlock()
{
    // Forget the borrowed bytes so the base destructor does not free them.
    m_pData = nullptr;
    m_nCount = 0;
}

int gCOSMemBlock::Resize(uint64_t, int)
{
    return 0;
}
