/*
 * Builds and runs a modal box with centred text lines, credits that scroll in a clipped window,
 * two buttons and an optional distributor logo. Setup creates the widgets and hooks a heartbeat,
 * which from then on drives both the credits and the backdrop's feet animation. The scroll state
 * and one timer are shared by showing, dragging and the heartbeat: whoever changes the state also
 * restarts the timer, except that preparing to show sets the state and the timer starts once the
 * box is up. Strings and the logo may be missing, and the box then does without them.
 */
#include "panels/CPV3About.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "framework/gCResourceIndex.h"
#include "framework/gCStringTable.h"
#include "raster/CRandom.h"
#include "text/CTextRenderer.h"
#include "text/CTxWidget.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <memory>

namespace {

// The content's layout, in interface units: the five lines at the top, the
// credits' window under them, the two buttons along the bottom.
constexpr float kWidth = 360, kMargin = 12, kLabelTop = 12, kLabelStep = 20, kLabelHeight = 18, kLabelPoints = 12;
// Each part is placed from the one above: credits at 12 + 5 * 20 + 8 = 120, buttons at 120 + 150 +
// 14 = 284, total height 284 + 28 + 12 = 324. The 5 must match the number of label lines.
constexpr float kCreditsTop = kLabelTop + 5 * kLabelStep + 8, kCreditsHeight = 150, kCreditsPoints = 12;
constexpr float kButtonTop = kCreditsTop + kCreditsHeight + 14, kButtonWidth = 110, kButtonHeight = 28;
constexpr float kHeight = kButtonTop + kButtonHeight + kMargin;
constexpr const char16_t* kProviderCreditName = u"OEM_Credit";
constexpr const char16_t* kProviderLogoName = u"OEM_AboutLogo";

bool Missing(const gCString& text) { return IsMissingText(text); }

// Every "_" becomes a line break.
gCString WithBreaks(gCString text)
{
    (void)text.Replace(TextOf(u"_"), TextOf(u"\r"));
    return text;
}

CHFMBackdrop* MainBackdrop()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? dynamic_cast<CHFMBackdrop*>(ui->MainBackdrop()) : nullptr;
}

} // namespace

// Joins the entries in order of their ids, with no separator of its own: line breaks come only
// from the underscores in the texts.
gCString CPV3About::CreditsText(const gCStringTable& strings, const gCString& providerCredit)
{
    gCString credits;
    for (uint32_t id = kFirstCredit; id <= kLastCredit; ++id) {
        if (id == kSkippedCredit)
            continue;
        const gCString text = strings.GetEntry(id);
        // An entry that starts with "##" is left out just like a missing one.
        if (!Missing(text) && !text.Utf8().starts_with("##"))
            credits = credits + WithBreaks(text);
        // Tested apart from the entry itself, so the distributor's credit goes in at this place
        // even when the entry before it was left out.
        if (id == kCreditAfterProvider && !providerCredit.IsEmpty() && !Missing(providerCredit)) {
            gCString extra = providerCredit;
            // Two underscores make two line breaks, which set the credit off from what follows:
            // "Name" becomes "Name__". A text that already ends in two is left as it is.
            if (!extra.Utf8().ends_with("__"))
                extra = extra + TextOf(u"__");
            credits = credits + WithBreaks(extra);
        }
    }
    return credits;
}

// Puts the parts together as title, " - ", version, then a space and the variant, then " - " and
// the build text. The last two drop out with their separators when there is no text for them.
gCString CPV3About::TitleText(const gCString& version)
{
    gCString text = version;
    // A variant of a single character counts as none.
    if (const gCString variant = AppString(kStrVariant); variant.Length() > 1 && !Missing(variant))
        text = text + TextOf(u" ") + variant;
    // Without an application object the build text is chosen as for 64 bits.
    const int bits = CAppBase::m_pApp ? CAppBase::m_pApp->Is64Bit() : 1;
    if (const gCString build = AppString(kStrBuild, bits); !build.IsEmpty() && !Missing(build))
        text = text + TextOf(u" - ") + build;
    return AppString(kStrTitle) + TextOf(u" - ") + text;
}

// Depends only on the two words given, so the same pair gives the same answer. After one generator
// step the low three bits of the mixed words must equal 5, one of eight values, so about one pair
// in eight is chosen.
bool CPV3About::FeetChosen(uint32_t w0, uint32_t w1)
{
    CRandom random;
    random.w0 = w0, random.w1 = w1;
    random.Step();
    return ((random.w0 ^ random.w1) & 7u) == 5u;
}

