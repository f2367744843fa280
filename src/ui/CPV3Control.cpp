/*
 * Gives controls their shared behaviour: routing of the style colour, the cut-out frame, ring
 * masks, the press sequence and the active look. A press runs in steps, with AnnouncePress telling
 * the owner, ReleasedOver following the button, and a click or command coming last. The owner's
 * handlers may destroy the control on the way, so the first two steps watch a life token and their
 * false answer must end the caller's work at once.
 */
#include "ui/CPV3Control.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "raster/CCircle.h"
#include "raster/CImage.h"
#include "raster/CTiler.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <memory>

int CPV3Control::ProcessData(int id, const void* data, int64_t value, int set)
{
    const int local = ProcessLocalData(id, data, value, set);
    if (local != kErrNone && local != kErrHandled)
        return local;
    // A local answer of kErrHandled still returns 0 but keeps the colour from being applied here.
    if (local == kErrNone && id == kDataStyleColour && value)
        UpdateCustomColourItems(*reinterpret_cast<const CPixel*>(intptr_t(value)), 0);
    return kErrNone;
}

int CPV3Control::CreateCurvedCutoutOverlay(CWidget* widget, int32_t opacity)
{
    if (!widget)
        return kErrNone;
    std::unique_ptr<CImWidget> overlay(CImWidget::CreateFromRes(int(kCutoutOverlayID), nullptr, nullptr, 1.0f));
    if (!overlay || widget->InsertChildAt(overlay.get(), 0, 0) != kErrNone)
        return kErrNone;
    // Ownership is given up only after the insertion succeeded; on the failure path above, the
    // unique_ptr deletes the overlay.
    overlay.release();
    return UpdateCurvedCutoutOverlay(widget, opacity, nullptr);
}

int CPV3Control::UpdateCurvedCutoutOverlay(CWidget* widget, int32_t opacity, CImage* skin)
{
    auto* overlay = widget ? dynamic_cast<CImWidget*>(widget->FindByID(kCutoutOverlayID)) : nullptr;
    if (!overlay)
        return kErrNone;
    if (!skin)
        skin = CImage::CreateSharedFromRes(int(kCutoutSkinID), nullptr, nullptr, 1.0f);
    if (!skin)
        return kErrNone;
    // The size is held to at least 1 by 1, so an overlay not yet laid out still gets an image. The
    // frame is released only once SetImage has accepted it.
    auto frame = std::make_unique<CImage>(std::max(overlay->Width(), 1), std::max(overlay->Height(), 1));
    if (!frame->IsValid() || CTiler::ConstructFromCorners(frame.get(), skin, 0) != kErrNone ||
        overlay->SetImage(frame.get(), 0, 0) != kErrNone)
        return kErrNone;
    frame.release();
    overlay->SetOpacity(uint32_t(std::clamp(opacity, 0, 255)), 0);
    return overlay->AlphaChanged(0);
}

int CPV3Control::CreateAlphaCircle(CImageBase* image, float outer, float inner)
{
    if (!image)
        return kErrBadParam;
    // For a 101 by 51 image d is 100, so fractions of 1.0 and 0.8 give radii of 49 and 39.
    const float d = float(std::max(image->Width(), image->Height()) - 1);
    return CCircle::AlphaCircle(image, outer * d * 0.5f - 1.0f, inner * d * 0.5f - 1.0f);
}

bool CPV3Control::AnnouncePress(int id, gCPoint point)
{
    // Taken before the owner is told, because afterwards the members may no longer exist; the
    // local token can still be asked.
    const std::weak_ptr<int> life = LifeToken();
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->EndToolTip(1, 0);
    return NotifyPoint(id, point) != kErrHandled && !life.expired();
}

bool CPV3Control::ReleasedOver(ETrackPump pump)
{
    const std::weak_ptr<int> life = LifeToken();
    // The order matters: the life test must stand between the tracking, which may end the control,
    // and CursorOverWidget, which needs it.
    return TrackLeftButton(m_pRoot, pump) && !life.expired() && CursorOverWidget();
}

int CPV3Control::RightPressed(gCPoint point, ETrackPump pump)
{
    if (!AnnouncePress(kDataRightPress, point) || !ReleasedOver(pump))
        return kErrNone;
    return NotifyPoint(kDataRightClick, CursorInWidget());
}

int CPV3Control::ClickOrCommand()
{
    // A command ID of -1 means the control has no command, so the owner gets the click instead.
    if (m_nCommandID == -1)
        return NotifyPoint(kDataClick, CursorInWidget());
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(uint32_t(m_nCommandID), 0) : int(kErrNone);
}

int CPV3Control::ApplyActive(int active, int apply, int redraw, int look)
{
    // Leaving early when nothing changes also keeps LockState and UnlockState from being repeated
    // for the same activity.
    if (!m_pRoot || WidgetActive() == (active ? 1 : 0))
        return kErrNone;
    m_pRoot->SetActive(active ? 1 : 0);
    if (look & kLookDimmed)
        m_pRoot->SetOpacity(active ? 255 : 128, 0);
    if ((look & kLookLocked) && active)
        UnlockState();
    else if (look & kLookLocked)
        LockState(0, apply, 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV3Control::WidgetActive() const
{
    return m_pRoot ? m_pRoot->Active() : 0;
}
