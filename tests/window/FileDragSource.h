#pragma once
// A window of the test's own that offers files to drag, as a file manager
// does, placed at the screen's bottom right, away from where the files are
// dropped.
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <string>
#include <vector>

class FileDragSource {
public:
    FileDragSource(const WindowSession& session, const std::vector<std::string>& files);
    bool Shown() const { return !m_sID.empty(); }
    // Drags from the middle of the source onto the point, slowly enough
    // that both sides of the drop agree on each step.
    void DropAt(int x, int y) const;

private:
    static constexpr int kX = 1080, kY = 820, kSide = 160;
    const WindowSession& m_Session;
    ChildProcess m_Process;
    std::string m_sID;
};