int CPV3About::OpenWebPage(const gCString& address)
{
    // No address is not an error: nothing opens and the caller sees success.
    if (Missing(address))
        return kErrNone;
    // The comparison is case sensitive and looks at the start only, so an address without a scheme
    // is refused as well.
    const std::string text = address.Utf8();
    // The address comes from a string file a translator or distributor
    // supplies: only web pages are opened from here.
    if (!text.starts_with("http://") && !text.starts_with("https://"))
        return kErrFileNotFound;
    return gCFileIO::URLExecute(address);
}

CPV3About::CPV3About()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 0;
    m_fTitlebarMenu = 0;
    m_fCloseButton = 0;
}

CPV3About::~CPV3About() = default;

// Fails as a whole if a widget, the labels or the credits can't be made; the logo is the exception
// and its absence doesn't matter. The content's size is set first, since everything else is placed
// inside it.
int CPV3About::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content || SetContentSize(int(kWidth), int(kHeight), 0, 0) != kErrNone)
        return kErrCreateObject;
    content->EnableEvent(CWidget::kEventHeartbeat, 0);
    // The callback is static and gets this pane as its user pointer, which it casts back.
    content->SetHeartbeat(&LocalAnimationHeart, this);
    const int dark = ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->LightingMode() : 0;
    CRoRectWidget* backing = PlaceRoundedBox(content, kBacking, 0, 0, kWidth, kHeight, 0, CPixel(0xFFFFFFFF));
    CWidget* ok = PlaceButton(content, kOKButton, kWidth - kMargin - kButtonWidth, kButtonTop, kButtonWidth,
                              kButtonHeight, 6, CPixel(0xFFE0E0E0));
    CWidget* web = PlaceButton(content, kWebButton, kMargin, kButtonTop, kButtonWidth, kButtonHeight, 6,
                               CPixel(0xFFE0E0E0));
    if (!backing || !ok || !web || !AddPushButton(ok, int32_t(kOKButton), kStrOK, 0, -1) ||
        !AddPushButton(web, int32_t(kWebButton), kWebButton, 0, -1))
        return kErrCreateObject;
    if (dark) {
        (void)backing->SetClientColour(CPixel(0xFF000000), 1, 0);
        (void)backing->SetOpacity(200, 0);
    }
    if (CAppBase* app = CAppBase::m_pApp)
        SetTitle(TitleText(app->AppVersionStringBuild()), 0);
    if (const int rc = BuildLabels())
        return rc;
    if (const int rc = BuildCredits())
        return rc;
    AddProviderLogo();
    return kErrNone;
}

// Each line fits its row: a long one is set smaller and moved down to stay centred.
int CPV3About::BuildLabels()
{
    // 360 - 24 - 6 = 330 units for the text, a little less than the label's own width of 336.
    const float room = kWidth - 2 * kMargin - 6;
    for (uint32_t id = kFirstLabel; id <= kLastLabel; ++id) {
        const float top = kLabelTop + float(id - kFirstLabel) * kLabelStep;
        CTxWidget* label = PlaceTextLabel(Content(), id, AppString(id), kMargin, top, kWidth - 2 * kMargin,
                                          kLabelHeight, kLabelPoints);
        if (!label)
            return kErrCreateObject;
        label->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
        m_aStyledWidgets.Add(label);
        // A copy, so trying out point sizes in the fitting below doesn't touch the label itself.
        CTextRenderer renderer = label->TextRenderer();
        const gCString text = label->String();
        const SFit fit = FitLabel(kLabelPoints, room, [&](float points) {
            renderer.m_rPointHeight = points;
            return float(renderer.CalcTextWidth(text));
        });
        // An unchanged size means the text fitted and the label can stay where it was placed.
        if (fit.rPoints != kLabelPoints) {
            (void)label->SetFontPointHeight(fit.rPoints, 0, 0);
            label->Positioner().m_rY = top + float(fit.nDown);
            (void)label->RecalcSizePosition(0);
        }
    }
    return kErrNone;
}

