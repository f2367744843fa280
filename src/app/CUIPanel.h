#pragma once
#include <cstdint>

class gCCmdTarget;
class CWidget;

// A pane as the user interface's manager keeps it: the manager finds panes
// by panel id, shows and hides them and deletes them once they are removed.
// The pane framework above this layer implements it.
class CUIPanel {
public:
    virtual ~CUIPanel() = default;
    virtual int32_t PanelID() const = 0;
    // 1 while the pane is on screen.
    virtual int Visible() const = 0;
    // 1 while a show is under way.
    virtual int Showing() const = 0;
    // With an animate flag, a redraw flag, the value the pane prepares with,
    // and a new owner target (may be null): 0 or an error code.
    virtual int Show(int animate, int redraw, int64_t value, gCCmdTarget* target) = 0;
    virtual int Hide(int animate, int redraw, int64_t value) = 0;
    // Takes the pane's widgets and window away before the program's windows
    // close; the pane object stays.
    virtual void DeleteContents() = 0;
};

// Makes the pane of a panel id. The pane framework implements it and the
// program installs it in the user interface's manager.
class CPanelFactory {
public:
    virtual ~CPanelFactory() = default;
    // The pane of the id, set up with the owner target and the parent widget
    // (both may be null), or null for an id without a pane or a failed set-up.
    virtual CUIPanel* NewPanel(int32_t panelID, gCCmdTarget* target, CWidget* parent) = 0;
    // 1 when the factory has a pane for the id (it need not make one to say so).
    virtual int HasPanel(int32_t panelID) = 0;
    // A pane of which several may live at once, each set up with a value of
    // its own (a chat window with its friend's id), floating; null for an
    // id without a pane or a failed set-up. By default the factory has none.
    virtual CUIPanel* NewPanelWithValue(int32_t, gCCmdTarget*, int64_t) { return nullptr; }
};
