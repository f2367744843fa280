/*
 * Moves a tall content widget up and down inside its clip and keeps a grip on a track in step with
 * it. Setup stores the clip and content, finds or makes the track and grip, hooks up the mouse
 * handlers and lays everything out once. Wheel, arrow and track input ends in ScrollList, which
 * moves the content, then the grip, then tells the owner; a grip drag works the other way round,
 * from grip to content. The content's top is the only scroll position kept: 0 shows its start and
 * negative values show lower parts.
 */
#include "ui/CPV3ScrollBar.h"
#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "framework/WindowGeometry.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformWindow.h"
#include "ui/UIUnits.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

constexpr CPixel kTrackColour{0xFFF0F0F0};
constexpr CPixel kGripColour{0xFFC8C8C8};

// A coloured widget as large as its parent.
CWidget* NewPart(CWidget& parent, uint32_t id, CPixel colour)
{
    // The unique_ptr owns the part until AddChild accepts it, so a refused part is deleted on
    // return; after that the parent holds it and only a plain pointer is handed back.
    auto part = std::make_unique<CCoWidget>();
    part->SetResourceID(id);
    part->SetClientColour(colour, 0);
    part->SetVisibility(1, 0);
    if (parent.AddChild(part.get(), 0) != kErrNone)
        return nullptr;
    CWidget* added = part.release();
    added->SetSize(parent.Width(), parent.Height(), 0);
    return added;
}

int OnWheel(void* user, CWidget* widget, CWidget*& taker, gCPoint&, gCPoint delta)
{
    taker = widget;
    static_cast<CPV3ScrollBar*>(user)->ScrollForWheel(delta.y);
    return kErrNone;
}

int OnGrip(void* user, CWidget* widget, CWidget*& taker, gCPoint& point, CWidget::EGestureState state)
{
    taker = widget;
    static_cast<CPV3ScrollBar*>(user)->DragGrip(int(state), point.y);
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

// A press that turned no page while held turns one when it is let go.
int OnTrack(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    // The life token is taken before the hold because the owner hears of each page and may destroy
    // the bar meanwhile. HoldTrack has to run before the token is tested, or ClickTrack could be
    // called on a bar that is gone.
    taker = widget;
    auto* bar = static_cast<CPV3ScrollBar*>(user);
    const std::weak_ptr<int> life = bar->LifeToken();
    if (!bar->HoldTrack(point.y) && !life.expired())
        bar->ClickTrack(point.y);
    return kErrNone;
}

} // namespace

int CPV3ScrollBar::LocalSetup(int64_t data)
{
    // The number is the address of the construction record. Its fields are copied out here, so the
    // record is not needed after setup.
    const auto* construction = reinterpret_cast<const CPV3ScrollBarConstruction*>(intptr_t(data));
    if (!construction || construction->m_fHorizontal || !construction->m_pClip || !construction->m_pContent)
        return kErrBadParam;
    m_pClip = construction->m_pClip;
    m_pContent = construction->m_pContent;
    m_fAlignBottom = construction->m_fAlignBottom;
    if (const int rc = MakeTrackAndGrip())
        return rc;
    m_pUpArrow = MakeArrow(kUpHolderIDs, kUpArrowID);
    m_pDownArrow = MakeArrow(kDownHolderIDs, kDownArrowID);
    // A plain content has no pixels of its own: the wheel must find it all the same.
    if (m_pContent->TypeID() == gFourCC("wdgt"))
        m_pContent->SetOpaqueThreshold(1);
    // The track must exist by now, which is why MakeTrackAndGrip comes earlier. The arrows may be
    // null, and HoldArrow allows for that.
    for (CWidget* wheel : {m_pContent, m_pTrack}) {
        wheel->EnableEvent(CWidget::kEventMouseWheel, 1);
        wheel->SetMouseWheel(&OnWheel, this);
    }
    m_pGrip->EnableEvent(CWidget::kEventLeftButton, 1);
    m_pGrip->SetMouseGesture(&OnGrip, this);
    m_pTrack->SetButtonDownL(&OnTrack, this);
    ContentSizeChanged(0);
    return kErrNone;
}