int CPV3About::BuildCredits()
{
    // The text is a child of this window and is moved within it; the scrolling and dragging code
    // finds the window again as the text's parent.
    CWidget* clip = PlaceWidget<CWidget>(Content(), kCreditsClip, kMargin, kCreditsTop, kWidth - 2 * kMargin,
                                         kCreditsHeight);
    gCStringTable* strings = CAppBase::m_pApp ? &CAppBase::m_pApp->StringTable() : nullptr;
    if (!clip || !strings)
        return kErrCreateObject;
    const gCString text = CreditsText(*strings, ProviderCredit());
    m_pCredits = PlaceTextLabel(clip, kCredits, text, 0, 0, kWidth - 2 * kMargin, kCreditsHeight, kCreditsPoints, 1);
    if (!m_pCredits)
        return kErrCreateObject;
    m_pCredits->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    CTextRenderer renderer = m_pCredits->TextRenderer();
    const float scale = m_pCredits->UIScale() > 0 ? m_pCredits->UIScale() : 1.0f;
    // Text is measured in pixels and the positioner holds interface units, so the width is
    // multiplied by the scale and the height divided by it: at scale 2 a width of 336 is measured
    // as 672, and 3000 pixels of text become 1500 units. This height decides where scrolling ends
    // and how far a drag may go.
    m_pCredits->Positioner().m_rHeight =
        float(renderer.CalcTextHeight(text, RoundToInt((kWidth - 2 * kMargin) * scale))) / scale;
    (void)m_pCredits->RecalcSizePosition(0);
    (void)m_pCredits->SetText(text, 0, 0);
    m_aStyledWidgets.Add(m_pCredits);
    m_pScrollTimer = std::make_unique<CTimer>();
    // Making the text a button without a border is what brings a press on it to
    // LocalButtonMouseLDown under the credits' id.
    return AddBorderlessButton(Pressable(m_pCredits), int32_t(kCredits), 0, 0, -1) ? int(kErrNone)
                                                                                  : int(kErrCreateObject);
}

// The distributor's credit, from its string file in the current language
// folder or else the language resource folder; empty without one.
gCString CPV3About::ProviderCredit()
{
    // The first folder whose string file loads decides: if that table lacks the credit, the result
    // is empty and the second folder is not tried. Only a file that can't be found, opened or read
    // moves the search on.
    for (auto folderOf : {&CHFMApp::GetCurrentPictovaLanguageFolder, &CHFMApp::GetPictovaLanguageResourceFolder}) {
        gCFolderRef folder;
        gCFRef ref;
        gCFile file;
        if (folderOf(&folder) != kErrNone || folder.GetFileRef(TextOf(kProviderStrings), ref) != kErrNone ||
            !ref.Exists() || file.Open(&ref, kOpenReadOnly) != kErrNone)
            continue;
        std::unique_ptr<gCStringTable> table(gCStringTable::CreateFromRes(&file, 1));
        (void)file.Close();
        if (!table)
            continue;
        const gCString credit = table->GetEntry(TextOf(kProviderCreditName));
        return Missing(credit) ? gCString() : credit;
    }
    return gCString();
}

// Each failure just ends the attempt, and the box shows without a logo.
void CPV3About::AddProviderLogo()
{
    gCFile file;
    CAppBase* app = CAppBase::m_pApp;
    if (!app || gCFileIO::InitLoadFile(file, app->ResourceFolderName() + TextOf(kProviderResources), kOpenReadOnly,
                                       0) != kErrNone || !file.IsOpen())
        return;
    gCResourceIndex index;
    if (index.SetupIndex(&file) != kErrNone)
        return;
    CImWidget* logo = CImWidget::CreateFromRes(TextOf(kProviderLogoName), &file, &index, 1.0f);
    // A logo the content didn't accept still belongs to this method, so it is deleted here.
    if (logo && Content()->AddChild(logo, 0) != kErrNone)
        delete logo;
}

// Starts each showing with the credits at the top and in the pause.
int CPV3About::PrepareForShow(int, int, int64_t)
{
    m_nScrollState = kPausing;
    if (m_pCredits) {
        m_pCredits->Positioner().m_rY = 0;
        (void)m_pCredits->RecalcSizePosition(0);
    }
    return kErrNone;
}

int CPV3About::DoPostShowOperations()
{
    // Started only now, so the time taken to show the box doesn't shorten the first pause.
    if (m_pScrollTimer)
        m_pScrollTimer->StartTimer();
    CRandom random;
    random.Randomize();
    // Fresh random words are drawn at each showing, so the command runs about one time in eight.
    if (FeetChosen(random.w0, random.w1))
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            (void)ui->ExecuteCommand(kCmdFeet, 0, nullptr, ECommandOrigin::kUser);
    return kErrNone;
}

int CPV3About::PrepareForHide(int, int, int64_t)
{
    // The animation belongs to the main backdrop and not to this box, so it has to be stopped when
    // the box goes.
    if (CHFMBackdrop* backdrop = MainBackdrop())
        backdrop->StopFeet();
    return kErrNone;
}

