/*
 * Looks a tool up by type; the first match ends the search, even when the cast makes it null.
 */
#include "tools/CToolStore.h"

CToolBase* CToolBase::CToolStore::FindByType(int type) const
{
    for (const std::unique_ptr<CBackboneTool>& tool : m_Tools)
        if (tool && tool->Type() == type)
            return dynamic_cast<CToolBase*>(tool.get());
    return nullptr;
}
