#pragma once
#include <cstdint>

class CWarpTool;

// The warp tool's panel as a modal pane, reduced to what the warp edit
// needs of it: while it is open the edit is open, and however it closes it
// ends the edit, keeping the warp only for the confirm result. A pane that
// goes away without a result cancels.
class CWarpToolPanel {
public:
    // The result of the pane's OK button.
    static constexpr int32_t kConfirm = 1000;

    explicit CWarpToolPanel(CWarpTool& tool) : m_Tool(tool) {}
    ~CWarpToolPanel();
    CWarpToolPanel(const CWarpToolPanel&) = delete;
    CWarpToolPanel& operator=(const CWarpToolPanel&) = delete;

    void Open() { m_fOpen = 1; }
    int32_t IsOpen() const { return m_fOpen; }
    // Closes the pane with the result: the warp tool's ProcessOK (1 for the
    // confirm result, else 0) and its result; 0 when it was not open.
    int Close(int32_t nResult);

private:
    CWarpTool& m_Tool;
    int32_t m_fOpen = 0;
};