int CPV3About::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    switch (control ? uint32_t(control->ControlID()) : 0) {
    case kWebButton:
        // A failure is reported here with its own message, and the click then returns as not
        // completed.
        if (const int rc = OpenWebPage(AppString(kStrWebAddress))) {
            ShowAppError(rc, kStrWebFailed);
            return kErrNone;
        }
        return kErrCompleted;
    case kOKButton:
        (void)Hide(1, 1, 0);
        // The pane is set to be destroyed when hidden, so no member is used after the Hide call.
        return kErrCompleted;
    default:
        return kErrNone;
    }
}

int CPV3About::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    if (!control || uint32_t(control->ControlID()) != kCredits)
        return kErrNone;
    (void)DragCredits();
    // Reached only after the button is released, because the drag runs its own loop.
    return kErrCompleted;
}

// The credits follow the pointer up and down while the button is held;
// after a move they scroll on at once, else they pause again.
int CPV3About::DragCredits()
{
    CAppBase* app = CAppBase::m_pApp;
    CWidget* clip = m_pCredits ? m_pCredits->Parent() : nullptr;
    if (!app || !clip)
        return kErrNone;
    CBackdrop* backdrop = m_pCredits->Backdrop();
    const bool modal = backdrop && backdrop->DoModal(m_pCredits) == kErrNone;
    int32_t lastY = app->CursorLoc().y;
    bool moved = false;
    // Credits 500 high in a window of 150 may move up to -350, where their last line meets the
    // window's bottom. Credits shorter than the window give 0, and a drag can't move them.
    const float lowest = std::min(0.0f, float(clip->UIHeight()) - m_pCredits->Positioner().m_rHeight);
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        const int32_t y = app->CursorLoc().y;
        if (y == lastY)
            continue;
        const float scale = m_pCredits->UIScale() > 0 ? m_pCredits->UIScale() : 1.0f;
        // The pointer's step is in pixels and is divided by the scale. Clamping also pulls credits
        // that were still scrolling in, below 0, back to the top as soon as the pointer moves.
        m_pCredits->Positioner().m_rY = std::clamp(m_pCredits->Positioner().m_rY + float(y - lastY) / scale, lowest, 0.0f);
        (void)m_pCredits->RecalcSizePosition(1);
        lastY = y;
        moved = true;
    }
    if (modal)
        (void)backdrop->EndModal();
    // The restart below makes either the pause or the first scroll step count from the release.
    m_nScrollState = moved ? kScrollingOut : kPausing;
    if (m_pScrollTimer)
        m_pScrollTimer->StartTimer();
    return kErrNone;
}

int CPV3About::LocalAnimationHeart(void* user, CWidget*)
{
    if (CHFMBackdrop* backdrop = MainBackdrop())
        backdrop->DoFeet();
    return static_cast<CPV3About*>(user)->AnimateCredits();
}

// Runs on each heartbeat and goes round three states: pause at the top, scroll out upwards, scroll
// in from below, then pause again.
int CPV3About::AnimateCredits()
{
    CWidget* clip = m_pCredits ? m_pCredits->Parent() : nullptr;
    if (!clip || !m_pScrollTimer)
        return kErrNone;
    const uint32_t elapsed = m_pScrollTimer->ElapsedMilliSeconds();
    if (m_nScrollState == kPausing) {
        // The step that ends the pause moves nothing; scrolling begins once a further step time
        // has passed.
        if (elapsed >= kPauseMillis) {
            m_nScrollState = kScrollingOut;
            m_pScrollTimer->StartTimer();
        }
        return kErrNone;
    }
    if (elapsed < kStepMillis)
        return kErrNone;
    CWidget::SPositioner& at = m_pCredits->Positioner();
    // One unit for each step, however late the heartbeat comes, so a delay slows the credits but
    // doesn't make them jump.
    at.m_rY -= 1;
    // At height 500 this holds when y reaches -500 and the last line has left the window. The text
    // then goes to the window's height, 150, just below its bottom edge, and needs 150 more steps
    // to reach 0 and pause.
    if (m_nScrollState == kScrollingOut && at.m_rY + at.m_rHeight < 1) {
        at.m_rY = float(clip->UIHeight());
        m_nScrollState = kScrollingIn;
    } else if (m_nScrollState == kScrollingIn && at.m_rY < 1) {
        m_nScrollState = kPausing;
    }
    m_pScrollTimer->StartTimer();
    (void)m_pCredits->RecalcSizePosition(0);
    if (Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}
