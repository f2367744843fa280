/*
 * Shows a loaded script's name, author, comment and size with the options for playing it, and on
 * OK plays it in a new painting. The script's manager must be handed over before the pane is set
 * up, because LocalSetup reads its header and builds nothing without one. Most rows are stacked by
 * helpers that take a top y and return the next. Closing runs in two steps: DoPostHideOperations
 * keeps the result, then HideAnimationComplete either stops the active script or calls
 * StartPlayback, which makes the painting and moves the manager into its document.
 */
#include "script/CPV3ScriptPlayer.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "canvas/CanvasDataIDs.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "documents/CRedrawHold.h"
#include "framework/CAppBase.h"
#include "script/CPV3PlaybackControls.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/CScriptUI.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV4XYMeasure.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace {

// The layout, in interface units.
constexpr float kWidth = 360, kMargin = 12, kInner = kWidth - 2 * kMargin, kRowHeight = 26, kTextSize = 13,
                kNameSize = 17, kMaxTextHeight = 500, kEntryWidth = 336;
constexpr int kDataNewDocument = int(0xFF00120F);

std::u16string Trimmed(const gCString& text)
{
    gCString copy = text;
    TrimBlanks(copy);
    return ScriptUnits(copy);
}

std::vector<std::u16string> DottedParts(const std::u16string& text)
{
    std::vector<std::u16string> parts;
    for (size_t start = 0;;) {
        const size_t dot = text.find(u'.', start);
        parts.push_back(text.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start));
        if (dot == std::u16string::npos)
            return parts;
        start = dot + 1;
    }
}

// The number at the front of the text, read in the C locale; 0 without one.
double LeadingNumber(const std::u16string& text)
{
    std::string ascii;
    // A non-ASCII unit becomes '?', which ends the number. from_chars leaves value at 0 when it
    // finds no number, and it doesn't skip leading blanks, so the text must come in trimmed.
    for (char16_t unit : text)
        ascii.push_back(unit < 0x80 ? char(unit) : '?');
    double value = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return value;
}

} // namespace

bool CPV3ScriptPlayer::IsNewerScript(const gCString& scriptVersion, const gCString& writerBuild,
                                     const gCString& programBuild)
{
    const std::u16string version = Trimmed(scriptVersion);
    if (!version.empty() && LeadingNumber(version) > 1.0)
        return true;
    const std::vector<std::u16string> script = DottedParts(Trimmed(writerBuild));
    const std::vector<std::u16string> program = DottedParts(Trimmed(programBuild));
    for (size_t i = 0; i < std::min(script.size(), program.size()); ++i) {
        const int32_t ours = ScriptString(program[i]).Int32(), theirs = ScriptString(script[i]).Int32();
        if (ours != theirs)
            return theirs > ours;
    }
    return false;
}

gCString CPV3ScriptPlayer::AuthorLine(const gCString& author)
{
    return AppString(kStrAuthor) + (author.IsEmpty() ? AppString(kStrAuthor, 1) : author);
}

gCString CPV3ScriptPlayer::FixedSizeLine(int32_t width, int32_t height)
{
    gCString size;
    // A painting of 800 by 600 ends the line with " 800, 600."
    size.Format(u" %d, %d.", int(width), int(height));
    return AppString(kFixedSizeText) + TextOf(u" ") + AppString(kStrFixedSize) + size;
}

CPV3ScriptPlayer::CPV3ScriptPlayer()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
    m_fAnimate = 0;
    m_fDestroyOnHide = 1;
}

CPV3ScriptPlayer::~CPV3ScriptPlayer() = default;

// The pane owns the manager until StartPlayback gives it to the document; if that doesn't happen,
// it is destroyed with the pane.
void CPV3ScriptPlayer::SetTmpLoadScriptManager(std::unique_ptr<CScriptManager> manager)
{
    m_pTmpScriptManager = std::move(manager);
}

int32_t CPV3ScriptPlayer::OptionState(uint32_t id) const
{
    const auto* toggle = dynamic_cast<const CPV4ToggleControl*>(GetControl(int32_t(id)));
    // A toggle that wasn't built reads as off, which for kScriptSize means a size other than the
    // script's.
    return toggle ? toggle->State() : 0;
}

