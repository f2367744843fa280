/*
 * Builds the modal pane that starts a script recording and turns its check box into the feature
 * flags of that recording. LocalSetup stacks the explanation and the check box row downwards and
 * ends by sizing the pane to what it placed. The choice is not copied into a member: it stays in
 * the toggle until LocalCloseModalPane reads it on OK, brings up the recording strip and then has
 * the active script manager start.
 */
#include "script/CPV3ScriptRecorder.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "script/CPV3ScriptRecordControls.h"
#include "script/CScriptManager.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Label.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

// The layout, in interface units.
constexpr float kWidth = 340, kMargin = 12, kInner = kWidth - 2 * kMargin, kTextSize = 13, kRowHeight = 26,
                kMaxTextHeight = 500, kGap = 28;

} // namespace

// Works on a copy, so the caller's text keeps its marks: "One@Two" comes back as two lines.
gCString CPV3ScriptRecorder::ExplanationText(const gCString& text)
{
    gCString shown = text;
    shown.Replace(unsigned(u'@'), unsigned(u'\n'));
    return shown;
}

CPV3ScriptRecorder::CPV3ScriptRecorder()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
    m_fCanDock = 0;
    m_fDestroyOnHide = 1;
}

CPV3ScriptRecorder::~CPV3ScriptRecorder() = default;

int CPV3ScriptRecorder::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // The running top edge of the next part. A part that could not be made does not advance it.
    float y = kMargin;
    const gCString explanation = ExplanationText(AppString(kStrExplanation));
    if (CTxWidget* text = PlaceTextLabel(content, kExplanation, explanation, kMargin, y, kInner, kRowHeight, kTextSize, 1)) {
        CPV5Label::UpdateForLightingMode(text, m_nLightingMode, 0);
        const float scale = std::max(text->UIScale(), 0.01f);
        // Text is measured in scaled pixels and the layout is in units: at a scale of 2 the inner
        // width of 316 is measured as 632, and a height of 120 becomes 60.
        const int height = text->CalcUITextHeight(explanation, int(kInner * scale));
        text->Positioner().m_rHeight = std::clamp(float(height) / scale, 1.0f, kMaxTextHeight);
        text->RecalcSizePosition(0);
        m_aStyledWidgets.Add(text);
        y += text->Positioner().m_rHeight + kGap;
    }
    CWidget* row = CPV4ToggleControl::PlaceRow(content, kFixedSize, AppString(kFixedSize), kMargin, y, kInner,
                                               kRowHeight, kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    // The pane adopts the toggle only once it is bound; otherwise it is destroyed here and setup
    // goes on without the choice.
    if (row && toggle->SetupRoot(row, this, 0, int32_t(kFixedSize)) == kErrNone) {
        toggle->SetString(AppString(kFixedSize), 0, 0);
        toggle->SetIndicatorState(0, 0);
        Adopt(std::move(toggle));
        y += kRowHeight;
    }
    y += kMargin;
    // OK starts the recording: it says so.
    if (auto* ok = dynamic_cast<CPV3PushButton*>(GetControl(kOKButtonID)))
        ok->SetText(AppString(kStrRecord), 0);
    content->Positioner().m_rHeight = y;
    return SetContentSize(int(kWidth), int(y), 0, 0);
}

int CPV3ScriptRecorder::ShowRecordingStrip()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    CUIPanel* strip = ui->GetPanel(CPV3ScriptRecordControls::kPanelID, nullptr, 0, nullptr);
    if (strip && strip->Visible())
        return kErrNone;
    return ui->ShowPanel(CPV3ScriptRecordControls::kPanelID, 0, nullptr, 0, 1, nullptr);
}

int CPV3ScriptRecorder::LocalCloseModalPane(int result)
{
    CScriptManager* manager = CScriptManager::Active();
    if (result != kResultOK || !manager)
        return kErrNone;
    // A missing toggle counts as off, which gives the plain flags.
    const auto* fixedSize = dynamic_cast<const CPV4ToggleControl*>(GetControl(int32_t(kFixedSize)));
    const uint32_t flags = FeatureFlags(fixedSize ? fixedSize->State() : 0);
    (void)ShowRecordingStrip();
    // A recording that cannot start (no room for its record file) is shown; the pane closes.
    if (const int rc = manager->StartRecording(flags, 0); rc && CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(rc, gCString());
    return kErrNone;
}
