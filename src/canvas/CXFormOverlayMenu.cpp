// The transform overlay's menu: a right press over the outline offers
// applying or cancelling the transform, the mirrors and putting back what
// the drag changed, each greyed out while there is nothing to put back.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CXFormOverlay.h"
#include "framework/PopupMenus.h"
#include "widgets/CWidget.h"

namespace {

using CXFormParams = CXFormOverlayManager::CXFormParams;

// The id does double duty: it selects the label's text and is what HandlePopupSelection later
// switches on.
platform::PopupMenuItem Entry(uint32_t id, bool enabled = true, bool ticked = false)
{
    platform::PopupMenuItem item;
    item.id = id;
    item.label = AppString(id).Utf8();
    item.enabled = enabled;
    item.ticked = ticked;
    return item;
}

platform::PopupMenuItem Separator()
{
    platform::PopupMenuItem item;
    item.separator = true;
    return item;
}

// Exact comparison without tolerance: an offset dragged back to almost the start still counts as
// changed.
bool Same(gCRPoint a, gCRPoint b) { return a.x == b.x && a.y == b.y; }

} // namespace

// Compares the current parameters with those at the start to decide what is ticked or greyed. The
// start's flags choose which entries appear at all.
std::vector<platform::PopupMenuItem> CXFormOverlay::PopupItems() const
{
    const CXFormParams& start = m_sStartParams;
    const CXFormParams& now = m_sParams;
    const int32_t flags = start.m_nFlags;
    std::vector<platform::PopupMenuItem> items{Entry(kItemApply), Entry(kItemCancel)};
    // Each mirror counts as a thing to put back, changed or not.
    int32_t resettable = 0, greyed = 0;
    if (flags & CXFormParams::kFlagMirror) {
        items.insert(items.end(), {Separator(), Entry(kItemMirrorX, true, now.m_fMirrorX != 0),
                                   Entry(kItemMirrorY, true, now.m_fMirrorY != 0)});
        resettable = 2;
    }
    if (flags & (CXFormParams::kFlagMove | CXFormParams::kFlagRotate | CXFormParams::kFlagScale))
        items.push_back(Separator());
    // Adds nothing when the overlay lacks the capability. Otherwise it counts the entry, and
    // counts it again in greyed when its value still equals the start's, for the reset-all test
    // below.
    const auto reset = [&](int32_t flag, uint32_t id, bool unchanged) {
        if (!(flags & flag))
            return;
        items.push_back(Entry(id, !unchanged));
        ++resettable;
        greyed += unchanged ? 1 : 0;
    };
    reset(CXFormParams::kFlagMove, kItemResetPosition, Same(now.m_ptOffset, start.m_ptOffset));
    reset(CXFormParams::kFlagScale, kItemResetScale,
          now.m_rScaleX == start.m_rScaleX && now.m_rScaleY == start.m_rScaleY);
    reset(CXFormParams::kFlagRotate, kItemResetRotation, now.m_rRotation == start.m_rRotation);
    // Resetting all is offered from two resettable things up and enabled when at least two are not
    // greyed. With move and rotate only, and just the offset changed, 2 - 1 = 1 leaves it greyed;
    // with the mirrors as well, 4 - 1 = 3 enables it.
    if (resettable > 1)
        items.insert(items.end(), {Separator(), Entry(kItemResetAll, resettable - greyed >= 2)});
    return items;
}

int CXFormOverlay::RightPress(gCPoint view, CWidget*& taker)
{
    if (!Active())
        return 0;
    // Set before the hit test, so while the overlay is active a press that misses it is taken too,
    // just without a menu.
    taker = Host();
    if (GetHitComponent(view) == xformgeometry::kNone)
        return 0;
    // The hit test uses view coordinates but the menu is placed in backdrop ones, so a copy is
    // converted in place.
    gCPoint at = view;
    Host()->LocalToBackdrop(at);
    const uint32_t chosen = ShowPopupMenu(kPopupMenu, at, PopupItems());
    // A result of 0 means nothing was chosen. The handled code is turned into success below, so
    // the caller does not take it for an error.
    const int rc = chosen ? HandlePopupSelection(kPopupMenu, chosen) : int(kErrNone);
    return rc == kErrHandled ? int(kErrNone) : rc;
}

int CXFormOverlay::PassedRightPress(const CBackdrop* window, gCPoint desktop, CWidget*& taker)
{
    gCPoint at;
    return HostPointOf(window, desktop, at) ? RightPress(at, taker) : 0;
}

// Answers kErrNone for a foreign menu or unknown item and kErrHandled for its own items, even when
// the overlay is no longer active.
int CXFormOverlay::HandlePopupSelection(int64_t menuID, int64_t itemID)
{
    if (menuID != kPopupMenu)
        return kErrNone;
    const CXFormParams& start = m_sStartParams;
    // A reference, so the cases below edit the live parameters directly; the host is told
    // afterwards.
    CXFormParams& p = m_sParams;
    switch (itemID) {
    case kItemApply:
        Commit();
        break;
    case kItemCancel:
        Cancel();
        break;
    case kItemMirrorX:
    case kItemMirrorY:
    case kItemResetAll:
    case kItemResetPosition:
    case kItemResetScale:
    case kItemResetRotation:
        // Without an active overlay there is nothing to change, so the parameters stay as they
        // are.
        if (!Active())
            return kErrHandled;
        if (itemID == kItemMirrorX)
            p.m_fMirrorX = p.m_fMirrorX ? 0 : 1;
        else if (itemID == kItemMirrorY)
            p.m_fMirrorY = p.m_fMirrorY ? 0 : 1;
        else if (itemID == kItemResetAll)
            p = start;
        else if (itemID == kItemResetPosition)
            p.m_ptOffset = start.m_ptOffset;
        else if (itemID == kItemResetScale)
            p.m_rScaleX = start.m_rScaleX, p.m_rScaleY = start.m_rScaleY;
        else
            p.m_rRotation = start.m_rRotation;
        (void)UpdateHostWithChangedParams(1);
        break;
    default:
        return kErrNone;
    }
    // Applying or cancelling may have ended the transform, so the overlay is only redrawn if it is
    // still active.
    if (Active())
        InvalidateCurrentOverlayPosition(1);
    return kErrHandled;
}
