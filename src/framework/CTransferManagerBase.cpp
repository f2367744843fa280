/*
 * Uses the installed maker, falling back to the inert base when it is absent or returns null.
 */
#include "framework/CTransferManagerBase.h"

std::unique_ptr<CTransferManagerBase> CTransferManagerBase::Make()
{
    std::unique_ptr<CTransferManagerBase> made = m_pfnMaker ? m_pfnMaker() : nullptr;
    return made ? std::move(made) : std::make_unique<CTransferManagerBase>();
}
