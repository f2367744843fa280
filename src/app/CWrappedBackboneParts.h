#pragma once
#include "app/CBackboneParts.h"
#include <memory>

// Parts that a higher layer lays over those installed before it: each part
// it does not make itself comes from the inner parts, and the inner parts
// read and write their preferences too.
class CWrappedBackboneParts : public CBackboneParts {
public:
    explicit CWrappedBackboneParts(std::unique_ptr<CBackboneParts> inner)
        : m_pInner(inner ? std::move(inner) : std::make_unique<CBackboneParts>())
    {
    }

    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override { return m_pInner->NewTool(type); }
    std::unique_ptr<CBackboneRenderer> NewRenderer() override { return m_pInner->NewRenderer(); }
    std::unique_ptr<CDocumentHost> NewDocumentHost() override { return m_pInner->NewDocumentHost(); }
    std::unique_ptr<CBackboneModule> NewModule(int module) override { return m_pInner->NewModule(module); }
    void ReadPreferences(CPV3PersistencyManager& prefs) override { m_pInner->ReadPreferences(prefs); }
    void WritePreferences(gCStream& records) override { m_pInner->WritePreferences(records); }

private:
    std::unique_ptr<CBackboneParts> m_pInner;
};
