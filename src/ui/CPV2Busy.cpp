/*
 * Shows a waiting pane with moving dots while work of the busy kind runs. LocalSetup registers it
 * with the application, whose progress messages then show it, advance the dots and hide it. The
 * animation's state lives in the user data of the dots widget: the lit index, the direction and
 * the colour. PrepareForShow sets these up before each showing.
 */
#include "ui/CPV2Busy.h"
#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "framework/CAppBase.h"
#include "text/CTxWidget.h"
#include "ui/CPV5Label.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>

namespace {

constexpr uint64_t kRightwards = 0, kLeftwards = 1;
constexpr CPixel kUnlit{0x00000000}, kLitOnRed{0xFFD0D0D0};

} // namespace

CPV2Busy::CPV2Busy()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    // The pane has to outlive its hiding, since it goes on listening for the next progress.
    m_fDestroyOnHide = 0;
    m_fCloseButton = 0;
    m_fAnimate = 0;
}

CPV2Busy::~CPV2Busy()
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->RemoveMessageTarget(this);
}

CTxWidget* CPV2Busy::Label() const
{
    return dynamic_cast<CTxWidget*>(m_pLabel);
}

int CPV2Busy::LocalSetup(int64_t)
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->AddMessageTarget(this);
    // Missing children only leave the pane without its label or dots.
    m_pLabel = m_pContent->FindByID(kLabel);
    m_pDots = m_pContent->FindByID(kDots);
    return kErrNone;
}

int CPV2Busy::Message(uint32_t id, void* data, uint64_t)
{
    switch (id) {
    case kMsgProgressCreated: {
        const auto* progress = static_cast<const gCProgress*>(data);
        // Work that starts while the pane is up changes nothing: the first title and the running
        // animation stay.
        if (Visible() || !progress || progress->Kind() != gCProgress::kBusy)
            return kErrNone;
        Show(0, 1, int64_t(intptr_t(&progress->Title())), nullptr);
        // Events are pumped here and on each update because the work itself occupies the program,
        // and the pane could not be drawn otherwise.
        dialogs::PumpEvents(kPumps);
        return kErrNone;
    }
    case kMsgProgressUpdate:
        if (!Visible())
            return kErrNone;
        if (CAppBase::m_pApp)
            CAppBase::m_pApp->KeepAlive();
        if (m_pDots)
            AdvanceDots();
        dialogs::PumpEvents(kPumps);
        return kErrNone;
    case kMsgProgressEnded:
        if (Visible())
            Hide(0, 1, 0);
        return kErrNone;
    default:
        return kErrNone;
    }
}

// Needs m_pDots to be set, which both callers check. The index counts all children, though only
// rounded rectangles are coloured.
void CPV2Busy::LightDot(int32_t lit)
{
    const CPixel colour(uint32_t(m_pDots->GetUserData(kWordColour)));
    for (int i = 0; i < m_pDots->ChildCount(); ++i)
        if (auto* dot = dynamic_cast<CRoRectWidget*>(m_pDots->Child(i)))
            dot->SetClientColour(i == lit ? colour : kUnlit, 1, 0);
}

void CPV2Busy::AdvanceDots()
{
    if (!m_pDots)
        return;
    int32_t lit = int32_t(m_pDots->GetUserData(kWordLit));
    // The stored dot is lit first and its successor worked out afterwards, so kWordLit names the
    // dot for the next update.
    LightDot(lit);
    m_pDots->InvalidateTotal(1);
    const int32_t last = m_pDots->ChildCount() - 1;
    // The light bounces between the ends: four dots give 0, 1, 2, 3, 2, 1, 0. With one dot or none
    // the clamp keeps the index at 0.
    if (lit <= 0) {
        m_pDots->SetUserData(kWordDirection, kRightwards);
        lit = std::min(1, std::max(last, 0));
    } else if (lit >= last) {
        m_pDots->SetUserData(kWordDirection, kLeftwards);
        lit = last - 1;
    } else {
        lit += m_pDots->GetUserData(kWordDirection) == kLeftwards ? -1 : 1;
    }
    m_pDots->SetUserData(kWordLit, uint64_t(lit));
}

int CPV2Busy::LocalResetAnimations()
{
    if (!m_pDots)
        return kErrNone;
    LightDot(0);
    m_pDots->SetUserData(kWordLit, 0);
    m_pDots->SetUserData(kWordDirection, kRightwards);
    return kErrNone;
}

int CPV2Busy::PrepareForShow(int, int, int64_t value)
{
    const CPixel style = m_pUIManager ? m_pUIManager->StyleColour() : CPixel(0xFFD3FF4C);
    float h = 0, l = 0, s = 0;
    dialogs::ColourHLS(style, h, l, s);
    // Stored before the animations are reset, because LightDot reads the colour from there. A hue
    // of 0.9 gets the light grey, 0.5 keeps the style colour.
    if (m_pDots)
        m_pDots->SetUserData(kWordColour, (h > 0.8f ? kLitOnRed : style).m_nValue);
    ResetAnimations();
    const gCString title = dialogs::WorkTitle(value);
    SetTitle(title, 0);
    CWidget* widthChild = m_pRoot->FindByID(kRootWidthChild);
    int width = widthChild ? widthChild->UIWidth() : 0;
    if (CTxWidget* label = Label(); label && m_pDots) {
        label->SetText(title, 1, 0);
        CPV5Label::UpdateForLightingMode(label, m_pUIManager ? m_pUIManager->LightingMode() : 0, 0);
        // The pane grows to fit title, dots and a margin of 30: a title of 180 and dots of 60 need
        // 270, which beats a root child 200 wide.
        width = std::max(width, dialogs::TextWidth(label, title) + m_pDots->UIWidth() + 30);
    }
    if (width != m_pContent->UIWidth())
        SetContentSize(width, -1, 0, 0);
    return kErrNone;
}

int CPV2Busy::LocalUpdatePanelForUILightingModeChange(int mode)
{
    // Only the borders follow the lighting mode; the fill belongs to LightDot. The null test sits
    // in the loop condition, so without dots nothing runs.
    for (int i = 0; m_pDots && i < m_pDots->ChildCount(); ++i)
        if (auto* dot = dynamic_cast<CRoRectWidget*>(m_pDots->Child(i)))
            dot->SetBorderColour(CPixel(mode != 0 ? 0xFFFFFFFFu : 0xFF505050u), 1, 0);
    return kErrNone;
}

// This takes Return and Escape as well, which would otherwise be left to the pane base.
int CPV2Busy::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t)
{
    // Nothing is typed into the window while the work runs.
    return kErrCompleted;
}
