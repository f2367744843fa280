#pragma once
#include "app/CBackboneParts.h"
#include "base/gCString.h"
#include <memory>
#include <vector>

class CPSFilterPluginManager;

// The backbone's parts with the filter plug-in host as its plug-ins module
// (with the plug-in folders it keeps in the preferences), and everything
// else as the parts that were installed before.
class CFilterParts : public CBackboneParts {
public:
    explicit CFilterParts(std::unique_ptr<CBackboneParts> inner);
    // Wraps the parts maker installed so far.
    static void InstallLayer();
    // The running backbone's plug-in host, or null.
    static CPSFilterPluginManager* Manager();

    std::unique_ptr<CBackboneTool> NewTool(int32_t type) override { return m_pInner->NewTool(type); }
    std::unique_ptr<CBackboneRenderer> NewRenderer() override { return m_pInner->NewRenderer(); }
    std::unique_ptr<CDocumentHost> NewDocumentHost() override { return m_pInner->NewDocumentHost(); }
    std::unique_ptr<CBackboneModule> NewModule(int module) override;
    void ReadPreferences(CPV3PersistencyManager& prefs) override;
    void WritePreferences(gCStream& records) override;

private:
    std::unique_ptr<CBackboneParts> m_pInner;
    // The folders read at start, kept until the host joins the backbone
    // (when the interface starts).
    std::vector<gCString> m_aStoredFolders;
};
