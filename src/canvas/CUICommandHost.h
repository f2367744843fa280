#pragma once
#include <cstdint>

// Runs the user interface's commands (open a pane, show a dialog) for the
// canvas's layers, which know only the commands' ids. The user interface
// layer implements it and installs it; without one a command does nothing.
class CUICommandHost {
public:
    // The commands the layers and tools run or watch for: transform the
    // active layer (with a selection), open the transform pane for a layer,
    // and the document's undo and redo.
    static constexpr uint32_t kCmdTransformLayer = 3001000027u;
    static constexpr uint32_t kCmdUndo = 3001000110u, kCmdRedo = 3001000111u;
    static constexpr uint32_t kCmdTransformSpecificLayer = 3001000379u;

    virtual ~CUICommandHost() = default;
    // The command with its record and object: the command's result.
    virtual int ExecuteCommand(uint32_t command, void* record, void* object) = 0;

    // The command through the installed host: 0 without one.
    static int Execute(uint32_t command, void* record, void* object)
    {
        return m_pCurrent ? m_pCurrent->ExecuteCommand(command, record, object) : 0;
    }
    static CUICommandHost* Current() { return m_pCurrent; }
    static void Install(CUICommandHost* host) { m_pCurrent = host; }

private:
    static CUICommandHost* m_pCurrent;
};