int CPV3ScrollBar::MakeTrackAndGrip()
{
    // Parts already present under the bar's widget are reused. A new grip starts as large as the
    // track and gets its real size from SetGripSize.
    m_pTrack = m_pRoot->FindByID(kTrackID);
    if (!m_pTrack && !(m_pTrack = NewPart(*m_pRoot, kTrackID, kTrackColour)))
        return kErrCreateObject;
    m_pGrip = m_pTrack->FindByID(kGripID);
    if (!m_pGrip && !(m_pGrip = NewPart(*m_pTrack, kGripID, kGripColour)))
        return kErrCreateObject;
    return kErrNone;
}

bool CPV3ScrollBar::Scrolls() const
{
    return m_pClip && m_pContent && m_pContent->Height() > m_pClip->Height();
}

int CPV3ScrollBar::ContentTop() const
{
    return m_pContent ? m_pContent->Rect().top : 0;
}

// With a clip of 100 and a content of 300 the top stays within -200..0. A content of 60 has one
// place only: 0, or 40 when aligned to the bottom. The early return also keeps the bounds of the
// clamp in order.
int CPV3ScrollBar::LimitTop(int top) const
{
    if (m_pContent->Height() <= m_pClip->Height())
        return m_fAlignBottom ? m_pClip->Height() - m_pContent->Height() : 0;
    return std::clamp(top, m_pClip->Height() - m_pContent->Height(), 0);
}

void CPV3ScrollBar::MoveContentTo(int top, int redraw)
{
    if (top != ContentTop())
        m_pContent->SetYPos(top, redraw);
}

int CPV3ScrollBar::Report(int top)
{
    return Notify(kDataScrolled, top);
}

// Up adds to the top, since the content moves down to show earlier rows. The owner is told last,
// after content and grip agree, and is told even when the limit left the top unchanged; a content
// that fits is not reported.
int CPV3ScrollBar::ScrollList(int up, int distance, int redraw)
{
    if (!Scrolls())
        return kErrNone;
    const int top = LimitTop(up ? ContentTop() + distance : ContentTop() - distance);
    MoveContentTo(top, redraw);
    SetGripPos(redraw);
    return Report(top);
}

int CPV3ScrollBar::PageList(int up, int redraw)
{
    return m_pClip ? ScrollList(up, m_pClip->Height(), redraw) : int(kErrNone);
}

// A notch down (a positive delta) brings the lower rows into view; less
// than a notch moves nothing but is reported all the same.
int CPV3ScrollBar::ScrollForWheel(int delta)
{
    // Division truncates towards zero: at 5 units a notch, a delta of 12 gives 2 lines and scrolls
    // down 32 units before scaling, while -5 gives one line up.
    const int lines = delta / platform::kWheelUnitsPerNotch;
    if (!m_pRoot)
        return kErrNone;
    return ScrollList(lines < 0, std::abs(lines) * Scaled(*m_pRoot, kWheelLine), 1);
}

void CPV3ScrollBar::SetGripSize(int redraw)
{
    if (!m_pGrip || !m_pTrack)
        return;
    if (!Scrolls()) {
        m_pGrip->SetVisibility(0, redraw);
        return;
    }
    const int track = m_pTrack->Height();
    // The grip takes the share of the track that the clip takes of the content: track 200, clip
    // 100 and content 400 give 50. A content of 4000 would give 5, so the minimum applies, but
    // never beyond the track itself. The product is taken in 64 bits to avoid overflow.
    const int height = std::min(track, std::max(Scaled(*m_pGrip, kMinGrip),
                                                int(int64_t(track) * m_pClip->Height() / m_pContent->Height())));
    if (height != m_pGrip->Height() || m_pGrip->Width() != m_pTrack->Width())
        m_pGrip->SetSize(m_pTrack->Width(), height, 0);
    m_pGrip->SetVisibility(1, redraw);
}

