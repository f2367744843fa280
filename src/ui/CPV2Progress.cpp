/*
 * Turns the application's progress messages into a pane with a title, a percentage and a bar.
 * LocalSetup registers the pane as a message target, and Message then drives it: a created message
 * shows it through PrepareForShow, updates go to AdvanceProgress, and an ended message hides it.
 * The bar is one gradient effect covering the full width, and progress is drawn by excluding the
 * part still to do. m_rProgress holds the last fraction shown, so repeats cost nothing.
 */
#include "ui/CPV2Progress.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "framework/CAppBase.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CWidgetEffectFill.h"
#include <algorithm>
#include <cmath>

namespace {

// Below this saturation LocalUpdatePanelStyle tells ColourHighlight to treat the style colour as
// grey.
constexpr float kGreyLimit = 0.2f;

} // namespace

CPV2Progress::CPV2Progress()
{
    m_nPanelID = kPanelID;
    m_fHasTitlebar = 0;
    m_fOKCancel = 0;
    m_fCloseButton = 0;
    m_fAnimate = 0;
    m_fDestroyOnHide = 0;
}

CPV2Progress::~CPV2Progress()
{
    // The application object may already be gone when the pane is destroyed, hence the test.
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->RemoveMessageTarget(this);
}

CWidgetEffectGradient* CPV2Progress::Fill() const
{
    return m_pBar ? dynamic_cast<CWidgetEffectGradient*>(m_pBar->EffectOver(0)) : nullptr;
}

int CPV2Progress::LocalSetup(int64_t)
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->AddMessageTarget(this);
    m_pPercentLabel = dynamic_cast<CTxWidget*>(m_pContent->FindByID(kPercent));
    m_pBar = m_pContent->FindByID(kBar);
    return m_pPercentLabel && m_pBar ? int(kErrNone) : int(kErrCreateObject);
}

int CPV2Progress::Message(uint32_t id, void* data, uint64_t value)
{
    switch (id) {
    case kMsgProgressCreated: {
        // Progress objects of any kind other than the bar kind are ignored. The title travels as
        // an address inside the show value, and PrepareForShow turns it back into text.
        const auto* progress = static_cast<const gCProgress*>(data);
        if (!progress || progress->Kind() != gCProgress::kBar)
            return kErrNone;
        Show(0, 1, int64_t(intptr_t(&progress->Title())), nullptr);
        dialogs::PumpEvents(kPumps);
        return kErrNone;
    }
    case kMsgProgressEnded:
        if (Visible())
            Hide(0, 1, 0);
        return kErrNone;
    case kMsgProgressUpdate:
        // Updates count only while the pane is up. A value of 4194304 divided by 16777215 gives
        // about 0.25, shown as 25 percent.
        if (Visible())
            AdvanceProgress(float(double(value) / kFullScale), 1);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV2Progress::PrepareForShow(int, int, int64_t value)
{
    // No clamped fraction equals -1, so the AdvanceProgress(0) at the end is not skipped as a
    // repeat and the label is rewritten for the new operation.
    m_rProgress = -1.0f;
    ResetAnimations();
    const gCString title = dialogs::WorkTitle(value);
    if (auto* label = dynamic_cast<CTxWidget*>(m_pContent->FindByID(kTitle))) {
        label->SetText(title, 1, 0);
        CPV5Label::UpdateForLightingMode(label, m_pUIManager ? m_pUIManager->LightingMode() : 0, 0);
        // The pane follows its title but never gets narrower than kMinWidth: a text 250 wide gives
        // 270, one 100 wide gives 220.
        const int width = std::max(int(kMinWidth), dialogs::TextWidth(label, title) + 20);
        if (width != m_pContent->UIWidth())
            SetContentSize(width, -1, 0, 0);
    }
    UpdatePanelStyle(m_pUIManager ? m_pUIManager->StyleColour() : CPixel(0xFFD3FF4C), 0);
    if (CWidgetEffectGradient* fill = Fill()) {
        // The bar starts empty.
        fill->WidgetChanged();
        fill->ResetExclusion(0);
        fill->AddExclusion(gCRect{0, 0, m_pBar->Width(), m_pBar->Height()}, 0);
    }
    return AdvanceProgress(0.0f, 0);
}

int CPV2Progress::AdvanceProgress(float fraction, int redraw)
{
    // std::clamp would let a NaN through, and a NaN never equals the stored fraction, so it
    // becomes 0 first.
    fraction = std::clamp(std::isnan(fraction) ? 0.0f : fraction, 0.0f, 1.0f);
    if (fraction == m_rProgress)
        return kErrNone;
    m_rProgress = fraction;
    if (m_pPercentLabel)
        m_pPercentLabel->SetText(gCString((long long)std::lround(100.0f * fraction)) + AppString(kStrPercent), 1, 0);
    if (CWidgetEffectGradient* fill = Fill()) {
        // Only the part done shows the fill.
        fill->ResetExclusion(0);
        // With a bar 200 wide and a fraction of 0.25, done is 50 and the strip from 50 to 200 is
        // excluded. At the full width no exclusion is added, so the whole fill shows.
        const int32_t done = int32_t(std::lround(fraction * float(m_pBar->Width())));
        if (done < m_pBar->Width())
            fill->AddExclusion(gCRect{done, 0, m_pBar->Width(), m_pBar->Height()}, 0);
    }
    if (redraw && m_pContent)
        m_pContent->InvalidateTotal(1);
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->KeepAlive();
    dialogs::PumpEvents(kPumps);
    return kErrNone;
}

int CPV2Progress::LocalUpdatePanelStyle(CPixel colour)
{
    CWidgetEffectGradient* fill = Fill();
    if (!fill)
        return kErrNone;
    float h = 0, l = 0, s = 0;
    dialogs::ColourHLS(colour, h, l, s);
    CPV3PushButton::ColourHighlight(fill, colour, s < kGreyLimit);
    return kErrNone;
}

int CPV2Progress::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t)
{
    // Nothing is typed into the window while the work runs.
    return kErrCompleted;
}