CTxWidget* CPV3ScriptPlayer::AddText(CWidget* parent, uint32_t id, const gCString& text, float y, float size,
                                     int wrap)
{
    CTxWidget* label = PlaceTextLabel(parent, id, text, 0, y, kInner, kRowHeight, size, wrap);
    if (!label)
        return nullptr;
    if (wrap) {
        // Wrapped text is measured at screen scale and turned back into units: at scale 1.5 the
        // 336 units become 504, and a height of 60 becomes 40. AddTextGroup sizes its group by the
        // height stored here.
        const float scale = std::max(label->UIScale(), 0.01f);
        const int height = label->CalcUITextHeight(text, int(kInner * scale));
        label->Positioner().m_rHeight = std::clamp(float(height) / scale, 1.0f, kMaxTextHeight);
        label->RecalcSizePosition(0);
    }
    m_aStyledWidgets.Add(label);
    return label;
}

// Needs a manager, which LocalSetup has checked. From y = 12 the two rows of 26 and the gap give
// 12 + 52 + 6 = 70. If the group can't be made, y comes back unchanged and the next block moves
// up.
float CPV3ScriptPlayer::AddNameGroup(float y)
{
    CWidget* group = PlaceWidget<CWidget>(Content(), kNameGroup, kMargin, y, kInner, 2 * kRowHeight);
    if (!group)
        return y;
    const CScriptManager::CScriptHeaderInfo& header = m_pTmpScriptManager->Header();
    if (CTxWidget* name = AddText(group, kNameText, PaintingName(), 0, kNameSize, 0))
        name->SetTextBold(1, 0, 0);
    AddText(group, kAuthorText, AuthorLine(header.sAuthorName), kRowHeight, kTextSize, 0);
    return y + group->Positioner().m_rHeight + 6;
}

// A group holding one wrapped text, as tall as the text and a little more.
float CPV3ScriptPlayer::AddTextGroup(uint32_t groupID, const gCString& text, float y)
{
    CWidget* group = PlaceWidget<CWidget>(Content(), groupID, kMargin, y, kInner, kRowHeight);
    // The comment, the warning and the fixed-size line all give their label the ID kCommentText,
    // so only the group's ID tells them apart.
    CTxWidget* label = group ? AddText(group, kCommentText, text, 0, kTextSize, 1) : nullptr;
    if (!label)
        return y;
    group->Positioner().m_rHeight = label->Positioner().m_rHeight + 7;
    group->RecalcSizePosition(0);
    return y + group->Positioner().m_rHeight + 6;
}

// The ID does double duty: it identifies the control and picks its caption text. The state is set
// apart from whether the toggle is active, so an inactive one can still be on.
int CPV3ScriptPlayer::AddToggle(CWidget* parent, uint32_t id, float y, int32_t state, int active)
{
    CWidget* row = CPV4ToggleControl::PlaceRow(parent, id, AppString(id), 0, y, kInner, kRowHeight, kTextSize);
    auto control = std::make_unique<CPV4ToggleControl>();
    CPV4ToggleControl* toggle = nullptr;
    if (!row || control->SetupRoot(row, this, 0, int32_t(id)) != kErrNone || !(toggle = Adopt(std::move(control))))
        return kErrCreateObject;
    toggle->SetString(AppString(id), 0, 0);
    toggle->SetIndicatorState(state, 0);
    toggle->SetActive(active, 1, 0);
    return kErrNone;
}

float CPV3ScriptPlayer::AddOptions(float y)
{
    CWidget* group = PlaceWidget<CWidget>(Content(), kOptionsGroup, kMargin, y, kInner, 2 * kRowHeight);
    if (!group)
        return y;
    // Every bit of the mask must be set; a script with only some of them still lets the user
    // choose a size. For a fixed size the toggle is on and inactive, which keeps StartPlayback on
    // the header's size.
    const bool fixedSize = (m_pTmpScriptManager->Header().nFeatureFlags & kFixedSizeFlags) == kFixedSizeFlags;
    AddToggle(group, kIgnoreTiming, 0, 0, 1);
    AddToggle(group, kScriptSize, kRowHeight, 1, fixedSize ? 0 : 1);
    return y + group->Positioner().m_rHeight + 4;
}

