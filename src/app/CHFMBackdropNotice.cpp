/*
 * Shows one reusable notice widget over the backdrop and fades it out. ShowNoPaintIcon looks the
 * id up, builds the widget on first use, fills in icon and text and starts a new time step. From
 * then on the widget's heartbeat calls NoticeHeart, which turns the step's value into an opacity
 * and finally hides the widget, leaving it ready for the next notice.
 */
#include "app/AppStrings.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <iterator>

namespace {

// The notice's record, its children and its texts (one variant per message).
constexpr int kNoticeRecord = 151300;
constexpr uint32_t kNoticeIcon = 151302, kNoticeMessage = 151303;
constexpr int kFirstIconImage = 151310;
constexpr float kNoticeMs = 1750.0f;
constexpr int kIconGap = 20, kMessageMargin = 10, kWidthWithoutBoth = 64;

} // namespace

CHFMBackdrop::SNotice CHFMBackdrop::NoticeFor(int32_t id)
{
    static constexpr SNotice kTable[] = {{0, 0}, {1, 1}, {0, 0}, {5, 2}, {0, 0}, {2, 2},
                                         {3, 3}, {4, 4}, {5, 2}, {6, 5}, {7, 5}};
    // Going through uint32 into 64 bits, an id below the first gives a negative index instead of
    // wrapping. 0xFF0010D9 gives index 3: message 5, icon 2.
    const int64_t index = int64_t(uint32_t(id)) - int64_t(uint32_t(kFirstNoticeId));
    return index >= 0 && index < int64_t(std::size(kTable)) ? kTable[index] : SNotice{};
}

int CHFMBackdrop::ShowNoPaintIcon(int32_t id)
{
    // Recorded even when a showing notice is left alone, so LastNotice can differ from what is on
    // screen.
    m_cLastNotice = NoticeFor(id);
    ++m_nNoticesShown;
    if (!m_pNoticeWidget)
        if (const int rc = MakeNoticeWidget())
            return rc;
    if (m_pNoticeWidget->Visible())
        return kErrNone;
    if (const int rc = FillNotice(m_cLastNotice))
        return rc;
    SetHighestPriority(GetChildIndex(m_pNoticeWidget), 0);
    // The previous fade left its last opacity on the widget.
    m_pNoticeWidget->SetOpacity(255, 0);
    m_pNoticeWidget->SetVisibility(1, 1);
    m_cNoticeStep = CTimeStep(kNoticeMs, 0.0f, 1.0f, 1.0f, 1);
    return kErrNone;
}

int CHFMBackdrop::MakeNoticeWidget()
{
    CRoRectWidget* notice = CRoRectWidget::CreateFromRes(kNoticeRecord, nullptr, nullptr, UIScale());
    if (!notice)
        return kErrResourceNotFound;
    if (const int rc = AddChild(notice, 0)) {
        RemoveChild(notice, 0);
        return rc;
    }
    notice->SetHeartbeat(NoticeHeart, this);
    notice->EnableEvent(CWidget::kEventHeartbeat, 0);
    // Set only after success, so the next notice tries again after a failure.
    m_pNoticeWidget = notice;
    return kErrNone;
}

// The icon frame and message of the notice, the message after the icon and
// the notice as wide as both.
int CHFMBackdrop::FillNotice(const SNotice& notice)
{
    auto* icon = dynamic_cast<CImWidget*>(m_pNoticeWidget->FindByID(kNoticeIcon));
    auto* message = dynamic_cast<CTxWidget*>(m_pNoticeWidget->FindByID(kNoticeMessage));
    if (icon)
        if (CImage* image = CImage::CreateSharedFromRes(kFirstIconImage + notice.nIcon, nullptr, nullptr, UIScale()))
            icon->SetImage(image, 0, 0);
    if (message)
        if (const int rc = message->SetText(AppString(kNoticeMessage, notice.nMessage), 1, 0))
            return rc;
    if (!icon || !message)
        return m_pNoticeWidget->SetWidth(kWidthWithoutBoth, 0);
    if (const int rc = message->SetXPos(icon->UIWidth() + kIconGap, 0))
        return rc;
    // An icon 40 wide puts the message at 60; a message 200 wide then makes the notice 270. Text
    // and position are set first because this sum reads them.
    return m_pNoticeWidget->SetWidth(int(message->Positioner().m_rX) + message->UIWidth() + kMessageMargin, 0);
}

int32_t CHFMBackdrop::NoticeOpacity(float v)
{
    // 254.4 gives 254, 254.6 rounds to 255 and gives -1, and 0.4 gives 0, which hides the notice.
    const int32_t rounded = RoundHalfAway(v);
    if (rounded == 0)
        return 0;
    return rounded >= 1 && rounded <= 254 ? rounded : -1;
}

// Fully opaque for about a second and a half, then a quarter of a second
// fading out.
int CHFMBackdrop::NoticeHeart(void* self, CWidget* notice)
{
    auto* backdrop = static_cast<CHFMBackdrop*>(self);
    const int32_t opacity = NoticeOpacity(backdrop->m_cNoticeStep.CalcVal());
    if (opacity > 0 && uint32_t(opacity) != notice->Opacity())
        notice->SetOpacity(uint32_t(opacity), 1);
    else if (opacity == 0 && notice->Visible())
        notice->SetVisibility(0, 1);
    return kErrNone;
}