// Needs the grip's final height, so SetGripSize goes first after a size change. With a travel of
// 150 and a range of 300, a content top of -60 puts the grip at 30. Scrolls() guarantees that the
// range is above 0 for the division.
void CPV3ScrollBar::SetGripPos(int redraw)
{
    if (!m_pGrip || !m_pTrack || !Scrolls())
        return;
    const int travel = m_pTrack->Height() - m_pGrip->Height();
    const int range = m_pContent->Height() - m_pClip->Height();
    const int top = int(std::min<int64_t>(travel, int64_t(std::abs(ContentTop())) * travel / range));
    m_pGrip->SetYPos(std::max(0, top), redraw);
}

float CPV3ScrollBar::GripPosition() const
{
    if (!m_pTrack || !m_pGrip)
        return 0.0f;
    const int travel = m_pTrack->Height() - m_pGrip->Height();
    return travel > 0 ? float(m_pGrip->Rect().top) / float(travel) : 0.0f;
}

void CPV3ScrollBar::ContentSizeChanged(int redraw)
{
    if (!m_pClip || !m_pContent)
        return;
    const int clip = m_pClip->Height(), content = m_pContent->Height();
    // The bottom-aligned case works from the content's bottom edge: with clip 100 and content 400,
    // a bottom at 250 gives a top of -150, and one at 90 is raised to 100, giving -300.
    if (!m_fAlignBottom)
        MoveContentTo(LimitTop(ContentTop()), 0);
    else if (content <= clip)
        MoveContentTo(clip - content, 0);
    else
        MoveContentTo(std::clamp(m_pContent->Rect().bottom, clip, content) - content, 0);
    SetGripSize(0);
    SetGripPos(redraw);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

int CPV3ScrollBar::UpdateForSizeChange(int redraw)
{
    // The track is resized first because the grip's width, height and travel are all derived from
    // it.
    if (m_pTrack && m_pRoot)
        m_pTrack->SetSize(m_pRoot->Width(), m_pRoot->Height(), 0);
    ContentSizeChanged(redraw);
    return kErrNone;
}

int CPV3ScrollBar::DragGrip(int state, int y)
{
    if (!Scrolls() || !m_pGrip || !m_pTrack)
        return kErrNone;
    if (state == CWidget::kGestureBegan) {
        m_nGripOffset = y;
        return kErrNone;
    }
    if (state != CWidget::kGestureChanged)
        return kErrNone;
    const int travel = m_pTrack->Height() - m_pGrip->Height();
    // The point is relative to the grip, which itself moves, so the grip's current top is added
    // before the offset taken at the press is subtracted.
    const int at = std::clamp(m_pGrip->Rect().top + y - m_nGripOffset, 0, std::max(0, travel));
    if (at == m_pGrip->Rect().top || travel <= 0)
        return kErrNone;
    m_pGrip->SetYPos(at, 0);
    const int range = m_pClip->Height() - m_pContent->Height();
    // The reverse of SetGripPos: a grip at 30 of 150 with a range of -300 gives a top of -60.
    // SetGripPos is not called afterwards, since recomputing from the rounded top could pull the
    // grip away from the pointer.
    const int top = LimitTop(RoundHalfAway(double(at) / double(travel) * double(range)));
    MoveContentTo(top, 1);
    m_pTrack->InvalidateTotal(1);
    return Report(top);
}

int CPV3ScrollBar::ClickTrack(int y)
{
    if (!Scrolls() || !m_pGrip)
        return kErrNone;
    // The grip's bottom is exclusive: for a grip at 30..80, y 29 pages up, 80 pages down and 30 to
    // 79 do nothing.
    if (y < m_pGrip->Rect().top)
        return PageList(1, 1);
    if (y >= m_pGrip->Rect().bottom)
        return PageList(0, 1);
    return kErrNone;
}
