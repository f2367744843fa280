#pragma once
#include "base/gCBaseObject.h"
#include "ui/CPV3Control.h"
#include <cstdint>

class CWidget;

// What a scroll bar scrolls: the content, a child of the clip, which shows
// part of it.
class CPV3ScrollBarConstruction : public gCBaseObject {
public:
    int32_t m_fHorizontal = 0; // only vertical scroll bars exist
    CWidget* m_pClip = nullptr;
    CWidget* m_pContent = nullptr;
};

// A vertical scroll bar: it moves a tall content up and down inside its
// clip and keeps a grip whose size and place mirror the part in view. The
// grip drags, a click on the track above or below it turns a page, and the
// wheel over the content or the track scrolls. Every move the user makes is
// reported to the owner (kDataScrolled, the content's new top as the value).
// The bar's widget holds the track, and the track the grip; missing ones are
// made. Sizes are in the widgets' pixels.
class CPV3ScrollBar : public CPV3Control {
public:
    CPV3ScrollBar() : CPV3Control(kTypeScrollBar) {}

    static constexpr uint32_t kTrackID = 130470, kGripID = 130471;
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

private:
    int MakeTrackAndGrip();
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
};
