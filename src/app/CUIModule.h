#pragma once
#include "base/gCArray.h"
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>

class CBackdrop;
class gCMemFile;

// Who asked for a command: the user (menus, keys, panes, the program
// itself), a script that plays, or a peer of a live paint session.
enum class ECommandOrigin : int { kUser, kScript, kPeer };

// The user interface's manager as the application core sees it: the module
// that the user-interface data bus reaches, set up during start-up and
// torn down before the program quits. The user-interface layer implements
// it; the program installs its maker in the application object.
class CUIModule : public gCCmdTarget {
public:
    ~CUIModule() override = default;

    // --- Start-up, in this order ---
    // The main backdrop, which sees every user-interface data id first (not
    // owned; null takes it back), and whether the interface follows the
    // screen's backing scale.
    virtual void SetBackdrop(CBackdrop* backdrop) = 0;
    virtual void SetUseScreenScale(int useScreenScale) = 0;
    // The interface's own start-up: 0 or an error code that ends start-up.
    virtual int Setup() = 0;
    // The main window's menu bar, once the window exists: 0 or an error code.
    virtual int SetupMenuBar() = 0;
    // The last step, once the main window shows the first painting: 0 or an
    // error code that ends start-up.
    virtual int DoPostConstructionSetup() = 0;
    // The room, in interface points, that the interface will keep along the
    // top of the canvas for a bar of its own; known before the window exists,
    // so that the first painting is made to fit below it.
    virtual int CanvasTopRoom() const { return 0; }

    // --- While the program runs ---
    // Runs the command with its value (a number, or the address of a record
    // that the caller built) on behalf of the target (may be null). Commands
    // of a script or a peer run only when they edit the painting. 0;
    // failures are shown to the user.
    virtual int ExecuteCommand(uint32_t command, int64_t value, gCCmdTarget* target, ECommandOrigin origin) = 0;
    // Deletes the panes that left the screen; called between events.
    virtual void DeleteRemovedPanels() = 0;
    // Between events: the panes removed meanwhile are deleted, and what
    // watches the pointer whatever is modal (the tooltip) looks at it.
    virtual void Heartbeat() { DeleteRemovedPanels(); }
    // Adds the manager's records to the preferences being written.
    virtual int WriteRecords(gCMemFile& records) const = 0;
    // Files dropped on the program or named at its launch (direct: images
    // open as new paintings without asking what they become). 0.
    virtual int HandleDropFiles(const gCArray<gCString>& paths, int direct) = 0;
    virtual void SetAgreementAccepted(int accepted) = 0;

    // --- Quitting ---
    // 1 when the save prompt can ask about unsaved paintings.
    virtual int CanAskToSave() const = 0;
    // The quit the user asked for: the save prompt when a painting has
    // unsaved changes, else the program quits. 0.
    virtual int RequestQuit() = 0;
    // Takes every pane off the screen before the program's windows close; 0.
    virtual int DeletePanels() = 0;
};
