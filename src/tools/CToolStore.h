#pragma once
#include "tools/CToolBase.h"
#include <memory>
#include <vector>

// The backbone's list of tool objects, which it owns and hands out with
// backbone data 0xff001076, as the tools' layer looks into it.
class CToolBase::CToolStore {
public:
    using Tools = std::vector<std::unique_ptr<CBackboneTool>>;

    explicit CToolStore(const Tools& tools) : m_Tools(tools) {}

    // The first tool of the type in the store, or null.
    CToolBase* FindByType(int type) const;

private:
    const Tools& m_Tools;
};