float CPV3ScriptPlayer::AddSizeBlock(float y)
{
    const CScriptManager::CScriptHeaderInfo& header = m_pTmpScriptManager->Header();
    if ((header.nFeatureFlags & kFixedSizeFlags) == kFixedSizeFlags)
        return AddTextGroup(kFixedSizeGroup, FixedSizeLine(header.nPaintingWidth, header.nPaintingHeight), y);
    // setup is a local passed by address, so it must be filled in before SetupRoot and is gone
    // once this method returns. The script's sides are clamped to the allowed range: one below
    // kMinSide starts at kMinSide.
    CPV4XYMeasureSetup setup;
    setup.m_nWidth = setup.m_nReferenceWidth = std::clamp(header.nPaintingWidth, kMinSide, kMaxSide);
    setup.m_nHeight = setup.m_nReferenceHeight = std::clamp(header.nPaintingHeight, kMinSide, kMaxSide);
    setup.m_nMinWidth = setup.m_nMinHeight = kMinSide;
    setup.m_nMaxWidth = setup.m_nMaxHeight = kMaxSide;
    setup.m_anOptions[CPV4XYMeasure::kOptShowPercent] = 0;
    setup.m_anOptions[CPV4XYMeasure::kOptShowAspectLock] = 1;
    setup.m_anOptions[CPV4XYMeasure::kOptAspectLock] = 1;
    CWidget* box = PlaceWidget<CWidget>(Content(), kSizeEntry, kMargin, y, kEntryWidth, 0);
    auto entry = std::make_unique<CPV4XYMeasure>();
    if (!box || entry->SetupRoot(box, this, int64_t(intptr_t(&setup)), int32_t(kSizeEntry)) != kErrNone)
        return -1;
    entry->SetActive(0, 1, 0);
    m_pSizeEntry = std::move(entry);
    return y + box->Positioner().m_rHeight + 4;
}

int CPV3ScriptPlayer::LocalSetup(int64_t)
{
    if (!m_pTmpScriptManager)
        return kErrNone;
    if (!Content())
        return kErrCreateObject;
    const CScriptManager::CScriptHeaderInfo& header = m_pTmpScriptManager->Header();
    float y = AddNameGroup(kMargin);
    if (!header.sComment.IsEmpty())
        y = AddTextGroup(kCommentGroup, header.sComment, y);
    const CAppBase* app = CAppBase::m_pApp;
    if (IsNewerScript(header.sScriptVersion, header.sAppBuild, app ? app->AppVersionStringBuild() : gCString())) {
        y = AddTextGroup(kWarningGroup, AppString(kStrWarning) + TextOf(u" ") + AppString(kStrNewer), y);
    }
    y = AddOptions(y);
    y = AddSizeBlock(y);
    if (y < 0)
        return kErrCreateObject;
    if (CWidget* rule = PlaceRoundedBox(Content(), kRule, kMargin, y, kInner, 1, 0, CPixel(0xFFA0A0A0)))
        y += rule->Positioner().m_rHeight;
    // Keep-view starts off, and auto-hide stays inactive until LocalSliderAdjusted sees keep-view
    // turned on.
    AddToggle(Content(), kKeepView, y + 10, 0, 1);
    AddToggle(Content(), kAutoHide, y + 10 + kRowHeight, 0, 0);
    y += 10 + 2 * kRowHeight + 10;
    // OK starts the playback: it says so.
    if (auto* ok = dynamic_cast<CPV3PushButton*>(GetControl(kOKButtonID)))
        ok->SetText(AppString(kStrPlay), 0);
    Content()->Positioner().m_rHeight = y;
    return SetContentSize(int(kWidth), int(y), 0, 0);
}

int CPV3ScriptPlayer::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kKeepView:
        if (CPV3Control* autoHide = GetControl(int32_t(kAutoHide)))
            autoHide->SetActive(value == 1.0f ? 1 : 0, 1, 1);
        return kErrNone;
    case kScriptSize:
        if (m_pSizeEntry) {
            // On means the script's own size: the entry is made inactive and a size entered before
            // is replaced by the header's. Off makes it active again.
            m_pSizeEntry->SetActive(value == 1.0f ? 0 : 1, 1, 1);
            if (value == 1.0f && m_pTmpScriptManager) {
                const CScriptManager::CScriptHeaderInfo& header = m_pTmpScriptManager->Header();
                m_pSizeEntry->SetPixelSize(header.nPaintingWidth, header.nPaintingHeight);
            }
        }
        return kErrHandled;
    default: return kErrNone;
    }
}

