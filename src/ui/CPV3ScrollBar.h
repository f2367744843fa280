#pragma once
#include "base/gCBaseObject.h"
#include "base/CTimer.h"
#include "ui/CPV3Control.h"
#include <cstdint>
#include <vector>

class CWidget;

// What a scroll bar scrolls: the content, a child of the clip, which shows
// part of it.
class CPV3ScrollBarConstruction : public gCBaseObject {
public:
    int32_t m_fHorizontal = 0; // only vertical scroll bars exist
    CWidget* m_pClip = nullptr;
    CWidget* m_pContent = nullptr;
    // A content shorter than the clip sits at its bottom, and a growing one
    // keeps its bottom edge in place.
    int32_t m_fAlignBottom = 0;
};

// A vertical scroll bar: it moves a tall content up and down inside its
// clip and keeps a grip whose size and place mirror the part in view. The
// grip drags; a press on the track above or below it turns a page, and
// keeps turning pages (after 250 ms, then ever faster down to every 50 ms)
// while held; the arrows (made in their holders when the bar has them)
// scroll a unit more each heartbeat while held, up to 10; the wheel over the
// content or the track scrolls. Every move the user makes is reported to the
// owner (kDataScrolled, the content's new top as the value). It also keeps
// the names of a list's items, sorted, for type-ahead search. The bar's
// widget holds the track, and the track the grip; missing ones are made.
// Sizes are in the widgets' pixels.
class CPV3ScrollBar : public CPV3Control {
public:
    CPV3ScrollBar() : CPV3Control(kTypeScrollBar) {}

    static constexpr uint32_t kTrackID = 130470, kGripID = 130471;
    static constexpr uint32_t kUpHolderIDs[2] = {130455, 130456}, kDownHolderIDs[2] = {130457, 130458};
    static constexpr uint32_t kUpArrowID = 130487, kDownArrowID = 130489;
    // Track paging: the first repeat, the step it shrinks by and its floor (ms).
    static constexpr int kRepeatFirst = 250, kRepeatStep = 50, kRepeatFloor = 50;
    static constexpr int kArrowMaxStep = 10;
    static constexpr uint32_t kQuickSearchMs = 750;
    static constexpr int kDataScrolled = int(0xFF00114D);
    // The smallest grip, and how far one notch of the wheel (a delta of 5) scrolls.
    static constexpr int kMinGrip = 20, kWheelLine = 16;

    // The set-up data is the address of a CPV3ScrollBarConstruction: 0, 6
    // without clip or content (or a horizontal bar), 24 when a widget cannot be made.
    int LocalSetup(int64_t data) override;

    // Move the content by the distance or a page (the clip's height) and report it.
    int ScrollList(int up, int distance, int redraw);
    int PageList(int up, int redraw);
    // The wheel's vertical delta over the content or the track.
    int ScrollForWheel(int delta);
    // The grip's place along the track, 0..1.
    float GripPosition() const;
    void SetGripSize(int redraw);
    void SetGripPos(int redraw);
    // After the content's height changed: its top is kept within reach.
    void ContentSizeChanged(int redraw);
    // After the bar's or the clip's size changed.
    int UpdateForSizeChange(int redraw) override;

    int ContentTop() const;
    CWidget* Track() const { return m_pTrack; }
    CWidget* Grip() const { return m_pGrip; }

    // The grip follows the pointer from the press to the release (points in
    // the grip's pixels); a click on the track turns a page.
    int DragGrip(int state, int y);
    int ClickTrack(int y);
    // A press on the track at y (its pixels): pages while held; 1 when it
    // turned at least one page (else the release pages once).
    int HoldTrack(int y);
    // A press on an arrow: scrolls while held; 1 when it scrolled.
    int HoldArrow(int up);

    // Brings the item (a widget inside the content) fully into view.
    int EnsureItemVisible(CWidget* item, int redraw);
    int EnsureItemVisible(int32_t id, int redraw);

    // Type-ahead search over the items' names.
    void AddQuickSearchItem(const gCString& name, CWidget* widget);
    // The characters typed: the item whose name begins with all typed
    // within 750 ms of each other (null when none, or the same as before).
    CWidget* AddQuickSearchCharacter(const gCString& characters, int ensureVisible, int redraw);
    void ClearQuickSearchList();
    const gCString& QuickSearchText() const { return m_sQuickSearch; }
    int QuickSearchCount() const { return int(m_aQuickSearchItems.size()); }

private:
    struct SQuickSearchItem {
        gCString m_sName;
        CWidget* m_pWidget;
    };
    int MakeTrackAndGrip();
    // An arrow made in the first holder of the ids that exists; null without one.
    CWidget* MakeArrow(const uint32_t (&holders)[2], uint32_t arrowID);
    static int OnArrow(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    // The content's top for a wanted top, kept within [clip - content, 0].
    int LimitTop(int top) const;
    void MoveContentTo(int top, int redraw);
    int Report(int top);
    bool Scrolls() const;

    CWidget* m_pClip = nullptr;    // not owned
    CWidget* m_pContent = nullptr; // not owned
    CWidget* m_pTrack = nullptr;   // child of the bar's widget
    CWidget* m_pGrip = nullptr;    // child of the track
    int m_nGripOffset = 0;         // where the grip was taken, in its pixels
    int32_t m_fAlignBottom = 0;
    CWidget* m_pUpArrow = nullptr;   // inside their holders
    CWidget* m_pDownArrow = nullptr;
    gCString m_sQuickSearch;
    int m_nQuickSearchIndex = -1;
    CTimer m_tQuickSearch;
    std::vector<SQuickSearchItem> m_aQuickSearchItems; // sorted case-blind by name
};
