#pragma once
// A window of the test's own that offers files to drag, as a file manager
// does, placed at the screen's bottom right, away from where the files are
// dropped.
#include "support/ChildProcess.h"
#include "window/WindowSession.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class FileDragSource {
public:
    FileDragSource(const WindowSession& session, const std::vector<std::string>& files);
    bool Shown() const { return !m_sID.empty(); }
    // Drops onto the point until `done` (a loaded desktop may lose a drop
    // whose steps came faster than the two sides could answer them):
    // whether it came true.
    bool DropUntil(int x, int y, const std::function<bool()>& done) const;

private:
    // Drags from the middle of the source onto the point, slowly enough
    // that both sides of the drop agree on each step.
    void DropAt(int x, int y) const;

    static constexpr int kX = 1080, kY = 820, kSide = 160, kDropAttempts = 3;
    static constexpr std::chrono::milliseconds kDropAnswer{20000};
    const WindowSession& m_Session;
    ChildProcess m_Process;
    std::string m_sID;
};
