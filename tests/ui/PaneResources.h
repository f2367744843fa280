#pragma once
#include "support/ScratchFolder.h"
#include <string>
#include <vector>

// The program's interface resources for a test's application: its system
// records compiled from the sources with the test's own records added and
// the records of some ids left out, beside the build's image and string
// files, in <Root()>/Resources.
class PaneResources {
public:
    PaneResources(const std::string& extraRecords, const std::vector<int>& leftOut);
    const std::string& Root() const { return m_Folder.Path(); }
    bool Ok() const { return m_fOk; }

private:
    ScratchFolder m_Folder;
    bool m_fOk = false;
};
