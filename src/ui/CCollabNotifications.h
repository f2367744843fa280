#pragma once
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <memory>

// The notifications of live painting (a paint session offered, an asset
// received, a friend request ...) as the manager of the interface keeps
// them. Live painting provides the notifications and installs their maker;
// the manager makes them on first use and owns them. They hear the
// interface's lighting changes through ProcessData.
class CCollabNotifications : public gCCmdTarget {
public:
    // Kinds of notification the interface itself adds or removes.
    static constexpr int kKindPaintSession = 2, kKindConnectionLost = 3, kKindFileOffered = 4, kKindAsset = 5;
    // The session's friend asks for one of the user's layers; a layer became the user's.
    static constexpr int kKindLayerWanted = 6, kKindLayerHanded = 7;
    // A notice about a friend's request that could not be taken, in its own words.
    static constexpr int kKindPeerNotice = 8;
    // 0, or the failure that leaves them unusable.
    virtual int SetupManager() = 0;
    virtual int AddNotification(int kind, uint32_t friendID, int redraw, uint32_t value, const gCString& text) = 0;
    virtual int RemoveNotification(int kind, uint32_t friendID, uint32_t value, int redraw) = 0;

    using Maker = std::unique_ptr<CCollabNotifications> (*)();
};