int CPV3ScriptPlayer::DoPostHideOperations(int64_t value)
{
    m_nCloseCode = value;
    return kErrNone;
}

int CPV3ScriptPlayer::HideAnimationComplete()
{
    if (m_nCloseCode != kResultOK) {
        // Cancel: whatever the painting was playing ends too.
        if (CScriptManager* active = CScriptManager::Active())
            active->Stop();
        return kErrNone;
    }
    return m_pTmpScriptManager ? StartPlayback() : int(kErrNone);
}

gCString CPV3ScriptPlayer::PaintingName() const
{
    if (m_pTmpScriptManager && !m_pTmpScriptManager->Header().sScriptName.IsEmpty())
        return m_pTmpScriptManager->Header().sScriptName;
    const CDocumentManager* documents = CDocumentManager::Registered();
    return documents ? documents->CreateUniqueName(gCString()) : gCString();
}

int CPV3ScriptPlayer::MakePainting(int32_t width, int32_t height)
{
    CProjectInfo info;
    info.m_nWidth = width;
    info.m_nHeight = height;
    info.m_sName = PaintingName();
    int rc = kErrNone;
    {
        // The inner block limits the hold to making the painting; it has ended before an error
        // message is shown or the view is fitted.
        CRedrawHold hold;
        CScriptUI::Current().DismissCanvasHighlight();
        rc = SetBackboneData(kDataNewDocument, &info, sizeof info);
    }
    if (rc != kErrNone) {
        if (CAppBase::m_pApp)
            CAppBase::m_pApp->ShowErrorMessage(rc, AppString(kStrNewPaintingFailed));
        return rc;
    }
    return SetBackboneData(int(kCanvasFitView), nullptr, 0);
}

int CPV3ScriptPlayer::StartPlayback()
{
    const CScriptManager::CScriptHeaderInfo& header = m_pTmpScriptManager->Header();
    const int32_t ignoreTiming = OptionState(kIgnoreTiming), otherSize = OptionState(kScriptSize) ? 0 : 1,
                  keepView = OptionState(kKeepView);
    int32_t autoHide = OptionState(kAutoHide);
    int32_t width = header.nPaintingWidth, height = header.nPaintingHeight;
    if (otherSize) {
        width = m_pSizeEntry ? m_pSizeEntry->Width() : kDefaultWidth;
        height = m_pSizeEntry ? m_pSizeEntry->Height() : kDefaultHeight;
    }
    if (const int rc = MakePainting(width, height))
        return rc;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CUIPanel* panel = ui ? ui->GetPanel(CPV3PlaybackControls::kPanelID, nullptr, 1, nullptr) : nullptr;
    if (auto* strip = dynamic_cast<CPV3PlaybackControls*>(panel)) {
        strip->SetSoloMode(autoHide);
        // Show gets the address of this local, so the value is there only until StartPlayback
        // returns. Without a strip the playback still goes on.
        strip->Show(1, 1, int64_t(intptr_t(&autoHide)), ui);
    }
    // Looked up after MakePainting, so that the script goes to the new painting and not to the one
    // open before.
    CDocument* document = CDocumentManager::RegisteredActive();
    if (!document)
        return kErrInvalidObject;
    // The move empties m_pTmpScriptManager but leaves the object where it is, so this pointer and
    // the header reference stay usable while the document keeps the manager. Going through the
    // pane's own pointer after the move would dereference null.
    CScriptManager* manager = m_pTmpScriptManager.get();
    document->SetScriptManager(std::move(m_pTmpScriptManager));
    if (header.nFeatureFlags != 0)
        manager->SetScaleToPainting(1);
    // The interface is saved under the playback state number before the script starts. If that
    // fails, Play isn't called, though the document already holds the script.
    if (auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp))
        if (const int rc = app->SaveState(CPV3PlaybackControls::kPlaybackInterfaceState))
            return rc;
    manager->SetKeepCanvasView(keepView);
    // Both branches turn the option round: ignoring the timing (1) passes 0. With keepView the
    // choice is only handed to the manager, and this method returns without calling Play.
    if (keepView) {
        manager->SetHonourWaits(ignoreTiming ? 0 : 1);
        return kErrNone;
    }
    return manager->Play(ignoreTiming ? 0 : 1);
}
