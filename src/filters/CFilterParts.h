#pragma once
#include "app/CWrappedBackboneParts.h"
#include "base/gCString.h"
#include <memory>
#include <vector>

class CPSFilterPluginManager;

// The backbone's parts with the filter plug-in host as its plug-ins module
// (with the plug-in folders it keeps in the preferences), and everything
// else as the parts that were installed before.
class CFilterParts : public CWrappedBackboneParts {
public:
    using CWrappedBackboneParts::CWrappedBackboneParts;
    // Wraps the parts maker installed so far.
    static void InstallLayer();
    // The running backbone's plug-in host, or null.
    static CPSFilterPluginManager* Manager();

    std::unique_ptr<CBackboneModule> NewModule(int module) override;
    void ReadPreferences(CPV3PersistencyManager& prefs) override;
    void WritePreferences(gCStream& records) override;

private:
    // The folders read at start, kept until the host joins the backbone
    // (when the interface starts).
    std::vector<gCString> m_aStoredFolders;
};
