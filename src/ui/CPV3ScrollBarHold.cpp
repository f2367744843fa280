// The scroll bar's held presses (track and arrows), its arrows and the
// bringing of an item into view.
#include "ui/CPV3ScrollBar.h"
#include "base/ErrorCodes.h"
#include "ui/CModalScope.h"
#include "widgets/CCoWidget.h"
#include <algorithm>
#include <memory>

// Returns null when neither holder exists or the arrow cannot be made or added; setup carries on
// without it. The arrow is owned here until the holder accepts it.
CWidget* CPV3ScrollBar::MakeArrow(const uint32_t (&holders)[2], uint32_t arrowID)
{
    CWidget* holder = m_pRoot->FindByID(holders[0]);
    if (!holder)
        holder = m_pRoot->FindByID(holders[1]);
    if (!holder)
        return nullptr;
    std::unique_ptr<CWidget> arrow(CCoWidget::CreateFromRes(int(arrowID), nullptr, nullptr, m_pRoot->UIScale()));
    if (!arrow || holder->AddChild(arrow.get(), 0) != kErrNone)
        return nullptr;
    CWidget* added = arrow.release();
    added->RecalcSizePosition(0);
    added->SetOpaqueThreshold(1);
    added->EnableEvent(CWidget::kEventLeftButton, 1);
    added->SetButtonDownL(&OnArrow, this);
    return added;
}

int CPV3ScrollBar::OnArrow(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    auto* bar = static_cast<CPV3ScrollBar*>(user);
    const int up = widget == bar->m_pUpArrow ? 1 : 0;
    const std::weak_ptr<int> life = bar->LifeToken();
    // A press let go before the first heartbeat still scrolls a page.
    if (!bar->HoldArrow(up) && !life.expired())
        bar->PageList(up, 1);
    return kErrNone;
}

// The step grows by one each heartbeat: 1, 2, 3 up to 10, so ten heartbeats ask for 55 in all and
// later ones for 10 each. Every scroll may reach the owner, so the life token is tested before
// members are used again; the counters are locals and outlive the bar.
int CPV3ScrollBar::HoldArrow(int up)
{
    CWidget* arrow = up ? m_pUpArrow : m_pDownArrow;
    if (!arrow || !m_pClip || !m_pContent || !m_pGrip)
        return 0;
    int step = 1, scrolled = 0;
    const std::weak_ptr<int> life = LifeToken();
    TrackLeftButton(arrow, ETrackPump::kHeartbeat, [&] {
        if (life.expired())
            return;
        ScrollList(up, step, 1);
        step = std::min(step + 1, kArrowMaxStep);
        scrolled = 1;
    });
    return scrolled;
}

// Pages towards the pressed point until the grip reaches it.
int CPV3ScrollBar::HoldTrack(int y)
{
    if (!m_pClip || !m_pContent || !m_pGrip || !m_pTrack)
        return 0;
    // The direction is fixed at the press. If the grip already covers the point, nothing pages and
    // 0 is returned.
    const int up = y < m_pGrip->Rect().top ? 1 : 0;
    CTimer timer;
    int delay = kRepeatFirst, paged = 0;
    const std::weak_ptr<int> life = LifeToken();
    TrackLeftButton(m_pTrack, ETrackPump::kHeartbeat, [&] {
        if (life.expired() || (y >= m_pGrip->Rect().top && y < m_pGrip->Rect().bottom))
            return;
        // The waits between pages are 250, 200, 150, 100 and then 50 ms, measured from the
        // previous page and checked once a heartbeat.
        if (timer.ElapsedMilliSeconds() < uint32_t(delay))
            return;
        PageList(up, 1);
        paged = 1;
        if (delay > kRepeatFloor)
            delay -= kRepeatStep;
        timer.StartTimer();
    });
    return paged;
}

int CPV3ScrollBar::EnsureItemVisible(CWidget* item, int redraw)
{
    if (!item || !m_pContent || !m_pClip)
        return kErrNone;
    // The item's rectangle goes through desktop coordinates into the clip's, so the item may be
    // nested at any depth in the content.
    gCRect rect{0, 0, item->Width(), item->Height()};
    item->LocalToDesktop(rect);
    m_pClip->DesktopToLocal(rect);
    const int clip = m_pClip->Height();
    if (rect.top >= 1 && rect.bottom < clip)
        return kErrNone;
    // With a clip of 100, an item at 120..140 moves the content up by 40 and ends at 80..100; one
    // starting at -30 moves it down by 30. The grip follows, but the owner gets no report, unlike
    // with ScrollList.
    if (rect.top < 0)
        MoveContentTo(ContentTop() - rect.top, 0);
    else if (rect.bottom > clip)
        MoveContentTo(ContentTop() - (rect.bottom - clip), 0);
    SetGripPos(0);
    if (redraw && m_pRoot) {
        m_pClip->InvalidateTotal(1);
        m_pRoot->InvalidateTotal(1);
    }
    return kErrNone;
}

int CPV3ScrollBar::EnsureItemVisible(int32_t id, int redraw)
{
    // An id not found in the content yields kErrHandled, which sets it apart from an item that
    // needed no move.
    CWidget* item = m_pContent ? m_pContent->FindByID(uint32_t(id)) : nullptr;
    if (!item)
        return kErrHandled;
    return EnsureItemVisible(item, redraw);
}
