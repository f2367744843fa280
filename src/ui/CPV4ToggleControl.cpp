#include "ui/CPV4ToggleControl.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "raster/gCImageList.h"
#include "text/CTxWidget.h"
#include "ui/CModalScope.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include <new>

namespace {

constexpr float kLabelSize = 14.0f;

} // namespace

CPV4ToggleControl::CPV4ToggleControl() : CPV3Control(kTypeToggle) {}

CWidget* CPV4ToggleControl::PlaceRow(CWidget* parent, uint32_t id, const gCString& text, float x, float y, float w,
                                     float h, float textSize)
{
    CWidget* line = parent ? PlaceWidget<CWidget>(parent, id, x, y, w, h) : nullptr;
    return line && FillRow(line, text, textSize) ? line : nullptr;
}

bool CPV4ToggleControl::FillRow(CWidget* line, const gCString& text, float textSize)
{
    const float w = float(UIUnits::Width(line)), h = float(UIUnits::Height(line));
    CTxWidget* label = PlaceTextLabel(line, kLabelID, text, h + 6, 0, w - h - 6, h, textSize);
    return label && PlaceRoundedBox(line, kIndicatorID, 2, 4, h - 8, h - 8, 3, CPixel(0xFFFFFFFF), 0xFF808080);
}

// The tick is the toggle's own, whatever built its indicator: without it
// the state could change and never show.
CMaskWidget* CPV4ToggleControl::EnsureTick(CWidget* indicator)
{
    if (auto* tick = dynamic_cast<CMaskWidget*>(indicator->FindByID(CPV3PushButton::kIconID)))
        return tick;
    const float w = float(UIUnits::Width(indicator)), h = float(UIUnits::Height(indicator));
    auto* tick = PlaceWidget<CMaskWidget>(indicator, CPV3PushButton::kIconID, 1, 1, w - 2, h - 2);
    if (tick) {
        tick->SetActive(0);
        tick->SetClientColour(CPixel(kTickColour), 0);
    }
    return tick;
}

CPV4ToggleControl::~CPV4ToggleControl() = default;

CTxWidget* CPV4ToggleControl::Label() const
{
    return m_pRoot ? dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kLabelID)) : nullptr;
}

int CPV4ToggleControl::LocalSetup(int64_t)
{
    m_pRoot->EnableEvent(CWidget::kEventLeftButton, 1);
    m_pRoot->SetButtonDownL(&Press, this);
    if (CTxWidget* label = Label()) {
        const gCString text = AppString(uint32_t(m_nControlID));
        if (!IsMissingText(text))
            label->SetText(text, 0, 0);
        CPV5Label::FitTextToWidget(label, -1.0f, CPV5Label::kMinimumSize, 0);
        SetTextAlignment(m_nTextAlignment, 0);
    }
    CWidget* indicator = m_pRoot->FindByID(kIndicatorID);
    if (!indicator || !EnsureTick(indicator))
        return kErrNone;
    m_pIndicator.reset(new (std::nothrow) CPV3PushButton);
    if (!m_pIndicator || m_pIndicator->SetupRoot(indicator, this, kIndicatorData, -1) != kErrNone) {
        m_pIndicator.reset();
        return kErrNone;
    }
    if (CMaskWidget* icon = m_pIndicator->Icon())
        if (gCImageList8* frames = gCImageList8::CreateSharedFromRes(kIndicatorFrames, nullptr, nullptr, m_pRoot->UIScale())) {
            icon->SetImageList(frames);
            icon->SetImage(0, 0, 0);
            icon->SetVisibility(1, 0);
        }
    return kErrNone;
}

int CPV4ToggleControl::Press(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    // The window reports any answer but 0 from a widget's handler as an error.
    static_cast<CPV4ToggleControl*>(user)->HandlePress();
    return kErrNone;
}

int CPV4ToggleControl::HandlePress()
{
    if (CBackdrop::TopModal() == m_pRoot || !ReleasedOver(ETrackPump::kHeartbeat))
        return kErrNone;
    return Flip();
}

int CPV4ToggleControl::Flip()
{
    float value = m_nState ? 0.0f : 1.0f;
    ProcessLocalData(kDataValue, this, int64_t(reinterpret_cast<intptr_t>(&value)), 1);
    return Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&value)));
}

int CPV4ToggleControl::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    auto* number = reinterpret_cast<float*>(intptr_t(value));
    if (id == kDataValue && number) {
        if (set)
            SetIndicatorState(*number != 0.0f, 1);
        else
            *number = m_nState ? 1.0f : 0.0f;
    } else if (id == kDataClick && data == m_pIndicator.get() && m_pIndicator &&
               m_pIndicator->ControlID() == int32_t(kIndicatorID)) {
        Flip();
    }
    return kErrNone;
}

void CPV4ToggleControl::SetIndicatorState(int32_t state, int redraw)
{
    if (m_pIndicator) {
        m_pIndicator->SetIcon(state ? 1 : 0, 0);
        CWidget* widget = m_pIndicator->Widget();
        if (auto* shadow = dynamic_cast<CWidgetEffectShadow*>(widget->EffectUnder(0))) {
            shadow->ShadowOffset(state ? gCPoint{0, 0} : gCPoint{2, 2}, 0);
            shadow->ShadowRadius(state ? 1.0f : 3.0f, 0);
            widget->EffectChanged(shadow, 0);
        }
        if (state)
            m_pIndicator->LockState(1, 1, 0);
        else
            m_pIndicator->UnlockState();
    }
    m_nState = state;
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

void CPV4ToggleControl::SetString(const gCString& text, int redraw, int32_t alignment)
{
    CTxWidget* label = Label();
    if (label) {
        label->SetText(text, 0, 0);
        CPV5Label::FitTextToWidget(label, kLabelSize, CPV5Label::kMinimumSize, 0);
    }
    SetTextAlignment(alignment == -1 ? m_nTextAlignment : alignment, redraw);
}

void CPV4ToggleControl::SetTextAlignment(int32_t alignment, int redraw)
{
    CTxWidget* label = Label();
    if (!label)
        return;
    m_nTextAlignment = alignment;
    if (alignment == 1 || alignment == 0)
        label->SetJustify(alignment, 0, 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
}

int CPV4ToggleControl::SetActive(int active, int apply, int redraw)
{
    return ApplyActive(active, apply, redraw, kLookDimmed);
}

int CPV4ToggleControl::Active()
{
    return WidgetActive();
}

int CPV4ToggleControl::ResetAnimations()
{
    return m_pIndicator ? m_pIndicator->ResetAnimations() : int(kErrNone);
}

int CPV4ToggleControl::UpdateCustomColourItems(CPixel colour, int redraw)
{
    return m_pIndicator ? m_pIndicator->UpdateCustomColourItems(colour, redraw) : int(kErrNone);
}

int CPV4ToggleControl::LocalUpdateControlForLightingStyle(int style)
{
    if (m_pIndicator)
        m_pIndicator->UpdateControlForLightingStyle(style, 0);
    TintForStyle(Label(), style);
    return kErrNone;
}
