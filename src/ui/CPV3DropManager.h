#pragma once
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "ui/CPV3UIBaseObject.h"
#include <memory>
#include <vector>

class gCFRef;
class ZER3AVAzoride;

// The files of one drop (or of the launch) as they are offered to the panes
// that subscribed: a pane takes them by setting itself as the taker; the
// references stay the drop manager's.
struct CPV3DropManagerEvent {
    gCArray<gCFRef*>* m_pFiles = nullptr;
    gCPoint m_ptDrop;
    gCCmdTarget* m_pTaker = nullptr;
    CWidget* m_pWidget = nullptr;
};

// Files dropped on the program's windows or named at launch: first offered
// to the panes that collect files while they show, in the order they
// subscribed, then handed to the manager's file handling.
class CPV3DropManager : public CPV3UIBaseObject {
public:
    // The data a subscriber hears, with the event as its record.
    static constexpr int kDataFilesDropped = int(0xFF001182);

    CPV3DropManager() = default;
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);
    static CPV3DropManager* Of(ZER3AVAzoride* manager);

    // kErrBadParam for null; 0 when subscribed already; else 0 once appended.
    int SubscribeDropTarget(gCCmdTarget* target);
    // kErrBadParam for null; every entry of the target goes; 0.
    int UnsubscribeDropTarget(gCCmdTarget* target);
    // Each path becomes a file reference (one that cannot is skipped); the
    // subscribers are offered them until one takes them, else the manager
    // handles them (flag: open images directly, without the drop dialog).
    // kErrBadParam without paths, else 0.
    int HandleDropFiles(const gCArray<gCString>* paths, int flag);
    const std::vector<gCCmdTarget*>& Subscribers() const { return m_aSubscribers; }

private:
    std::vector<gCCmdTarget*> m_aSubscribers; // not owned
};
